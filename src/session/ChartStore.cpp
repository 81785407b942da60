/*
 * Keeps chart points as rows in time order, with one column of cells per curve; a cell holds a
 * finite value, a gap or Absent, meaning no point. Each column also keeps Runs of consecutive
 * present rows, which map a point's index to its row and back. It also keeps a minimum, maximum
 * and gap flag per block of rows, which let FiniteSpan and HasGap pass over whole blocks. Add
 * places one point and keeps these summaries current, rebuilding them when a row lands before the
 * end. AppendTimes adds many rows at once; each column must then be brought to that row count with
 * FillColumn or FillAbsent, and SortRows puts out-of-order rows in order.
 */
#include "session/ChartStore.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// An absent cell: a NaN whose payload no arithmetic or reading produces; a gap is the plain quiet NaN.
constexpr std::uint64_t AbsentBits = 0x7ff8'0000'00a5'e47dULL;
const double Absent = std::bit_cast<double>(AbsentBits);
const std::uint64_t GapBits = std::bit_cast<std::uint64_t>(std::numeric_limits<double>::quiet_NaN());

constexpr double Infinity = std::numeric_limits<double>::infinity();

bool IsAbsent(double value)
{
    // Compared by bits because a NaN never equals itself, so == could not tell Absent from a gap.
    return std::bit_cast<std::uint64_t>(value) == AbsentBits;
}

bool IsGap(double value)
{
    return std::bit_cast<std::uint64_t>(value) == GapBits;
}

int BlockCount(int rows)
{
    // Rounds up, so BlockRows + 1 rows make two blocks.
    return (rows + TChartStore::BlockRows - 1) / TChartStore::BlockRows;
}

// The end of the block-aligned stretch inside [from, to) that starts at `from`, when `from` is aligned.
int AlignedEnd(int from, int to)
{
    // Rounds the length down to whole blocks; the rows after this end are scanned cell by cell.
    return from + (to - from) / TChartStore::BlockRows * TChartStore::BlockRows;
}

// The first of rows [from, to) whose time `before` is false for, where it holds for the times of a
// leading stretch of them and for none after it.
template <typename Before> int FirstRowNot(const TChartColumn<double>& times, int from, int to, Before before)
{
    const auto first = times.begin() + from;
    // A binary search, so the times of [from, to) must be ascending.
    return from + static_cast<int>(std::partition_point(first, times.begin() + to, before) - first);
}

// The extremes of a column with the point (x, y) too.
void Widen(TChartStore::Extremes& extremes, double x, double y)
{
    if (!extremes.HasValues) {
        extremes = {true, x, x, y, y};
        return;
    }
    extremes.MinX = std::min(extremes.MinX, x);
    extremes.MaxX = std::max(extremes.MaxX, x);
    extremes.MinY = std::min(extremes.MinY, y);
    extremes.MaxY = std::max(extremes.MaxY, y);
}

// A row and its time, for sorting.
struct TimedRow {
    double Time;
    int Row;
    // Compares times only, so stable_sort and std::merge keep equal times in row order.
    bool operator<(const TimedRow& other) const { return Time < other.Time; }
};

// The rows in order of time, rows of equal time in the order they have: stretches are sorted, then merged
// pass by pass, so that `stop` is asked every few milliseconds. Empty when it said to stop.
std::vector<int> TimeOrder(const TChartColumn<double>& times, const std::function<bool()>& stop)
{
    constexpr int Stretch = 1 << 15;
    const int rows = times.Size();
    std::vector<TimedRow> order(static_cast<size_t>(rows));
    for (int row = 0; row < rows; ++row)
        order[static_cast<size_t>(row)] = {times[row], row};
    for (int from = 0; from < rows; from += Stretch) {
        if (stop())
            return {};
        // Stretches of 32768 rows are sorted one by one so stop is asked between them; 100000 rows
        // give stretches at 0, 32768, 65536 and 98304.
        std::stable_sort(order.begin() + from, order.begin() + std::min(rows, from + Stretch));
    }
    std::vector<TimedRow> merged(order.size());
    // Bottom-up merge passes: for 100000 rows the first pass pairs the stretches, the second
    // merges [0, 65536) with [65536, 100000), and width 131072 ends the loop.
    for (int width = Stretch; width < rows; width *= 2) {
        for (int from = 0; from < rows; from += 2 * width) {
            if (stop())
                return {};
            const auto first = order.begin() + from;
            const auto middle = order.begin() + std::min(rows, from + width);
            const auto last = order.begin() + std::min(rows, from + 2 * width);
            // A trailing range without a partner is copied through, so merged holds every row
            // before the swap.
            std::merge(first, middle, middle, last, merged.begin() + from);
        }
        order.swap(merged);
    }
    std::vector<int> result(order.size());
    for (size_t i = 0; i < order.size(); ++i)
        result[i] = order[i].Row;
    return result;
}

