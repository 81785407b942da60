/*
 * Turns INI settings into typed values and back. Every typed read goes through ReadString and
 * converts the text with LocaleFormat, giving the default when the text does not convert, and
 * every typed write formats its value and goes through WriteString. TIniFile parses the file on
 * each read; on each write it reads the current file, changes one value and commits the whole text
 * atomically. TMemIniFile parses once in its constructor, edits its document in memory and writes
 * only in UpdateFile. A file that exists but cannot be read or parsed makes writes throw, so it is
 * never replaced by a file holding only the new values.
 */
#include "base/IniFile.h"

#include "base/AtomicFile.h"
#include "base/FloatFormat.h"
#include "base/LocaleFormats.h"
#include "base/NumberParse.h"
#include "base/RegularFile.h"

#include <QFileInfo>

#include <limits>
#include <utility>

namespace {

using Converter = bool (*)(QStringView text, double& value, const TFormatSettings& format);

// The converter value is used only when the converter accepts the text; for any text it refuses,
// the default comes back.
double Converted(const QString& text, double defaultValue, Converter convert)
{
    double value = 0;
    return convert(text, value, LocaleFormat) ? value : defaultValue;
}

// A number as WriteFloat writes it, the values that are not finite included.
bool TryStrToFloatOrNonFinite(QStringView text, double& value, const TFormatSettings& format)
{
    // The non-finite texts are matched first, trimmed and ignoring case, because TryStrToFloat
    // accepts only digits, a separator and an exponent.
    for (const double special : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                                 std::numeric_limits<double>::quiet_NaN()}) {
        if (text.trimmed().compare(NonFiniteText(special), Qt::CaseInsensitive) == 0) {
            value = special;
            return true;
        }
    }
    return TryStrToFloat(text, value, format);
}

} // namespace

// std::runtime_error holds the message as the UTF-8 of toStdString, which Message() decodes again;
// the reason is kept apart as a QString.
EIniFileException::EIniFileException(const QString& message, QString reason)
    : std::runtime_error(message.toStdString()), m_reason(std::move(reason))
{}

TCustomIniFile::TCustomIniFile(QString fileName) : m_fileName(std::move(fileName))
{}

// A missing key reads as an empty string, which TryStrToInt refuses, so the default comes back;
// "$10" gives 16.
int TCustomIniFile::ReadInteger(const QString& section, const QString& ident, int defaultValue) const
{
    return StrToIntDef(ReadString(section, ident, QString()), defaultValue);
}

bool TCustomIniFile::ReadBool(const QString& section, const QString& ident, bool defaultValue) const
{
    // The default goes in as 1 or 0, so a missing or non-integer value gives it back unchanged;
    // any other integer, such as "-1" or "$FF", reads as true.
    return ReadInteger(section, ident, defaultValue ? 1 : 0) != 0;
}

TDateTime TCustomIniFile::ReadDate(const QString& section, const QString& ident, TDateTime defaultValue) const
{
    return Converted(ReadString(section, ident, QString()), defaultValue, TryStrToDate);
}

TDateTime TCustomIniFile::ReadDateTime(const QString& section, const QString& ident, TDateTime defaultValue) const
{
    return Converted(ReadString(section, ident, QString()), defaultValue, TryStrToDateTime);
}

TDateTime TCustomIniFile::ReadTime(const QString& section, const QString& ident, TDateTime defaultValue) const
{
    return Converted(ReadString(section, ident, QString()), defaultValue, TryStrToTime);
}

double TCustomIniFile::ReadFloat(const QString& section, const QString& ident, double defaultValue) const
{
    return Converted(ReadString(section, ident, QString()), defaultValue, TryStrToFloatOrNonFinite);
}

void TCustomIniFile::WriteInteger(const QString& section, const QString& ident, int value)
{
    // QString::number writes plain decimal with no group separators, which ReadInteger reads back.
    WriteString(section, ident, QString::number(value));
}

