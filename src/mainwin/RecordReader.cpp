/*
 * Turns a record file into the record's points and text. ReadRecordFile reads the whole file into
 * one block, then ParseRecord brings it to UTF-8 and cuts it into pieces that each end after a
 * line feed. PieceParsers parses those pieces on worker threads while Merge takes them back in
 * file order. Merge alone turns data lines into points, because the current header's rows carry
 * from line to line and across pieces. Progress runs up to Done through options.progress, and
 * options.cancel is checked between read chunks and between merged pieces. After a clean parse the
 * bytes become the store's text, rewritten with CR LF ends when any line ended otherwise.
 */
#include "mainwin/RecordReader.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using namespace RecordFormat;

// Progress: reading the file counts for the first quarter, parsing for the rest.
constexpr int ReadShare = 250;
// ParseRecord reports this only after a parse that was neither cancelled nor stopped by a bad
// line.
constexpr int Done = 1000;

// How a line ends.
enum class LineEnd : uint8_t { None, Lone, CrLf };

// One line of a piece as the parser found it.
struct LineEntry {
    // Offset in the whole UTF-8 text, not within the piece, since ParsePiece passes the absolute
    // position.
    int64_t start = 0;
    // Bytes before the line end, so neither CR nor LF is counted.
    int64_t length = 0;
    uint32_t count = 0; // values of a data line, rows of a header
    LineKind kind = LineKind::Empty;
    // NoError, or the error at which Merge stops on reaching this line.
    uint8_t code = NoError;
    // None only for the text's last line, because every piece but the last ends just after an LF.
    LineEnd end = LineEnd::None;
};

// One worker's output for one piece; Merge walks lines and numbers side by side, each line's count
// telling how many numbers follow for it.
struct ParsedPiece {
    std::vector<LineEntry> lines;
    // A data line's X and values, a header's rows, in line order.
    std::vector<double> numbers;
    // Cleared by any line that ends with a lone CR or LF or has no end at all.
    bool crlfOnly = true;
};

// The line starting at `start` of the bytes up to `limit`: its length and how it ends.
LineEnd FindLineEnd(const char* data, int64_t start, int64_t limit, int64_t& length, int64_t& next)
{
    const char* from = data + start;
    // The first LF bounds the search for a CR; with no LF the line may run to limit.
    const auto* lf = static_cast<const char*>(std::memchr(from, '\n', static_cast<size_t>(limit - start)));
    const int64_t stop = lf ? lf - data : limit;
    const auto* cr = static_cast<const char*>(std::memchr(from, '\r', static_cast<size_t>(stop - start)));
    if (cr) {
        length = cr - from;
        // A CR counts as a line end even alone: "ab\rcd\n" gives length 2 and next 3 (Lone), then
        // "cd" with length 2, next 6 (Lone).
        const bool crlf = cr + 1 < data + limit && cr[1] == '\n';
        next = (cr - data) + (crlf ? 2 : 1);
        return crlf ? LineEnd::CrLf : LineEnd::Lone;
    }
    length = stop - start;
    // With no end at all, next becomes limit, which ends the callers' loops.
    next = lf ? stop + 1 : limit;
    return lf ? LineEnd::Lone : LineEnd::None;
}

// A header adds its row numbers to piece.numbers; a data line adds its X and then its values. A
// line that fails only sets its code and adds nothing. fields, rows and values are scratch vectors
// passed in so their storage is reused.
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

std::unique_ptr<ParsedPiece> ParsePiece(const char* data, int64_t begin, int64_t end, double origin)
{
    auto piece = std::make_unique<ParsedPiece>();
    // Declared outside the loop so every line reuses the same storage.
    std::vector<Field> fields;
    std::vector<int> rows;
    std::vector<double> values;
    int64_t at = begin;
    while (at < end) {
        LineEntry entry;
        entry.start = at;
        int64_t next = 0;
        entry.end = FindLineEnd(data, at, end, entry.length, next);
        if (entry.end != LineEnd::CrLf)
            piece->crlfOnly = false;
        // A line without its end is the torn tail: it is not read.
        if (entry.end != LineEnd::None)
            ParseLine(std::string_view(data + at, static_cast<size_t>(entry.length)), origin, entry, *piece, fields,
                      rows, values);
        // The torn tail is still recorded, with its end None, so Merge can tell where the readable
        // text stops.
        piece->lines.push_back(entry);
        at = next;
    }
    return piece;
}