// The elements of a column in the given order of their indexes.
TChartColumn<double> Permuted(const TChartColumn<double>& column, const std::vector<int>& order)
{
    // Keeping the fill keeps absent cells absent and without memory in the copy.
    TChartColumn<double> result(column.Fill());
    for (const int index : order)
        result.PushBack(column[index]);
    return result;
}

// The first block boundary after `row`, at most `limit`.
int NextBoundary(int row, int limit)
{
    return std::min(limit, (row / TChartStore::BlockRows + 1) * TChartStore::BlockRows);
}

} // namespace

// Min above Max marks a block with no finite value; min or max against these infinities yields the
// first real value.
const TChartStore::Block TChartStore::EmptyBlock{Infinity, -Infinity};

TChartStore::Column::Column() : Values(Absent), Blocks(EmptyBlock)
{}

int TChartStore::AddColumn()
{
    Column& column = m_columns.emplace_back();
    column.Values.Grow(RowCount());
    Rebuild(column);
    return ColumnCount() - 1;
}

int TChartStore::LowerBound(double x) const
{
    return FirstRowNot(m_time, 0, RowCount(), [x](double time) { return time < x; });
}

int TChartStore::UpperBound(double x) const
{
    return FirstRowNot(m_time, 0, RowCount(), [x](double time) { return time <= x; });
}

const std::vector<int>& TChartStore::LowerBounds(const std::vector<double>& times) const
{
    // The last answer is reused while the query times and the rows are unchanged.
    if (!m_rowsChanged && times == m_boundTimes)
        return m_bounds;
    m_boundTimes = times;
    m_bounds.resize(times.size());
    const int rows = RowCount();
    int low = 0;
    // The query times must be ascending, as each search starts at the previous bound.
    for (size_t i = 0; i < times.size(); ++i) {
        const auto before = [&](double time) { return time < times[i]; };
        // Gallop from the previous bound: the next one is usually a few hundred rows on.
        int step = 1;
        int high = low;
        // Probes low, low + 1, low + 3, low + 7 and so on until a time is not before the query,
        // then binary-searches only the last stretch jumped over.
        while (high < rows && before(m_time[high])) {
            low = high + 1;
            high += step;
            step *= 2;
        }
        low = FirstRowNot(m_time, low, std::min(high, rows), before);
        m_bounds[i] = low;
    }
    m_rowsChanged = false;
    return m_bounds;
}

int TChartStore::Add(int columnIndex, double x, double y)
{
    Column& column = m_columns[static_cast<size_t>(columnIndex)];
    // Infinities and other NaNs become the plain gap NaN, which cannot match the Absent bits.
    if (!std::isfinite(y))
        y = std::numeric_limits<double>::quiet_NaN();
    const int rows = RowCount();
    int row = rows;
    bool moved = false;
    if (rows == 0 || x > m_time.Back()) {
        AppendRow(x);
    } else {
        // after is the first row with a later time; an x equal to the last time needs no search.
        const int after = x == m_time.Back() ? rows : UpperBound(x);
        // Reuses the last row of this time when this column has no point there, so curves sampled
        // at one time share a row; otherwise a new row goes after all rows of equal time.
        if (after > 0 && m_time[after - 1] == x && IsAbsent(column.Values[after - 1])) {
            row = after - 1;
        } else {
            InsertRow(after, x);
            row = after;
            // A row inserted before the end shifts all later rows, so every column is rebuilt.
            moved = after < rows;
        }
    }
    SetCell(column, row, y);
    if (moved) {
        for (Column& each : m_columns)
            Rebuild(each);
    } else if (row == RowCount() - 1) {
        // A point on the last row extends the last run if that run ends there, else opens a run
        // whose first index is the current count.
        if (column.Runs.empty() || RunEnd(column, column.Runs.size() - 1) != row)
            column.Runs.push_back({row, column.Count});
        ++column.Count;
    } else {
        // Filling a reused row in the middle shifts the index of every later point.
        Rebuild(column);
    }
    if (std::isfinite(y))
        Widen(column.Bounds, x, y);
    // The point's index within the column, where gaps count as points.
    return IndexOf(columnIndex, row);
}

