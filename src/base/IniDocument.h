#pragma once
// The text of an INI file read and changed by the Windows profile rules: section and key names compare
// case-insensitively, blanks around names and values do not count, the first of two equal sections or keys
// wins, and a value enclosed in matching single or double quotes reads without them. Every line is kept
// byte for byte, comments and lines that fit no rule included, so writing one value changes one line.
//
// The text is UTF-8 (a byte-order mark in front of it is kept), or UTF-16 after its byte-order mark, as
// Windows reads a profile in UTF-16: that is written back in UTF-16, in the same byte order. A text that
// is neither cannot be read: UTF-16 with bytes of another encoding in it (8-bit lines appended to it, a
// byte cut off), or NUL in the text (UTF-16 without its mark, or no text at all). It gives no value,
// takes none, and is written back exactly as it was read.
//
// The document holds the text once and a few words per line and per name: names are indexed by a hash
// of them, not a copy, so that memory follows the size of what each section holds.

#include "base/IniNameIndex.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>
#include <vector>

class IniDocument {
public:
    // Any bytes are accepted; lines end at CR LF, LF or CR. Names and values are read as UTF-8.
    static IniDocument Parse(QByteArrayView bytes);
    // The lines as they were read, with the changes made since, in the encoding they were read in.
    QByteArray Serialize() const;

    // Why the text cannot be read ("it is UTF-16 text with bytes of another encoding in it"); empty when
    // it can.
    const QString& Unreadable() const { return m_unreadable; }

    // The value of the key in the first section of that name; none when the section or the key is missing.
    std::optional<QString> Value(QStringView section, QStringView key) const;

    // Replaces the key's line as "key=value" (the key keeps its spelling), or adds the line after the
    // section's last key, or adds the section at the end. Throws std::invalid_argument for a name or value
    // that would not read back as the same key: a line break in any of them, an empty key, "=" in the key
    // or a leading "[" or ";", "]" in the section name; and for a text that cannot be read.
    void SetValue(QStringView section, QStringView key, QStringView value);

private:
    enum class Encoding : quint8 { Utf8, Utf16LE, Utf16BE };
    enum class Kind : quint8 { Blank, Comment, Section, Key, Other };
    enum class End : quint8 { None, CrLf, Lf, Cr };

    // A line's text is bytes [start, start + size) of m_text; its line end is not held there.
    struct Line {
        qsizetype start = 0;
        qsizetype size = 0;
        End end = End::None;
        Kind kind = Kind::Other;
    };

    // A section header and the lines up to the next header; the first block holds the lines before the
    // first header and has none.
    struct Block {
        std::vector<Line> lines;
        // The last key line, or the header: a new key goes after it.
        qsizetype lastKey = 0;
    };

    void ParseLines(QByteArrayView text);
    QByteArrayView TextOf(const Line& line) const;
    static Kind Classify(QByteArrayView text, bool firstLine);
    // The trimmed name of a section or key line.
    static QString NameOf(QByteArrayView text, Kind kind, bool firstLine);
    // The name trimmed and case-folded: the key of the indexes.
    static QString Folded(QStringView name);
    QString FoldedNameAt(size_t block, qsizetype line) const;
    bool Empty() const;
    // The document's last line; not for an empty document.
    Line& LastLine();
    // The index of the first block of that section, or none.
    std::optional<qsizetype> FindSection(QStringView section) const;
    // Index of the first key line of that name in the block, or none.
    std::optional<qsizetype> FindKey(size_t block, QStringView key) const;
    // Appends the line to the block, indexing it when it is a key.
    void Append(size_t block, Line line);
    // A new block from this header on.
    void StartSection(Line header);
    // A line made of text, with the document's line end; the line it follows gets one if it had none.
    Line NewLine(QByteArrayView text, Line* before);
    End LineEnd() const;
    // Stores a line's new text, in its old place when it fits.
    void SetText(Line& line, QByteArrayView text);

    // The text read (UTF-8; a UTF-16 text as UTF-8, without its mark), and the lines changed or added since;
    // a text that cannot be read, as it was read.
    QByteArray m_text;
    std::vector<Block> m_blocks{1};
    IniNameIndex m_sections; // section name (scope 0) to its first block
    IniNameIndex m_keys;     // key name in a block (the scope) to its first key line there
    Encoding m_encoding = Encoding::Utf8;
    QString m_unreadable;
};
