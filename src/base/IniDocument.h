#pragma once
// The text of an INI file read and changed by the Windows profile rules: section and key names compare
// case-insensitively, blanks around names and values do not count, the first of two equal sections or keys
// wins, and a value enclosed in matching single or double quotes reads without them. Every line is kept
// byte for byte, comments and lines that fit no rule included, so writing one value changes one line.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>
#include <vector>

class IniDocument {
public:
    // Any bytes are accepted; lines end at CR LF, LF or CR. Names and values are read as UTF-8.
    static IniDocument Parse(QByteArrayView bytes);
    // The lines as they were read, with the changes made since.
    QByteArray Serialize() const;

    // The value of the key in the first section of that name; none when the section or the key is missing.
    std::optional<QString> Value(QStringView section, QStringView key) const;

    // Replaces the key's line as "key=value" (the key keeps its spelling), or adds the line after the
    // section's last key, or adds the section at the end. Throws std::invalid_argument for a name or value
    // that would not read back as the same key: a line break in any of them, an empty key, "=" in the key
    // or a leading "[" or ";", "]" in the section name.
    void SetValue(QStringView section, QStringView key, QStringView value);

private:
    enum class Kind { Blank, Comment, Section, Key, Other };

    struct Line {
        QByteArray text; // without its line end
        QByteArray end;  // "\r\n", "\n", "\r", or empty for a last line without one
        Kind kind = Kind::Other;
        QString name; // trimmed section or key name
    };

    static Line Classify(QByteArray text, QByteArray end, bool firstLine);
    // Index of the first header of that section, or -1.
    qsizetype FindSection(QStringView section) const;
    // Index of the first key line of that name in the section starting at header, or -1.
    qsizetype FindKey(qsizetype header, QStringView key) const;
    void InsertLine(qsizetype index, const QByteArray& text);
    QByteArray LineEnd() const;

    std::vector<Line> m_lines;
};