void TChartStore::AppendTimes(const double* times, int rows)
{
    for (int r = 0; r < rows; ++r)
        m_time.PushBack(times[r]);
    m_rowsChanged = true;
}

void TChartStore::FillColumn(int columnIndex, const double* times, const double* cells, std::ptrdiff_t stride, int rows)
{
    Column& column = m_columns[static_cast<size_t>(columnIndex)];
    // The extremes of the last block gathered here, written once the block is done.
    Block block = column.Blocks.Size() ? column.Blocks.Back() : EmptyBlock;
    const auto keepBlock = [&] {
        if (column.Blocks.Size())
            column.Blocks.Set(column.Blocks.Size() - 1, block);
    };
    for (int r = 0; r < rows; ++r) {
        const int row = column.Values.Size();
        // Each block start saves the block before and opens an empty block and gap flag.
        if (row % BlockRows == 0) {
            keepBlock();
            column.Blocks.PushBack(EmptyBlock);
            column.GapBlocks.push_back(false);
            block = EmptyBlock;
        }
        // stride is the step between one row's cell and the next, so cells can be one column of a
        // row-major table.
        const double y = cells[r * stride];
        if (!std::isfinite(y)) {
            // Here, unlike in Add, a non-finite cell becomes Absent rather than a gap.
            column.Values.PushBack(Absent);
            continue;
        }
        column.Values.PushBack(y);
        block.Min = std::min(block.Min, y);
        block.Max = std::max(block.Max, y);
        if (column.Runs.empty() || RunEnd(column, column.Runs.size() - 1) != row)
            column.Runs.push_back({row, column.Count});
        ++column.Count;
        // times[r] only feeds the column's extremes and must belong to the same row.
        Widen(column.Bounds, times[r], y);
    }
    keepBlock();
}

void TChartStore::FillAbsent(int columnIndex, int rows)
{
    Column& column = m_columns[static_cast<size_t>(columnIndex)];
    column.Values.Grow(rows);
    GrowBlocks(column, column.Values.Size());
}

void TChartStore::GrowBlocks(Column& column, int rows)
{
    const int blocks = BlockCount(rows);
    column.Blocks.Grow(blocks - column.Blocks.Size());
    column.GapBlocks.resize(static_cast<size_t>(blocks), false);
}

bool TChartStore::SortRows(const std::function<bool()>& stop)
{
    if (std::is_sorted(m_time.begin(), m_time.end()))
        return true;
    const std::vector<int> order = TimeOrder(m_time, stop);
    if (order.empty()) {
        // Stopping empties the whole store rather than leave it unsorted, and returns false.
        Reset();
        return false;
    }
    m_time = Permuted(m_time, order);
    m_rowsChanged = true;
    for (Column& column : m_columns) {
        // Columns already permuted cannot be put back, so a stop between columns also resets.
        if (stop()) {
            Reset();
            return false;
        }
        // A column without points is absent in every row, in any order.
        if (column.Count == 0)
            continue;
        column.Values = Permuted(column.Values, order);
        Rebuild(column);
    }
    return true;
}

void TChartStore::AppendRow(double x)
{
    m_time.PushBack(x);
    m_rowsChanged = true;
    for (Column& column : m_columns) {
        column.Values.Grow(1);
        GrowBlocks(column, RowCount());
    }
}

void TChartStore::InsertRow(int row, double x)
{
    if (row == RowCount()) {
        AppendRow(x);
        return;
    }
    // The caller rebuilds every column's runs and blocks afterwards.
    m_time.Insert(row, x);
    // Each column's Insert moves all its later cells, so the cost grows with the rows after row,
    // for every column.
    m_rowsChanged = true;
    for (Column& column : m_columns)
        column.Values.Insert(row, Absent);
}

void TChartStore::SetCell(Column& column, int row, double y)
{
    column.Values.Set(row, y);
    const int block = row / BlockRows;
    if (block >= column.Blocks.Size())
        return; // a moved row: the blocks are rebuilt
    if (std::isfinite(y)) {
        Block summary = column.Blocks[block];
        summary.Min = std::min(summary.Min, y);
        summary.Max = std::max(summary.Max, y);
        column.Blocks.Set(block, summary);
    } else {
        column.GapBlocks[static_cast<size_t>(block)] = true;
    }
}

