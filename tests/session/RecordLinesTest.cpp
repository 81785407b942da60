// The record's header and data lines, and the poll cycle's value slots.

#include "session/RecordLines.h"
#include "base/DateTime.h"
#include "base/LocaleFormats.h"
#include "session/PollCycles.h"
#include "session/RecordStore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Quiet NaN and infinity, so that the written line can be checked for the words used in place of
// digits; the sign of -NaN is kept and written as "-NAN".
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();

class RecordLines : public ::testing::Test {
protected:
    // The expected strings are written in the C locale's formats, so each test sets those formats
    // before it runs.
    void SetUp() override { InitProgramFormats(QLocale::c()); }
};

TEST_F(RecordLines, HeaderHoldsTheStartAndTheLabels)
{
    // 5 March 2024 at 14:03:22. The header is ">;", then the date as dd/mm/yyyy hh:mm:ss, then ";
    // " and a label for each curve; with no labels, nothing follows the time.
    const TDateTime start = EncodeDate(2024, 3, 5) + EncodeTime(14, 3, 22, 0);
    EXPECT_EQ(RecordHeaderLine(start, {"I.1.V", "I.1.T", "II.3.T"}), ">;05/03/2024 14:03:22; I.1.V; I.1.T; II.3.T");
    EXPECT_EQ(RecordHeaderLine(start, {}), ">;05/03/2024 14:03:22");
}

// One data line case: name gives the test its name, and daysAfterMonthStart is the line's time in
// days after 1 February 2024.
struct DataLineCase {
    const char* name;
    double daysAfterMonthStart;
    std::vector<double> values;
    const char* expected;
};

// Takes the locale set-up from RecordLines and the cases from WithParamInterface.
class RecordDataLines : public RecordLines, public ::testing::WithParamInterface<DataLineCase> {};

TEST_P(RecordDataLines, AreWrittenAsTheRecordExpects)
{
    const TDateTime monthStart = EncodeDate(2024, 2, 1);
    const DataLineCase& c = GetParam();
    // The day field is 1 plus the whole days since monthStart, so 4 + 13.5/24 gives "5;13:30:00".
    // Each value follows "; " in nine characters, right-aligned with five decimals: 1.234 becomes
    // "  1.23400".
    EXPECT_EQ(RecordDataLine(monthStart + c.daysAfterMonthStart, monthStart, c.values), QString::fromUtf8(c.expected));
}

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

// Start gives the polled rows in header order, and each row's slot is its index there: row 1 is
// slot 0, row 4 is slot 2. Open(3) expects three outcomes for the cycle.
TEST(PollCycles, KeepOneSlotPerPolledRowInHeaderOrder)
{
    PollCycles cycles;
    cycles.Start({1, 2, 4, 13});
    const uint64_t cycle = cycles.Open(3);
    cycles.Set(cycle, 4, 412.5);
    cycles.Set(cycle, 1, 108.6);
    cycles.Set(cycle, 7, 99); // not polled
    // Outcome returns true only at the third outcome, the count given to Open. The third outcome
    // counts though it brought no answer.
    EXPECT_FALSE(cycles.Outcome(cycle, true, 1.0));
    EXPECT_FALSE(cycles.Outcome(cycle, true, 2.0));
    EXPECT_TRUE(cycles.Outcome(cycle, false, 3.0));
    const std::vector<PollCycles::Ended> ended = cycles.End(cycle);
    ASSERT_EQ(ended.size(), 1u);
    // Slots that were never set stay NaN. Row 7 is not in Start's list, so its Set changed
    // nothing.
    const std::vector<double>& values = ended[0].values;
    ASSERT_EQ(values.size(), 4u);
    EXPECT_EQ(values[0], 108.6);
    EXPECT_TRUE(std::isnan(values[1]));
    EXPECT_EQ(values[2], 412.5);
    EXPECT_TRUE(std::isnan(values[3]));
    // Written at its last answer, not at the later time-out.
    EXPECT_TRUE(ended[0].answered);
    EXPECT_EQ(ended[0].answeredAt, 2.0);
    EXPECT_FALSE(cycles.IsOpen(cycle));
}

// Two cycles open at once (the replies lag behind the ticks): each reply fills its own cycle's slot, and
// ending a cycle ends the older ones with what they had.
TEST(PollCycles, KeepEachCyclesValuesApart)
{
    PollCycles cycles;
    cycles.Start({1, 2});
    // Outstanding is the sum of the outcomes still expected by the open cycles: 2 + 2 = 4 here,
    // and 4 - 2 = 2 after one outcome each.
    const uint64_t first = cycles.Open(2);
    const uint64_t second = cycles.Open(2);
    EXPECT_EQ(cycles.Oldest(), first);
    EXPECT_EQ(cycles.Outstanding(), 4);
    cycles.Set(second, 1, 20);
    cycles.Set(first, 1, 10);
    cycles.Outcome(first, true, 1.0);
    cycles.Set(second, 2, 21);
    cycles.Outcome(second, true, 2.0);
    EXPECT_EQ(cycles.Outstanding(), 2);
    // Ending the newer cycle also ends the older one first, so ended[0] is the first cycle with
    // only row 1 filled.
    const std::vector<PollCycles::Ended> ended = cycles.End(second);
    ASSERT_EQ(ended.size(), 2u);
    EXPECT_EQ(ended[0].values[0], 10);
    EXPECT_TRUE(std::isnan(ended[0].values[1]));
    EXPECT_EQ(ended[1].values, (std::vector<double>{20, 21}));
    EXPECT_EQ(cycles.Outstanding(), 0);
}

