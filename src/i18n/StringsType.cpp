/*
 * Gives a strings category's name from an array kept in the enum's declared order, indexed
 * directly by the enum value.
 */
#include "i18n/StringsType.h"

QString StringsTypeName(TStringsType type)
{
    static const std::array<const char*, StringsTypeCount> names{
        "stCaptions", "stHints",        "stDisplayLabels", "stFonts",       "stMultiLines", "stDlgsCaptions",
        "stStrings",  "stOtherStrings", "stLocales",       "stCollections", "stCharSets",   "stListView_TreeView_Items",
    };
    return QString::fromLatin1(names[static_cast<size_t>(type)]);
}
