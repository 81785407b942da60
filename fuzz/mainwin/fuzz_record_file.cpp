// Record files of any bytes. Read whole and read in small pieces by several threads, a file gives the same
// text, points, rows with data and error; the text kept has every line ended by CR LF; and every field
// reads as the program's general number, integer and time readers read it.

#include "base/DateTime.h"
#include "base/LocaleFormats.h"
#include "base/NumberParse.h"
#include "mainwin/RecordFormat.h"
#include "mainwin/RecordReader.h"
#include "mainwin/RecordStore.h"
#include "protocol/Helper.h"

#include <QString>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace {

// Aborts so the fuzzer records a crash whenever a stated property fails.
void Check(bool condition)
{
    if (!condition)
        std::abort();
}

// NaN matches NaN, and zeros must share their sign: Same(0.0, -0.0) is false, Same(NaN, NaN) is
// true.
bool Same(double a, double b)
{
    return (std::isnan(a) && std::isnan(b)) || (a == b && std::signbit(a) == std::signbit(b));
}

// Both reads use the same origin, so any difference between results comes only from the thread
// count and piece size.
RecordReadResult Read(std::string_view bytes, int threads, int64_t pieceBytes)
{
    RecordReadOptions options;
    options.origin = 45352;
    options.threads = threads;
    options.pieceBytes = pieceBytes;
    return ParseRecord(BlockOf(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size()))), options);
}

// Splits at every CR or LF, so "a\r\nb" checks the lines "a", "", "b"; because the loop runs while
// start <= size, an empty input or a trailing break still checks one empty line.
void CheckFields(std::string_view text)
{
    std::vector<RecordFormat::Field> fields;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos)
            end = text.size();
        RecordFormat::SplitFields(text.substr(start, end - start), fields);
        for (const RecordFormat::Field field : fields) {
            const QString general = QString::fromUtf8(field.data(), static_cast<qsizetype>(field.size()));
            // Same() is used rather than == so that a NaN from both readers counts as agreement.
            Check(Same(RecordFormat::ParseValue(field), StrToDouble(general, PointFormat)));
            int fast = 0;
            int slow = 0;
            const bool fastDay = RecordFormat::ParseDay(field, fast);
            // Both readers must agree on success, and their values must match only when they
            // succeed.
            Check(fastDay == TryStrToInt(general, slow) && (!fastDay || fast == slow));
            double fastTime = 0;
            double slowTime = 0;
            const bool time = RecordFormat::ParseTimeOfDay(field, fastTime);
            Check(time == TryStrToTime(general, slowTime, PointFormat) && (!time || fastTime == slowTime));
        }
        // Skips the single break character; after the last line, end equals size and start becomes
        // size + 1, which ends the loop.
        start = end + 1;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    CheckFields(bytes);

    RecordReadResult whole = Read(bytes, 1, 1 << 20);
    // Seven-byte pieces across three threads cut lines and CR LF pairs at piece borders, unlike
    // the single 1 MiB read.
    RecordReadResult pieces = Read(bytes, 3, 7);
    Check(whole.errorCode == pieces.errorCode && whole.errorLine == pieces.errorLine);
    Check(whole.tornTail == pieces.tornTail && whole.lines == pieces.lines);
    // When reading fails, only the error, torn tail and line count must match.
    if (whole.errorCode != RecordFormat::NoError)
        return 0;
    Check(whole.rowsWithData == pieces.rowsWithData);
    RecordStore wholeText;
    RecordStore piecesText;
    wholeText.Adopt(std::move(whole.text));
    piecesText.Adopt(std::move(pieces.text));
    Check(wholeText.Count() == piecesText.Count() && wholeText.Bytes() == piecesText.Bytes());
    // Every line of the text kept is the same in both, and nothing in it breaks a line.
    int64_t textBytes = 0;
    for (int line = 0; line < wholeText.Count(); ++line) {
        const QByteArrayView text = wholeText.LineBytes(line);
        Check(text == piecesText.LineBytes(line));
        Check(!text.contains('\r') && !text.contains('\n'));
        // The store keeps CR LF directly after each line's bytes, just past the view's end.
        Check(text.data()[text.size()] == '\r' && text.data()[text.size() + 1] == '\n');
        textBytes += text.size() + 2;
    }
    // With every line counted as its size plus 2, the total equals Bytes() only if the store holds
    // nothing between lines.
    Check(textBytes == wholeText.Bytes());
    for (int column = 0; column < whole.points.ColumnCount(); ++column) {
        Check(whole.points.Count(column) == pieces.points.Count(column));
        for (int i = 0; i < whole.points.Count(column); ++i) {
            // Each result's own row index is used, so points are compared by their order within
            // the column, not by row number.
            const int a = whole.points.RowOf(column, i);
            const int b = pieces.points.RowOf(column, i);
            Check(whole.points.Time(a) == pieces.points.Time(b));
            Check(whole.points.Value(column, a) == pieces.points.Value(column, b));
            Check(std::isfinite(whole.points.Value(column, a)));
        }
    }
    return 0;
}
