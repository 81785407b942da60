#pragma once
// A growing column of numbers kept in fixed-size chunks: appending never moves what is already there and
// wastes at most one partly filled chunk, where a doubling vector would hold up to twice the space and copy
// hundreds of megabytes whenever it grows. A chunk that holds nothing but the column's fill value takes no
// memory until something else is written into it: a curve without points over a stretch of rows costs
// nothing there, and one without any point nothing at all.

#include <algorithm>
#include <compare>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

template <typename T, int Shift = 14> class TChartColumn {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    static constexpr int ChunkShift = Shift;
    static constexpr int ChunkSize = 1 << ChunkShift;

    // The elements in order, for the standard algorithms.
    class ConstIterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = const T*;
        using reference = const T&;

        ConstIterator() = default;
        ConstIterator(const TChartColumn* column, int index) : m_column(column), m_index(index) {}

        reference operator*() const { return (*m_column)[m_index]; }
        reference operator[](difference_type n) const { return (*m_column)[m_index + static_cast<int>(n)]; }
        ConstIterator& operator++() { return *this += 1; }
        ConstIterator operator++(int) { return std::exchange(*this, *this + 1); }
        ConstIterator& operator--() { return *this -= 1; }
        ConstIterator operator--(int) { return std::exchange(*this, *this - 1); }
        ConstIterator& operator+=(difference_type n)
        {
            m_index += static_cast<int>(n);
            return *this;
        }
        ConstIterator& operator-=(difference_type n) { return *this += -n; }
        friend ConstIterator operator+(ConstIterator it, difference_type n) { return it += n; }
        friend ConstIterator operator+(difference_type n, ConstIterator it) { return it += n; }
        friend ConstIterator operator-(ConstIterator it, difference_type n) { return it -= n; }
        friend difference_type operator-(const ConstIterator& a, const ConstIterator& b)
        {
            return a.m_index - b.m_index;
        }
        friend auto operator<=>(const ConstIterator&, const ConstIterator&) = default;

    private:
        const TChartColumn* m_column = nullptr;
        int m_index = 0;
    };

    // Elements never written read as `fill`; it is told apart from other values by its bytes.
    explicit TChartColumn(const T& fill = T{}) : m_fill(fill) {}

    ConstIterator begin() const { return {this, 0}; }
    ConstIterator end() const { return {this, m_size}; }

    int Size() const { return m_size; }
    const T& Fill() const { return m_fill; }
    const T& operator[](int index) const
    {
        const std::unique_ptr<T[]>& chunk = m_chunks[static_cast<std::size_t>(index >> ChunkShift)];
        return chunk ? chunk[index & (ChunkSize - 1)] : m_fill;
    }
    const T& Back() const { return (*this)[m_size - 1]; }
    // Whether the chunk holding `index` takes memory; when it does not, every element of it is the fill.
    bool Holds(int index) const { return m_chunks[static_cast<std::size_t>(index >> ChunkShift)] != nullptr; }
    // The first index of the chunk after the one holding `index`.
    static int NextChunk(int index) { return ((index >> ChunkShift) + 1) << ChunkShift; }

    void Set(int index, const T& value)
    {
        std::unique_ptr<T[]>& chunk = m_chunks[static_cast<std::size_t>(index >> ChunkShift)];
        if (!chunk) {
            if (IsFill(value))
                return;
            // Elements past the end are written before they are read.
            chunk = std::make_unique_for_overwrite<T[]>(ChunkSize);
            const int start = index & ~(ChunkSize - 1);
            std::fill_n(chunk.get(), std::min(ChunkSize, m_size - start), m_fill);
        }
        chunk[index & (ChunkSize - 1)] = value;
    }

    void PushBack(const T& value)
    {
        if ((m_size & (ChunkSize - 1)) == 0 && static_cast<std::size_t>(m_size >> ChunkShift) == m_chunks.size())
            m_chunks.emplace_back();
        Set(m_size++, value);
    }

    // Adds `count` elements of the fill value.
    void Grow(int count)
    {
        if (m_size & (ChunkSize - 1)) {
            if (T* last = m_chunks.back().get())
                std::fill_n(last + (m_size & (ChunkSize - 1)), std::min(count, ChunkSize - (m_size & (ChunkSize - 1))),
                            m_fill);
        }
        m_size += count;
        m_chunks.resize(static_cast<std::size_t>((m_size + ChunkSize - 1) >> ChunkShift));
    }

    // Puts `value` at `index`, moving the later elements one place on.
    void Insert(int index, const T& value)
    {
        Grow(1);
        for (int i = m_size - 1; i > index; --i)
            Set(i, (*this)[i - 1]);
        Set(index, value);
    }

    // Calls `visit` with each element of [begin, end) in order, chunk by chunk.
    template <typename Visit> void ForEach(int begin, int end, Visit visit) const
    {
        while (begin < end) {
            const int offset = begin & (ChunkSize - 1);
            const int count = std::min(end - begin, ChunkSize - offset);
            if (const T* chunk = m_chunks[static_cast<std::size_t>(begin >> ChunkShift)].get()) {
                for (int i = 0; i < count; ++i)
                    visit(chunk[offset + i]);
            } else {
                for (int i = 0; i < count; ++i)
                    visit(m_fill);
            }
            begin += count;
        }
    }

    // `size` elements of the fill value, in no memory.
    void Assign(int size)
    {
        m_chunks.clear();
        m_chunks.shrink_to_fit();
        m_size = 0;
        Grow(size);
    }
    void Clear() { Assign(0); }

    std::size_t MemoryBytes() const
    {
        const auto held =
            std::count_if(m_chunks.begin(), m_chunks.end(), [](const auto& chunk) { return chunk != nullptr; });
        return static_cast<std::size_t>(held) * ChunkSize * sizeof(T) + m_chunks.capacity() * sizeof(m_chunks[0]);
    }

private:
    bool IsFill(const T& value) const { return std::memcmp(&value, &m_fill, sizeof(T)) == 0; }

    std::vector<std::unique_ptr<T[]>> m_chunks;
    int m_size = 0;
    T m_fill;
};
