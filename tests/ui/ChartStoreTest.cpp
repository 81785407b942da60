// The chart's store: rows shared by the series, points addressed by index per series, and the extremes
// and gaps of row ranges that drawing reads from blocks.

#include "session/ChartStore.h"
#include "ui/Chart.h"
#include "ui/ChartSeries.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <thread>
#include <vector>

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Each cycle gives a value to the series it lists; the others have no point in it.
struct Cycle {
    double x;
    std::vector<int> series;
};

TEST(ChartStore, SeriesShareOneRowPerCycleAndKeepTheirOwnIndexes)
{
    TChart chart;
    std::vector<TChartSeries*> series{chart.AddSeries(), chart.AddSeries(), chart.AddSeries()};
    const std::vector<Cycle> cycles{{1, {0, 1, 2}}, {2, {0, 2}}, {3, {1}}, {4, {0, 1, 2}}, {5, {2}}, {6, {0, 1}}};
    std::vector<std::vector<double>> expectedX(3);
    for (const Cycle& cycle : cycles) {
        for (const int s : cycle.series) {
            const double y = 10 * s + cycle.x;
            EXPECT_EQ(series[s]->AddXY(cycle.x, y), static_cast<int>(expectedX[s].size()));
            expectedX[s].push_back(cycle.x);
        }
    }
    EXPECT_EQ(chart.Store().RowCount(), 6);
    for (size_t s = 0; s < 3; ++s) {
        ASSERT_EQ(series[s]->Count(), static_cast<int>(expectedX[s].size())) << s;
        for (size_t i = 0; i < expectedX[s].size(); ++i) {
            EXPECT_EQ(series[s]->XValue(static_cast<int>(i)), expectedX[s][i]) << s << " " << i;
            EXPECT_EQ(series[s]->YValue(static_cast<int>(i)), 10.0 * s + expectedX[s][i]) << s << " " << i;
        }
    }
    EXPECT_EQ(series[1]->MinXValue(), 1);
    EXPECT_EQ(series[2]->MaxXValue(), 5);
}

// Points arriving out of time order move later rows; every series keeps its points, in order.
TEST(ChartStore, LatePointsOfInterleavedSeriesKeepEverySeriesInOrder)
{
    TChart chart;
    TChartSeries* a = chart.AddSeries();
    TChartSeries* b = chart.AddSeries();
    for (int x = 0; x <= 10; ++x) {
        EXPECT_EQ(a->AddXY(x, x), x);
        EXPECT_EQ(b->AddXY(x + 5, -x), x);
    }
    EXPECT_EQ(chart.Store().RowCount(), 16); // rows 5 to 10 hold a point of each
    ASSERT_EQ(a->Count(), 11);
    ASSERT_EQ(b->Count(), 11);
    for (int i = 0; i <= 10; ++i) {
        EXPECT_EQ(a->XValue(i), i);
        EXPECT_EQ(a->YValue(i), i);
        EXPECT_EQ(b->XValue(i), i + 5);
        EXPECT_EQ(b->YValue(i), -i);
    }
    // A second point of a series at a time it already has goes after the first, in a row of its own.
    EXPECT_EQ(a->AddXY(5, 50), 6);
    EXPECT_EQ(a->YValue(5), 5);
    EXPECT_EQ(a->YValue(6), 50);
    EXPECT_EQ(b->XValue(0), 5);
    EXPECT_EQ(b->YValue(1), -1);
}

TEST(ChartStore, ClearingOneSeriesKeepsTheOthersAndClearingAllDropsTheRows)
{
    TChart chart;
    TChartSeries* a = chart.AddSeries();
    TChartSeries* b = chart.AddSeries();
    for (int x = 0; x < 300; ++x) {
        a->AddXY(x, x);
        b->AddXY(x, 1000 + x);
    }
    a->Clear();
    EXPECT_EQ(a->Count(), 0);
    EXPECT_FALSE(a->HasValues());
    ASSERT_EQ(b->Count(), 300);
    EXPECT_EQ(b->YValue(299), 1299);
    EXPECT_EQ(b->MinYValue(), 1000);
    EXPECT_EQ(a->AddXY(299, 7), 0); // the row of that time, shared again
    EXPECT_EQ(chart.Store().RowCount(), 300);
    a->Clear();
    b->Clear();
    EXPECT_EQ(chart.Store().RowCount(), 0);
    EXPECT_EQ(a->AddXY(1, 1), 0);
    EXPECT_EQ(b->AddXY(1, 2), 0);
    EXPECT_EQ(chart.Store().RowCount(), 1);
}

