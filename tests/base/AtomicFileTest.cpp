/*
 * Tests WriteFileAtomically in a fresh temporary directory per test: a successful overwrite,
 * writes that cannot start, and a write cut short by a file size limit. After each case the test
 * lists the directory, hidden entries included, to check that nothing is left beside the target.
 */
#include "base/AtomicFile.h"
#include "support/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>

namespace {

class AtomicFileTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    QString Path(const char* name = "file.txt") const { return m_dir.filePath(QLatin1String(name)); }
    QStringList Entries() const
    {
        // Hidden entries are listed too, so a hidden leftover would fail the comparison.
        return QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    QTemporaryDir m_dir;
};

mode_t Mode(const QString& path)
{
    struct stat info {};
    // Keeps the permission and special mode bits; gives 0 when stat fails, which matches no
    // expected mode.
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
}

TEST_F(AtomicFileTest, ReplacesTheContentAndKeepsThePermissions)
{
    ASSERT_TRUE(WriteFileAtomically(Path(), "first"));
    ASSERT_EQ(::chmod(QFile::encodeName(Path()).constData(), 0640), 0);
    // The explicit length of 15 keeps the embedded NUL and the bytes after it; built from the
    // plain literal alone, the data would stop at the NUL.
    ASSERT_TRUE(WriteFileAtomically(Path(), QByteArray("second\0with NUL", 15)));
    QFile file(Path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("second\0with NUL", 15));
    // The 0640 set on the first file must carry over to its replacement.
    EXPECT_EQ(Mode(Path()), mode_t(0640));
    EXPECT_EQ(Entries(), QStringList{"file.txt"}) << "no temporary file is left";
}

TEST_F(AtomicFileTest, ReportsWhatCannotBeWrittenAndLeavesNothingBehind)
{
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("dir")));
    const struct {
        const char* name;
        QString path;
    } cases[] = {
        {"a missing directory", Path("missing/file.txt")},
        {"a directory in the file's place", Path("dir")},
    };
    for (const auto& c : cases) {
        QString error;
        EXPECT_FALSE(WriteFileAtomically(c.path, "text", &error)) << c.name;
        EXPECT_TRUE(error.contains(c.path)) << c.name << ": " << error.toStdString();
        // After each failure only the subdirectory remains, and it must still be a directory.
        EXPECT_EQ(Entries(), QStringList{"dir"}) << c.name;
        EXPECT_TRUE(QFileInfo(Path("dir")).isDir());
    }
}

// A disk that fills up in the middle of a write: the write is cut short, and the failure gives the
// system's reason (not "Unknown error"), names the file and leaves the old one whole.
TEST_F(AtomicFileTest, AWriteCutShortSaysTheSystemsReasonAndLeavesTheOldFile)
{
    ASSERT_TRUE(WriteFileAtomically(Path(), "old"));
    QString error;
    bool written = true;
    {
        // A 4096-byte size limit for this block makes the 65536-byte write fail; the limit is
        // lifted when the block ends, before the checks run.
        const ScopedFileSizeLimit full(4096);
        ASSERT_TRUE(full.Active());
        written = WriteFileAtomically(Path(), QByteArray(64 << 10, 'x'), &error);
    }
    EXPECT_FALSE(written);
    EXPECT_TRUE(error.startsWith("Unable to write to " + QDir::toNativeSeparators(Path()))) << error.toStdString();
    // EFBIG is the errno for exceeding the file size limit, so the message must end with its
    // system text.
    EXPECT_TRUE(error.endsWith(": " + QString::fromLocal8Bit(std::strerror(EFBIG)))) << error.toStdString();
    QFile file(Path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "old");
    EXPECT_EQ(Entries(), QStringList{"file.txt"}) << "no temporary file is left";
}

} // namespace
