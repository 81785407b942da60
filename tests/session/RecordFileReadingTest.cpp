// Reading a record file from the disk: a file larger than one reading range (a record of weeks) is read
// by several threads, a range each, and comes out whole and in order, as one thread reads it.

#include "base/DateTime.h"
#include "base/LocaleFormats.h"
#include "session/RecordReader.h"
#include "session/RecordStore.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>

namespace {

class LargeRecordFile : public ::testing::TestWithParam<int> {};

TEST_P(LargeRecordFile, IsReadWholeWhateverTheThreads)
{
    InitProgramFormats(QLocale::c());
    // Beyond the size of one reading range (32 MiB), so that two threads share the copying when allowed.
    constexpr int Lines = 800'000;
    QByteArray file = ">;01/03/2024 00:00:00; I.1.V; I.1.T; I.2.V; I.2.T\r\n";
    file.reserve(40 << 20);
    for (int i = 0; i < Lines; ++i) {
        const int second = i % 86400;
        char line[96];
        const int length = std::snprintf(line, sizeof line, "%d;%02d:%02d:%02d; %d;  1.25000;  2.50000; -3.75000\r\n",
                                         i / 86400 + 1, second / 3600, second % 3600 / 60, second % 60, i);
        file.append(line, length);
    }
    ASSERT_GT(file.size(), int64_t(32) << 20);
    QTemporaryDir dir;
    const QString path = dir.filePath("weeks.vrx");
    {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        ASSERT_EQ(out.write(file), file.size());
    }
    RecordReadOptions options;
    options.origin = EncodeDate(2024, 3, 1);
    options.threads = GetParam();
    RecordReadResult result = ReadRecordFile(path, options);
    ASSERT_TRUE(result.failure.isEmpty()) << result.failure.toStdString();
    ASSERT_EQ(result.errorCode, RecordFormat::NoError);
    EXPECT_FALSE(result.tornTail);
    EXPECT_EQ(result.lines, Lines + 1);
    ASSERT_EQ(result.points.Count(0), Lines);
    for (const int i : {0, Lines / 2, Lines / 2 + 1, Lines - 1}) {
        const int row = result.points.RowOf(0, i);
        EXPECT_EQ(result.points.Value(0, row), i);
        EXPECT_NEAR((result.points.Time(row) - options.origin) * SecsPerDay, i, 1e-3);
    }
    RecordStore store;
    store.Adopt(std::move(result.text));
    QByteArray text;
    text.reserve(file.size());
    store.TakeSnapshot().ForEachPiece(0, [&](QByteArrayView piece) {
        text += piece;
        return true;
    });
    EXPECT_TRUE(text == file) << "the record's text is the file's";
}

INSTANTIATE_TEST_SUITE_P(Threads, LargeRecordFile, ::testing::Values(1, 3),
                         [](const auto& info) { return std::to_string(info.param); });

} // namespace
