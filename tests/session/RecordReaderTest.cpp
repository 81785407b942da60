// Reading record files without a window: what each kind of line gives, where reading stops and with which
// code, the line ends and byte-order marks understood, the torn tail, and the pieces parsed at once.

#include "session/RecordReader.h"
#include "base/DateTime.h"
#include "base/LocaleFormats.h"
#include "session/RecordFormat.h"
#include "session/RecordStore.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QStringEncoder>
#include <QStringList>

#include <atomic>
#include <cmath>
#include <limits>
#include <map>
#include <thread>

namespace {

const double Origin = EncodeDate(2024, 3, 1);

RecordReadResult Read(const QByteArray& bytes, int threads = 1, int64_t pieceBytes = 4 << 20)
{
    RecordReadOptions options;
    options.origin = Origin;
    options.threads = threads;
    options.pieceBytes = pieceBytes;
    return ParseRecord(BlockOf(bytes), options);
}

// The record's text as the store keeps it.
QByteArray TextOf(RecordReadResult& result)
{
    RecordStore store;
    store.Adopt(std::move(result.text));
    QByteArray text;
    store.TakeSnapshot().ForEachPiece(0, [&](QByteArrayView piece) {
        text += piece;
        return true;
    });
    return text;
}

struct Point {
    double seconds; // after the origin
    double y;
};

struct ReadCase {
    const char* name;
    const char* file;
    int code;
    int line;
    // Points by grid row; rows not named have none.
    std::map<int, std::vector<Point>> points;
    std::vector<int> rowsWithData;
};

class RecordFileLines : public ::testing::TestWithParam<ReadCase> {
protected:
    void SetUp() override { InitProgramFormats(QLocale::c()); }
};

TEST_P(RecordFileLines, ReadAsTheRecordSays)
{
    const ReadCase& c = GetParam();
    RecordReadResult result = Read(c.file);
    EXPECT_EQ(result.errorCode, c.code);
    EXPECT_EQ(result.errorLine, c.line);
    if (c.code != RecordFormat::NoError)
        return;
    for (int row = 1; row <= 24; ++row) {
        const auto it = c.points.find(row);
        const std::vector<Point> expected = it != c.points.end() ? it->second : std::vector<Point>{};
        ASSERT_EQ(result.points.Count(row - 1), static_cast<int>(expected.size())) << "row " << row;
        for (size_t i = 0; i < expected.size(); ++i) {
            const int r = result.points.RowOf(row - 1, static_cast<int>(i));
            EXPECT_NEAR((result.points.Time(r) - Origin) * SecsPerDay, expected[i].seconds, 1e-6) << row;
            EXPECT_EQ(result.points.Value(row - 1, r), expected[i].y) << row;
        }
        const bool withData = std::find(c.rowsWithData.begin(), c.rowsWithData.end(), row) != c.rowsWithData.end();
        EXPECT_EQ(result.rowsWithData[static_cast<size_t>(row - 1)], withData) << "row " << row;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RecordFileLines,
    ::testing::Values(
        ReadCase{"TwoCurves",
                 ">;01/03/2024 00:00:00; I.1.V; I.1.T\r\n1;00:00:02; 20.01234;  0.00123\r\n",
                 0,
                 0,
                 {{1, {{2, 20.01234}}}, {2, {{2, 0.00123}}}},
                 {1, 2}},
        ReadCase{
            "DayThreeAtNoon", ">;x; II.3.T\r\n3;12:00:00;  1.50000\r\n", 0, 0, {{12, {{2.5 * SecsPerDay, 1.5}}}}, {12}},
        ReadCase{"LowerCaseLabel", "\r\n>;x; I.1.V\r\n>;x; i.1.v\r\n1;00:00:00; 1.0\r\n", 1, 3, {}, {}},
        ReadCase{"DayNotAWholeNumber", ">;x; I.1.V\r\n1.5;00:00:02; 1.0\r\n", 2, 2, {}, {}},
        ReadCase{"NoValue", ">;x; I.1.V\r\n1;00:00:02\r\n", 2, 2, {}, {}},
        ReadCase{"TimeOutOfRange", ">;x; I.1.V\r\n1;24:00:00; 1.0\r\n", 2, 2, {}, {}},
        ReadCase{"FirstFieldEmpty", ">;x; I.1.V\r\n;00:00:02; 1.0\r\n", 4, 2, {}, {}},
        // One field is no header, even one that begins with ">": a data line too short.
        ReadCase{"AnArrowAlone", ">;x; I.1.V\r\n1;00:00:01; 1.0\r\n>\r\n1;00:00:02; 2.0\r\n", 2, 3, {}, {}},
        ReadCase{"MoreValuesThanLabelsIsSkipped",
                 ">;x; I.1.V; I.1.T\r\n1;00:00:01; 1.0; 2.0; 3.0\r\n1;00:00:02; 4.0; 5.0\r\n",
                 0,
                 0,
                 {{1, {{2, 4}}}, {2, {{2, 5}}}},
                 {1, 2}},
        ReadCase{"ValuesBeforeTheFirstHeaderAreSkipped",
                 "1;00:00:01; 1.0\r\n>;x; I.2.V\r\n1;00:00:02; 7.0\r\n",
                 0,
                 0,
                 {{3, {{2, 7}}}},
                 {3}},
        ReadCase{"SpecialWordsCountButAddNoPoint",
                 ">;x; I.1.V; I.1.T; I.2.V\r\n1;00:00:02;     +INF;     -NAN;  1.00000\r\n",
                 0,
                 0,
                 {{3, {{2, 1}}}},
                 {1, 2, 3}},
        ReadCase{"EachSectionHasItsRows",
                 ">;a; I.1.V\r\n1;00:00:01; 1.0\r\n\r\n>;b; IV.3.T; I.1.V\r\n1;00:00:05; 2.0; 3.0\r\n",
                 0,
                 0,
                 {{1, {{1, 1}, {5, 3}}}, {24, {{5, 2}}}},
                 {1, 24}},
        ReadCase{"LabelsWithBlanksAround", ">;x;  I.1.T \r\n1;00:00:03; -2.5\r\n", 0, 0, {{2, {{3, -2.5}}}}, {2}},
        ReadCase{
            "OtherLineEnds", ">;x; I.1.V\n1;00:00:01; 1.0\r1;00:00:02; 2.0\r\n", 0, 0, {{1, {{1, 1}, {2, 2}}}}, {1}},
        ReadCase{"TimesThatGoBackAreSorted",
                 ">;a; I.1.V\r\n1;00:00:05; 5.0\r\n1;00:00:03; 3.0\r\n>;b; I.1.T; I.1.V\r\n1;00:00:04; 40; 4.0\r\n"
                 "1;00:00:04; 41; 4.5\r\n1;00:00:01; -NAN; 1.0\r\n",
                 0,
                 0,
                 {{1, {{1, 1}, {3, 3}, {4, 4}, {4, 4.5}, {5, 5}}}, {2, {{4, 40}, {4, 41}}}},
                 {1, 2}},
        ReadCase{"ACurveNamedTwiceGetsBothValues",
                 ">;x; I.1.V; I.1.T; I.1.V\r\n1;00:00:02; 1.0; 7.0; 2.0\r\n1;00:00:01; 0.5; 6.0; -NAN\r\n",
                 0,
                 0,
                 {{1, {{1, 0.5}, {2, 1}, {2, 2}}}, {2, {{1, 6}, {2, 7}}}},
                 {1, 2}},
        ReadCase{
            "WrittenOtherwise", ">;x; I.1.V\r\n 02;0:00:03.5;+1e1\r\n", 0, 0, {{1, {{SecsPerDay + 3.005, 10}}}}, {1}}),
    [](const auto& info) { return std::string(info.param.name); });

// A header may name a curve as often as a line allows: every value is a point of it, in the order of the
// line, and costs what a point costs (its time and its value), not a row of every curve of the chart.
TEST(RecordCurveNamedOften, GetsEveryValueAtThePriceOfAPoint)
{
    InitProgramFormats(QLocale::c());
    constexpr int Repeats = 9000;
    constexpr int Lines = 20;
    QByteArray file = ">;x" + QByteArray("; I.1.V").repeated(Repeats) + "\r\n";
    ASSERT_LE(file.size(), RecordFormat::MaxLineBytes);
    for (int line = 0; line < Lines; ++line) {
        file += "1;00:00:" + QByteArray::number(10 + line);
        for (int k = 0; k < Repeats; ++k)
            file += ";" + QByteArray::number(k % 100);
        file += "\r\n";
    }
    const RecordReadResult result = Read(file, 3, 64 << 10);
    ASSERT_EQ(result.errorCode, 0);
    const TChartStore& points = result.points;
    ASSERT_EQ(points.Count(0), Repeats * Lines);
    for (int i = 0; i < Repeats * Lines; ++i) {
        const int row = points.RowOf(0, i);
        ASSERT_NEAR((points.Time(row) - Origin) * SecsPerDay, 10 + i / Repeats, 1e-6) << i;
        ASSERT_EQ(points.Value(0, row), i % Repeats % 100) << i;
    }
    for (int column = 1; column < 24; ++column)
        EXPECT_EQ(points.Count(column), 0);
    EXPECT_LE(points.MemoryBytes(), 20u * Repeats * Lines);
}

// The text kept is the file's, every line ended by CR LF, and what could not be read whole is left out.
struct TextCase {
    const char* name;
    QByteArray file;
    QByteArray text;
    bool tornTail;
};

class RecordText : public ::testing::TestWithParam<TextCase> {};

TEST_P(RecordText, IsKeptWithCrLf)
{
    const TextCase& c = GetParam();
    RecordReadResult result = Read(c.file);
    EXPECT_EQ(result.errorCode, 0);
    EXPECT_EQ(result.tornTail, c.tornTail);
    EXPECT_EQ(TextOf(result), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RecordText,
    ::testing::Values(
        TextCase{"AsWritten", ">;x; I.1.V\r\n\r\n1;00:00:01; 1.0\r\n", ">;x; I.1.V\r\n\r\n1;00:00:01; 1.0\r\n", false},
        TextCase{"LineFeedsOnly", ">;x; I.1.V\n1;00:00:01; 1.0\n", ">;x; I.1.V\r\n1;00:00:01; 1.0\r\n", false},
        TextCase{"LoneCarriageReturns", ">;a\r>;b\r", ">;a\r\n>;b\r\n", false},
        TextCase{"LineFeedThenCarriageReturn", ">;a\n\r>;b\r\n", ">;a\r\n\r\n>;b\r\n", false},
        TextCase{"TornTail", ">;x; I.1.V\r\n1;00:00:01; 1.0\r\n1;00:00:02; 2.", ">;x; I.1.V\r\n1;00:00:01; 1.0\r\n",
                 true},
        TextCase{"OnlyATornLine", "1;00:0", "", true},
        TextCase{"Utf8Mark", "\xEF\xBB\xBF>;x; I.1.V\r\n", ">;x; I.1.V\r\n", false},
        TextCase{"Utf16Mark", QByteArray("\xFF\xFE>\0;\0x\0\r\0\n\0", 12), ">;x\r\n", false},
        TextCase{"Empty", "", "", false}),
    [](const auto& info) { return std::string(info.param.name); });

// A long UTF-16 record, converted a part at a time, keeps every character, also those written as a pair
// of UTF-16 units, in either byte order.
TEST(RecordText, Utf16OfAnyLengthIsKeptWhole)
{
    QString text = QStringLiteral(">;x; I.1.V\r\n");
    while (text.size() < (1 << 20))
        text += QStringLiteral("1;00:00:01; x") + QString::fromUtf8("\xF0\x9D\x84\x9E").repeated(40) +
                QStringLiteral("\r\n");
    for (const auto order : {QStringConverter::Utf16LE, QStringConverter::Utf16BE}) {
        QStringEncoder encoder(order, QStringEncoder::Flag::WriteBom);
        const QByteArray file = encoder.encode(text);
        RecordReadResult result = Read(file);
        ASSERT_EQ(result.errorCode, 0);
        EXPECT_TRUE(TextOf(result) == text.toUtf8()) << "byte order " << order;
    }
}

// A last line without its line end (a text editor may write none; a write cut short leaves one) is kept
// when it is a whole line of its section, and otherwise left out and told with its number: wherever the
// pieces end, with CR LF or other line ends, and whether the file's bytes have room for the line end it is
// given or not.
struct TailCase {
    const char* name;
    QByteArray file;
    int64_t tornLine; // 0: the last line is kept
    QByteArray text;
    int points; // of I.1.V
};

void PrintTo(const TailCase& c, std::ostream* os)
{
    *os << c.name;
}

class RecordLastLine : public ::testing::TestWithParam<TailCase> {
protected:
    void SetUp() override { InitProgramFormats(QLocale::c()); }
};

TEST_P(RecordLastLine, IsKeptWhenWholeAndToldWhenCutShort)
{
    const TailCase& c = GetParam();
    for (const bool roomy : {true, false}) {
        for (const auto& [threads, pieceBytes] : {std::pair<int, int64_t>{1, 4 << 20}, {3, 7}}) {
            RecordReadOptions options;
            options.origin = Origin;
            options.threads = threads;
            options.pieceBytes = pieceBytes;
            RecordStore::Block block = BlockOf(c.file);
            if (!roomy)
                block.capacity = block.used;
            RecordReadResult result = ParseRecord(std::move(block), options);
            SCOPED_TRACE(std::string(roomy ? "room after the bytes" : "no room after the bytes") + ", pieces of " +
                         std::to_string(pieceBytes));
            EXPECT_EQ(result.errorCode, 0);
            EXPECT_TRUE(result.failure.isEmpty()) << result.failure.toStdString();
            EXPECT_EQ(result.tornTail, c.tornLine != 0);
            EXPECT_EQ(result.tornLine, c.tornLine);
            EXPECT_EQ(result.points.Count(0), c.points);
            EXPECT_EQ(result.lines, QByteArray(c.text).count('\n'));
            EXPECT_EQ(TextOf(result), c.text);
        }
    }
}

const QByteArray TwoLines = ">;x; I.1.V\r\n1;00:00:01;  1.00000\r\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, RecordLastLine,
    ::testing::Values(
        TailCase{"WholeDataLine", TwoLines + "1;00:00:02;  2.00000", 0, TwoLines + "1;00:00:02;  2.00000\r\n", 2},
        TailCase{"WholeDataLineAfterLineFeeds", ">;x; I.1.V\n1;00:00:01;  1.00000\n1;00:00:02;  2.00000", 0,
                 TwoLines + "1;00:00:02;  2.00000\r\n", 2},
        TailCase{"WholeHeader", TwoLines + ">;y; I.1.T; I.1.V", 0, TwoLines + ">;y; I.1.T; I.1.V\r\n", 1},
        TailCase{"WordForAValue", TwoLines + "1;00:00:02;     -NAN", 0, TwoLines + "1;00:00:02;     -NAN\r\n", 1},
        TailCase{"MoreValuesThanLabels", TwoLines + "1;00:00:02; 2.0; 3.0", 0, TwoLines + "1;00:00:02; 2.0; 3.0\r\n",
                 1},
        // Cut inside its last value: fewer decimals than that value on the line above.
        TailCase{"ValueCutShort", TwoLines + "1;00:00:02;  2.000", 3, TwoLines, 1},
        TailCase{"ValueCutAtThePoint", TwoLines + "1;00:00:02;  2.", 3, TwoLines, 1},
        TailCase{"ValueCutBeforeThePoint", TwoLines + "1;00:00:02;  2", 3, TwoLines, 1},
        // The first data line of its section: fewer decimals than the value before it on the line.
        TailCase{"FirstLineOfItsSectionCutShort", ">;x; I.1.T; I.1.V\r\n1;00:00:01; 20.01234;  0.0", 2,
                 ">;x; I.1.T; I.1.V\r\n", 0},
        TailCase{"CutBeforeItsLastValue", TwoLines + "1;00:00:02; ", 3, TwoLines, 1},
        TailCase{"FewerValuesThanLabels", ">;x; I.1.V; I.1.T\r\n1;00:00:01; 1.0; 2.0\r\n1;00:00:02; 1.0", 3,
                 ">;x; I.1.V; I.1.T\r\n1;00:00:01; 1.0; 2.0\r\n", 1},
        TailCase{"CutInTheTime", TwoLines + "1;00:0", 3, TwoLines, 1},
        TailCase{"HeaderCutInALabel", TwoLines + ">;y; I.1", 3, TwoLines, 1},
        TailCase{"HeaderCutBeforeItsLabels", TwoLines + ">;01/03/2024 00:0", 3, TwoLines, 1},
        TailCase{"ALineOfOneField", TwoLines + "garbage", 3, TwoLines, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// A file of bytes without a header or a data line is no record: refused, so that nothing is saved over it.
// An empty file is an empty record, as the program saves one.
TEST(RecordWithoutRecordLines, IsRefused)
{
    struct Case {
        const char* name;
        QByteArray file;
        bool refused;
    };
    const Case cases[] = {
        {"NulBytes", QByteArray(1 << 20, '\0'), true},
        {"NulBytesEnded", QByteArray(1000, '\0') + "\r\n", false}, // refused with a format error instead
        {"ACutHeader", ">;01/03/2024 00:00:00; I.1", true},
        {"EmptyLines", "\r\n\r\n\n", true},
        {"Empty", "", false},
        {"OnlyAByteOrderMark", "\xEF\xBB\xBF", false},
        {"OneWholeLine", ">;x; I.1.V", false},
    };
    for (const Case& c : cases) {
        const RecordReadResult result = Read(c.file, 3, 1000);
        EXPECT_EQ(result.failure, c.refused ? "it holds no header or data line: it is not a record" : "") << c.name;
    }
}

// A record large enough to be cut into many pieces reads exactly as one read whole, whatever the number
// of threads and wherever the pieces end (inside a CR LF, beside a lone CR, at a header).
TEST(RecordPieces, ReadLikeTheWholeFile)
{
    InitProgramFormats(QLocale::c());
    QByteArray file = ">;01/03/2024 00:00:00; I.1.V; I.1.T; II.2.V\r\n";
    for (int i = 0; i < 3000; ++i) {
        const int second = i * 2;
        file += QByteArray::number(second / 86400 + 1) + ';' +
                QByteArray::number(second % 86400 / 3600).rightJustified(2, '0') + ':' +
                QByteArray::number(second % 3600 / 60).rightJustified(2, '0') + ':' +
                QByteArray::number(second % 60).rightJustified(2, '0') + "; " + QByteArray::number(i * 0.5, 'f', 5) +
                ";     -NAN; " + QByteArray::number(-i, 'f', 5) +
                (i % 7 == 3    ? "\r"
                 : i % 11 == 5 ? "\n"
                               : "\r\n");
        if (i % 1000 == 999)
            file += ">;01/03/2024 01:00:00; I.1.T; II.2.V; I.1.V\r\n";
    }
    RecordReadResult whole = Read(file, 1);
    ASSERT_EQ(whole.errorCode, 0);
    const QByteArray wholeText = TextOf(whole);
    for (const int threads : {2, 5}) {
        for (const int64_t pieceBytes : {1, 37, 4096}) {
            RecordReadResult pieces = Read(file, threads, pieceBytes);
            ASSERT_EQ(pieces.errorCode, 0);
            EXPECT_EQ(pieces.lines, whole.lines);
            EXPECT_EQ(pieces.rowsWithData, whole.rowsWithData);
            for (int column = 0; column < 24; ++column) {
                ASSERT_EQ(pieces.points.Count(column), whole.points.Count(column)) << column;
                for (int i = 0; i < whole.points.Count(column); ++i) {
                    const int a = pieces.points.RowOf(column, i);
                    const int b = whole.points.RowOf(column, i);
                    EXPECT_EQ(pieces.points.Time(a), whole.points.Time(b));
                    EXPECT_EQ(pieces.points.Value(column, a), whole.points.Value(column, b));
                }
            }
            EXPECT_EQ(TextOf(pieces), wholeText) << threads << " threads, pieces of " << pieceBytes;
        }
    }
    // I.1.V in every section, I.1.T and II.2.V (-NAN in the later sections) in some.
    EXPECT_EQ(whole.points.Count(0), 3000);
    EXPECT_EQ(whole.points.Count(1), 2000);
    EXPECT_EQ(whole.points.Count(8), 1000);
}

// An error far into a record parsed in pieces still names its own line.
TEST(RecordPieces, NameTheLineOfAnError)
{
    QByteArray file = ">;x; I.1.V\r\n";
    for (int i = 0; i < 500; ++i)
        file += "1;00:00:01; 1.0\r\n";
    file += "1;00:00:01\r\n";
    for (int i = 0; i < 500; ++i)
        file += "1;00:00:01; 1.0\r\n";
    const RecordReadResult result = Read(file, 4, 64);
    EXPECT_EQ(result.errorCode, 2);
    EXPECT_EQ(result.errorLine, 502);
}

// A line longer than any record line is refused with code 4 (without being copied); one just within the
// bound is read as any other. A torn tail of any length is only left out.
TEST(RecordLineLength, IsBounded)
{
    const QByteArray header = ">;x; I.1.V\r\n";
    const QByteArray start = "1;00:00:01; 2.5";
    const auto padded = [&](int64_t length) { return start + QByteArray(length - start.size(), ' '); };
    struct LengthCase {
        const char* name;
        QByteArray file;
        int code;
        bool tornTail;
    };
    const LengthCase cases[] = {
        {"DataLineAtTheBound", header + padded(RecordFormat::MaxLineBytes) + "\r\n", 0, false},
        {"DataLineBeyond", header + padded(RecordFormat::MaxLineBytes + 1) + "\r\n" + start + "\r\n", 4, false},
        {"HeaderBeyond", header + ">;x" + QByteArray(RecordFormat::MaxLineBytes, ' ') + "\n", 4, false},
        {"LoneCarriageReturnBeyond", header + padded(RecordFormat::MaxLineBytes + 5) + "\r", 4, false},
        {"TornTailBeyond", header + start + "\r\n" + padded(RecordFormat::MaxLineBytes * 3), 0, true},
    };
    for (const LengthCase& c : cases) {
        for (const int64_t pieceBytes : {int64_t(4) << 20, int64_t(1000)}) {
            const RecordReadResult result = Read(c.file, 3, pieceBytes);
            EXPECT_EQ(result.errorCode, c.code) << c.name;
            EXPECT_EQ(result.errorLine, c.code ? 2 : 0) << c.name;
            EXPECT_EQ(result.tornTail, c.tornTail) << c.name;
            if (c.code == 0) {
                EXPECT_EQ(result.points.Count(0), 1) << c.name;
            }
        }
    }
}

// A record of more lines than the record store can number is refused as a whole.
TEST(RecordLineCount, IsBoundedByTheStore)
{
    RecordReadOptions options;
    options.maxLines = 3;
    const QByteArray file = ">;x; I.1.V\r\n1;00:00:01; 1.0\r\n\r\n";
    EXPECT_TRUE(ParseRecord(BlockOf(file), options).failure.isEmpty());
    const RecordReadResult result = ParseRecord(BlockOf(file + "1;00:00:02; 2.0\r\n"), options);
    EXPECT_EQ(result.failure, "it holds more than 3 lines");
}

// A cancel ends the reading within a few milliseconds wherever it comes: here while the lines of a record
// read as one piece of 16 MB are taken, long before their end (the progress tells where the reading is).
TEST(RecordCancel, EndsTheReadingInsideAPiece)
{
    QByteArray file = ">;x; I.1.V; I.1.T\r\n";
    while (file.size() < (16 << 20))
        file += "1;00:00:01;  1.00000;  2.00000\r\n";
    std::atomic<int> progress{0};
    std::atomic<bool> cancel{false};
    RecordReadOptions options;
    options.curves = 2;
    options.threads = 1;
    options.pieceBytes = file.size();
    options.progress = &progress;
    options.cancel = &cancel;
    std::atomic<bool> finished{false};
    QElapsedTimer sinceCancel;
    std::thread canceller([&] {
        while (!finished) {
            const int now = progress.load();
            if (now > 250 && now < 1000) {
                sinceCancel.start();
                cancel = true;
                return;
            }
            std::this_thread::yield();
        }
    });
    const RecordReadResult result = ParseRecord(BlockOf(file), options);
    const qint64 ms = cancel ? sinceCancel.elapsed() : -1;
    finished = true;
    canceller.join();
    ASSERT_TRUE(cancel) << "no progress was told inside the piece";
    EXPECT_TRUE(result.cancelled);
    EXPECT_LT(ms, 2000);
}

// The fast readings agree with the program's general ones, on the written forms and beside them.
TEST(RecordFields, ReadAsTheProgramReadsNumbers)
{
    InitProgramFormats(QLocale::c());
    const double inf = std::numeric_limits<double>::infinity();
    struct ValueCase {
        const char* text;
        double value; // NaN: not a number
    };
    const ValueCase values[] = {
        {" 20.51234", 20.51234},
        {"-0.00010", -0.0001},
        {"  1.23400 ", 1.234},
        {"+2.5", 2.5},
        {"5", 5},
        // More digits than a double holds exactly: the value nearest the text, as the general reading gives.
        {"3.14159265358979323", 3.14159265358979323},
        {" -1234567890.1234567 ", -1234567890.1234567},
        {"5.", 5},
        {".5", 0.5},
        {"1e3", 1000},
        {"-INF", -inf},
        {"  -inf", -inf},
        {"x-inf", inf},
        {"+INF", inf},
        {"Infinity", inf},
        {"-NAN", NAN},
        {"", NAN},
        {"1,5", NAN},
        {"1.2.3", NAN},
        {"- 1", NAN},
        {"1e", NAN},
        {"0x10", NAN},
    };
    for (const ValueCase& c : values) {
        const double value = RecordFormat::ParseValue(c.text);
        if (std::isnan(c.value))
            EXPECT_TRUE(std::isnan(value)) << c.text;
        else
            EXPECT_EQ(value, c.value) << c.text;
    }
    int day = 0;
    EXPECT_TRUE(RecordFormat::ParseDay("  12", day));
    EXPECT_EQ(day, 12);
    EXPECT_TRUE(RecordFormat::ParseDay("$1A", day));
    EXPECT_EQ(day, 26);
    EXPECT_FALSE(RecordFormat::ParseDay("12 ", day));
    EXPECT_FALSE(RecordFormat::ParseDay("", day));
    double time = 0;
    EXPECT_TRUE(RecordFormat::ParseTimeOfDay("23:59:59", time));
    EXPECT_EQ(time, EncodeTime(23, 59, 59, 0));
    EXPECT_TRUE(RecordFormat::ParseTimeOfDay(" 7:05", time));
    EXPECT_EQ(time, EncodeTime(7, 5, 0, 0));
    EXPECT_FALSE(RecordFormat::ParseTimeOfDay("12:60:00", time));
    EXPECT_FALSE(RecordFormat::ParseTimeOfDay("12-00-00", time));
}

} // namespace
