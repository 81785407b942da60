// Opening a file to read it: a regular file opens with its size; anything else a path may name is
// refused before it is opened (a pipe would make the open wait for a writer), with the reason in words.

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
    }
}

} // namespace
