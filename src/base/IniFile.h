#pragma once
// Settings files by the Windows profile rules (IniDocument.h), in two forms:
// - TIniFile: every read looks at the file as it is now, and every write puts the value into the file at
//   once (atomically, so a failed write leaves the old file whole);
// - TMemIniFile: the file is read once when the object is made, reads and writes change the text in
//   memory, and UpdateFile commits it in one atomic write.

#include "base/DateTime.h"
#include "base/IniDocument.h"

#include <QString>

#include <cstdint>
#include <stdexcept>

// Settings files and INI translation files are a few kilobytes; a file beyond this bound is not read (a
// path naming something endless would otherwise take memory without end).
inline constexpr int64_t MaxIniFileBytes = 16 << 20;

// A write that did not reach the file; the message names the file and the reason.
class EIniFileException : public std::runtime_error {
public:
    explicit EIniFileException(const QString& message, QString reason = {});
    QString Message() const { return QString::fromUtf8(what()); }
    // The system's reason alone ("Permission denied"), for a message of the program's own words; empty
    // when not known.
    const QString& Reason() const { return m_reason; }

private:
    QString m_reason;
};

class TCustomIniFile {
public:
    explicit TCustomIniFile(QString fileName);
    virtual ~TCustomIniFile() = default;

    const QString& FileName() const { return m_fileName; }

    // A missing or unreadable file, section or key gives the default.
    virtual QString ReadString(const QString& section, const QString& ident, const QString& defaultValue) const = 0;
    // Decimal, or hexadecimal after "0x", "$" and the other prefixes of TryStrToInt; any value that is
    // not an integer gives the default.
    int ReadInteger(const QString& section, const QString& ident, int defaultValue) const;
    // Read as an integer; non-zero is true.
    bool ReadBool(const QString& section, const QString& ident, bool defaultValue) const;
    // In the user's locale (LocaleFormat) as the writes below write them: TryStrToDate, TryStrToDateTime,
    // TryStrToTime, TryStrToFloat (and "INF", "-INF", "NAN"). An empty value or one that does not convert
    // gives the default.
    TDateTime ReadDate(const QString& section, const QString& ident, TDateTime defaultValue) const;
    TDateTime ReadDateTime(const QString& section, const QString& ident, TDateTime defaultValue) const;
    TDateTime ReadTime(const QString& section, const QString& ident, TDateTime defaultValue) const;
    double ReadFloat(const QString& section, const QString& ident, double defaultValue) const;

    // Throws std::invalid_argument for a name or value that cannot be written (IniDocument::SetValue);
    // TIniFile also throws EIniFileException when the file cannot be read back or written.
    virtual void WriteString(const QString& section, const QString& ident, const QString& value) = 0;
    void WriteInteger(const QString& section, const QString& ident, int value);
    // "1" or "0".
    void WriteBool(const QString& section, const QString& ident, bool value);
    // In the user's locale (LocaleFormat): the short date; the short date, a blank and the long time; the
    // long time; the general number format with up to 15 significant digits.
    void WriteDate(const QString& section, const QString& ident, TDateTime value);
    void WriteDateTime(const QString& section, const QString& ident, TDateTime value);
    void WriteTime(const QString& section, const QString& ident, TDateTime value);
    void WriteFloat(const QString& section, const QString& ident, double value);

protected:
    // For a file object that can be given another name.
    void SetFileName(QString fileName) { m_fileName = std::move(fileName); }
    // The file's bytes; empty when it does not exist. Throws EIniFileException when it exists but cannot
    // be read (a folder, pipe or device, or a file longer than MaxIniFileBytes, are not read: RegularFile.h),
    // so that such a file is never replaced by one holding only the new values.
    QByteArray ReadExisting() const;
    // The file's text; throws EIniFileException when it cannot be read as settings (IniDocument.h), so
    // that such a file is left as it is too.
    IniDocument ReadableDocument(const QByteArray& bytes) const;
    // Throws EIniFileException.
    void Commit(const IniDocument& document) const;

private:
    QString m_fileName;
};

class TIniFile : public TCustomIniFile {
public:
    using TCustomIniFile::TCustomIniFile;

    QString ReadString(const QString& section, const QString& ident, const QString& defaultValue) const override;
    void WriteString(const QString& section, const QString& ident, const QString& value) override;
};

class TMemIniFile : public TCustomIniFile {
public:
    // Reads the file once; a missing file reads as empty, and so does one that cannot be read (UpdateFile
    // then refuses to replace it).
    explicit TMemIniFile(QString fileName);

    // Why the file could not be read when the object was made (naming the file), and the reason alone;
    // empty when it was read or did not exist.
    const QString& ReadError() const { return m_readError; }
    const QString& ReadReason() const { return m_readReason; }

    QString ReadString(const QString& section, const QString& ident, const QString& defaultValue) const override;
    void WriteString(const QString& section, const QString& ident, const QString& value) override;

    // True when a write changed the text since it was read or last committed.
    bool Modified() const { return m_modified; }
    // Writes the text, whole and atomically; throws EIniFileException when it did not reach the file, or
    // when the file existed but could not be read at start (it is then left as it is).
    void UpdateFile();

private:
    IniDocument m_document;
    QString m_readError;
    QString m_readReason;
    bool m_modified = false;
};