// Piece boundaries: each piece ends after a line feed (or at the end), so that no line and no CR LF is
// cut in two.
std::vector<int64_t> PieceEnds(const char* data, int64_t size, int64_t pieceBytes)
{
    // Example: size 10, pieceBytes 4, bytes "ab\ncdefg\nh": the cut at 4 moves to 9, just after
    // the LF at 8, and the rest ends at 10, giving {9, 10}.
    std::vector<int64_t> ends;
    int64_t at = 0;
    while (at < size) {
        // A pieceBytes of zero or less is taken as one, so each pass moves forward.
        int64_t end = std::min(size, at + std::max<int64_t>(pieceBytes, 1));
        if (end < size) {
            // The search starts at end itself, so an LF just before end is passed over and the
            // piece runs on to the next LF.
            const auto* lf = static_cast<const char*>(std::memchr(data + end, '\n', static_cast<size_t>(size - end)));
            end = lf ? lf - data + 1 : size;
        }
        ends.push_back(end);
        at = end;
    }
    return ends;
}

// The lines of the bytes up to `end`, each ended by CR LF.
RecordStore::Block WithCrLf(const char* data, int64_t end, int64_t lines)
{
    RecordStore::Block block;
    // A line grows by at most one byte, when a lone end becomes CR LF, so end plus the line count
    // bounds the size; the added one keeps the capacity above zero for an empty text.
    block.capacity = end + lines + 1;
    block.data = std::make_unique_for_overwrite<char[]>(static_cast<size_t>(block.capacity));
    int64_t at = 0;
    while (at < end) {
        int64_t length = 0;
        int64_t next = 0;
        // Bytes after the last ended line are not copied.
        if (FindLineEnd(data, at, end, length, next) == LineEnd::None)
            break;
        std::memcpy(block.data.get() + block.used, data + at, static_cast<size_t>(length));
        block.used += length;
        block.data[block.used++] = '\r';
        block.data[block.used++] = '\n';
        at = next;
    }
    return block;
}

// UTF-8 without a byte-order mark, as the store keeps text.
void ToUtf8(RecordStore::Block& bytes)
{
    // A UTF-8 mark is dropped in place and a UTF-16 mark of either byte order has the rest decoded
    // into a new block.
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data.get());
    const int64_t size = bytes.used;
    if (size >= 3 && data[0] == 0xEF && data[1] == 0xBB && data[2] == 0xBF) {
        std::memmove(bytes.data.get(), bytes.data.get() + 3, static_cast<size_t>(size - 3));
        bytes.used -= 3;
        return;
    }
    // Without a UTF-16 mark the bytes are kept as they are, as UTF-8.
    if (size < 2 || !((data[0] == 0xFF && data[1] == 0xFE) || (data[0] == 0xFE && data[1] == 0xFF)))
        return;
    QStringDecoder decoder(data[0] == 0xFF ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
    const QString text = decoder.decode(QByteArrayView(bytes.data.get() + 2, size - 2));
    // The block is replaced here, so pointers into the old bytes are no longer valid after this
    // line.
    bytes = BlockOf(text.toUtf8());
}

// Workers each claim the next unclaimed index under m_mutex while Take hands pieces out in order.
// With no threads, Take parses each piece on the calling thread. data must outlive the object,
// since workers read it until they are joined.
class PieceParsers {
public:
    PieceParsers(const char* data, std::vector<int64_t> ends, double origin, int threads)
        : m_data(data),
          m_ends(std::move(ends)),
          m_origin(origin),
          m_pieces(m_ends.size()),
          m_window(static_cast<size_t>(2 * threads))
    {
        // Threads start in the body, after every member they read has been built.
        for (int i = 0; i < threads; ++i)
            m_threads.emplace_back([this] { Run(); });
    }
    // A worker in the middle of a piece finishes it before it sees m_stop, and join waits for
    // that.
    ~PieceParsers()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_changed.notify_all();
        for (std::thread& thread : m_threads)
            thread.join();
    }

    size_t Count() const { return m_ends.size(); }
    int64_t End(size_t index) const { return m_ends[index]; }

    // Piece `index` once parsed; pieces are taken in order.
    std::unique_ptr<ParsedPiece> Take(size_t index)
    {
        // ParseRecord passes no threads for fewer than two pieces, so the piece is parsed right
        // here.
        if (m_threads.empty())
            return ParsePiece(m_data, index ? m_ends[index - 1] : 0, m_ends[index], m_origin);
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return m_pieces[index] != nullptr; });
        // Raising m_taken widens the window by one, so a waiting worker may claim a further piece.
        m_taken = index + 1;
        m_changed.notify_all();
        // The slot is left empty, so a second Take of the same index would wait forever.
        return std::move(m_pieces[index]);
    }

