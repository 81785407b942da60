#include "session/RecordReader.h"

#include "base/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <unistd.h>

namespace {

using namespace RecordFormat;

// Progress: reading the file counts for the first quarter, parsing for the rest.
constexpr int ReadShare = 250;
constexpr int Done = 1000;

// How often, in bytes of the file, each step looks at the cancel and tells its progress: a few
// milliseconds of work at most, whatever the lines hold.
constexpr int64_t CheckBytes = 256 << 10;

// The times and cells a batch of rows gathers before it goes to the column fillers: a megabyte, enough
// for the fillers to take it in one go, few enough that the batches on their way stay small.
constexpr size_t BatchNumbers = 128 << 10;

// Room the file's bytes are read into beyond their end: the line end a whole last line without one is
// given, so that the text is kept without a copy.
constexpr int64_t LineEndRoom = 2;

int Cores(const RecordReadOptions& options)
{
    return std::max(1, options.threads > 0 ? options.threads : static_cast<int>(std::thread::hardware_concurrency()));
}

bool Cancelled(const RecordReadOptions& options)
{
    return options.cancel && options.cancel->load(std::memory_order_relaxed);
}

void Report(const RecordReadOptions& options, int value)
{
    if (options.progress)
        options.progress->store(value, std::memory_order_relaxed);
}

// How a line ends.
enum class LineEnd : uint8_t { None, Lone, CrLf };

// One line of a piece as the parser found it, in twelve bytes: a file of empty lines has one every two
// bytes. Lines follow each other, so that where each starts is counted, not kept.
struct LineEntry {
    uint32_t length = 0; // without the line end; an over-long line is cut to 4 GiB, and read no further
    uint32_t count = 0;  // values of a data line, rows of a header
    LineKind kind = LineKind::Empty;
    uint8_t code = NoError;
    LineEnd end = LineEnd::None;
};
static_assert(sizeof(LineEntry) == 12);

struct ParsedPiece {
    std::vector<LineEntry> lines;
    // A data line's X and values, a header's rows, in line order.
    std::vector<double> numbers;
    bool crlfOnly = true;
};

// The line starting at `start` of the bytes up to `limit`: its length and how it ends.
LineEnd FindLineEnd(const char* data, int64_t start, int64_t limit, int64_t& length, int64_t& next)
{
    const char* from = data + start;
    const auto* lf = static_cast<const char*>(std::memchr(from, '\n', static_cast<size_t>(limit - start)));
    const int64_t stop = lf ? lf - data : limit;
    const auto* cr = static_cast<const char*>(std::memchr(from, '\r', static_cast<size_t>(stop - start)));
    if (cr) {
        length = cr - from;
        const bool crlf = cr + 1 < data + limit && cr[1] == '\n';
        next = (cr - data) + (crlf ? 2 : 1);
        return crlf ? LineEnd::CrLf : LineEnd::Lone;
    }
    length = stop - start;
    next = lf ? stop + 1 : limit;
    return lf ? LineEnd::Lone : LineEnd::None;
}

void ParseLine(std::string_view line, double origin, LineEntry& entry, ParsedPiece& piece, std::vector<Field>& fields,
               std::vector<int>& rows, std::vector<double>& values)
{
    SplitFields(line, fields);
    entry.kind = KindOf(fields);
    switch (entry.kind) {
    case LineKind::Empty:
        break;
    case LineKind::Malformed:
        entry.code = BadLine;
        break;
    case LineKind::Header:
        if (!ParseHeaderLine(fields, rows)) {
            entry.code = UnknownLabel;
            break;
        }
        entry.count = static_cast<uint32_t>(rows.size());
        piece.numbers.insert(piece.numbers.end(), rows.begin(), rows.end());
        break;
    case LineKind::Data: {
        double x = 0;
        if (!ParseDataLine(fields, origin, x, values)) {
            entry.code = BadDataLine;
            break;
        }
        entry.count = static_cast<uint32_t>(values.size());
        piece.numbers.push_back(x);
        piece.numbers.insert(piece.numbers.end(), values.begin(), values.end());
        break;
    }
    }
}

// The lines of bytes [begin, end), up to the first that cannot be read (reading stops there); only some
// of them when the reading is cancelled meanwhile. Into `piece`, whatever it held.
void ParsePiece(ParsedPiece* piece, const char* data, int64_t begin, int64_t end, const RecordReadOptions& options)
{
    piece->lines.clear();
    piece->numbers.clear();
    piece->crlfOnly = true;
    std::vector<Field> fields;
    std::vector<int> rows;
    std::vector<double> values;
    int64_t at = begin;
    int64_t checked = begin;
    while (at < end) {
        if (at - checked >= CheckBytes) {
            if (Cancelled(options))
                break;
            checked = at;
        }
        LineEntry entry;
        int64_t length = 0;
        int64_t next = 0;
        entry.end = FindLineEnd(data, at, end, length, next);
        entry.length = static_cast<uint32_t>(std::min<int64_t>(length, std::numeric_limits<uint32_t>::max()));
        if (entry.end == LineEnd::Lone)
            piece->crlfOnly = false;
        // One longer than any record line is refused before anything of it is copied.
        if (length > MaxLineBytes)
            entry.code = BadLine;
        else
            ParseLine(std::string_view(data + at, static_cast<size_t>(length)), options.origin, entry, *piece, fields,
                      rows, values);
        piece->lines.push_back(entry);
        if (entry.code != NoError)
            break;
        at = next;
    }
}

// Piece boundaries: each piece ends after a line feed (or at the end), so that no line and no CR LF is
// cut in two.
std::vector<int64_t> PieceEnds(const char* data, int64_t size, int64_t pieceBytes)
{
    std::vector<int64_t> ends;
    int64_t at = 0;
    while (at < size) {
        int64_t end = std::min(size, at + std::max<int64_t>(pieceBytes, 1));
        if (end < size) {
            const auto* lf = static_cast<const char*>(std::memchr(data + end, '\n', static_cast<size_t>(size - end)));
            end = lf ? lf - data + 1 : size;
        }
        ends.push_back(end);
        at = end;
    }
    return ends;
}

// The text of the lines of the bytes up to `end` (the last of them may have no line end), each ended by
// CR LF; false when the reading was cancelled meanwhile.
bool WithCrLf(const char* data, int64_t end, int64_t lines, RecordStore::Text& text, const RecordReadOptions& options)
{
    RecordStore::Block& block = text.block;
    block = {};
    block.capacity = end + lines + 1;
    block.data = std::make_unique_for_overwrite<char[]>(static_cast<size_t>(block.capacity));
    text.ClearLines();
    int64_t at = 0;
    int64_t checked = 0;
    while (at < end) {
        if (at - checked >= CheckBytes) {
            if (Cancelled(options))
                return false;
            checked = at;
        }
        int64_t length = 0;
        int64_t next = 0;
        FindLineEnd(data, at, end, length, next);
        text.AddLine(block.used, length);
        std::memcpy(block.data.get() + block.used, data + at, static_cast<size_t>(length));
        block.used += length;
        block.data[block.used++] = '\r';
        block.data[block.used++] = '\n';
        at = next;
    }
    return true;
}

// UTF-8 without a byte-order mark, as the store keeps text, converted a slice at a time; false when the
// reading was cancelled meanwhile.
bool ToUtf8(RecordStore::Block& bytes, const RecordReadOptions& options)
{
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data.get());
    const int64_t size = bytes.used;
    if (size >= 3 && data[0] == 0xEF && data[1] == 0xBB && data[2] == 0xBF) {
        // Moved towards the start slice by slice: what a slice overwrites has been moved already.
        for (int64_t at = 3; at < size; at += CheckBytes) {
            if (Cancelled(options))
                return false;
            std::memmove(bytes.data.get() + at - 3, bytes.data.get() + at,
                         static_cast<size_t>(std::min(CheckBytes, size - at)));
        }
        bytes.used -= 3;
        return true;
    }
    if (size < 2 || !((data[0] == 0xFF && data[1] == 0xFE) || (data[0] == 0xFE && data[1] == 0xFF)))
        return true;
    const bool littleEndian = data[0] == 0xFF;
    QStringDecoder decoder(littleEndian ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
    // A UTF-16 unit becomes at most three bytes of UTF-8, a pair of them four.
    RecordStore::Block text;
    text.capacity = (size - 2) / 2 * 3 + LineEndRoom;
    text.data = std::make_unique_for_overwrite<char[]>(static_cast<size_t>(text.capacity));
    for (int64_t at = 2; at < size;) {
        if (Cancelled(options))
            return false;
        int64_t end = std::min(size, at + CheckBytes);
        // A slice never ends between the two units of a pair.
        if (end < size && end - at >= 4) {
            const unsigned char high = littleEndian ? data[end - 1] : data[end - 2];
            if (high >= 0xD8 && high <= 0xDB)
                end -= 2;
        }
        const QString part = decoder.decode(QByteArrayView(bytes.data.get() + at, end - at));
        const QByteArray utf8 = part.toUtf8();
        std::memcpy(text.data.get() + text.used, utf8.constData(), static_cast<size_t>(utf8.size()));
        text.used += utf8.size();
        at = end;
    }
    bytes = std::move(text);
    return true;
}

class PieceParsers {
public:
    PieceParsers(const char* data, std::vector<int64_t> ends, const RecordReadOptions& options, int threads)
        : m_data(data),
          m_ends(std::move(ends)),
          m_options(options),
          m_pieces(m_ends.size()),
          m_window(static_cast<size_t>(2 * threads))
    {
        for (int i = 0; i < threads; ++i)
            m_threads.emplace_back([this] { Run(); });
    }
    ~PieceParsers()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_windowMoved.notify_all();
        for (std::thread& thread : m_threads)
            thread.join();
    }

