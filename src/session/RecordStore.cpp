/*
 * Keeps a record's lines as UTF-8 text, each followed by CR LF, in segments that point into shared
 * blocks. Each line's start is a uint32_t offset from its segment's data. Lines arrive one at a
 * time through Append, which fills the last block and opens a new one when it runs out of room, or
 * all at once through Adopt, which turns a parsed Text's bases into segments of its single block.
 * Snapshots hold the blocks by shared pointer and record each segment's used bytes. The generation
 * tells stores apart, and tells one store before and after Clear apart.
 */
#include "session/RecordStore.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <limits>

namespace {

// One counter serves every store, so a new store and each Clear get a generation no other has
// held; the first value handed out is 1.
uint64_t NextGeneration()
{
    static std::atomic<uint64_t> counter{0};
    return ++counter;
}

// Line starts are uint32_t offsets from their segment's data, so a segment may span no more than
// this many bytes.
constexpr int64_t MaxSegmentBytes = std::numeric_limits<uint32_t>::max();

} // namespace

RecordStore::RecordStore() : m_generation(NextGeneration())
{}

void RecordStore::NewSegment(std::shared_ptr<Block> owner, char* data, int firstLine)
{
    m_segments.push_back({std::move(owner), data, 0, firstLine});
}

void RecordStore::Append(const QString& line)
{
    const QByteArray utf8 = line.toUtf8();
    AppendUtf8(utf8);
}

void RecordStore::AppendUtf8(QByteArrayView utf8)
{
    const int64_t length = utf8.size();
    const int64_t needed = length + 2;
    Segment* last = m_segments.empty() ? nullptr : &m_segments.back();
    // Room is what the block has left after this segment's data and used bytes, since a segment
    // may begin inside its block; the segment must also stay within the 32-bit offset range.
    const bool fits = last && last->owner->capacity - (last->data - last->owner->data.get()) - last->used >= needed &&
                      last->used + needed <= MaxSegmentBytes;
    if (!fits) {
        auto block = std::make_shared<Block>();
        // A line longer than BlockBytes gets a block of exactly its own size plus the line end.
        block->capacity = std::max(BlockBytes, needed);
        block->data = std::make_unique_for_overwrite<char[]>(static_cast<size_t>(block->capacity));
        char* data = block->data.get();
        NewSegment(std::move(block), data, Count());
        last = &m_segments.back();
    }
    char* out = last->data + last->used;
    std::memcpy(out, utf8.data(), static_cast<size_t>(length));
    // Line ends inside the text become spaces, so each stored line holds one CR LF and LineBytes
    // can find its end by subtracting two.
    std::replace_if(
        out, out + length, [](char c) { return c == '\r' || c == '\n'; }, ' ');
    out[length] = '\r';
    out[length + 1] = '\n';
    m_starts.push_back(static_cast<uint32_t>(last->used));
    last->used += needed;
    // The block records the furthest byte written by any of its segments, since several segments
    // may share one block.
    last->owner->used = std::max(last->owner->used, (last->data - last->owner->data.get()) + last->used);
    m_bytes += needed;
    m_longest = std::max(m_longest, length);
}

void RecordStore::Clear()
{
    m_segments.clear();
    m_starts.clear();
    m_bytes = 0;
    m_longest = 0;
    m_generation = NextGeneration();
}

void RecordStore::Text::AddLine(int64_t start, int64_t length)
{
    // A new base opens when this line's end, with its CR LF, would fall outside the 32-bit range
    // of the current base. For example, with a base at 0, a line starting at 4294967290 of length
    // 10 ends at 4294967302 and opens a base at 4294967290.
    if (m_bases.empty() || start + length + 2 - m_bases.back().offset > MaxSegmentBytes)
        m_bases.push_back({start, Lines()});
    m_starts.push_back(static_cast<uint32_t>(start - m_bases.back().offset));
    m_longest = std::max(m_longest, length);
}

void RecordStore::Text::ClearLines()
{
    m_bases.clear();
    m_starts.clear();
    m_longest = 0;
}

void RecordStore::Adopt(Text&& text)
{
    // Clear also assigns a fresh generation.
    Clear();
    auto block = std::make_shared<Block>(std::move(text.block));
    m_longest = text.m_longest;
    // A segment per base, each up to the next.
    for (size_t s = 0; s < text.m_bases.size(); ++s) {
        const int64_t base = text.m_bases[s].offset;
        NewSegment(block, block->data.get() + base, static_cast<int>(text.m_bases[s].firstLine));
        // Each segment runs to the next base's offset; the last one runs to the block's used
        // bytes.
        m_segments.back().used = (s + 1 < text.m_bases.size() ? text.m_bases[s + 1].offset : block->used) - base;
        m_bytes += m_segments.back().used;
    }
    m_starts = std::move(text.m_starts);
    text.ClearLines();
}

size_t RecordStore::SegmentOf(int line) const
{
    const auto after = std::upper_bound(m_segments.begin(), m_segments.end(), line,
                                        [](int l, const Segment& segment) { return l < segment.firstLine; });
    return static_cast<size_t>(after - m_segments.begin()) - 1;
}

QByteArrayView RecordStore::LineBytes(int index) const
{
    if (index < 0 || index >= Count())
        return {};
    const size_t s = SegmentOf(index);
    const Segment& segment = m_segments[s];
    const bool lastOfSegment =
        s + 1 < m_segments.size() ? index + 1 == m_segments[s + 1].firstLine : index + 1 == Count();
    const int64_t begin = m_starts[static_cast<size_t>(index)];
    // A line ends where the next line of its segment starts, or at the segment's used bytes;
    // subtracting 2 drops the CR LF.
    const int64_t end = (lastOfSegment ? segment.used : int64_t(m_starts[static_cast<size_t>(index) + 1])) - 2;
    return QByteArrayView(segment.data + begin, end - begin);
}

QString RecordStore::Line(int index) const
{
    return QString::fromUtf8(LineBytes(index));
}

RecordStore::Snapshot RecordStore::TakeSnapshot() const
{
    Snapshot snapshot;
    snapshot.m_pieces.reserve(m_segments.size());
    // Each piece shares its block and keeps the used count as of now, so later appends to that
    // block stay outside the snapshot.
    for (const Segment& segment : m_segments)
        snapshot.m_pieces.push_back({segment.owner, segment.data, segment.used});
    snapshot.m_lines = Count();
    snapshot.m_bytes = m_bytes;
    snapshot.m_generation = m_generation;
    return snapshot;
}

size_t RecordStore::MemoryBytes() const
{
    size_t bytes = m_starts.size() * sizeof(uint32_t) + m_segments.capacity() * sizeof(Segment);
    const Block* counted = nullptr;
    for (const Segment& segment : m_segments) {
        // Adjacent segments of one block, as Adopt makes them, count that block once.
        if (segment.owner.get() != counted)
            bytes += static_cast<size_t>(segment.owner->capacity) + sizeof(Block);
        counted = segment.owner.get();
    }
    return bytes;
}