private:
    void Run()
    {
        for (;;) {
            size_t index = 0;
            {
                std::unique_lock lock(m_mutex);
                // Only a few pieces ahead of the merge, so that parsed pieces do not pile up.
                m_changed.wait(lock, [&] { return m_stop || m_next >= Count() || m_next < m_taken + m_window; });
                // A worker also ends once every piece is claimed, which the wait above also wakes
                // for.
                if (m_stop || m_next >= Count())
                    return;
                index = m_next++;
            }
            // Parsing runs outside the lock so that the workers overlap.
            auto piece = ParsePiece(m_data, index ? m_ends[index - 1] : 0, m_ends[index], m_origin);
            {
                std::lock_guard lock(m_mutex);
                m_pieces[index] = std::move(piece);
            }
            m_changed.notify_all();
        }
    }

    const char* m_data;
    std::vector<int64_t> m_ends;
    double m_origin;
    // One slot per piece, filled by a worker and emptied by Take.
    std::vector<std::unique_ptr<ParsedPiece>> m_pieces;
    // Example: 4 threads give a window of 8, so after Take of piece 2 (m_taken 3) workers claim up
    // to index 10.
    size_t m_window;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    size_t m_next = 0;
    // One past the last index taken; the window counts from here.
    size_t m_taken = 0;
    bool m_stop = false;
    std::vector<std::thread> m_threads;
};

bool Cancelled(const RecordReadOptions& options)
{
    // A null cancel pointer means the read cannot be cancelled.
    return options.cancel && options.cancel->load(std::memory_order_relaxed);
}

void Report(const RecordReadOptions& options, int value)
{
    // A null progress pointer means no progress is reported.
    if (options.progress)
        options.progress->store(value, std::memory_order_relaxed);
}

// The lines in order: the section's rows from each header, the points of each data line whose value
// count matches them, until the end or the first line that cannot be read.
void Merge(PieceParsers& parsers, const RecordReadOptions& options, int64_t size, RecordReadResult& result,
           bool& crlfOnly, int64_t& textEnd)
{
    // The current header's rows persist across pieces, so a header applies to data lines in later
    // pieces too.
    std::vector<int> rows;
    for (size_t p = 0; p < parsers.Count(); ++p) {
        if (Cancelled(options)) {
            result.cancelled = true;
            return;
        }
        const std::unique_ptr<ParsedPiece> piece = parsers.Take(p);
        crlfOnly = crlfOnly && piece->crlfOnly;
        // Advanced past each header's and data line's own numbers, which keeps it aligned with the
        // next line.
        const double* numbers = piece->numbers.data();
        for (const LineEntry& line : piece->lines) {
            if (line.end == LineEnd::None) {
                // Only the text's last line can lack an end; it is dropped and is not counted
                // among the lines.
                result.tornTail = true;
                return;
            }
            ++result.lines;
            result.text.starts.push_back(line.start);
            result.text.longest = std::max(result.text.longest, line.length);
            // Follows the end of the last counted line, so it never includes the torn tail.
            textEnd = line.start + line.length + (line.end == LineEnd::CrLf ? 2 : 1);
            if (line.code != NoError) {
                result.errorCode = line.code;
                // 1-based, as result.lines already counts the failing line.
                result.errorLine = static_cast<int>(std::min<int64_t>(result.lines, INT32_MAX));
                return;
            }
            if (line.kind == LineKind::Header) {
                rows.assign(numbers, numbers + line.count);
                numbers += line.count;
            } else if (line.kind == LineKind::Data) {
                const double x = *numbers++;
                // A data line whose value count differs from the header's row count adds no
                // points, but its numbers are still skipped below.
                if (line.count == rows.size()) {
                    for (size_t k = 0; k < rows.size(); ++k) {
                        // Header rows are 1-based: row 1 fills column 0, and rows past
                        // options.curves are ignored.
                        const int column = rows[k] - 1;
                        if (column >= options.curves)
                            continue;
                        // A non-finite value adds no point, yet its row still counts as having
                        // data.
                        if (std::isfinite(numbers[k]))
                            result.points.Add(column, x, numbers[k]);
                        result.rowsWithData[static_cast<size_t>(column)] = true;
                    }
                }
                numbers += line.count;
            }
        }
        // Example: size 1000 and a piece ending at 500 give 250 + 750 × 0.5 = 625.
        Report(options, ReadShare + static_cast<int>((Done - ReadShare) * double(parsers.End(p)) / double(size)));
    }
}

} // namespace