    const char* Data() const { return m_data; }
    size_t Count() const { return m_ends.size(); }
    int64_t End(size_t index) const { return m_ends[index]; }

    // Piece `index` once parsed; pieces are taken in order.
    std::unique_ptr<ParsedPiece> Take(size_t index)
    {
        std::unique_lock lock(m_mutex);
        if (m_threads.empty()) {
            std::unique_ptr<ParsedPiece> piece = Spare();
            ParsePiece(piece.get(), m_data, index ? m_ends[index - 1] : 0, m_ends[index], m_options);
            return piece;
        }
        m_pieceParsed.wait(lock, [&] { return m_pieces[index] != nullptr; });
        m_taken = index + 1;
        // The window moved on by one piece: one more parser may go on.
        m_windowMoved.notify_one();
        return std::move(m_pieces[index]);
    }

    // A piece taken and done with, whose memory the next pieces use: pieces passed between threads and
    // freed would leave the allocator of each thread holding tens of megabytes.
    void GiveBack(std::unique_ptr<ParsedPiece> piece)
    {
        std::lock_guard lock(m_mutex);
        m_spare.push_back(std::move(piece));
    }

private:
    // A piece given back, or a new one; under the lock.
    std::unique_ptr<ParsedPiece> Spare()
    {
        if (m_spare.empty())
            return std::make_unique<ParsedPiece>();
        std::unique_ptr<ParsedPiece> piece = std::move(m_spare.back());
        m_spare.pop_back();
        return piece;
    }

