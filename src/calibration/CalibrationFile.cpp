/*
 * Writes the signature, then each control's text on its own line in layout order, and reads a file
 * back by decoding it, splitting it into at most the layout's line count and handing the lines out
 * in that same order. Both walk Grid column by column, so a written file reads back into the same
 * cells.
 */
#include "calibration/CalibrationFile.h"

#include "base/NumberParse.h"

#include <QStringDecoder>

namespace {

constexpr char Signature[] = "\xEF\xBB\xBF";

void AppendLine(QByteArray& out, QString text)
{
    // A line break inside a text would shift every later line by one when the file is read.
    text.replace(u'\r', u' ');
    text.replace(u'\n', u' ');
    out += text.toUtf8();
    out += "\r\n";
}

void AppendCoefs(QByteArray& out, const QStringList& coefs, int count)
{
    // value(i) gives an empty text past the list's end, and entries beyond count are not written.
    for (int i = 0; i < count; ++i)
        AppendLine(out, coefs.value(i));
}

// The lines of the file up to `wanted` of them; a text after the last line end is a line too. The whole
// text is decoded at once: only the file's signature is dropped, a U+FEFF at the start of a line stays.
QStringList SplitLines(const QByteArray& bytes, int wanted)
{
    QByteArrayView data(bytes);
    if (data.startsWith(Signature))
        data = data.sliced(3);
    QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::ConvertInitialBom);
    const QString text = decoder(data);
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size() && lines.size() < wanted; ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n')
            continue;
        lines << text.sliced(start, i - start);
        // CR LF counts as one line end, so "a\r\nb\n" gives two lines, not three.
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (lines.size() < wanted && start < text.size())
        lines << text.sliced(start);
    return lines;
}

} // namespace

QByteArray WriteCalibrationFile(const TCalibrationSheet& sheet, const TCalibrationLayout& layout)
{
    QByteArray out(Signature);
    if (layout.HasInputKind)
        AppendLine(out, sheet.TemperatureInput ? QStringLiteral("1") : QStringLiteral("0"));
    AppendCoefs(out, sheet.OldCoefs, layout.OldCoefCount);
    for (const auto& column : sheet.Grid)
        for (const QString& cell : column)
            AppendLine(out, cell);
    AppendCoefs(out, sheet.NewCoefs, layout.NewCoefCount);
    return out;
}

std::optional<TCalibrationSheet> ReadCalibrationFile(const QByteArray& bytes, const TCalibrationLayout& layout)
{
    const QStringList lines = SplitLines(bytes, layout.LineCount());
    // Past this check every lines[next++] below stays in range.
    if (lines.size() < layout.LineCount())
        return std::nullopt;
    TCalibrationSheet sheet;
    int next = 0;
    if (layout.HasInputKind) {
        int kind = 0;
        if (!TryStrToDecimalInt(lines[next++], kind))
            return std::nullopt;
        sheet.TemperatureInput = kind != 0;
    }
    sheet.OldCoefs = lines.mid(next, layout.OldCoefCount);
    next += layout.OldCoefCount;
    for (auto& column : sheet.Grid)
        for (QString& cell : column)
            cell = lines[next++];
    sheet.NewCoefs = lines.mid(next, layout.NewCoefCount);
    return sheet;
}