// A model of a column next to the store: nullopt where the column has no point in a row.
// The finite span of a model's cells in [first, last), and whether a gap (a NaN point) lies there,
// computed plainly.
struct ModelSpan {
    TChartStore::Span span;
    bool gap = false;
};
ModelSpan SpanOfCells(const std::vector<std::optional<double>>& cells, int first, int last)
{
    ModelSpan expected;
    TChartStore::Span& span = expected.span;
    for (int row = first; row < last; ++row) {
        const std::optional<double>& cell = cells[static_cast<size_t>(row)];
        if (!cell)
            continue;
        expected.gap = expected.gap || std::isnan(*cell);
        if (std::isnan(*cell))
            continue;
        if (span.Empty()) {
            span.FirstRow = row;
            span.First = span.Min = span.Max = *cell;
        }
        span.LastRow = row;
        span.Last = *cell;
        span.Min = std::min(span.Min, *cell);
        span.Max = std::max(span.Max, *cell);
    }
    return expected;
}

class StoreAgainstModel : public testing::Test {
protected:
    static constexpr int Columns = 2;

    void SetUp() override
    {
        for (int c = 0; c < Columns; ++c)
            store.AddColumn();
        std::mt19937 random(7);
        std::uniform_real_distribution<double> value(-100, 100);
        // Runs of each kind of cell (a value, a gap, absent), some longer than a block, so that ranges
        // start, end and skip inside and across blocks of rows.
        int left[Columns] = {};
        int kind[Columns] = {};
        for (int row = 0; static_cast<int>(model[0].size()) < 5000; ++row) {
            std::vector<std::optional<double>> cells(Columns);
            for (int c = 0; c < Columns; ++c) {
                if (left[c]-- == 0) {
                    kind[c] = static_cast<int>(random() % 4); // 0, 1: values; 2: gaps; 3: absent
                    left[c] = static_cast<int>(random() % (random() % 3 == 0 ? 300 : 20));
                }
                if (kind[c] == 3)
                    continue;
                cells[static_cast<size_t>(c)] = kind[c] == 2 ? NaN : value(random);
            }
            if (std::none_of(cells.begin(), cells.end(), [](const auto& cell) { return cell.has_value(); }))
                continue; // no series had a point: no row
            for (int c = 0; c < Columns; ++c) {
                if (cells[static_cast<size_t>(c)])
                    store.Add(c, row, *cells[static_cast<size_t>(c)]);
                model[static_cast<size_t>(c)].push_back(cells[static_cast<size_t>(c)]);
            }
        }
    }

    const std::vector<std::optional<double>>& Model(int c) const { return model[static_cast<size_t>(c)]; }

    TChartStore store;
    std::vector<std::optional<double>> model[Columns];
};

TEST_F(StoreAgainstModel, IndexesMapToRowsAndBack)
{
    ASSERT_EQ(store.RowCount(), static_cast<int>(Model(0).size()));
    for (int c = 0; c < Columns; ++c) {
        int index = 0;
        for (int row = 0; row < store.RowCount(); ++row) {
            const bool present = Model(c)[static_cast<size_t>(row)].has_value();
            ASSERT_EQ(store.Present(c, row), present) << c << " " << row;
            ASSERT_EQ(store.IndexOf(c, row), present ? index : -1) << c << " " << row;
            if (present) {
                ASSERT_EQ(store.RowOf(c, index), row) << c << " " << row;
                ++index;
            }
        }
        EXPECT_EQ(store.Count(c), index);
        EXPECT_EQ(store.RowOf(c, index), -1);
        EXPECT_EQ(store.RowOf(c, -1), -1);
    }
}

