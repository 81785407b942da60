/*
 * Splits text into fields by scanning over any of several separator characters. Deleting or moving
 * a language field rebuilds the entry from EntryFields views, and the list forms rewrite each
 * entry in turn. Also holds the two character-level test-mode transforms and a C escape decoder
 * built on a small digit reader.
 */
#include "i18n/TextHelpers.h"

#include "base/Strings.h"
#include "i18n/EntryFields.h"

#include <QStringList>

#include <cmath>

namespace i18n {

qsizetype FieldPosition(int n, QStringView text, QStringView separators)
{
    const auto isSeparator = [&](qsizetype i) { return separators.contains(text[i]); };
    const qsizetype length = text.size();
    qsizetype pos = 0;
    int count = 0;
    while (pos < length) {
        // Only one separator is skipped per field, so two in a row enclose an empty field. For n=2
        // in ",a,,b", field 1 is "a" at 1, the scan stops at 2, skips it and returns 3, an empty
        // field.
        if (isSeparator(pos))
            ++pos;
        // A separator at the end opens no field, so "a," holds one field.
        if (pos >= length)
            break;
        if (++count == n)
            return pos;
        while (pos < length && !isSeparator(pos))
            ++pos;
    }
    return -1;
}

QString ExtractField(int n, QStringView text, QStringView separators)
{
    const qsizetype start = FieldPosition(n, text, separators);
    if (start < 0)
        return {};
    qsizetype end = start;
    while (end < text.size() && !separators.contains(text[end]))
        ++end;
    return text.mid(start, end - start).toString();
}

QString DeleteLangField(const QString& entry, int n, QChar delim)
{
    const EntryFields fields(entry, delim);
    // The key at 0 always stays, and each kept field gets its own trailing delimiter. An n outside
    // 1..Count() drops nothing, but the entry is still rewritten in this form.
    QString result = fields[0] + delim;
    for (int i = 1; i <= fields.Count(); ++i)
        if (i != n) {
            result += fields.View(i);
            result += delim;
        }
    return result;
}

QString MoveLangField(const QString& entry, int from, int to, QChar delim)
{
    const EntryFields fields(entry, delim);
    const int languages = fields.Count() - 1;
    // Anything out of range returns the entry as given, not rebuilt.
    if (from == to || from < 1 || to < 1 || from > languages || to > languages)
        return entry;
    QList<QStringView> values;
    for (int i = 1; i <= languages; ++i)
        values << fields.View(i);
    // The fields between shift by one. For A,B,C with from 1 and to 3 the result is B,C,A.
    values.move(from - 1, to - 1);
    QString result = fields[0] + delim;
    for (const QStringView value : values) {
        result += value;
        result += delim;
    }
    return result;
}

void DeleteLangColumn(TStrings& list, int n, QChar delim)
{
    for (int i = list.Count() - 1; i >= 0; --i)
        list.Put(i, DeleteLangField(list.Get(i), n, delim));
}

void MoveLangColumn(TStrings& list, int from, int to, QChar delim)
{
    if (from == to)
        return;
    for (int i = list.Count() - 1; i >= 0; --i)
        list.Put(i, MoveLangField(list.Get(i), from, to, delim));
}

QString FlipCase(const QString& text)
{
    QString result;
    result.reserve(text.size());
    for (QChar c : text)
        result += c.isUpper() ? c.toLower() : c.toUpper();
    return result;
}

QString ExpandChars(const QString& text, QChar fill, double percent)
{
    // A "%" anywhere leaves the text whole, so that padding never splits a format specifier.
    if (text.contains(u'%'))
        return text;
    const qsizetype length = text.size();
    auto extra = static_cast<qsizetype>(std::trunc(static_cast<double>(length) * percent / 100));
    QString result;
    for (qsizetype p = 0; p < length; ++p) {
        // The remaining padding is divided by the remaining characters, so the shares grow toward
        // the end. For length 3 and extra 2 the shares are 0, 1, 1, giving "ab*c*".
        const qsizetype share = extra / (length - p);
        result += text[p];
        if (share > 0)
            result += QString(share, fill);
        extra -= share;
    }
    return result;
}

namespace {

int digitValue(QChar c, int base)
{
    const int v = c.isDigit()                                    ? c.digitValue()
                  : (c.toLower() >= u'a' && c.toLower() <= u'f') ? c.toLower().unicode() - u'a' + 10
                                                                 : -1;
    // Only ASCII digits below the base count, so 8 and 9 end an octal run.
    return v >= 0 && v < base && c.unicode() < 128 ? v : -1;
}

// Up to maxDigits digits of the base from position i; the value and the digits read.
std::pair<int, int> readDigits(const QString& text, qsizetype i, int base, int maxDigits)
{
    int value = 0;
    int read = 0;
    while (read < maxDigits && i + read < text.size()) {
        const int d = digitValue(text[i + read], base);
        if (d < 0)
            break;
        value = value * base + d;
        ++read;
    }
    return {value, read};
}

} // namespace

QString UnescapeCString(const QString& text)
{
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'\\' || i + 1 >= text.size()) {
            result += text[i];
            continue;
        }
        const QChar c = text[i + 1];
        switch (c.unicode()) {
        case u'"':
        case u'\'':
        case u'?':
        case u'\\':
            result += c;
            break;
        case u'a':
            result += QChar(7);
            break;
        case u'b':
            result += QChar(8);
            break;
        case u'f':
            result += QChar(12);
            break;
        case u'n':
            result += QChar(10);
            break;
        case u'r':
            result += QChar(13);
            break;
        case u't':
            result += QChar(9);
            break;
        case u'v':
            result += QChar(11);
            break;
        case u'x': {
            // At most two hex digits after the x: "\x4142" gives character 0x41, then "42".
            const auto [value, read] = readDigits(text, i + 2, 16, 2);
            if (read == 0) {
                result += QStringLiteral("\\x");
            } else {
                result += QChar(char16_t(value));
                // Together with the two increments at the loop's end, this passes the backslash,
                // the x and the digits read.
                i += read;
            }
            break;
        }
        default: {
            // Any other character is tried as the first of up to three octal digits, starting
            // right after the backslash.
            const auto [value, read] = readDigits(text, i + 1, 8, 3);
            if (read > 0) {
                result += QChar(char16_t(value));
                // It is read - 1 because the ++i below and the loop's increment pass the backslash
                // and the first digit. For "\101", i goes 0, 2, 3, 4.
                i += read - 1;
            } else {
                result += u'\\';
                result += c;
            }
        }
        }
        // Puts i on the escaped character, so the loop's increment moves past it.
        ++i;
    }
    return result;
}

} // namespace i18n