TEST(PollCycles, NoAnswerLeavesACycleUnanswered)
{
    PollCycles cycles;
    cycles.Start({3});
    const uint64_t cycle = cycles.Open(1);
    // A single expected outcome with no answer completes the cycle, and it ends with answered
    // false.
    EXPECT_TRUE(cycles.Outcome(cycle, false, 5.0));
    const std::vector<PollCycles::Ended> ended = cycles.End(cycle);
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_FALSE(ended[0].answered);
    // A new section forgets what is open; a reply without a tick opens a cycle of its own.
    const uint64_t open = cycles.Open(2);
    cycles.Start({3, 4});
    EXPECT_FALSE(cycles.IsOpen(open));
    // After Start, Oldest gives an open cycle that was never opened by a tick. It adds nothing to
    // Outstanding.
    const uint64_t unasked = cycles.Oldest();
    EXPECT_TRUE(cycles.IsOpen(unasked));
    EXPECT_EQ(cycles.Outstanding(), 0);
    EXPECT_FALSE(cycles.Outcome(unasked, true, 1.0)) << "its size is not known: it ends with its last reply";
}

// Lines are kept as given, empty and non-ASCII ones included. An index outside 0..Count()-1 gives
// an empty string.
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
    EXPECT_EQ(store.Line(3), "");
    EXPECT_EQ(store.Line(-1), "");
    store.Clear();
    EXPECT_EQ(store.Count(), 0);
    store.Append("x");
    EXPECT_EQ(store.Line(0), "x");
}

// An opened text and lines recorded after it: every line where it was, and a snapshot taken before more
// lines came holds exactly the lines of its moment.
TEST(RecordStore, KeepsAnOpenedTextAndTheLinesAfterIt)
{
    // 31 bytes in all: a 10-byte header at 0, a 15-byte data line at 12, and an empty line at 29.
    // AddLine takes offset and length without the CR LF.
    const QByteArray opened = ">;x; I.1.V\r\n1;00:00:01; 1.0\r\n\r\n";
    RecordStore::Text text;
    text.block.capacity = opened.size();
    text.block.data = std::make_unique<char[]>(static_cast<size_t>(opened.size()));
    std::memcpy(text.block.data.get(), opened.constData(), static_cast<size_t>(opened.size()));
    text.block.used = opened.size();
    text.AddLine(0, 10);
    text.AddLine(12, 15);
    text.AddLine(29, 0);
    RecordStore store;
    // Adopt changes the generation, so a change of generation shows that the text was replaced.
    const uint64_t before = store.Generation();
    store.Adopt(std::move(text));
    EXPECT_NE(store.Generation(), before);
    store.Append("1;00:00:02; 2.0");
    const RecordStore::Snapshot snapshot = store.TakeSnapshot();
    // 3000 lines of 500 characters are appended after the snapshot, so the store grows while the
    // snapshot is held.
    for (int i = 0; i < 3000; ++i)
        store.Append(QString(500, QLatin1Char('x')));
    ASSERT_EQ(store.Count(), 3004);
    EXPECT_EQ(store.Line(0), ">;x; I.1.V");
    EXPECT_EQ(store.Line(1), "1;00:00:01; 1.0");
    EXPECT_EQ(store.Line(2), "");
    EXPECT_EQ(store.Line(3), "1;00:00:02; 2.0");
    EXPECT_EQ(store.Line(3003), QString(500, QLatin1Char('x')));
    EXPECT_EQ(store.Longest(), 500);
    EXPECT_EQ(store.Bytes(), opened.size() + 17 + 3000 * 502);

    QByteArray saved;
    snapshot.ForEachPiece(0, [&](QByteArrayView piece) {
        saved += piece;
        return true;
    });
    // The snapshot gives only its four lines, the appended one ending in CR LF like the rest.
    EXPECT_EQ(saved, opened + "1;00:00:02; 2.0\r\n");
    EXPECT_EQ(snapshot.Lines(), 4);
    QByteArray tail;
    // Starting at byte 12 skips the header and its CR LF, so the pieces begin with the first data
    // line.
    snapshot.ForEachPiece(12, [&](QByteArrayView piece) {
        tail += piece;
        return true;
    });
    EXPECT_EQ(tail, saved.mid(12));
    // Cleared meanwhile: the snapshot keeps its bytes.
    store.Clear();
    QByteArray again;
    snapshot.ForEachPiece(0, [&](QByteArrayView piece) {
        again += piece;
        return true;
    });
    EXPECT_EQ(again, saved);
}

} // namespace