    void Run()
    {
        for (;;) {
            size_t index = 0;
            std::unique_ptr<ParsedPiece> piece;
            {
                std::unique_lock lock(m_mutex);
                // Only a few pieces ahead of the merge, so that parsed pieces do not pile up.
                m_windowMoved.wait(lock, [&] { return m_stop || m_next >= Count() || m_next < m_taken + m_window; });
                if (m_stop || m_next >= Count())
                    return;
                index = m_next++;
                piece = Spare();
            }
            ParsePiece(piece.get(), m_data, index ? m_ends[index - 1] : 0, m_ends[index], m_options);
            {
                std::lock_guard lock(m_mutex);
                m_pieces[index] = std::move(piece);
            }
            // Only the merge waits for pieces.
            m_pieceParsed.notify_one();
        }
    }

    const char* m_data;
    std::vector<int64_t> m_ends;
    const RecordReadOptions& m_options;
    std::vector<std::unique_ptr<ParsedPiece>> m_pieces;
    std::vector<std::unique_ptr<ParsedPiece>> m_spare;
    size_t m_window;
    std::mutex m_mutex;
    // Each wakes only the threads that wait for it.
    std::condition_variable m_pieceParsed;
    std::condition_variable m_windowMoved;
    size_t m_next = 0;
    size_t m_taken = 0;
    bool m_stop = false;
    std::vector<std::thread> m_threads;
};

