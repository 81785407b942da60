/*
 * Tests an INI file reader and writer against one file in a fresh temporary directory. The fixture
 * writes raw bytes with Store and reads them back with Stored, so each test sets exactly what is
 * on disk before a TIniFile or TMemIniFile touches it, then compares the exact bytes afterwards.
 * TIniFile is expected to read and write the file on every call. TMemIniFile is expected to read
 * once at construction and to write only in UpdateFile. The failure tests force errors in three
 * ways: a directory standing in the file's place, a file size limit, or a read-only directory.
 * Each checks that an EIniFileException is thrown and that the old file is left as it was.
 */
#include "base/IniFile.h"

#include "support/FilePermissions.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

namespace {

class IniFileTest : public testing::Test {
protected:
    // Without a valid temporary directory every Path would point nowhere, so the whole test stops
    // here.
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    // Each test uses the same file name inside its own directory, so Store, Stored and the objects
    // under test all touch one file.
    QString Path() const { return m_dir.filePath(QStringLiteral("vrx.ini")); }

    // Writes the bytes exactly as given, with no line-ending conversion, so a test decides between
    // CR LF and LF. An ASSERT here returns only from this helper, not from the calling test.
    void Store(const QByteArray& bytes) const
    {
        QFile file(Path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    // Returns a marker when the file cannot be opened, so an expected-content comparison fails
    // instead of matching an empty array.
    QByteArray Stored() const
    {
        QFile file(Path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    QTemporaryDir m_dir;
};

struct IntegerCase {
    const char* value;
    int expected;
};

TEST_F(IniFileTest, ReadsIntegersAsWindowsDoes)
{
    // Accepted forms are a sign, a 0x, 0X or $ hex prefix, and blanks around the number. Trailing
    // text, a fraction, empty text, a bare prefix or a value outside int all expect the default
    // -1.
    const IntegerCase cases[] = {
        {"2000", 2000},
        {"-5", -5},
        {"+7", 7},
        {"0x1F", 31},
        {"0X1f", 31},
        {"$1F", 31},
        {"  12  ", 12},
        {"12 ab", -1},
        {"12.5", -1},
        {"", -1},
        {"abc", -1},
        {"0x", -1},
        {"2147483647", 2147483647},
        {"2147483648", -1},
        {"-2147483648", -2147483647 - 1},
        {"0xFFFFFFFF", -1},
        {"0x100000000", -1},
        {"16777215", 16777215},
    };
    for (const IntegerCase& c : cases) {
        // Each case rewrites the file and builds a new TIniFile, so no value carries over from the
        // previous case.
        Store(QByteArray("[App]\nValue=") + c.value + "\n");
        EXPECT_EQ(TIniFile(Path()).ReadInteger(QStringLiteral("App"), QStringLiteral("Value"), -1), c.expected)
            << "value '" << c.value << "'";
    }
}

TEST_F(IniFileTest, ReadsBooleansAsIntegers)
{
    // The value is read as an integer, where nonzero is true and zero is false. Text that is no
    // number gives the default: "true" with default false gives false, and with default true gives
    // true.
    const struct {
        const char* value;
        bool fallback;
        bool expected;
    } cases[] = {
        {"1", false, true},     {"0", true, false},   {"-1", false, true}, {"2", false, true},
        {"true", false, false}, {"true", true, true}, {"", true, true},
    };
    for (const auto& c : cases) {
        Store(QByteArray("[App]\nLog=") + c.value + "\n");
        EXPECT_EQ(TIniFile(Path()).ReadBool(QStringLiteral("App"), QStringLiteral("Log"), c.fallback), c.expected)
            << "value '" << c.value << "', default " << c.fallback;
    }
}

TEST_F(IniFileTest, MissingFileGivesDefaults)
{
    // With no file on disk, all three readers return their defaults.
    const TIniFile ini(Path());
    EXPECT_EQ(ini.ReadString(QStringLiteral("USB"), QStringLiteral("ProductName"), QStringLiteral("vrx")),
              QStringLiteral("vrx"));
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("App"), QStringLiteral("SaveTime"), 10), 10);
    EXPECT_TRUE(ini.ReadBool(QStringLiteral("App"), QStringLiteral("En"), true));
}

TEST_F(IniFileTest, WritesEachValueAtOnceAndKeepsTheRest)
{
    // The comment line, the blanks around "CalcInstrument = 1 " and the CR LF endings must all
    // come back byte for byte, since they are never rewritten.
    Store("; typed by the user\r\n[App]\r\nCalcInstrument = 1 \r\nPollTime=2000\r\n[USB]\r\nProductName=VRX-2\r\n");
    TIniFile writer(Path());
    // The lower-case section and key find PollTime case-insensitively, and the output keeps the
    // file's own spelling. The new key Log goes to the end of [App], and the new section is added
    // at the end after an empty line.
    writer.WriteInteger(QStringLiteral("app"), QStringLiteral("polltime"), 5000);
    writer.WriteBool(QStringLiteral("App"), QStringLiteral("Log"), true);
    writer.WriteInteger(QStringLiteral("Channel1"), QStringLiteral("Color"), 255);

    EXPECT_EQ(Stored(), "; typed by the user\r\n[App]\r\nCalcInstrument = 1 \r\nPollTime=5000\r\nLog=1\r\n"
                        "[USB]\r\nProductName=VRX-2\r\n\r\n[Channel1]\r\nColor=255\r\n");
    // Another object on the same file sees every write: nothing is held back in memory.
    const TIniFile reader(Path());
    EXPECT_EQ(reader.ReadInteger(QStringLiteral("App"), QStringLiteral("PollTime"), 0), 5000);
    EXPECT_TRUE(reader.ReadBool(QStringLiteral("App"), QStringLiteral("Log"), false));
    EXPECT_EQ(reader.ReadInteger(QStringLiteral("Channel1"), QStringLiteral("Color"), 0), 255);
}

TEST_F(IniFileTest, WriteInMissingDirectoryReportsFile)
{
    // The parent directory does not exist, so the write must fail, and its message must name the
    // path.
    TIniFile ini(m_dir.filePath(QStringLiteral("missing/vrx.ini")));
    try {
        ini.WriteInteger(QStringLiteral("App"), QStringLiteral("PollTime"), 2000);
        // Reached only if WriteInteger returned without throwing.
        FAIL() << "no error reported";
    } catch (const EIniFileException& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("missing/vrx.ini"))) << e.what();
    }
}

TEST_F(IniFileTest, UnreadableFileIsNotReplaced)
{
    // A directory in the file's place cannot be read, even by root.
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("vrx.ini")));
    TIniFile ini(Path());
    // Reading falls back to the default, writing throws, and the directory is still in place
    // afterwards, so nothing replaced it.
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("App"), QStringLiteral("PollTime"), 2000), 2000);
    EXPECT_THROW(ini.WriteInteger(QStringLiteral("App"), QStringLiteral("PollTime"), 1), EIniFileException);
    EXPECT_TRUE(QFileInfo(Path()).isDir());
}