TEST_F(StoreAgainstModel, NearestPointsBeforeAndFrom)
{
    for (int c = 0; c < Columns; ++c) {
        for (int row = 0; row <= store.RowCount(); ++row) {
            int before = row - 1;
            while (before >= 0 && !Model(c)[static_cast<size_t>(before)])
                --before;
            int from = row;
            while (from < store.RowCount() && !Model(c)[static_cast<size_t>(from)])
                ++from;
            ASSERT_EQ(store.PresentBefore(c, row), before) << c << " " << row;
            ASSERT_EQ(store.PresentFrom(c, row), from < store.RowCount() ? from : -1) << c << " " << row;
        }
    }
}

TEST_F(StoreAgainstModel, SpansAndGapsOfRowRanges)
{
    std::mt19937 random(11);
    for (int trial = 0; trial < 4000; ++trial) {
        const int c = trial % Columns;
        int first = static_cast<int>(random() % static_cast<unsigned>(store.RowCount() + 1));
        // Mostly short ranges (a pixel column), some long ones.
        const int length = static_cast<int>(random() % (trial % 4 == 0 ? 2000 : 200));
        const int last = std::min(store.RowCount(), first + length);
        const auto [expected, gap] = SpanOfCells(Model(c), first, last);
        const TChartStore::Span span = store.FiniteSpan(c, first, last);
        ASSERT_EQ(span.FirstRow, expected.FirstRow) << first << " " << last;
        ASSERT_EQ(store.HasGap(c, first, last), gap) << first << " " << last;
        if (expected.Empty())
            continue;
        ASSERT_EQ(span.LastRow, expected.LastRow) << first << " " << last;
        EXPECT_EQ(span.First, expected.First);
        EXPECT_EQ(span.Last, expected.Last);
        EXPECT_EQ(span.Min, expected.Min) << first << " " << last;
        EXPECT_EQ(span.Max, expected.Max) << first << " " << last;
    }
}

TEST_F(StoreAgainstModel, ManyBoundsAtOnceMatchOneByOne)
{
    std::vector<double> times;
    for (double t = -5; t < store.Time(store.RowCount() - 1) + 5; t += 3.7)
        times.push_back(t);
    const std::vector<int> bounds = store.LowerBounds(times);
    ASSERT_EQ(bounds.size(), times.size());
    for (size_t i = 0; i < times.size(); ++i)
        ASSERT_EQ(bounds[i], store.LowerBound(times[i])) << times[i];
    // New rows are taken into account.
    store.Add(0, store.Time(store.RowCount() - 1) + 1, 1);
    EXPECT_EQ(store.LowerBounds(times).back(), store.LowerBound(times.back()));
}