// The cells of the columns, filled by a few threads, each its own columns, batch after batch in the order
// given, while the merge goes on with the next lines; without threads, by the merge itself.
class ColumnFillers {
public:
    // Rows of cells of the curves the batch's lines name (a batch costs those, not every curve of the
    // chart), a row after the other.
    struct Batch {
        std::vector<double> times;
        // Each curve's place in a row, -1 for a curve without a cell.
        std::vector<int> places;
        int width = 0;
        std::vector<double> cells;
        std::atomic<int> pending{0};
    };

    ColumnFillers(TChartStore& points, int curves, int workers) : m_points(points), m_curves(curves)
    {
        for (int w = 0; w < workers; ++w)
            m_threads.emplace_back([this, w, workers] { Run(w, workers); });
    }
    ~ColumnFillers()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_changed.notify_all();
        for (std::thread& thread : m_threads)
            thread.join();
    }

    // An empty batch, in the memory of one done with: batches passed between threads and freed would
    // leave the allocator of each thread holding tens of megabytes.
    std::unique_ptr<Batch> NewBatch()
    {
        std::unique_ptr<Batch> batch;
        {
            std::lock_guard lock(m_mutex);
            if (!m_spare.empty()) {
                batch = std::move(m_spare.back());
                m_spare.pop_back();
            }
        }
        if (!batch)
            batch = std::make_unique<Batch>();
        batch->times.clear();
        batch->places.assign(static_cast<size_t>(m_curves), -1);
        batch->width = 0;
        batch->cells.clear();
        return batch;
    }

    // The rows of the batch are in the store; their cells follow.
    void Push(std::unique_ptr<Batch> batch)
    {
        if (m_threads.empty()) {
            Fill(*batch, 0, 1);
            m_spare.push_back(std::move(batch));
            return;
        }
        batch->pending = static_cast<int>(m_threads.size());
        std::unique_lock lock(m_mutex);
        // A few batches ahead at most, so that they do not pile up.
        m_changed.wait(lock, [&] { return m_batches.size() - m_freed < 4; });
        m_batches.push_back(std::move(batch));
        m_changed.notify_all();
    }

    // Every batch pushed is in the store.
    void Wait()
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return m_freed == m_batches.size(); });
    }

private:
    void Run(int worker, int workers)
    {
        for (size_t next = 0;; ++next) {
            Batch* batch = nullptr;
            {
                std::unique_lock lock(m_mutex);
                m_changed.wait(lock, [&] { return m_stop || next < m_batches.size(); });
                if (next >= m_batches.size())
                    return;
                batch = m_batches[next].get();
            }
            Fill(*batch, worker, workers);
            if (--batch->pending == 0) {
                std::lock_guard lock(m_mutex);
                m_spare.push_back(std::move(m_batches[next]));
                ++m_freed;
                m_changed.notify_all();
            }
        }
    }

    // The worker's columns of the batch.
    void Fill(const Batch& batch, int worker, int workers)
    {
        constexpr int TileRows = 128;
        const int rows = static_cast<int>(batch.times.size());
        for (int c = worker; c < m_curves; c += workers)
            if (batch.places[static_cast<size_t>(c)] < 0)
                m_points.FillAbsent(c, rows);
        // A few rows at a time, so that the cells read stay in the cache for every column.
        for (int from = 0; from < rows; from += TileRows) {
            const int count = std::min(TileRows, rows - from);
            for (int c = worker; c < m_curves; c += workers) {
                const int place = batch.places[static_cast<size_t>(c)];
                if (place >= 0)
                    m_points.FillColumn(c, batch.times.data() + from,
                                        batch.cells.data() + static_cast<size_t>(from) * batch.width + place,
                                        batch.width, count);
            }
        }
    }

    TChartStore& m_points;
    int m_curves;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::unique_ptr<Batch>> m_batches;
    std::vector<std::unique_ptr<Batch>> m_spare;
    size_t m_freed = 0;
    bool m_stop = false;
    std::vector<std::thread> m_threads;
};