int TChartStore::RunEnd(const Column& column, std::size_t run)
{
    // With runs {row 3, index 0} and {row 10, index 4} and a count of 6, the first run covers rows
    // 3 to 6 and ends at 7, the second rows 10 and 11 and ends at 12.
    const int nextIndex = run + 1 < column.Runs.size() ? column.Runs[run + 1].Index : column.Count;
    return column.Runs[run].Row + (nextIndex - column.Runs[run].Index);
}

void TChartStore::Rebuild(Column& column) const
{
    const int rows = RowCount();
    column.Runs.clear();
    column.Count = 0;
    // Runs, count, blocks and gap flags are refilled from the cells.
    column.Blocks.Assign(BlockCount(rows));
    column.GapBlocks.assign(static_cast<size_t>(BlockCount(rows)), false);
    for (int row = 0; row < rows; ++row) {
        if (!column.Values.Holds(row)) {
            // A chunk without memory is all Absent: jump to its last row, and the increment lands
            // on the next chunk.
            row = TChartColumn<double>::NextChunk(row) - 1;
            continue;
        }
        const double value = column.Values[row];
        if (IsAbsent(value))
            continue;
        if (column.Runs.empty() || RunEnd(column, column.Runs.size() - 1) != row)
            column.Runs.push_back({row, column.Count});
        ++column.Count;
        SetCell(column, row, value);
    }
}

void TChartStore::Clear(int columnIndex)
{
    Column& column = m_columns[static_cast<size_t>(columnIndex)];
    // Rebuild leaves the extremes alone, so they are cleared here.
    column.Bounds = {};
    const bool othersEmpty =
        std::all_of(m_columns.begin(), m_columns.end(), [&](const Column& c) { return &c == &column || c.Count == 0; });
    // With no other column holding a point every row would be empty, so the rows go too.
    if (othersEmpty) {
        Reset();
        return;
    }
    column.Values.Assign(RowCount());
    Rebuild(column);
}

void TChartStore::Reset()
{
    m_time.Clear();
    m_rowsChanged = true;
    for (Column& column : m_columns) {
        column.Values.Clear();
        column.Runs = {};
        column.Blocks.Clear();
        column.GapBlocks = {};
        column.Count = 0;
        column.Bounds = {};
    }
}

int TChartStore::RowOf(int columnIndex, int index) const
{
    const Column& column = At(columnIndex);
    if (index < 0 || index >= column.Count)
        return -1;
    // The last run starting at or before the index; with the runs above, index 5 lies in {10, 4}
    // and gives row 11.
    const auto run = std::upper_bound(column.Runs.begin(), column.Runs.end(), index,
                                      [](int i, const Run& r) { return i < r.Index; }) -
                     1;
    return run->Row + (index - run->Index);
}

int TChartStore::IndexOf(int columnIndex, int row) const
{
    const Column& column = At(columnIndex);
    const auto found = std::upper_bound(column.Runs.begin(), column.Runs.end(), row,
                                        [](int r, const Run& run) { return r < run.Row; });
    if (found == column.Runs.begin())
        return -1;
    const auto run = static_cast<size_t>(found - column.Runs.begin() - 1);
    // Rows between runs have no point: row 8 falls after {3, 0}, which ends at 7, and gives -1.
    return row < RunEnd(column, run) ? column.Runs[run].Index + (row - column.Runs[run].Row) : -1;
}

bool TChartStore::Present(int column, int row) const
{
    return row >= 0 && row < RowCount() && !IsAbsent(At(column).Values[row]);
}

int TChartStore::PresentBefore(int columnIndex, int row) const
{
    const Column& column = At(columnIndex);
    const auto found = std::upper_bound(column.Runs.begin(), column.Runs.end(), row - 1,
                                        [](int r, const Run& run) { return r < run.Row; });
    if (found == column.Runs.begin())
        return -1;
    const int end = RunEnd(column, static_cast<size_t>(found - column.Runs.begin() - 1));
    // Row 9 gives 6, the end of the first run minus one; row 5 gives 4; -1 when no run starts
    // before row.
    return std::min(row - 1, end - 1);
}

int TChartStore::PresentFrom(int columnIndex, int row) const
{
    const Column& column = At(columnIndex);
    const auto found = std::upper_bound(column.Runs.begin(), column.Runs.end(), row,
                                        [](int r, const Run& run) { return r < run.Row; });
    if (found != column.Runs.begin() && row < RunEnd(column, static_cast<size_t>(found - column.Runs.begin() - 1)))
        return row;
    // Row itself when present, else the next run's start: row 8 gives 10, row 12 gives -1.
    return found == column.Runs.end() ? -1 : found->Row;
}