// Rows loaded in bulk, in batches whose columns are filled on threads of their own, make the same store
// as the same points added one by one: rows, indexes, values, extremes and the blocks that drawing reads.
TEST(ChartStore, BulkLoadedRowsMatchPointsAddedOneByOne)
{
    constexpr int Columns = 5;
    TChartStore bulk;
    TChartStore single;
    for (int c = 0; c < Columns; ++c) {
        bulk.AddColumn();
        single.AddColumn();
    }
    std::mt19937 random(3);
    std::uniform_real_distribution<double> value(-50, 50);
    int row = 0;
    for (const int batchRows : {1, 63, 200, 1000, 7}) {
        std::vector<double> times;
        std::vector<double> cells;
        for (int r = 0; r < batchRows; ++r, ++row) {
            times.push_back(100 + row * 0.5);
            for (int c = 0; c < Columns; ++c) {
                // Column 3 has no points at all in the second batch; the others miss one now and then.
                const bool absent = (c == 3 && batchRows == 63) || random() % 9 == 0;
                cells.push_back(absent ? (random() % 2 ? NaN : std::numeric_limits<double>::infinity())
                                       : value(random));
            }
        }
        bulk.AppendTimes(times.data(), batchRows);
        std::vector<std::thread> fillers;
        for (int c = 0; c < Columns; ++c)
            fillers.emplace_back([&, c] { bulk.FillColumn(c, times.data(), cells.data() + c, Columns, batchRows); });
        for (std::thread& filler : fillers)
            filler.join();
        for (int r = 0; r < batchRows; ++r)
            for (int c = 0; c < Columns; ++c)
                if (std::isfinite(cells[static_cast<size_t>(r * Columns + c)]))
                    single.Add(c, times[static_cast<size_t>(r)], cells[static_cast<size_t>(r * Columns + c)]);
    }
    // A row where no column has a point is a row of the bulk store only: the two are compared by time.
    for (int c = 0; c < Columns; ++c) {
        ASSERT_EQ(bulk.Count(c), single.Count(c)) << c;
        for (int i = 0; i < single.Count(c); ++i) {
            const int b = bulk.RowOf(c, i);
            const int s = single.RowOf(c, i);
            ASSERT_EQ(bulk.Time(b), single.Time(s)) << c << " " << i;
            ASSERT_EQ(bulk.Value(c, b), single.Value(c, s)) << c << " " << i;
            ASSERT_EQ(bulk.IndexOf(c, b), i);
        }
        const TChartStore::Extremes& e = bulk.ColumnExtremes(c);
        const TChartStore::Extremes& f = single.ColumnExtremes(c);
        EXPECT_EQ(e.HasValues, f.HasValues);
        EXPECT_EQ(e.MinX, f.MinX);
        EXPECT_EQ(e.MaxX, f.MaxX);
        EXPECT_EQ(e.MinY, f.MinY);
        EXPECT_EQ(e.MaxY, f.MaxY);
        for (int first = 0; first < bulk.RowCount(); first += 37) {
            const int last = std::min(bulk.RowCount(), first + 150);
            const TChartStore::Span a = bulk.FiniteSpan(c, first, last);
            const TChartStore::Span b =
                single.FiniteSpan(c, single.LowerBound(bulk.Time(first)),
                                  last < bulk.RowCount() ? single.LowerBound(bulk.Time(last)) : single.RowCount());
            ASSERT_EQ(a.Empty(), b.Empty()) << c << " " << first;
            if (a.Empty())
                continue;
            EXPECT_EQ(a.Min, b.Min);
            EXPECT_EQ(a.Max, b.Max);
            EXPECT_EQ(a.First, b.First);
            EXPECT_EQ(a.Last, b.Last);
            EXPECT_FALSE(bulk.HasGap(c, first, last));
        }
    }
    // Points added one by one after a bulk load go on from its last row.
    const int rows = bulk.RowCount();
    bulk.Add(0, 1e6, 1.5);
    EXPECT_EQ(bulk.RowCount(), rows + 1);
    EXPECT_EQ(bulk.Value(0, rows), 1.5);
}