// The points of the data lines, one row of the chart's store for each line with a finite value, gathered
// in batches, their columns filled by a few threads. A line naming a curve more than once makes a
// row for each time it names it, in order; each value is looked at once, so that a line costs its length
// however often it names a curve. Rows go in as they come; when a time went back, the rows are put in
// order once at the end (n log n, where moving the later rows for each earlier one is n squared).
class PointRows {
public:
    PointRows(TChartStore& points, int curves, int fillers)
        : m_points(points), m_curves(curves), m_fillers(points, curves, fillers)
    {}

    // The section's rows (grid rows 1 to 24).
    void Section(const std::vector<int>& rows)
    {
        m_widened = false;
        // Which of the line's rows each value goes in: how often its curve was named before it.
        std::vector<int> named(static_cast<size_t>(m_curves), 0);
        std::vector<int> layerOf(rows.size(), -1);
        int layers = 0;
        m_named.clear();
        for (size_t k = 0; k < rows.size(); ++k) {
            const int column = rows[k] - 1;
            if (column < 0 || column >= m_curves)
                continue;
            if (named[static_cast<size_t>(column)] == 0)
                m_named.push_back(column);
            layerOf[k] = named[static_cast<size_t>(column)]++;
            layers = std::max(layers, layerOf[k] + 1);
        }
        // The values grouped by the row they go in, in order of their place in the line.
        m_layerStarts.assign(static_cast<size_t>(layers) + 1, 0);
        for (const int layer : layerOf)
            if (layer >= 0)
                ++m_layerStarts[static_cast<size_t>(layer) + 1];
        for (int layer = 0; layer < layers; ++layer)
            m_layerStarts[static_cast<size_t>(layer) + 1] += m_layerStarts[static_cast<size_t>(layer)];
        m_cells.resize(static_cast<size_t>(m_layerStarts.back()));
        std::vector<int> next(m_layerStarts.begin(), m_layerStarts.end() - 1);
        for (size_t k = 0; k < rows.size(); ++k)
            if (layerOf[k] >= 0)
                m_cells[static_cast<size_t>(next[static_cast<size_t>(layerOf[k])]++)] = {static_cast<int>(k),
                                                                                         rows[k] - 1};
    }

    // A data line with one value per row of the section; the rows it names have data.
    void Line(double x, const double* values, std::array<bool, ChannelRowCount>& withData)
    {
        for (const int column : m_named)
            withData[static_cast<size_t>(column)] = true;
        if (!m_widened)
            Widen();
        std::vector<double>& times = m_batch->times;
        std::vector<double>& cells = m_batch->cells;
        const std::vector<int>& places = m_batch->places;
        for (size_t layer = 0; layer + 1 < m_layerStarts.size(); ++layer) {
            // The row, taken back when none of its values is finite.
            const size_t row = cells.size();
            cells.resize(row + static_cast<size_t>(m_batch->width), std::numeric_limits<double>::quiet_NaN());
            bool finite = false;
            for (int c = m_layerStarts[layer]; c < m_layerStarts[layer + 1]; ++c) {
                const Cell& cell = m_cells[static_cast<size_t>(c)];
                const double value = values[cell.value];
                if (!std::isfinite(value))
                    continue;
                cells[row + static_cast<size_t>(places[static_cast<size_t>(cell.column)])] = value;
                finite = true;
            }
            if (!finite) {
                cells.resize(row);
                continue;
            }
            times.push_back(x);
            m_ordered = m_ordered && x >= m_last;
            m_last = std::max(m_last, x);
        }
        if (times.size() + cells.size() >= BatchNumbers)
            Flush();
    }

