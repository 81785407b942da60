// Opening a file to read it: a regular file opens with its size; anything else a path may name is
// refused before it is opened (a pipe would make the open wait for a writer), with the reason in words.
// Reading one whole: never more than the reader's bound.

#include "base/RegularFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

namespace {

TEST(RegularFile, OpensAFileWithItsSize)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plot.vrx"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write("12345"), 5);
    file.close();
    const TRegularFile opened(path);
    ASSERT_TRUE(opened.IsOpen()) << opened.Error().toStdString();
    EXPECT_EQ(opened.Size(), 5);
    char bytes[8] = {};
    EXPECT_EQ(::read(opened.Descriptor(), bytes, sizeof bytes), 5);
}

TEST(RegularFile, RefusesWhatIsNoFileBeforeOpeningIt)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("folder.vrx"));
    ASSERT_TRUE(QDir().mkdir(folder));
    const QString pipe = dir.filePath(QStringLiteral("pipe.vrx"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    struct PathCase {
        QString path;
        const char* reason;
    };
    const PathCase cases[] = {
        {folder, "it is a folder, not a file"},
        {pipe, "it is a pipe, not a file"},
        {QStringLiteral("/dev/null"), "it is a device, not a file"},
        {dir.filePath(QStringLiteral("missing.vrx")), "No such file or directory"},
    };
    for (const PathCase& c : cases) {
        const TRegularFile opened(c.path);
        EXPECT_FALSE(opened.IsOpen()) << c.path.toStdString();
        EXPECT_EQ(opened.Error(), QStringLiteral("Unable to open %1: %2").arg(c.path, QLatin1String(c.reason)));
        EXPECT_EQ(opened.Reason(), QLatin1String(c.reason));
    }
}

// The whole file up to the bound; one byte more is refused, and so is whatever is no file (a link to
// /dev/zero would read without end).
TEST(RegularFile, ReadsAWholeFileWithinItsBound)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("settings.ini"));
    const QString zero = dir.filePath(QStringLiteral("zero.ini"));
    ASSERT_EQ(::symlink("/dev/zero", QFile::encodeName(zero).constData()), 0);
    const struct {
        const char* name;
        QByteArray bytes;
        int64_t bound;
        QString error; // empty: read
    } cases[] = {
        {"empty", QByteArray(), 0, {}},
        {"at the bound", QByteArray(5000, 'x'), 5000, {}},
        {"a byte past the bound", QByteArray(5001, 'x'), 5000,
         QStringLiteral("Unable to read %1: it is longer than 5000 bytes").arg(path)},
        {"a link to /dev/zero", QByteArray(), 5000,
         QStringLiteral("Unable to open %1: it is a device, not a file").arg(zero)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const bool link = c.error.contains(zero);
        if (!link) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ASSERT_EQ(file.write(c.bytes), c.bytes.size());
        }
        const TFileBytes read = ReadRegularFile(link ? zero : path, c.bound);
        EXPECT_EQ(read.ok, c.error.isEmpty());
        EXPECT_EQ(read.error, c.error);
        EXPECT_TRUE(read.ok ? read.bytes == c.bytes : read.bytes.isEmpty());
        if (!read.ok) {
            EXPECT_TRUE(c.error.endsWith(": " + read.reason)) << read.reason.toStdString();
        }
    }
}

} // namespace