TChartStore::Span TChartStore::FiniteSpan(int columnIndex, int first, int last) const
{
    const Column& column = At(columnIndex);
    first = std::max(first, 0);
    last = std::min(last, RowCount());
    const auto emptyBlock = [&](int row) {
        const Block& block = column.Blocks[row / BlockRows];
        return block.Min > block.Max;
    };
    // The first and last finite cells, skipping whole blocks without any.
    int from = first;
    while (from < last) {
        // A whole block inside the range whose summary has no finite value is skipped at once.
        if (from % BlockRows == 0 && from + BlockRows <= last && emptyBlock(from))
            from += BlockRows;
        else if (std::isfinite(column.Values[from]))
            break;
        else
            ++from;
    }
    Span span;
    if (from >= last)
        return span;
    int to = last - 1;
    while (to > from) {
        // From the last row of a block, steps back over the whole block when it lies in range and
        // has no finite value.
        if ((to + 1) % BlockRows == 0 && to + 1 - BlockRows >= from && emptyBlock(to))
            to -= BlockRows;
        else if (std::isfinite(column.Values[to]))
            break;
        else
            --to;
    }
    span.FirstRow = from;
    span.LastRow = to;
    span.First = column.Values[from];
    span.Last = column.Values[to];
    double minimum = Infinity;
    double maximum = -Infinity;
    // Gaps and absent cells are NaN, which no comparison lets through.
    const auto scan = [&](int begin, int end) {
        column.Values.ForEach(begin, end, [&](double value) {
            minimum = std::min(minimum, value);
            maximum = std::max(maximum, value);
        });
    };
    // Min and max come from cells up to the first block boundary, block summaries for the aligned
    // middle, and cells for the rest.
    const int headEnd = from % BlockRows == 0 ? from : NextBoundary(from, to + 1);
    scan(from, headEnd);
    const int blocksEnd = AlignedEnd(headEnd, to + 1);
    for (int row = headEnd; row < blocksEnd; row += BlockRows) {
        const Block& block = column.Blocks[row / BlockRows];
        minimum = std::min(minimum, block.Min);
        maximum = std::max(maximum, block.Max);
    }
    scan(blocksEnd, to + 1);
    span.Min = minimum;
    span.Max = maximum;
    return span;
}

void TChartStore::Prefetch(int columnIndex, int row) const
{
    // A chunk without memory holds no cells; indexing it would give the address of the column's
    // single fill value.
    if (row < 0 || row >= RowCount() || !At(columnIndex).Values.Holds(row))
        return;
    // A block never straddles two chunks of the column.
    static_assert(TChartColumn<double>::ChunkSize % BlockRows == 0);
    const double* cells = &At(columnIndex).Values[row / BlockRows * BlockRows];
    constexpr int CellsPerLine = 64 / sizeof(double);
    for (int i = 0; i < BlockRows; i += CellsPerLine)
        __builtin_prefetch(cells + i);
    __builtin_prefetch(cells + BlockRows - 1);
    // The times of the points at the boundary, which are drawn.
    __builtin_prefetch(&m_time[row]);
    if (row + 1 < RowCount())
        __builtin_prefetch(&m_time[row + 1]);
}

bool TChartStore::HasGap(int columnIndex, int first, int last) const
{
    const Column& column = At(columnIndex);
    first = std::max(first, 0);
    last = std::min(last, RowCount());
    if (first >= last)
        return false;
    const auto scan = [&](int begin, int end) {
        for (int row = begin; row < end; ++row) {
            if (IsGap(column.Values[row]))
                return true;
        }
        return false;
    };
    // Split as in FiniteSpan: cells up to a boundary, gap flags of whole blocks, then the last
    // cells.
    const int headEnd = first % BlockRows == 0 ? first : NextBoundary(first, last);
    if (scan(first, headEnd))
        return true;
    const int blocksEnd = AlignedEnd(headEnd, last);
    for (int row = headEnd; row < blocksEnd; row += BlockRows) {
        if (column.GapBlocks[static_cast<size_t>(row / BlockRows)])
            return true;
    }
    return scan(blocksEnd, last);
}

std::size_t TChartStore::MemoryBytes() const
{
    std::size_t bytes = m_time.MemoryBytes() + m_columns.capacity() * sizeof(Column);
    for (const Column& column : m_columns) {
        bytes += column.Values.MemoryBytes() + column.Runs.capacity() * sizeof(Run) + column.Blocks.MemoryBytes() +
                 column.GapBlocks.capacity() / 8;
    }
    return bytes;
}
