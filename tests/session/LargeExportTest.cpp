// The CSV export of a record opened from a file larger than one written slice (8 MiB): a "." between two
// digits becomes the user's separator (of one byte or more) also where it is the last byte of a slice or
// the first of the next, its neighbour lying in the other slice.

#include "session/RecordReader.h"
#include "session/RecordStore.h"
#include "session/RecordWriter.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <tuple>

namespace {

constexpr int64_t Slice = 8 << 20;

// A record whose first "." after `at` bytes of it is the point of a value, between digits.
QByteArray RecordWithAPointAt(int64_t at)
{
    const QByteArray line = "1;00:00:02; 20.01234\r\n";
    const int64_t pointInLine = line.indexOf('.');
    QByteArray file = ">;01/02/2026 00:00:00; I.1.V\r\n";
    file.reserve(at + 2 * line.size());
    while (at - pointInLine - file.size() >= 2 * line.size())
        file += line;
    // A line padded with leading zeros takes what is left before the line with the point.
    const int64_t rest = at - pointInLine - file.size();
    file += "1;00:00:02; " + QByteArray(rest - line.size(), '0') + "20.01234\r\n";
    file += line;
    return file;
}

class PointAtASliceEdge : public ::testing::TestWithParam<std::tuple<int64_t, const char*>> {};

TEST_P(PointAtASliceEdge, IsReplacedToo)
{
    const auto [at, separator] = GetParam();
    const QByteArray file = RecordWithAPointAt(at);
    ASSERT_EQ(file.at(at), '.');
    ASSERT_EQ(file.at(at - 1), '0');
    ASSERT_GT(file.size(), Slice);
    RecordReadResult read = ParseRecord(BlockOf(file), RecordReadOptions{});
    ASSERT_TRUE(read.failure.isEmpty()) << read.failure.toStdString();
    ASSERT_EQ(read.errorCode, RecordFormat::NoError);
    RecordStore store;
    store.Adopt(std::move(read.text));

    QTemporaryDir dir;
    ExportJob job;
    job.path = dir.filePath("large.csv");
    job.record = store.TakeSnapshot();
    job.decimalSeparator = QString::fromUtf8(separator);
    QString error;
    ASSERT_TRUE(ExportRecord(job, error)) << error.toStdString();
    QFile exported(job.path);
    ASSERT_TRUE(exported.open(QIODevice::ReadOnly));
    const QByteArray bytes = exported.readAll();
    EXPECT_TRUE(bytes == "\xEF\xBB\xBF" + QByteArray(file).replace("20.01234", "20" + QByteArray(separator) + "01234"));
}

INSTANTIATE_TEST_SUITE_P(Edges, PointAtASliceEdge,
                         ::testing::Combine(::testing::Values(Slice - 1, Slice), ::testing::Values(",", "\xD9\xAB")),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param) == Slice ? "FirstOfTheSecondSlice"
                                                                                 : "LastOfTheFirstSlice") +
                                    (std::get<1>(info.param)[1] ? "TwoByteSeparator" : "Comma");
                         });

} // namespace
