// The record's header and data lines, and the poll cycle's value slots.

#include "mainwin/RecordLines.h"
#include "base/DateTime.h"
#include "base/LocaleFormats.h"
#include "mainwin/PollCycle.h"
#include "mainwin/RecordStore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Quiet NaN and infinity feed the special-values case; negating NaN flips only its sign bit, which
// the line keeps as "-NAN".
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();

class RecordLines : public ::testing::Test {
protected:
    // Each test first sets the program's formats from the C locale, and the expected dates and
    // numbers below assume those formats.
    void SetUp() override { InitProgramFormats(QLocale::c()); }
};

TEST_F(RecordLines, HeaderHoldsTheStartAndTheLabels)
{
    const TDateTime start = EncodeDate(2024, 3, 5) + EncodeTime(14, 3, 22, 0);
    // The header is ">", the start as day/month/year and time, then each label after "; "; with no
    // labels it ends at the time.
    EXPECT_EQ(RecordHeaderLine(start, {"I.1.V", "I.1.T", "II.3.T"}), ">;05/03/2024 14:03:22; I.1.V; I.1.T; II.3.T");
    EXPECT_EQ(RecordHeaderLine(start, {}), ">;05/03/2024 14:03:22");
}

struct DataLineCase {
    const char* name;
    double daysAfterMonthStart;
    std::vector<double> values;
    const char* expected;
};

// Inherits RecordLines so the parameterized cases get the same format setup.
class RecordDataLines : public RecordLines, public ::testing::WithParamInterface<DataLineCase> {};

TEST_P(RecordDataLines, AreWrittenAsTheRecordExpects)
{
    // The first field counts days from the month start, beginning at 1, so 4 + 13.5/24 days gives
    // "5;13:30:00". Each value follows "; " right-aligned in 8 characters with five decimals:
    // 1.234 becomes " 1.23400".
    const TDateTime monthStart = EncodeDate(2024, 2, 1);
    const DataLineCase& c = GetParam();
    EXPECT_EQ(RecordDataLine(monthStart + c.daysAfterMonthStart, monthStart, c.values), QString::fromUtf8(c.expected));
}

// The lambda names each instance after its case, so a failure reads as, for example,
// Cases/RecordDataLines.SpecialValues/... in the output.
INSTANTIATE_TEST_SUITE_P(
    Cases, RecordDataLines,
    ::testing::Values(
        DataLineCase{
            "ThreeValues", 2 / SecsPerDay, {20.51234, 1.234, -0.0001}, "1;00:00:02; 20.51234;  1.23400; -0.00010"},
        DataLineCase{"NoValues", 5 / SecsPerDay, {}, "1;00:00:05"},
        DataLineCase{"SpecialValues", 0, {Inf, -Inf, NaN, -NaN}, "1;00:00:00;     +INF;     -INF;     +NAN;     -NAN"},
        DataLineCase{"LaterInTheMonth", 4 + 13.5 / 24, {1}, "5;13:30:00;  1.00000"},
        // February 2024 has 29 days: the days go on counting past its end.
        DataLineCase{"PastTheMonthsEnd", 29 + 1 / HoursPerDay, {1}, "30;01:00:00;  1.00000"},
        DataLineCase{"PastTheNextMonthsEnd", 61, {1}, "62;00:00:00;  1.00000"},
        // Half a millisecond before midnight belongs to the next day, not to 23:59:60 of this one.
        DataLineCase{"JustBeforeMidnight", 1 - 0.0004 / SecsPerDay, {}, "2;00:00:00"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PollCycle, KeepsOneSlotPerPolledRowInHeaderOrder)
{
    // Start fixes the polled rows and their slot order, and Set fills a slot by row number. Slots
    // never set stay NaN.
    PollCycle cycle;
    cycle.Start({1, 2, 4, 13});
    cycle.Set(4, 412.5);
    cycle.Set(1, 108.6);
    cycle.Set(7, 99); // not polled
    const std::vector<double>& values = cycle.Values();
    ASSERT_EQ(values.size(), 4u);
    EXPECT_EQ(values[0], 108.6);
    EXPECT_TRUE(std::isnan(values[1]));
    EXPECT_EQ(values[2], 412.5);
    EXPECT_TRUE(std::isnan(values[3]));

    // Clear resets every slot to NaN but keeps the four polled rows.
    cycle.Clear();
    ASSERT_EQ(cycle.Values().size(), 4u);
    for (double v : cycle.Values())
        EXPECT_TRUE(std::isnan(v));

    // A new Start replaces the row list and sizes the slots to it.
    cycle.Start({3});
    EXPECT_EQ(cycle.Values().size(), 1u);
    EXPECT_TRUE(std::isnan(cycle.Values()[0]));
}

TEST(RecordStore, KeepsEveryLineAsAppended)
{
    RecordStore store;
    store.Append(">;05/03/2024 14:03:22; I.1.V");
    store.Append("");
    store.Append("Температура — 1;00:00:02");
    ASSERT_EQ(store.Count(), 3);
    EXPECT_EQ(store.Line(0), ">;05/03/2024 14:03:22; I.1.V");
    EXPECT_EQ(store.Line(1), "");
    EXPECT_EQ(store.Line(2), QString::fromUtf8("Температура — 1;00:00:02"));
    // Indexes past the end or below zero both read as an empty string rather than failing.
    EXPECT_EQ(store.Line(3), "");
    EXPECT_EQ(store.Line(-1), "");
    store.Clear();
    EXPECT_EQ(store.Count(), 0);
    store.Append("x");
    EXPECT_EQ(store.Line(0), "x");
}

} // namespace