void TCustomIniFile::WriteBool(const QString& section, const QString& ident, bool value)
{
    WriteString(section, ident, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void TCustomIniFile::WriteDate(const QString& section, const QString& ident, TDateTime value)
{
    WriteString(section, ident, FormatDateTime(LocaleFormat.ShortDateFormat, value, LocaleFormat));
}

void TCustomIniFile::WriteDateTime(const QString& section, const QString& ident, TDateTime value)
{
    // The pattern is the same short date, blank and long time that ReadDateTime expects through
    // TryStrToDateTime in the same LocaleFormat.
    WriteString(section, ident,
                FormatDateTime(LocaleFormat.ShortDateFormat + u' ' + LocaleFormat.LongTimeFormat, value, LocaleFormat));
}

void TCustomIniFile::WriteTime(const QString& section, const QString& ident, TDateTime value)
{
    WriteString(section, ident, FormatDateTime(LocaleFormat.LongTimeFormat, value, LocaleFormat));
}

void TCustomIniFile::WriteFloat(const QString& section, const QString& ident, double value)
{
    // Written in LocaleFormat, so the decimal separator is the one ReadFloat parses with.
    WriteString(section, ident, FloatToStrF(value, TFloatFormat::General, 15, 0, LocaleFormat));
}

QByteArray TCustomIniFile::ReadExisting() const
{
    // A missing file gives no bytes rather than an error.
    if (!QFileInfo::exists(m_fileName))
        return {};
    TFileBytes read = ReadRegularFile(m_fileName, MaxIniFileBytes);
    // The error already names the file and the reason, as ReadOpenedFile builds it.
    if (!read.ok)
        throw EIniFileException(read.error, read.reason);
    return std::move(read.bytes);
}

IniDocument TCustomIniFile::ReadableDocument(const QByteArray& bytes) const
{
    IniDocument document = IniDocument::Parse(bytes);
    // Parse does not throw for a text it cannot read; it records why. Only here does that become
    // an exception, so TIniFile::ReadString, which skips this step, just returns its default.
    if (!document.Unreadable().isEmpty())
        throw EIniFileException(QStringLiteral("Unable to read %1: %2").arg(m_fileName, document.Unreadable()),
                                document.Unreadable());
    return document;
}

void TCustomIniFile::Commit(const IniDocument& document) const
{
    QString error;
    QString reason;
    // WriteFileAtomically fills error and reason only on failure; both go into the exception.
    if (!WriteFileAtomically(m_fileName, document.Serialize(), &error, &reason))
        throw EIniFileException(error, reason);
}

QString TIniFile::ReadString(const QString& section, const QString& ident, const QString& defaultValue) const
{
    // Any failure to read, including a missing file, gives the default instead of throwing. An
    // unreadable document holds no values, so it gives the default too.
    const TFileBytes read = ReadRegularFile(FileName(), MaxIniFileBytes);
    if (!read.ok)
        return defaultValue;
    return IniDocument::Parse(read.bytes).Value(section, ident).value_or(defaultValue);
}

void TIniFile::WriteString(const QString& section, const QString& ident, const QString& value)
{
    // The rest of the file is kept as it is on disk now, so it is read first.
    IniDocument document = ReadableDocument(ReadExisting());
    // SetValue throws for a bad name or value before Commit, so the file on disk stays as it was.
    document.SetValue(section, ident, value);
    Commit(document);
}

TMemIniFile::TMemIniFile(QString fileName) : TCustomIniFile(std::move(fileName))
{
    // Only EIniFileException is caught. Its message and reason are kept for UpdateFile to throw
    // again, and m_document stays the empty default document, so reads give their defaults.
    try {
        m_document = ReadableDocument(ReadExisting());
    } catch (const EIniFileException& e) {
        m_readError = e.Message();
        m_readReason = e.Reason();
    }
}

QString TMemIniFile::ReadString(const QString& section, const QString& ident, const QString& defaultValue) const
{
    return m_document.Value(section, ident).value_or(defaultValue);
}

void TMemIniFile::WriteString(const QString& section, const QString& ident, const QString& value)
{
    // An optional compared with a QString is false when the key is missing. A key already holding
    // the value leaves m_modified false, while a new key written with an empty value is still
    // added.
    if (m_document.Value(section, ident) == value)
        return;
    m_document.SetValue(section, ident, value);
    m_modified = true;
}

void TMemIniFile::UpdateFile()
{
    // A file that existed but could not be read is not replaced by the text in memory, which holds
    // only the values written since.
    if (!m_readError.isEmpty())
        throw EIniFileException(m_readError, m_readReason);
    Commit(m_document);
    // Cleared only after Commit returns; when Commit throws, the changes stay marked as unsaved.
    m_modified = false;
}