RecordStore::Block BlockOf(QByteArrayView bytes)
{
    RecordStore::Block block;
    // At least one byte, so an empty input never asks for a zero-sized array.
    block.capacity = std::max<int64_t>(bytes.size(), 1);
    block.data = std::make_unique_for_overwrite<char[]>(static_cast<size_t>(block.capacity));
    if (!bytes.isEmpty())
        std::memcpy(block.data.get(), bytes.data(), static_cast<size_t>(bytes.size()));
    block.used = bytes.size();
    return block;
}

RecordReadResult ParseRecord(RecordStore::Block&& bytes, const RecordReadOptions& options)
{
    RecordReadResult result;
    // One column per curve comes first, so every column below options.curves has a place for
    // points.
    for (int i = 0; i < options.curves; ++i)
        result.points.AddColumn();
    ToUtf8(bytes);
    const char* data = bytes.data.get();
    const int64_t size = bytes.used;
    std::vector<int64_t> ends = PieceEnds(data, size, options.pieceBytes);
    // options.threads of zero or less means the machine's core count.
    const int cores = options.threads > 0 ? options.threads : static_cast<int>(std::thread::hardware_concurrency());
    // hardware_concurrency may return 0; the clamp turns that into 1 and never gives more workers
    // than pieces.
    const int threads = ends.size() > 1 ? std::clamp(cores, 1, static_cast<int>(ends.size())) : 0;
    bool crlfOnly = true;
    int64_t textEnd = 0;
    {
        // The workers are joined at the end of this block, before the bytes are moved or
        // rewritten, since they read data.
        PieceParsers parsers(data, std::move(ends), options.origin, threads);
        Merge(parsers, options, size, result, crlfOnly, textEnd);
    }
    // On cancel or error no text is produced, but the points merged so far stay in result.
    if (result.cancelled || result.errorCode != NoError)
        return result;
    if (crlfOnly) {
        // Cutting used at textEnd drops any bytes past the last counted line.
        bytes.used = textEnd;
        result.text.block = std::move(bytes);
    } else {
        // Other line ends than CR LF: the text as the store keeps it.
        result.text.block = WithCrLf(data, textEnd, result.lines);
        // Offsets shift where lone ends became CR LF, so each start is found again by walking the
        // new block; "a\nbc\n" becomes "a\r\nbc\r\n" with starts 0 and 3, while longest stays the
        // same.
        int64_t start = 0;
        for (int64_t& lineStart : result.text.starts) {
            lineStart = start;
            int64_t length = 0;
            FindLineEnd(result.text.block.data.get(), start, result.text.block.used, length, start);
        }
    }
    Report(options, Done);
    return result;
}

// The block is sized from file.size() and filled in chunks, checking cancel and reporting progress
// between them.
RecordReadResult ReadRecordFile(const QString& path, const RecordReadOptions& options)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        RecordReadResult result;
        result.failure =
            QStringLiteral("Unable to open %1: %2").arg(QDir::toNativeSeparators(path), file.errorString());
        return result;
    }
    const int64_t size = file.size();
    RecordStore::Block bytes;
    bytes.capacity = std::max<int64_t>(size, 1);
    bytes.data = std::make_unique_for_overwrite<char[]>(static_cast<size_t>(bytes.capacity));
    // 16 MiB per chunk.
    constexpr int64_t ReadBytes = 16 << 20;
    while (bytes.used < size) {
        if (Cancelled(options)) {
            RecordReadResult result;
            result.cancelled = true;
            return result;
        }
        const int64_t got = file.read(bytes.data.get() + bytes.used, std::min(ReadBytes, size - bytes.used));
        if (got < 0) {
            RecordReadResult result;
            result.failure =
                QStringLiteral("Unable to read %1: %2").arg(QDir::toNativeSeparators(path), file.errorString());
            return result;
        }
        // A file that turns out shorter than its reported size ends the loop, and the bytes read
        // so far are parsed.
        if (got == 0)
            break;
        bytes.used += got;
        Report(options, static_cast<int>(ReadShare * double(bytes.used) / double(size)));
    }
    return ParseRecord(std::move(bytes), options);
}
