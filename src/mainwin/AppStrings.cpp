/*
 * Keeps the application's user-visible strings, addressed by position. TAppStrings starts from the
 * English table and can take its lines from a translation's MultiLines entry or from another list.
 * AppString reaches the latest instance through a file-level pointer, so an instance must exist
 * before strings are read. A bad index falls back to the first line.
 */
#include "mainwin/AppStrings.h"

#include "i18n/TranslationComponent.h"

namespace {

// The instance constructed last; it is cleared when that instance is destroyed.
TAppStrings* current = nullptr;

} // namespace

const QStringList& EnglishAppStrings()
{
    // Built once, on the first call. Each line's position is the index callers pass to AppString,
    // so reordering changes what every index returns.
    static const QStringList lines = {
        QStringLiteral("Thermometer: connected"),
        QStringLiteral("Thermometer: not selected"),
        QStringLiteral("Record"),
        QStringLiteral("Stop"),
        QStringLiteral("All measured data will be deleted. Proceed?"),
        QStringLiteral("The channel settings will be changed. Proceed?"),
        QStringLiteral("Click on the line graph: left button to get coordinates; right button to get statistics;"),
        QStringLiteral("The string entered is not a number"),
        QStringLiteral("Insufficient data to calc coefficients"),
        QStringLiteral("Failed to load calibration"),
        QStringLiteral("Failed to get module configuration. Waiting time expired"),
        QStringLiteral("Failed to get module configuration. Request error: "),
        QStringLiteral("Modules configuration not available. Re-connect the thermometer."),
        QStringLiteral("Data was modified. Save changes?"),
        QStringLiteral("Data not saved will be lost. Open the file anyway?"),
        QStringLiteral("Failed to get identification info. Waiting time expired"),
        QStringLiteral("Failed to get identification info. Request error: "),
        QStringLiteral("Module"),
        QStringLiteral("Sensor"),
        QStringLiteral("Calc"),
        QStringLiteral("Failed to get the channel settings. Waiting time expired"),
        QStringLiteral("Failed to get the channel settings. Request error: "),
        QStringLiteral("Measuring mode not defined"),
        QStringLiteral("Sensor type not defined"),
        QStringLiteral("The filter threshold value is incorrect. It must be a number greater than or equal to zero"),
        QStringLiteral("The filter length value is incorrect. It must be a number in the range of 1 to 100"),
        QStringLiteral("One or more sensor coefficient values are not a number"),
        QStringLiteral("Conversion function not defined"),
        QStringLiteral("Failed to write the channel settings. Waiting time expired"),
        QStringLiteral("Failed to write the channel settings. Request error: "),
        QStringLiteral("Failed to write the channel settings. 'Failed' code returned"),
        QStringLiteral("Tcold value is not a number"),
        QStringLiteral("TEMF value is not a number"),
        QStringLiteral("Temperature value is not a number"),
        QStringLiteral("Calculation failed. Waiting time expired"),
        QStringLiteral("Calculation failed. Request error "),
        QStringLiteral("Failed to communicate with the thermometer. Re-connect the USB cable to the instrument."),
        QStringLiteral("The operation failed."),
        QStringLiteral("Failed to write the coefficients. Waiting time expired"),
        QStringLiteral("Failed to write the coefficients. Request error: "),
        QStringLiteral("Failed to write the coefficients. 'Failed' code returned"),
        QStringLiteral("Command buffer overflow. Increase the polling period to at least 2000 ms. "),
        QStringLiteral("Failed to safe file"),
        QStringLiteral("  (M copied to clipboard)"),
        QStringLiteral("Success"),
        QStringLiteral("Sensor coefficients will be changed. Proceed?"),
        QStringLiteral("Thermometer not connected"),
        QStringLiteral("done with exit code: "),
        QStringLiteral("The number of modules or their S/N in the thermometer and the file does not match. Proceed?"),
        QStringLiteral("Delete calibration log entries in all modules?"),
        QStringLiteral("Failed to export"),
        QStringLiteral("Coefficients copied to clipboard"),
    };
    return lines;
}

// The lines start as a copy of the English table, in a list created with this object as its
// parent.
TAppStrings::TAppStrings(QObject* parent) : QObject(parent), m_lines(new TStringList(EnglishAppStrings(), this))
{
    // The object name forms the translation key "AppStrings.Lines" that TakeLines reads.
    setObjectName(QStringLiteral("AppStrings"));
    current = this;
}

TAppStrings::~TAppStrings()
{
    // Cleared only if no later instance has taken its place, so destroying an older one leaves
    // AppString working.
    if (current == this)
        current = nullptr;
}

void TAppStrings::SetLines(TStrings* lines)
{
    // Null and its own list are ignored. Any other list is copied into the existing one, which
    // stays the same object.
    if (lines && lines != m_lines)
        m_lines->Assign(*lines);
}

void TAppStrings::TakeLines(const TtrCustomLang& lang)
{
    const QString commaText = lang.GetTextFrom(lang.MultiLines(), objectName() + QStringLiteral(".Lines"), true);
    // A missing key gives an empty text, which keeps the current lines. Otherwise the comma text
    // replaces them all, and the new count may differ from the English table's.
    if (!commaText.isEmpty())
        m_lines->SetCommaText(commaText);
}

QString AppString(int index)
{
    // With no instance, or none left, the result is an empty string.
    if (!current)
        return {};
    const TStrings& lines = *current->Lines();
    if (lines.Count() == 0)
        return {};
    // A bad index reads the first line: with the English lines in place, -1 or an index equal to
    // the count returns "Thermometer: connected".
    if (index < 0 || index >= lines.Count())
        index = 0;
    return lines.Get(index);
}
