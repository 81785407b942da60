#pragma once
// The settings file as the Windows profile functions handle it: every read looks at the file as it is
// now, and every write puts the value into the file at once. The file is replaced atomically, so a
// failed write leaves the old file whole. Reading and writing follow IniDocument's rules.

#include <QString>

#include <stdexcept>

// A write that did not reach the file; the message names the file and the reason.
class EIniFileException : public std::runtime_error {
public:
    explicit EIniFileException(const QString& message);
    QString Message() const { return QString::fromUtf8(what()); }
};

class TIniFile {
public:
    explicit TIniFile(QString fileName);

    const QString& FileName() const { return m_fileName; }

    // A missing or unreadable file, section or key gives the default.
    QString ReadString(const QString& section, const QString& ident, const QString& defaultValue) const;
    // Decimal, or hexadecimal after "0x", "$" and the other prefixes of TryStrToInt; any value that is
    // not an integer gives the default.
    int ReadInteger(const QString& section, const QString& ident, int defaultValue) const;
    // Read as an integer; non-zero is true.
    bool ReadBool(const QString& section, const QString& ident, bool defaultValue) const;

    // Throw EIniFileException when the file cannot be read back or written, and std::invalid_argument
    // for a name or value that cannot be written (IniDocument::SetValue).
    void WriteString(const QString& section, const QString& ident, const QString& value);
    void WriteInteger(const QString& section, const QString& ident, int value);
    // "1" or "0".
    void WriteBool(const QString& section, const QString& ident, bool value);

private:
    QString m_fileName;
};