TEST_F(IniFileTest, FailedWriteLeavesOldFileWhole)
{
    // A file size limit makes the write of the new content fail whoever runs the test.
    const QByteArray old = "[App]\nEn=1\n";
    Store(old);
    // The current limit is kept so it can be restored; it applies to the whole process and would
    // break later tests.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // With SIGXFSZ ignored, exceeding the limit gives a failed write instead of killing the test
    // process.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // The old content is 11 bytes and fits. The new content needs at least 17 more for "[Chart]"
    // and "MaxY=15000", so it cannot be written.
    small.rlim_cur = 16;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);

    TIniFile ini(Path());
    bool reported = false;
    try {
        ini.WriteInteger(QStringLiteral("Chart"), QStringLiteral("MaxY"), 15000);
    } catch (const EIniFileException&) {
        reported = true;
    }

    // Both the limit and the handler are restored before any check, so that file writes in later
    // tests are unaffected.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_TRUE(reported);
    EXPECT_EQ(Stored(), old);
    // Hidden files are listed too, so a leftover temporary file from the failed write would show
    // up here.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("vrx.ini")});
}

TEST_F(IniFileTest, ReadOnlyDirectoryLeavesOldFileWhole)
{
    const QByteArray old = "[App]\nEn=1\n";
    Store(old);
    // With read and execute only, the file inside stays readable, but no entry in the directory
    // can be created, renamed or removed.
    QFile::setPermissions(m_dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    {
        const ScopedFileModesBindRoot modesBind;
        // Root ignores permission bits, so when running as root the directory lock only holds if
        // modesBind is active.
        ASSERT_TRUE(modesBind.Active() || geteuid() != 0);
        TIniFile ini(Path());
        // Store created the file with ordinary permissions and only the directory is locked, yet
        // even this change to an existing value must throw.
        EXPECT_THROW(ini.WriteBool(QStringLiteral("App"), QStringLiteral("En"), false), EIniFileException);
        TMemIniFile memory(Path());
        memory.WriteBool(QStringLiteral("App"), QStringLiteral("En"), false);
        try {
            memory.UpdateFile();
            ADD_FAILURE() << "no error reported";
        } catch (const EIniFileException& e) {
            // Reason holds only the system's text, with no path or prefix added.
            EXPECT_EQ(e.Reason(), QStringLiteral("Permission denied")) << "the system's reason alone";
        }
    }
    // Write permission comes back before the checks and before QTemporaryDir removes the
    // directory.
    QFile::setPermissions(m_dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(Stored(), old);
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("vrx.ini")});
}

