// The chart takes a whole store of points at once only when it has a column for each of its curves;
// another store is refused and the curves keep their points.
#include "session/ChartStore.h"
#include "ui/Chart.h"
#include "ui/ChartSeries.h"

#include <gtest/gtest.h>

namespace {

TEST(ChartReplacePoints, TakesOnlyAStoreWithAColumnPerCurve)
{
    for (const int columns : {1, 2, 3}) {
        TChart chart;
        TChartSeries* first = chart.AddSeries();
        chart.AddSeries();
        first->AddXY(1, 10);
        TChartStore points;
        for (int c = 0; c < columns; ++c)
            points.AddColumn();
        points.Add(0, 5, 50);
        points.Add(0, 6, 60);
        const bool taken = chart.ReplacePoints(std::move(points));
        EXPECT_EQ(taken, columns == 2) << columns;
        EXPECT_EQ(first->Count(), taken ? 2 : 1) << columns;
        EXPECT_EQ(first->YValue(0), taken ? 50 : 10) << columns;
    }
}

} // namespace
