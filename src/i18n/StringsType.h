#pragma once
// The categories of translation lists, in their stored order, and the component's option types.

#include <QFlags>
#include <QString>

#include <array>

enum class TStringsType {
    stCaptions,
    stHints,
    stDisplayLabels,
    stFonts,
    stMultiLines,
    stDlgsCaptions,
    stStrings,
    stOtherStrings,
    stLocales,
    stCollections,
    stCharSets,
    stListView_TreeView_Items,
};
constexpr int StringsTypeCount = 12;

constexpr std::array<TStringsType, StringsTypeCount> AllStringsTypes{
    TStringsType::stCaptions,    TStringsType::stHints,        TStringsType::stDisplayLabels,
    TStringsType::stFonts,       TStringsType::stMultiLines,   TStringsType::stDlgsCaptions,
    TStringsType::stStrings,     TStringsType::stOtherStrings, TStringsType::stLocales,
    TStringsType::stCollections, TStringsType::stCharSets,     TStringsType::stListView_TreeView_Items,
};

// "stCaptions"...; the list property is the name without its "st".
QString StringsTypeName(TStringsType type);

// What an empty translation does: keep the shown text, or take language 1's.
enum class TTranslateType { ttNoChange, ttGetDefault };

enum class TtrLangOption {
    loUseExtUDStrings = 0x1,     // take Strings from other linked components
    loUseExtCommonStrings = 0x2, // take DlgsCaptions and Locales from other linked components
};
Q_DECLARE_FLAGS(TtrLangOptions, TtrLangOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TtrLangOptions)