    // The rows gathered go to the fillers.
    void Flush()
    {
        if (!m_batch || m_batch->times.empty())
            return;
        m_points.AppendTimes(m_batch->times.data(), static_cast<int>(m_batch->times.size()));
        m_fillers.Push(std::move(m_batch));
        // The next batch gets the section's curves at its first line.
        m_widened = false;
    }

    // Every point is in the store, in order of time; false (and an empty store) when `stop` said so
    // while the rows were being put in order.
    bool Finish(const std::function<bool()>& stop)
    {
        Flush();
        m_fillers.Wait();
        return m_ordered || m_points.SortRows(stop);
    }

private:
    // A value of the section's lines (its place among the values) and its curve's column.
    struct Cell {
        int value;
        int column;
    };

    // The batch has a place in its rows for every curve the section names. A curve new to it widens
    // every row so far, unless they are many: the batch goes to the fillers first, so that widening
    // costs at most a few cells per row of the file.
    void Widen()
    {
        m_widened = true;
        if (!m_batch)
            m_batch = m_fillers.NewBatch();
        const auto isNew = [&](int column) { return m_batch->places[static_cast<size_t>(column)] < 0; };
        const int added = static_cast<int>(std::count_if(m_named.begin(), m_named.end(), isNew));
        if (added == 0)
            return;
        constexpr size_t MaxCellsMoved = 4096;
        if (m_batch->cells.size() > MaxCellsMoved) {
            Flush();
            m_widened = true;
            m_batch = m_fillers.NewBatch();
        }
        ColumnFillers::Batch& batch = *m_batch;
        const size_t rows = batch.times.size();
        const int width = batch.width + added;
        std::vector<double> cells(rows * static_cast<size_t>(width), std::numeric_limits<double>::quiet_NaN());
        for (size_t row = 0; row < rows; ++row)
            std::copy_n(batch.cells.begin() + static_cast<std::ptrdiff_t>(row * static_cast<size_t>(batch.width)),
                        batch.width, cells.begin() + static_cast<std::ptrdiff_t>(row * static_cast<size_t>(width)));
        for (const int column : m_named)
            if (isNew(column))
                batch.places[static_cast<size_t>(column)] = batch.width++;
        batch.cells = std::move(cells);
    }

    TChartStore& m_points;
    int m_curves;
    ColumnFillers m_fillers;
    // The columns the section names, each once.
    std::vector<int> m_named;
    // The section's values with a curve, by the row of the line they go in: those of row i from
    // m_layerStarts[i] on.
    std::vector<Cell> m_cells;
    std::vector<int> m_layerStarts;
    // The batch has a place for every curve of the section.
    bool m_widened = false;
    bool m_ordered = true;
    double m_last = -std::numeric_limits<double>::infinity();
    std::unique_ptr<ColumnFillers::Batch> m_batch;
};

// Whether the last line of a file, which has no line end, is whole: a line of its section, as a write cut
// short cannot leave one. A header whose labels all read (one at least); a data line with a value for every
// label of its section (more are read as on any line) whose last value did not lose digits. `labels`: the
// section's; `above`: the data line before it in the section that had as many values, if any.
bool WholeTail(const LineEntry& line, size_t labels, std::string_view text, std::string_view above)
{
    if (line.code != NoError)
        return false;
    if (line.kind == LineKind::Header)
        return line.count > 0;
    if (line.kind != LineKind::Data || line.count < labels)
        return false;
    if (line.count > labels)
        return true;
    std::vector<Field> fields;
    std::vector<Field> aboveFields;
    SplitFields(text, fields);
    SplitFields(above, aboveFields);
    return !LastValueCutShort(fields, aboveFields);
}

// Where the lines taken end.
struct MergeEnd {
    // Every line taken ends with CR LF, but for a whole last line without a line end.
    bool crlfOnly = true;
    int64_t textEnd = 0;
    // The last line had no line end and is taken.
    bool tailKept = false;
};

