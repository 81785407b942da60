#pragma once
// The values of one poll cycle, one slot per polled quantity in the order of the record header (each
// polled channel's V row, then its T row). A slot without a reading holds NaN, so every data line has
// one value per header label, each under its own label, and nothing of one cycle reaches the next.

#include <vector>

class PollCycle {
public:
    // The polled grid rows in header order; every slot empty.
    void Start(std::vector<int> rows);
    // Every slot empty again (NaN), for a new cycle.
    void Clear();
    // Stores the reading of a grid row; a row that is not polled is ignored.
    void Set(int row, double value);
    const std::vector<int>& Rows() const { return m_rows; }
    const std::vector<double>& Values() const { return m_values; }

private:
    std::vector<int> m_rows;
    std::vector<double> m_values;
};
