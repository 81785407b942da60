/*
 * Keeps the standard dialog titles and, for the first MessageDialogCaptionCount of them, the
 * message dialogs' own texts, and turns them into DlgsCaptions entries. Each entry is keyed by its
 * title with every '&' removed. Its text is the message text where one exists, else the title
 * itself.
 */
#include "i18n/DialogCaptions.h"

namespace i18n {
namespace {

// Indexed by caption number; the first 15 titles line up one for one with MessageTexts, so
// reordering either array changes which text an entry gets.
constexpr std::array<const char*, StandardDialogCaptionCount> Titles{
    "Warning",
    "Error",
    "Information",
    "Confirm",
    "&Yes",
    "&No",
    "OK",
    "Cancel",
    "&Abort",
    "&Retry",
    "&Ignore",
    "&All",
    "N&o To All",
    "Y&es To All",
    "&Help",
    "&Open",
    "Look &in:",
    "File &name:",
    "Files of &type:",
    "&Read-only",
    "&Save",
    "&Drives:",
    "Save &in:",
    "Save as &type:",
    "&Basic colors:",
    "&Custom colors:",
    "&Define Custom Colors >>",
    "Color",
    "|S&olid",
    "Hu&e:",
    "&Sat:",
    "&Lum:",
    "&Red:",
    "&Green:",
    "Bl&ue:",
    "&Add to Custom Colors",
    "&Font:",
    "Font st&yle:",
    "Si&ze:",
    "&Color:",
    "&Apply",
    "Effects",
    "Stri&keout",
    "&Underline",
    "Sample",
    "Sc&ript:",
    "Printer",
    "&Name:",
    "&Properties",
    "Status:",
    "Type:",
    "Where:",
    "Comment:",
    "Paper",
    "&Source:",
    "Orientation",
    "P&ortrait",
    "L&andscape",
    "Print to f&ile",
    "Print",
    "Pa&ges",
    "&Selection",
    "&from:",
    "&to:",
    "Copies",
    "Number of &copies:",
    "C&ollate",
    "Fi&nd what:",
    "Match &whole words only",
    "Match &case",
    "Direction",
    "&Up",
    "&Down",
    "&Find Next",
    "&Replace",
    "Replace &All",
    "Re&place with:",
    "Picture:",
    "Preview",
    "New Folder",
    "Folder:",
    "(None)",
    "Close",
    "Network",
    "Print Setup",
    "Find",
};

// The message dialogs' own texts for the first 15 titles.
constexpr std::array<const char*, MessageDialogCaptionCount> MessageTexts{
    "Warning", "Error",  "Information", "Confirm", "&Yes",       "&No",         "OK",    "Cancel",
    "&Abort",  "&Retry", "&Ignore",     "&All",    "N&o to All", "Yes to &All", "&Help",
};

// Removes every '&', not only the first.
QString withoutAmpersands(QString text)
{
    return text.remove(u'&');
}

} // namespace

QString StandardDialogTitle(int n)
{
    // at() throws std::out_of_range for n below 0 or from StandardDialogCaptionCount on.
    return QString::fromLatin1(Titles.at(static_cast<size_t>(n)));
}

QString StandardDialogEntry(int n, QChar delim)
{
    const QString title = StandardDialogTitle(n);
    // Example: n 12 gives key "No To All" and text "N&o to All"; n 20, past the message texts,
    // gives "Save" D "&Save" D.
    const QString text =
        n < MessageDialogCaptionCount ? QString::fromLatin1(MessageTexts[static_cast<size_t>(n)]) : title;
    return withoutAmpersands(title) + delim + text + delim;
}

bool IsExtraDialogCaption(const QString& key)
{
    // Compared with case: "Yes" is not extra, while "yes" and "Save" are.
    for (int n = 0; n < MessageDialogCaptionCount; ++n)
        if (key == withoutAmpersands(StandardDialogTitle(n)))
            return false;
    return true;
}

} // namespace i18n