// The lines in order: the section's rows from each header, the points of each data line whose value
// count matches them, until the end or the first line that cannot be read. A last line without its line
// end is taken when it is whole and otherwise left out (and told); a file of bytes but without a header or
// data line is none of a record.
MergeEnd Merge(PieceParsers& parsers, const RecordReadOptions& options, int64_t size, RecordReadResult& result)
{
    MergeEnd end;
    // A quarter of the cores fill the columns beside this thread; the rest parse.
    PointRows points(result.points, options.curves, Cores(options) / 4);
    std::vector<int> rows;
    int64_t recordLines = 0;
    // The data line before in the section with as many values as it has labels.
    std::string_view above;
    int64_t checked = 0;
    for (size_t p = 0; p < parsers.Count(); ++p) {
        std::unique_ptr<ParsedPiece> piece = parsers.Take(p);
        // A piece parsed while the reading was cancelled may lack lines.
        if (Cancelled(options)) {
            result.cancelled = true;
            return end;
        }
        end.crlfOnly = end.crlfOnly && piece->crlfOnly;
        const double* numbers = piece->numbers.data();
        int64_t at = p ? parsers.End(p - 1) : 0;
        for (const LineEntry& line : piece->lines) {
            if (at - checked >= CheckBytes) {
                if (Cancelled(options)) {
                    result.cancelled = true;
                    return end;
                }
                Report(options, ReadShare + static_cast<int>((Done - ReadShare) * double(at) / double(size)));
                checked = at;
            }
            if (line.end == LineEnd::None) {
                const std::string_view text(parsers.Data() + at, line.length);
                if (!WholeTail(line, rows.size(), text, above)) {
                    result.tornTail = true;
                    result.tornLine = result.lines + 1;
                    break;
                }
                end.tailKept = true;
            }
            if (result.lines == options.maxLines) {
                result.failure = QStringLiteral("it holds more than %1 lines").arg(options.maxLines);
                return end;
            }
            ++result.lines;
            if (line.code != NoError) {
                result.errorCode = line.code;
                result.errorLine = result.lines;
                return end;
            }
            result.text.AddLine(at, line.length);
            const int64_t start = at;
            at += line.length + (line.end == LineEnd::CrLf ? 2 : line.end == LineEnd::Lone ? 1 : 0);
            end.textEnd = at;
            if (line.kind == LineKind::Header) {
                ++recordLines;
                rows.assign(numbers, numbers + line.count);
                points.Section(rows);
                above = {};
                numbers += line.count;
            } else if (line.kind == LineKind::Data) {
                ++recordLines;
                const double x = *numbers++;
                if (line.count == rows.size()) {
                    points.Line(x, numbers, result.rowsWithData);
                    above = std::string_view(parsers.Data() + start, line.length);
                }
                numbers += line.count;
            }
        }
        parsers.GiveBack(std::move(piece));
        if (result.tornTail)
            break;
    }
    result.cancelled = !points.Finish([&] { return Cancelled(options); });
    if (!result.cancelled && recordLines == 0 && size > 0)
        result.failure = QStringLiteral("it holds no header or data line: it is not a record");
    return end;
}

} // namespace

RecordStore::Block BlockOf(QByteArrayView bytes)
{
    RecordStore::Block block;
    block.capacity = bytes.size() + LineEndRoom;
    block.data = std::make_unique_for_overwrite<char[]>(static_cast<size_t>(block.capacity));
    if (!bytes.isEmpty())
        std::memcpy(block.data.get(), bytes.data(), static_cast<size_t>(bytes.size()));
    block.used = bytes.size();
    return block;
}

