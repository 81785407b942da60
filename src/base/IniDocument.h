#pragma once
// The text of an INI file read and changed by the Windows profile rules: section and key names compare
// case-insensitively, blanks around names and values do not count, the first of two equal sections or keys
// wins, and a value enclosed in matching single or double quotes reads without them. Every line is kept
// byte for byte, comments and lines that fit no rule included, so writing one value changes one line.

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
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

    // A section header and the lines up to the next header; the first block holds the lines before the
    // first header and has none. Keys are found through an index, so that a file of many sections or
    // keys reads and writes in time proportional to its size.
    struct Block {
        std::vector<Line> lines;
        // Case-folded key name to the index of its first key line.
        QHash<QString, qsizetype> keys;
        // The last key line, or the header: a new key goes after it.
        qsizetype lastKey = 0;

        void Append(Line line);
    };

    static Line Classify(QByteArray text, QByteArray end, bool firstLine);
    // The name trimmed and case-folded: the key of the indexes.
    static QString Folded(QStringView name);
    bool Empty() const;
    // The document's last line; not for an empty document.
    Line& LastLine();
    // The first block of that section, or null.
    const Block* FindSection(QStringView section) const;
    Block* FindSection(QStringView section);
    // Index of the first key line of that name in the block, or -1.
    static qsizetype FindKey(const Block& block, QStringView key);
    // A line made of text, with the file's line end; the line it follows gets one if it had none.
    Line NewLine(const QByteArray& text, Line* before);
    QByteArray LineEnd() const;
    // A new block from this header on.
    void StartSection(Line header);

    std::vector<Block> m_blocks{1};
    // Case-folded section name to the index of its first block.
    QHash<QString, size_t> m_sections;
};
