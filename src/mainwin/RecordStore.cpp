/*
 * Keeps the record's lines as UTF-8 bytes, each followed by CR LF, in shared blocks. AppendUtf8
 * fills the last block or starts a new one, and LineBytes finds a line from the line and block
 * start offsets. A snapshot shares the blocks together with the byte count each had in use, so
 * later appends write beyond what it reads. Clear and Adopt take a new generation from a counter
 * common to all stores.
 */
#include "mainwin/RecordStore.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace {

uint64_t NextGeneration()
{
    static std::atomic<uint64_t> counter{0};
    // The first value handed out is 1, as the counter starts at 0.
    return ++counter;
}

} // namespace

RecordStore::RecordStore() : m_generation(NextGeneration())
{}

void RecordStore::Append(const QString& line)
{
    const QByteArray utf8 = line.toUtf8();
    AppendUtf8(utf8);
}

void RecordStore::AppendUtf8(QByteArrayView utf8)
{
    const int64_t length = utf8.size();
    const int64_t needed = length + 2;
    // A line never spans two blocks, which LineBytes relies on: one that does not fit starts a new
    // block, sized to the line when it exceeds BlockBytes.
    if (m_blocks.empty() || m_blocks.back()->capacity - m_blocks.back()->used < needed) {
        auto block = std::make_shared<Block>();
        block->capacity = std::max(BlockBytes, needed);
        block->data = std::make_unique_for_overwrite<char[]>(static_cast<size_t>(block->capacity));
        // The new block begins at the current total byte count.
        m_blockStarts.push_back(m_bytes);
        m_blocks.push_back(std::move(block));
    }
    Block& block = *m_blocks.back();
    char* out = block.data.get() + block.used;
    std::memcpy(out, utf8.data(), static_cast<size_t>(length));
    std::replace_if(
        out, out + length, [](char c) { return c == '\r' || c == '\n'; }, ' ');
    out[length] = '\r';
    out[length + 1] = '\n';
    block.used += needed;
    m_starts.push_back(m_bytes);
    m_bytes += needed;
    m_longest = std::max(m_longest, length);
}

void RecordStore::Clear()
{
    m_blocks.clear();
    m_blockStarts.clear();
    m_starts.clear();
    m_bytes = 0;
    m_longest = 0;
    // Snapshots keep any blocks they share; the store only lets go of its own references.
    m_generation = NextGeneration();
}

void RecordStore::Adopt(Text&& text)
{
    Clear();
    // An empty text adds no block, though its starts are still taken.
    if (text.block.used > 0) {
        m_blockStarts.push_back(0);
        m_blocks.push_back(std::make_shared<Block>(std::move(text.block)));
        m_bytes = m_blocks.back()->used;
    }
    m_starts = std::move(text.starts);
    m_longest = text.longest;
}

QByteArrayView RecordStore::LineBytes(int index) const
{
    if (index < 0 || index >= Count())
        return {};
    const int64_t begin = m_starts[static_cast<size_t>(index)];
    // The next line's start, less the two bytes of CR LF.
    const int64_t end = (index + 1 < Count() ? m_starts[static_cast<size_t>(index) + 1] : m_bytes) - 2;
    // Example: block starts {0, 1048576} and begin 1048600 give block 1, offset 24.
    const auto block = std::upper_bound(m_blockStarts.begin(), m_blockStarts.end(), begin) - m_blockStarts.begin() - 1;
    const char* data = m_blocks[static_cast<size_t>(block)]->data.get() + (begin - m_blockStarts[block]);
    return QByteArrayView(data, end - begin);
}

QString RecordStore::Line(int index) const
{
    return QString::fromUtf8(LineBytes(index));
}

RecordStore::Snapshot RecordStore::TakeSnapshot() const
{
    Snapshot snapshot;
    snapshot.m_blocks.reserve(m_blocks.size());
    for (const auto& block : m_blocks)
        snapshot.m_blocks.emplace_back(block, block->used);
    snapshot.m_lines = Count();
    snapshot.m_bytes = m_bytes;
    snapshot.m_generation = m_generation;
    return snapshot;
}

size_t RecordStore::MemoryBytes() const
{
    size_t bytes = m_starts.size() * sizeof(int64_t) + m_blockStarts.capacity() * sizeof(int64_t);
    for (const auto& block : m_blocks)
        bytes += static_cast<size_t>(block->capacity) + sizeof(Block);
    return bytes;
}