RecordReadResult ParseRecord(RecordStore::Block&& bytes, const RecordReadOptions& options)
{
    RecordReadResult result;
    for (int i = 0; i < options.curves; ++i)
        result.points.AddColumn();
    if (!ToUtf8(bytes, options)) {
        result.cancelled = true;
        return result;
    }
    const char* data = bytes.data.get();
    const int64_t size = bytes.used;
    std::vector<int64_t> ends = PieceEnds(data, size, options.pieceBytes);
    // The merge, on the calling thread, and the column fillers need cores of their own; with one core
    // everything runs on the calling thread.
    const int parsers = Cores(options) - Cores(options) / 4 - 1;
    const int threads = ends.size() > 1 ? std::min(parsers, static_cast<int>(ends.size())) : 0;
    MergeEnd end;
    {
        PieceParsers parsers(data, std::move(ends), options, threads);
        end = Merge(parsers, options, size, result);
    }
    if (result.cancelled || result.errorCode != NoError || !result.failure.isEmpty())
        return result;
    if (end.crlfOnly && (!end.tailKept || bytes.capacity - end.textEnd >= 2)) {
        // The file's bytes as they are, a last line without its end given one.
        bytes.used = end.textEnd;
        if (end.tailKept) {
            bytes.data[static_cast<size_t>(bytes.used++)] = '\r';
            bytes.data[static_cast<size_t>(bytes.used++)] = '\n';
        }
        result.text.block = std::move(bytes);
    } else {
        // Other line ends than CR LF: the text as the store keeps it.
        result.cancelled = !WithCrLf(data, end.textEnd, result.lines, result.text, options);
        if (result.cancelled)
            return result;
    }
    Report(options, Done);
    return result;
}

RecordReadResult ReadRecordFile(const QString& path, const RecordReadOptions& options)
{
    RecordReadResult failed;
    const TRegularFile file(path);
    if (!file.IsOpen()) {
        failed.failure = file.Error();
        return failed;
    }
    const int fd = file.Descriptor();
    const int64_t size = file.Size();
    // Before the reading: a change while it reads then shows at the next save.
    const FileIdentity identity = IdentityOfDescriptor(fd);
    RecordStore::Block bytes;
    bytes.capacity = size + LineEndRoom;
    bytes.data = std::make_unique_for_overwrite<char[]>(static_cast<size_t>(bytes.capacity));
    // Several threads read a range each: the copying and the memory it first touches are shared out.
    const int threads = std::clamp(static_cast<int>(size / (32 << 20)) + 1, 1, Cores(options));
    std::vector<int64_t> got(static_cast<size_t>(threads), 0);
    std::vector<int> errors(static_cast<size_t>(threads), 0);
    std::atomic<int64_t> done{0};
    const auto readRange = [&](int t) {
        const int64_t begin = size * t / threads;
        const int64_t end = size * (t + 1) / threads;
        // Slices that even a slow disk reads in a few milliseconds, between looks at the cancel.
        constexpr int64_t Slice = 1 << 20;
        for (int64_t at = begin; at < end && !Cancelled(options);) {
            const ssize_t n = ::pread(fd, bytes.data.get() + at, static_cast<size_t>(std::min(Slice, end - at)), at);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                errors[static_cast<size_t>(t)] = n < 0 ? errno : 0;
                break;
            }
            at += n;
            got[static_cast<size_t>(t)] += n;
            const int64_t total = done += n;
            if (t == 0)
                Report(options, static_cast<int>(ReadShare * double(total) / double(std::max<int64_t>(size, 1))));
        }
    };
    std::vector<std::thread> readers;
    for (int t = 1; t < threads; ++t)
        readers.emplace_back(readRange, t);
    readRange(0);
    for (std::thread& reader : readers)
        reader.join();
    if (Cancelled(options)) {
        failed.cancelled = true;
        return failed;
    }
    // A file that got shorter meanwhile ends where the first range came up short.
    for (int t = 0; t < threads; ++t) {
        if (errors[static_cast<size_t>(t)]) {
            failed.failure = QStringLiteral("Unable to read %1: %2")
                                 .arg(QDir::toNativeSeparators(path),
                                      QString::fromLocal8Bit(std::strerror(errors[static_cast<size_t>(t)])));
            return failed;
        }
        const int64_t begin = size * t / threads;
        bytes.used = begin + got[static_cast<size_t>(t)];
        if (bytes.used < size * (t + 1) / threads)
            break;
    }
    RecordReadResult result = ParseRecord(std::move(bytes), options);
    result.identity = identity;
    if (!result.failure.isEmpty())
        result.failure = QStringLiteral("Unable to read %1: %2").arg(QDir::toNativeSeparators(path), result.failure);
    return result;
}
