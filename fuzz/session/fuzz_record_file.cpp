// Record files of any bytes. Read whole as the window reads a file (from disk), read in small pieces on
// the calling thread, and read in small pieces by several threads (the pieces parsed and the columns
// filled beside the merge, as a file of many megabytes is read), a file gives the same text, points,
// rows with data and error; the text kept has every line ended by CR LF; every field reads as the
// program's general number, integer and time readers read it; and the chart's store agrees with a plain
// recomputation from its cells: rows in order of time, each column's points, indexes, extremes, finite
// spans and gaps.
//
// The campaign runs with -len_control=0 (fuzz/session/CMakeLists.txt), so that inputs of tens of
// kilobytes come from the start and a cost that grows faster than the file shows within the time-out;
// the seeds hold records of that size.

#include "FuzzRecordReading.h"
#include "base/DateTime.h"
#include "base/LocaleFormats.h"
#include "base/NumberParse.h"
#include "protocol/Helper.h"
#include "session/RecordFormat.h"
#include "session/RecordReader.h"
#include "session/RecordStore.h"

#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string_view>
#include <vector>

namespace {

RecordReadOptions Options(int64_t pieceBytes, int threads)
{
    RecordReadOptions options;
    options.origin = 45352;
    options.threads = threads;
    options.pieceBytes = pieceBytes;
    return options;
}

RecordReadResult Read(std::string_view bytes, int64_t pieceBytes, int threads)
{
    return ParseRecord(BlockOf(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size()))),
                       Options(pieceBytes, threads));
}

// The whole-file entry, through a file written for it.
RecordReadResult ReadFromDisk(std::string_view bytes)
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("input.vrx"));
    QFile file(path);
    Check(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    Check(file.write(bytes.data(), static_cast<qint64>(bytes.size())) == static_cast<qint64>(bytes.size()));
    file.close();
    return ReadRecordFile(path, Options(4 << 20, 1));
}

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
            Check(Same(RecordFormat::ParseValue(field), StrToDouble(general, PointFormat)));
            int fast = 0;
            int slow = 0;
            const bool fastDay = RecordFormat::ParseDay(field, fast);
            Check(fastDay == TryStrToInt(general, slow) && (!fastDay || fast == slow));
            double fastTime = 0;
            double slowTime = 0;
            const bool time = RecordFormat::ParseTimeOfDay(field, fastTime);
            Check(time == TryStrToTime(general, slowTime, PointFormat) && (!time || fastTime == slowTime));
        }
        start = end + 1;
    }
}

// Two reads of one file agree in everything.
void CheckSame(const Reading& a, const Reading& b)
{
    const RecordReadResult& x = a.result;
    const RecordReadResult& y = b.result;
    // A file read from disk names itself before the reason of a refusal.
    Check(x.errorCode == y.errorCode && x.errorLine == y.errorLine && x.failure.endsWith(y.failure) &&
          x.failure.isEmpty() == y.failure.isEmpty());
    Check(x.tornTail == y.tornTail && x.tornLine == y.tornLine && x.lines == y.lines && !x.cancelled && !y.cancelled);
    if (x.errorCode == RecordFormat::NoError && x.failure.isEmpty())
        CheckSameRecord(a, b);
}

// The store's summaries against a plain look at its cells: rows in order of time, the bounds of a time,
// indexes and rows of each column's points, its extremes, and the finite spans and gaps of row ranges
// (some starting and ending inside blocks of rows, some across them).
void CheckStore(const TChartStore& store, std::size_t seed)
{
    const int rows = store.RowCount();
    for (int row = 1; row < rows; ++row)
        Check(store.Time(row - 1) <= store.Time(row));
    for (int row = 0; row < rows; row += 1 + rows / 16) {
        const double x = store.Time(row);
        const int lower = store.LowerBound(x);
        const int upper = store.UpperBound(x);
        Check(lower <= row && row < upper && store.Time(lower) == x && store.Time(upper - 1) == x);
        Check(lower == 0 || store.Time(lower - 1) < x);
        Check(upper == rows || store.Time(upper) > x);
    }
    std::vector<std::pair<int, int>> ranges{{0, rows}, {1, rows - 1}};
    for (int i = 0; i < 6 && rows > 0; ++i) {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        const int first = static_cast<int>((seed >> 33) % static_cast<std::size_t>(rows));
        const int length = static_cast<int>((seed >> 13) % static_cast<std::size_t>(2 * TChartStore::BlockRows + 7));
        ranges.push_back({first, std::min(rows, first + length)});
    }
    for (int column = 0; column < store.ColumnCount(); ++column) {
        TChartStore::Extremes extremes;
        int count = 0;
        for (int row = 0; row < rows; ++row) {
            if (!store.Present(column, row)) {
                Check(store.IndexOf(column, row) == -1);
                continue;
            }
            Check(store.IndexOf(column, row) == count && store.RowOf(column, count) == row);
            ++count;
            const double x = store.Time(row);
            const double y = store.Value(column, row);
            if (!std::isfinite(y))
                continue;
            if (!extremes.HasValues)
                extremes = {true, x, x, y, y};
            extremes.MinX = std::min(extremes.MinX, x);
            extremes.MaxX = std::max(extremes.MaxX, x);
            extremes.MinY = std::min(extremes.MinY, y);
            extremes.MaxY = std::max(extremes.MaxY, y);
        }
        Check(store.Count(column) == count && store.RowOf(column, count) == -1);
        const TChartStore::Extremes& kept = store.ColumnExtremes(column);
        Check(kept.HasValues == extremes.HasValues);
        if (extremes.HasValues)
            Check(kept.MinX == extremes.MinX && kept.MaxX == extremes.MaxX && kept.MinY == extremes.MinY &&
                  kept.MaxY == extremes.MaxY);
        for (const auto& [first, last] : ranges) {
            TChartStore::Span span;
            bool gap = false;
            for (int row = first; row < last; ++row) {
                const double y = store.Value(column, row);
                gap = gap || (store.Present(column, row) && std::isnan(y));
                if (!store.Present(column, row) || !std::isfinite(y))
                    continue;
                if (span.Empty()) {
                    span.FirstRow = row;
                    span.First = span.Min = span.Max = y;
                }
                span.LastRow = row;
                span.Last = y;
                span.Min = std::min(span.Min, y);
                span.Max = std::max(span.Max, y);
            }
            const TChartStore::Span kept = store.FiniteSpan(column, first, last);
            Check(kept.FirstRow == span.FirstRow && store.HasGap(column, first, last) == gap);
            if (!span.Empty())
                Check(kept.LastRow == span.LastRow && kept.First == span.First && kept.Last == span.Last &&
                      kept.Min == span.Min && kept.Max == span.Max);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // The readings of single fields against the general readers, which cost a string each: the first few
    // kilobytes hold fields enough.
    CheckFields(bytes.substr(0, 4096));

    const Reading whole(ReadFromDisk(bytes));
    // Pieces of 1 to 64 bytes, so that they end anywhere: inside a CR LF, beside a lone CR, at a header.
    const int64_t pieceBytes = 1 + static_cast<int64_t>(size % 64);
    const Reading pieces(Read(bytes, pieceBytes, 1));
    if (whole.result.errorCode == RecordFormat::NoError && whole.result.failure.isEmpty())
        CheckStore(whole.result.points, size);
    CheckSame(whole, pieces);
    // Four threads: two parse pieces, one fills the columns, while this one merges.
    const Reading threaded(Read(bytes, pieceBytes, 4));
    CheckSame(whole, threaded);
    return 0;
}
