/*
 * Splits one line into fields at a delimiter, with quoted fields whose doubled quote stands for
 * one quote. The text ends at its first NUL. When not strict, blanks and control characters (codes
 * 1 to 32) around fields are skipped and also end an unquoted field.
 */
#include "base/DelimitedFields.h"

namespace {

bool IsBlankOrControl(QChar c)
{
    return c.unicode() >= 1 && c.unicode() <= 32;
}

// Reads a quoted field starting at the opening quote; pos ends after the closing quote, or at the end
// when the quote is never closed.
QString ExtractQuoted(QStringView text, qsizetype& pos, QChar quote)
{
    QString field;
    ++pos;
    while (pos < text.size()) {
        if (text[pos] == quote) {
            // A doubled quote inside the field is one quote character.
            if (pos + 1 < text.size() && text[pos + 1] == quote) {
                field += quote;
                pos += 2;
                continue;
            }
            ++pos;
            break;
        }
        field += text[pos++];
    }
    return field;
}

} // namespace

QStringList SplitDelimitedFields(QStringView fullText, QChar delimiter, QChar quote, bool strict)
{
    QStringView text = fullText;
    if (const qsizetype nul = text.indexOf(QChar(u'\0')); nul >= 0)
        text = text.left(nul);
    qsizetype pos = 0;
    auto skipBlanks = [&] {
        if (!strict)
            while (pos < text.size() && IsBlankOrControl(text[pos]))
                ++pos;
    };

    QStringList fields;
    skipBlanks();
    while (pos < text.size()) {
        if (text[pos] == quote) {
            fields.append(ExtractQuoted(text, pos, quote));
        } else {
            const qsizetype start = pos;
            while (pos < text.size() && text[pos] != delimiter && (strict || !IsBlankOrControl(text[pos])))
                ++pos;
            // Two delimiters in a row give an empty field. For example, "a,,b" gives "a", "", "b".
            fields.append(text.mid(start, pos - start).toString());
        }
        skipBlanks();
        if (pos < text.size() && text[pos] == delimiter) {
            // A delimiter as the last character adds an empty last field. For example, "a,b,"
            // gives "a", "b", "".
            if (pos + 1 == text.size())
                fields.append(QString());
            ++pos;
            skipBlanks();
        }
    }
    return fields;
}
