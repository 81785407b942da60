#pragma once
// The points of every curve of one chart, held compactly for recordings of weeks: one time per cycle
// shared by all curves (a row), and per curve a column of values with one cell per row. A cell is a value,
// a gap (NaN: the curve's line breaks there, but the point keeps its index) or absent (the curve has no
// point in that cycle; its line runs on past the row).
//
// Values are doubles: statistics and the value shown for a clicked point are computed from them, and a
// float would change the fifth decimal of readings of a hundred and more (resistances in ohms, say).
//
// A curve addresses its points by index (0 to Count - 1, in order of time). Indexes map to rows through
// the runs of consecutive rows where the curve has points: one run for a curve recorded without pause.
// Per block of rows the store keeps the extremes of each column, so that the extremes of many rows (a
// pixel column of a month-long view) cost a few blocks instead of a scan; and per column the extremes of
// all its points, so that automatic scales and "empty" cost nothing per cycle.
//
// A column's cells and blocks take memory only in the stretches of rows (a chunk of them) where it has a
// point: a record of one quantity costs its times and that column, about 16 bytes a row, not 24 columns.
//
// Points arrive in time order as a rule and are appended at constant cost. A point earlier than the last
// row is inserted where its time belongs, which moves every later row: correct, but slow on a long record.
// Rows loaded in bulk may come in any order and are put in order once (SortRows), in n log n.

#include "session/ChartColumn.h"

#include <cstddef>
#include <functional>
#include <vector>

class TChartStore {
public:
    static constexpr int BlockShift = 6;
    static constexpr int BlockRows = 1 << BlockShift;

    // The extremes of the points with a finite value of one column.
    struct Extremes {
        bool HasValues = false;
        double MinX = 0;
        double MaxX = 0;
        double MinY = 0;
        double MaxY = 0;
    };

    // The finite values of one column among some rows: the first and last row holding one (-1 when none),
    // their values and the extremes.
    struct Span {
        int FirstRow = -1;
        int LastRow = -1;
        double First = 0;
        double Last = 0;
        double Min = 0;
        double Max = 0;
        bool Empty() const { return FirstRow < 0; }
    };

    // A new column, absent in every row so far.
    int AddColumn();
    int ColumnCount() const { return static_cast<int>(m_columns.size()); }

    int RowCount() const { return m_time.Size(); }
    double Time(int row) const { return m_time[row]; }
    // The first row whose time is not below `x` / above `x` (RowCount when there is none).
    int LowerBound(double x) const;
    int UpperBound(double x) const;

    // The LowerBound of each of many ascending times (the pixel column boundaries of a drawing), computed
    // once for the rows as they are and shared by every column drawn with the same times.
    const std::vector<int>& LowerBounds(const std::vector<double>& times) const;

    // Adds a point to a column after every point of its with an equal or smaller X and returns its index.
    // It takes the row of its time when that row has no point of the column yet and no later point of
    // the column comes before it; otherwise a new row. `x` must be finite; a `y` that is not is a gap.
    int Add(int column, double x, double y);
    // Loading a record in bulk: AppendTimes adds rows after every row so far, whose cells are still to
    // come; FillColumn then appends a column's cells for the next `rows` of them (whose times it is given
    // again), every `stride`-th element of `cells`, a value or, where the column has no point, anything
    // that is not finite. Calls for different columns may run on different threads at once, also while
    // AppendTimes adds later rows; the store is whole again once every column has a cell in every row,
    // and is not read before. When a time added is earlier than one before it, SortRows must follow.
    void AppendTimes(const double* times, int rows);
    void FillColumn(int column, const double* times, const double* cells, std::ptrdiff_t stride, int rows);
    // FillColumn for `rows` rows where the column has no point.
    void FillAbsent(int column, int rows);
    // Puts the rows in order of time, rows of equal time in the order they were added, once every cell is
    // in: n log n, where inserting each earlier row would move every later one. `stop` is asked every few
    // milliseconds; when it says yes, sorting ends at once with the store empty, and false is returned.
    bool SortRows(const std::function<bool()>& stop);
    // Empties a column; when every column is empty the rows go too.
    void Clear(int column);

    int Count(int column) const { return m_columns[static_cast<size_t>(column)].Count; }
    const Extremes& ColumnExtremes(int column) const { return m_columns[static_cast<size_t>(column)].Bounds; }
    // The row of a column's point, or -1 for an index out of range.
    int RowOf(int column, int index) const;
    // The index of a column's point in a row, or -1 when the column has none there.
    int IndexOf(int column, int row) const;
    bool Present(int column, int row) const;
    double Value(int column, int row) const { return m_columns[static_cast<size_t>(column)].Values[row]; }
    // The last row before `row` / the first row from `row` on where the column has a point, or -1.
    int PresentBefore(int column, int row) const;
    int PresentFrom(int column, int row) const;
    // The finite values of a column in rows [first, last).
    Span FiniteSpan(int column, int first, int last) const;
    // Starts loading the cells of a column's block of rows holding `row`, and the times of `row` and the
    // next, into the processor's cache, for a FiniteSpan soon after that ends at `row`: a month-long view
    // reads a block at every pixel column boundary, far apart in memory, and would otherwise wait for
    // each in turn.
    void Prefetch(int column, int row) const;
    // Whether a column holds a gap in rows [first, last).
    bool HasGap(int column, int first, int last) const;

    // The memory the store holds, in bytes.
    std::size_t MemoryBytes() const;

private:
    // Consecutive rows holding points of a column, from `Row` on, the first of them with index `Index`;
    // a run lasts until the next run's first index.
    struct Run {
        int Row;
        int Index;
    };
    // Extremes of the finite values of a column in one block of rows; Min > Max when there is none.
    struct Block {
        double Min;
        double Max;
    };
    static const Block EmptyBlock;
    // A column's blocks, a chunk of them for each chunk of its cells.
    using BlockColumn = TChartColumn<Block, TChartColumn<double>::ChunkShift - BlockShift>;
    static_assert(BlockColumn::ChunkSize * BlockRows == TChartColumn<double>::ChunkSize);
    struct Column {
        Column();
        TChartColumn<double> Values;
        std::vector<Run> Runs;
        BlockColumn Blocks;
        std::vector<bool> GapBlocks;
        int Count = 0;
        Extremes Bounds;
    };

    const Column& At(int column) const { return m_columns[static_cast<size_t>(column)]; }
    void AppendRow(double x);
    void InsertRow(int row, double x);
    static void SetCell(Column& column, int row, double y);
    // The blocks of a column's cells, now that it has `rows` of them.
    static void GrowBlocks(Column& column, int rows);
    static int RunEnd(const Column& column, std::size_t run);
    // Index structures of a column recomputed from its cells, after rows moved.
    void Rebuild(Column& column) const;
    void Reset();

    TChartColumn<double> m_time;
    std::vector<Column> m_columns;
    // Whether the rows changed since the LowerBounds last computed.
    mutable bool m_rowsChanged = true;
    mutable std::vector<double> m_boundTimes;
    mutable std::vector<int> m_bounds;
};
