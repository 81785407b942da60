#pragma once
// The record (the table page's text): an append-only store of lines held as the record file's own bytes,
// each line in UTF-8 followed by CR LF, in blocks that never move once written, and the start of each
// line. So a month of recording (over a million lines) costs its bytes and one offset a line; saving
// writes the blocks out as they are, opening reads a file into one block, and a worker thread may write
// out a snapshot (the lines present at some moment) while more lines are added.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

class RecordStore {
public:
    // New blocks hold this many bytes (or one line, when it is longer).
    static constexpr int64_t BlockBytes = 1 << 20;

    // Bytes holding whole lines, each ended by CR LF.
    struct Block {
        std::unique_ptr<char[]> data;
        int64_t capacity = 0;
        int64_t used = 0;
    };

    // The lines present when it was taken. Readable from any thread, whatever the store does meanwhile.
    class Snapshot {
    public:
        int Lines() const { return m_lines; }
        // All the lines' bytes, line ends included: the size of the record file.
        int64_t Bytes() const { return m_bytes; }
        // Which filling of the store it shows: a store that was cleared or given an opened file since
        // holds other lines under the same numbers.
        uint64_t Generation() const { return m_generation; }
        // Calls visit(QByteArrayView) with the bytes from `from` to the end, a block at a time, until it
        // returns false; false then.
        template <typename Visit> bool ForEachPiece(int64_t from, Visit visit) const
        {
            int64_t start = 0;
            for (const auto& [block, used] : m_blocks) {
                if (from < start + used) {
                    const int64_t skip = from > start ? from - start : 0;
                    if (!visit(QByteArrayView(block->data.get() + skip, used - skip)))
                        return false;
                }
                start += used;
            }
            return true;
        }

    private:
        friend class RecordStore;
        std::vector<std::pair<std::shared_ptr<const Block>, int64_t>> m_blocks;
        int m_lines = 0;
        int64_t m_bytes = 0;
        uint64_t m_generation = 0;
    };

    // What an opened record file becomes: its bytes in one block and the start of every line.
    struct Text {
        Block block;
        std::deque<int64_t> starts;
        int64_t longest = 0; // bytes of the longest line, without its end
    };

    RecordStore();

    // A line break inside the line would split it in the file: CR and LF become blanks.
    void Append(const QString& line);
    void AppendUtf8(QByteArrayView utf8);
    void Clear();
    // The store holds the given text instead of its lines.
    void Adopt(Text&& text);

    int Count() const { return static_cast<int>(m_starts.size()); }
    // Empty for an index out of range.
    QString Line(int index) const;
    QByteArrayView LineBytes(int index) const;
    // Bytes of the longest line, without its end.
    int64_t Longest() const { return m_longest; }
    int64_t Bytes() const { return m_bytes; }
    uint64_t Generation() const { return m_generation; }
    Snapshot TakeSnapshot() const;
    // The memory the store holds.
    size_t MemoryBytes() const;

private:
    std::vector<std::shared_ptr<Block>> m_blocks;
    std::vector<int64_t> m_blockStarts; // the first byte of each block in the whole text
    std::deque<int64_t> m_starts;       // the first byte of each line in the whole text
    int64_t m_bytes = 0;
    int64_t m_longest = 0;
    uint64_t m_generation;
};
