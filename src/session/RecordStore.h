#pragma once
// The record (the table page's text): an append-only store of lines held as the record file's own bytes,
// each line in UTF-8 followed by CR LF, in blocks that never move once written, and where each line
// starts. So a month of recording (over a million lines) costs its bytes and four bytes a line; saving
// writes the blocks out as they are, opening reads a file into one block, and a worker thread may write
// out a snapshot (the lines present at some moment) while more lines are added.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <deque>
#include <limits>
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
        // Calls visit(QByteArrayView) with the bytes from `from` to the end, a piece at a time, until it
        // returns false; false then.
        template <typename Visit> bool ForEachPiece(int64_t from, Visit visit) const
        {
            int64_t start = 0;
            for (const Piece& piece : m_pieces) {
                if (from < start + piece.used) {
                    const int64_t skip = from > start ? from - start : 0;
                    if (!visit(QByteArrayView(piece.data + skip, piece.used - skip)))
                        return false;
                }
                start += piece.used;
            }
            return true;
        }

    private:
        friend class RecordStore;
        struct Piece {
            std::shared_ptr<const Block> owner;
            const char* data;
            int64_t used;
        };
        std::vector<Piece> m_pieces;
        int m_lines = 0;
        int64_t m_bytes = 0;
        uint64_t m_generation = 0;
    };

    // The most lines a store holds (lines are numbered by int).
    static constexpr int64_t MaxLines = std::numeric_limits<int>::max();

    // What an opened record file becomes: its bytes in one block and where each line starts, kept as the
    // store keeps them (four bytes a line), so that the store takes them as they are.
    class Text {
    public:
        Block block;

        // The line at `start` of the block, `length` bytes followed by CR LF, after every line so far.
        void AddLine(int64_t start, int64_t length);
        // Forgets the lines, not the block.
        void ClearLines();
        int64_t Lines() const { return static_cast<int64_t>(m_starts.size()); }
        // Bytes of the longest line, without its end.
        int64_t Longest() const { return m_longest; }

    private:
        friend class RecordStore;
        // The lines from `firstLine` on start within 4 GiB after `offset` of the block.
        struct Base {
            int64_t offset;
            int64_t firstLine;
        };
        std::vector<Base> m_bases;
        std::deque<uint32_t> m_starts; // from its base
        int64_t m_longest = 0;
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
    // Consecutive lines in one block, within 4 GiB of its start, so that a line's start takes four bytes.
    struct Segment {
        std::shared_ptr<Block> owner;
        char* data;
        int64_t used;
        int firstLine;
    };

    void NewSegment(std::shared_ptr<Block> owner, char* data, int firstLine);
    size_t SegmentOf(int line) const;

    std::vector<Segment> m_segments;
    std::deque<uint32_t> m_starts; // each line's start in its segment
    int64_t m_bytes = 0;
    int64_t m_longest = 0;
    uint64_t m_generation;
};