// Rows loaded in bulk whose times go back (sections in reverse, lines each before the last, equal times)
// are put in order once: every column holds its points in order of time, points of equal time in the
// order they came, with the extremes, spans and indexes of a store filled in order. Enough rows for the
// sorting to merge several sorted stretches.
TEST(ChartStore, RowsLoadedOutOfOrderAreSortedOnce)
{
    constexpr int Columns = 3;
    constexpr int Rows = 70000;
    TChartStore store;
    for (int c = 0; c < Columns; ++c)
        store.AddColumn();
    std::mt19937 random(5);
    std::uniform_real_distribution<double> value(-50, 50);
    std::vector<double> times;
    std::vector<double> cells;
    for (int r = 0; r < Rows; ++r) {
        // A second section before the first, then lines each a second before the last, then repeats.
        const double time = r < 30000 ? 30000 + r : r < 45000 ? r - 30000 : r < 60000 ? 90000 - r : r % 7;
        times.push_back(time);
        for (int c = 0; c < Columns; ++c)
            cells.push_back(random() % 5 == 0 ? NaN : value(random));
    }
    // Each column's points as a plain sort of them gives them: (time, value) in order, ties as they came.
    std::vector<std::vector<std::pair<double, double>>> expected(Columns);
    for (int r = 0; r < Rows; ++r)
        for (int c = 0; c < Columns; ++c)
            if (!std::isnan(cells[static_cast<size_t>(r * Columns + c)]))
                expected[c].push_back({times[static_cast<size_t>(r)], cells[static_cast<size_t>(r * Columns + c)]});
    for (auto& points : expected)
        std::stable_sort(points.begin(), points.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

    for (int from = 0; from < Rows; from += 9000) {
        const int count = std::min(9000, Rows - from);
        store.AppendTimes(times.data() + from, count);
        for (int c = 0; c < Columns; ++c)
            store.FillColumn(c, times.data() + from, cells.data() + static_cast<size_t>(from) * Columns + c, Columns,
                             count);
    }
    ASSERT_TRUE(store.SortRows([] { return false; }));
    ASSERT_EQ(store.RowCount(), Rows);
    for (int row = 1; row < Rows; ++row)
        ASSERT_LE(store.Time(row - 1), store.Time(row)) << row;
    for (int c = 0; c < Columns; ++c) {
        const auto& points = expected[static_cast<size_t>(c)];
        ASSERT_EQ(store.Count(c), static_cast<int>(points.size())) << c;
        double minY = points[0].second;
        double maxY = points[0].second;
        for (size_t i = 0; i < points.size(); ++i) {
            const int row = store.RowOf(c, static_cast<int>(i));
            ASSERT_EQ(store.Time(row), points[i].first) << c << " " << i;
            ASSERT_EQ(store.Value(c, row), points[i].second) << c << " " << i;
            ASSERT_EQ(store.IndexOf(c, row), static_cast<int>(i));
            minY = std::min(minY, points[i].second);
            maxY = std::max(maxY, points[i].second);
        }
        const TChartStore::Extremes& e = store.ColumnExtremes(c);
        EXPECT_TRUE(e.HasValues);
        EXPECT_EQ(e.MinX, points.front().first);
        EXPECT_EQ(e.MaxX, points.back().first);
        EXPECT_EQ(e.MinY, minY);
        EXPECT_EQ(e.MaxY, maxY);
        for (int first = 5; first < Rows; first += 997) {
            const int last = std::min(Rows, first + 300);
            const TChartStore::Span span = store.FiniteSpan(c, first, last);
            double lo = std::numeric_limits<double>::infinity();
            double hi = -std::numeric_limits<double>::infinity();
            for (int row = first; row < last; ++row) {
                if (store.Present(c, row)) {
                    lo = std::min(lo, store.Value(c, row));
                    hi = std::max(hi, store.Value(c, row));
                }
            }
            ASSERT_FALSE(span.Empty());
            EXPECT_EQ(span.Min, lo) << c << " " << first;
            EXPECT_EQ(span.Max, hi) << c << " " << first;
        }
    }
}

// A column takes memory only in the stretches of rows where it has points: two sections of a record, each
// of one curve among the 24 of the chart, cost about their times and one column of values, not 24 columns.
// The store reads the same across the stretches without points as a plain model of its cells (points,
// indexes, nearest points, spans and gaps), also once its rows were sorted, a row inserted and a column
// cleared.
TEST(ChartStore, ColumnsTakeMemoryOnlyWhereTheyHavePoints)
{
    constexpr int Columns = 24;
    // Once sorted, the points of the second curve begin where a chunk of rows begins, after chunks where
    // it has none.
    constexpr int Half = 5 * TChartColumn<double>::ChunkSize;
    constexpr int Rows = 2 * Half;
    const auto valueOf = [](int row) { return std::sin(row * 0.001) * 100; };
    TChartStore store;
    for (int c = 0; c < Columns; ++c)
        store.AddColumn();
    // The second section was recorded first: its times lie before the first's.
    std::vector<double> times(Rows);
    std::vector<double> cells(Rows);
    for (int row = 0; row < Rows; ++row) {
        times[static_cast<size_t>(row)] = row < Half ? Half + row : row - Half;
        cells[static_cast<size_t>(row)] = valueOf(row);
    }
    constexpr int Batch = 8192;
    for (int from = 0; from < Rows; from += Batch) {
        store.AppendTimes(times.data() + from, Batch);
        const int curve = from < Half ? 0 : 5;
        for (int c = 0; c < Columns; ++c) {
            if (c == curve)
                store.FillColumn(c, times.data() + from, cells.data() + from, 1, Batch);
            else
                store.FillAbsent(c, Batch);
        }
    }
    ASSERT_TRUE(store.SortRows([] { return false; }));
    // A gap of curve 0 after its last point.
    store.Add(0, Rows, NaN);

    // The model: curve 5 in the first half of the rows, curve 0 in the second and the gap after it.
    std::vector<std::vector<std::optional<double>>> model(Columns, std::vector<std::optional<double>>(Rows + 1));
    for (int row = 0; row < Rows; ++row)
        model[row < Half ? 5 : 0][static_cast<size_t>(row)] = row < Half ? valueOf(row + Half) : valueOf(row - Half);
    model[0][Rows] = NaN;

    const auto expectAsModel = [&](const char* stage) {
        SCOPED_TRACE(stage);
        ASSERT_EQ(store.RowCount(), static_cast<int>(model[0].size()));
        for (const int c : {0, 3, 5}) {
            const auto& cells = model[static_cast<size_t>(c)];
            const int rows = static_cast<int>(cells.size());
            int index = 0;
            for (int row = 0; row < rows; ++row) {
                const bool present = cells[static_cast<size_t>(row)].has_value();
                ASSERT_EQ(store.Present(c, row), present) << c << " " << row;
                ASSERT_EQ(store.IndexOf(c, row), present ? index : -1) << c << " " << row;
                if (present && !std::isnan(*cells[static_cast<size_t>(row)])) {
                    ASSERT_EQ(store.Value(c, row), *cells[static_cast<size_t>(row)]) << c << " " << row;
                }
                index += present;
            }
            ASSERT_EQ(store.Count(c), index) << c;
            // Ranges starting and ending inside and across chunks of rows, some far beyond any point.
            for (int first = 0; first < rows; first += 4093) {
                for (const int length : {1, 63, 5000, 40000}) {
                    const int last = std::min(rows, first + length);
                    const auto has = [&](int row) { return cells[static_cast<size_t>(row)].has_value(); };
                    int before = first - 1;
                    while (before >= 0 && !has(before))
                        --before;
                    int from = last;
                    while (from < rows && !has(from))
                        ++from;
                    const auto [expected, gap] = SpanOfCells(cells, first, last);
                    const TChartStore::Span span = store.FiniteSpan(c, first, last);
                    ASSERT_EQ(span.FirstRow, expected.FirstRow) << c << " " << first << " " << last;
                    ASSERT_EQ(span.LastRow, expected.LastRow) << c << " " << first << " " << last;
                    if (!expected.Empty()) {
                        ASSERT_EQ(span.Min, expected.Min);
                        ASSERT_EQ(span.Max, expected.Max);
                    }
                    ASSERT_EQ(store.HasGap(c, first, last), gap) << c << " " << first << " " << last;
                    ASSERT_EQ(store.PresentBefore(c, first), before) << c << " " << first;
                    ASSERT_EQ(store.PresentFrom(c, last), from < rows ? from : -1) << c << " " << last;
                }
            }
        }
    };
    expectAsModel("sorted");
    // The times, a value a row, and little else.
    EXPECT_LE(store.MemoryBytes(), 20u * Rows);

    // A point of curve 3 between two rows: a row inserted, which every column takes.
    const int inserted = Half + 10;
    const double x = (store.Time(inserted - 1) + store.Time(inserted)) / 2;
    EXPECT_EQ(store.Add(3, x, 7.5), 0);
    for (auto& cells : model)
        cells.insert(cells.begin() + inserted, std::nullopt);
    model[3][inserted] = 7.5;
    expectAsModel("row inserted");

    // Clearing curve 5 gives its memory back.
    const std::size_t before = store.MemoryBytes();
    store.Clear(5);
    for (auto& cell : model[5])
        cell.reset();
    expectAsModel("curve cleared");
    EXPECT_LE(store.MemoryBytes() + 6 * Half, before);
}

// Sorting is given up as soon as it is told to stop, and leaves an empty store behind.
TEST(ChartStore, SortingRowsStopsWhenTold)
{
    TChartStore store;
    store.AddColumn();
    std::vector<double> times;
    for (int r = 0; r < 200000; ++r)
        times.push_back(200000 - r);
    store.AppendTimes(times.data(), static_cast<int>(times.size()));
    store.FillColumn(0, times.data(), times.data(), 1, static_cast<int>(times.size()));
    int asked = 0;
    EXPECT_FALSE(store.SortRows([&] { return ++asked > 3; }));
    EXPECT_EQ(asked, 4) << "sorting stops at the first yes";
    EXPECT_EQ(store.RowCount(), 0);
    EXPECT_EQ(store.Count(0), 0);
    EXPECT_FALSE(store.ColumnExtremes(0).HasValues);
}

} // namespace
