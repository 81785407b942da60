#pragma once
// A growing column of numbers kept in fixed-size chunks: appending never moves what is already there and
// wastes at most one partly filled chunk, where a doubling vector would hold up to twice the space and copy
// hundreds of megabytes whenever it grows.

#include <algorithm>
#include <compare>
#include <cstddef>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

template <typename T> class TChartColumn {
public:
    static constexpr int ChunkShift = 14;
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

    ConstIterator begin() const { return {this, 0}; }
    ConstIterator end() const { return {this, m_size}; }

    int Size() const { return m_size; }
    const T& operator[](int index) const { return m_chunks[index >> ChunkShift][index & (ChunkSize - 1)]; }
    T& operator[](int index) { return m_chunks[index >> ChunkShift][index & (ChunkSize - 1)]; }
    const T& Back() const { return (*this)[m_size - 1]; }

    void PushBack(const T& value)
    {
        if ((m_size & (ChunkSize - 1)) == 0 && (m_size >> ChunkShift) == static_cast<int>(m_chunks.size()))
            m_chunks.push_back(std::make_unique_for_overwrite<T[]>(ChunkSize));
        (*this)[m_size++] = value;
    }

    // Puts `value` at `index`, moving the later elements one place on.
    void Insert(int index, const T& value)
    {
        PushBack(value);
        for (int i = m_size - 1; i > index; --i)
            (*this)[i] = (*this)[i - 1];
        (*this)[index] = value;
    }

    // Calls `visit` with each element of [begin, end) in order, chunk by chunk.
    template <typename Visit> void ForEach(int begin, int end, Visit visit) const
    {
        while (begin < end) {
            const int offset = begin & (ChunkSize - 1);
            const int count = std::min(end - begin, ChunkSize - offset);
            const T* chunk = m_chunks[begin >> ChunkShift].get() + offset;
            for (int i = 0; i < count; ++i)
                visit(chunk[i]);
            begin += count;
        }
    }

    void Clear()
    {
        m_chunks.clear();
        m_chunks.shrink_to_fit();
        m_size = 0;
    }

    std::size_t MemoryBytes() const
    {
        return m_chunks.size() * ChunkSize * sizeof(T) + m_chunks.capacity() * sizeof(m_chunks[0]);
    }

private:
    std::vector<std::unique_ptr<T[]>> m_chunks;
    int m_size = 0;
};