TEST_F(IniFileTest, MemoryFileReadsOnceAndCommitsOnce)
{
    Store("; typed by the user\r\n[App]\r\nCalcInstrument = 1 \r\nPollTime=2000\r\n");
    // The content is taken here; the Store that follows replaces it on disk behind the object's
    // back.
    TMemIniFile ini(Path());
    // Changes on disk after the start are not seen, and nothing is written before UpdateFile.
    Store("[App]\r\nPollTime=1\r\n");
    // Section and key lookups ignore letter case.
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("app"), QStringLiteral("POLLTIME"), 0), 2000);
    ini.WriteInteger(QStringLiteral("App"), QStringLiteral("PollTime"), 5000);
    ini.WriteBool(QStringLiteral("Channel1"), QStringLiteral("Active"), true);
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("App"), QStringLiteral("PollTime"), 0), 5000);
    EXPECT_TRUE(ini.Modified());
    // Writes stay in memory, so the disk still holds what the second Store wrote.
    EXPECT_EQ(Stored(), "[App]\r\nPollTime=1\r\n");

    // UpdateFile writes the content read at construction plus the changes, so the PollTime=1
    // written behind its back is lost, and Modified is cleared.
    ini.UpdateFile();
    EXPECT_FALSE(ini.Modified());
    EXPECT_EQ(Stored(), "; typed by the user\r\n[App]\r\nCalcInstrument = 1 \r\nPollTime=5000\r\n\r\n"
                        "[Channel1]\r\nActive=1\r\n");
    // Writing a value it already holds changes nothing.
    ini.WriteInteger(QStringLiteral("App"), QStringLiteral("PollTime"), 5000);
    EXPECT_FALSE(ini.Modified());
}

TEST_F(IniFileTest, MemoryFileNeverReplacesAFileItCouldNotRead)
{
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("vrx.ini")));
    // The read at construction fails, so reads give defaults and the write is held in memory.
    // UpdateFile must then throw with the reason recorded at the start, instead of replacing the
    // directory.
    TMemIniFile ini(Path());
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("App"), QStringLiteral("PollTime"), 2000), 2000);
    ini.WriteInteger(QStringLiteral("App"), QStringLiteral("PollTime"), 1);
    try {
        ini.UpdateFile();
        ADD_FAILURE() << "no error reported";
    } catch (const EIniFileException& e) {
        EXPECT_FALSE(e.Reason().isEmpty()) << "why it could not be read at start";
    }
    EXPECT_TRUE(QFileInfo(Path()).isDir());
}

} // namespace
