// The calibration page on its own, over the protocol engine and an in-memory instrument that answers
// from a table: the log read and delete, the coefficient backup and restore, and what happens to an
// action whose replies fail, are refused or never come.

#include "WindowHelpers.h"

#include "mainwin/AppStrings.h"
#include "mainwin/CalibrationPage.h"
#include "mainwin/LogPage.h"
#include "protocol/Vrx.h"
#include "support/EventLoop.h"
#include "support/TestHidDevice.h"
#include "support/ui/AnsweringDialogService.h"
#include "support/ui/ScopedService.h"
#include "ui/Buttons.h"
#include "ui/ComponentOwner.h"
#include "ui/DialogComponents.h"
#include "ui/Memo.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>

namespace {

const QString Failed37 = QStringLiteral("The operation failed.");
const QString Failed36 =
    QStringLiteral("Failed to communicate with the thermometer. Re-connect the USB cable to the instrument.");

class CalibrationAlone : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        protocol.SetDevice(&device);
        modules[1].InitKvlu();
        modules[1].serialNo = QStringLiteral("U0451");
        modules[3].InitKvli();
        modules[3].serialNo = QStringLiteral("I0088");
        save.SetDefaultExt(QStringLiteral("txt"));
        open.SetOptions(ofFileMustExist);
    }
    void TearDown() override
    {
        protocol.SetDevice(nullptr);
        // Boxes asked for at the end are shown while this test's dialog service still answers.
        QCoreApplication::processEvents();
    }

    // The commands written since the last call; all of them are kept in `sent`.
    QStringList Sent()
    {
        const QStringList commands = TakeWrittenCommands(device);
        sent << commands;
        return commands;
    }
    // The reply and its CR LF in as many reports as it takes.
    void Answer(const QByteArray& reply)
    {
        const QByteArray bytes = reply + "\r\n";
        for (qsizetype at = 0; at < bytes.size(); at += 64)
            device.DeliverPayload(bytes.mid(at, 64));
    }
    // Answers each command from the table as the engine writes it, until it writes none or a command
    // has no reply (the instrument stays silent).
    void Serve()
    {
        for (QStringList commands = Sent(); !commands.isEmpty(); commands = Sent())
            for (const QString& command : commands) {
                const auto reply = replies.find(command);
                if (reply == replies.end())
                    return;
                Answer(reply->second);
            }
    }
    QStringList PageLines() const { return memo.Lines()->ToStringList(); }
    bool ButtonsEnabled() const
    {
        return readLog.isEnabled() && deleteLog.isEnabled() && readCoef.isEnabled() && writeCoef.isEnabled();
    }
    bool ButtonsDisabled() const
    {
        return !readLog.isEnabled() && !deleteLog.isEnabled() && !readCoef.isEnabled() && !writeCoef.isEnabled();
    }
    QStringList Boxes() const
    {
        QStringList texts;
        for (const TMessageBoxRequest& box : dialogs.Messages)
            texts << box.Text;
        return texts;
    }
    // Waits for the action to end, its boxes shown: the boxes it asked for at its end are posted to the
    // event loop, so the loop runs once more after the end is seen.
    bool WaitUntilEnded()
    {
        return SpinEventLoopUntil([this] {
            const bool ended = !page.Busy();
            QCoreApplication::processEvents();
            return ended;
        });
    }
    QString WriteFile(const QByteArray& bytes)
    {
        const QString path = dir.filePath(QStringLiteral("restore.txt"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        return path;
    }
    // A restore that did not start: nothing but the open dialog was shown, read, written or sent.
    void ExpectNoRestore()
    {
        EXPECT_EQ(dialogs.Journal, QStringList{"open: "});
        EXPECT_FALSE(page.Busy());
        EXPECT_TRUE(ButtonsEnabled());
        EXPECT_TRUE(PageLines().isEmpty());
        EXPECT_TRUE(page.AllCoefList().isEmpty());
        EXPECT_TRUE(Sent().isEmpty());
    }
    QByteArray ReadFile(const QString& path) const
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
    }

    QTemporaryDir dir;
    TAppStrings messages; // the message list, in English
    AnsweringDialogService dialogs;
    ScopedService<DialogService> scoped{dialogs};
    TestHidDevice device;
    Vrx protocol{nullptr, 200};
    ModuleMap modules;
    AppSettings settings;
    LogPage log{settings, [] { return 0.0; }, nullptr};
    TComponentOwner owner;
    TMemo memo{&owner, QStringLiteral("ClbLogMemo")};
    TButton readLog{&owner, QStringLiteral("ClbLogReadBtn")};
    TButton deleteLog{&owner, QStringLiteral("ClbLogDeleteBtn")};
    TButton readCoef{&owner, QStringLiteral("ClbCoefReadBtn")};
    TButton writeCoef{&owner, QStringLiteral("ClbCoefWriteBtn")};
    TSaveDialog save{&owner, QStringLiteral("SaveAllCoefDlg")};
    TOpenDialog open{&owner, QStringLiteral("OpenAllCoefDlg")};
    CalibrationPage page{protocol,
                         modules,
                         log,
                         CalibrationPageControls{.ClbLogReadBtn = &readLog,
                                                 .ClbLogDeleteBtn = &deleteLog,
                                                 .ClbCoefReadBtn = &readCoef,
                                                 .ClbCoefWriteBtn = &writeCoef,
                                                 .ClbLogMemo = &memo,
                                                 .SaveAllCoefDlg = &save,
                                                 .OpenAllCoefDlg = &open},
                         nullptr,
                         [](const QString& key) { return QLatin1Char('<') + key + QLatin1Char('>'); }};
    std::map<QString, QByteArray> replies;
    QStringList sent;
};

// Entries longer than one report, as the instrument writes them.
const QByteArray EntryA = "2024-03-05 14:03:22 ch1 type=18 R0=100.01230 A=3.90830E-03 B=-5.77500E-07 C=-4.18300E-12";
const QByteArray EntryB = "2024-03-06 09:12:40 ch2 type=7 c1=0.00000 c2=0.00000";
const QByteArray EntryC = "2024-03-07 10:00:00 ch1 func=1 I1=4.000 T1=0.000 I2=20.000 T2=100.000";

TEST_F(CalibrationAlone, LogReadGivesEveryModulesEntriesInReplyOrder)
{
    EXPECT_EQ(CalibrationPage::ModulePrefix(2), " 2: ");
    replies = {{"pass1 'mem:log:cnt?'", "2"},
               {"pass3 'mem:log:cnt?'", "0"},
               {"pass1 'mem:log:at 0'", EntryA},
               {"pass1 'mem:log:at 1'", EntryB}};
    page.ClbLogReadBtnClick();
    EXPECT_TRUE(ButtonsDisabled());
    Serve();
    EXPECT_EQ(sent, QStringList({"pass1 'mem:log:cnt?'", "pass3 'mem:log:cnt?'", "pass1 'mem:log:at 0'",
                                 "pass1 'mem:log:at 1'"}));
    EXPECT_EQ(PageLines(), QStringList({"", "<IDS_110>", " 3: <IDS_107>", " 1: " + QString::fromLatin1(EntryA),
                                        " 1: " + QString::fromLatin1(EntryB)}));
    EXPECT_FALSE(page.Busy());
    EXPECT_TRUE(ButtonsEnabled());
    QCoreApplication::processEvents();
    EXPECT_TRUE(dialogs.Messages.empty());
}

TEST_F(CalibrationAlone, LogDeleteAsksFirst)
{
    dialogs.MessageResults = {mrNo, mrYes};
    replies = {{"pass1 'mem:log:clr'", "0"}, {"pass3 'mem:log:clr'", "1"}};
    page.ClbLogDeleteBtnClick();
    EXPECT_TRUE(Sent().isEmpty());
    EXPECT_TRUE(PageLines().isEmpty());
    page.ClbLogDeleteBtnClick();
    Serve();
    EXPECT_EQ(Boxes(), QStringList({AppString(49), AppString(49)}));
    EXPECT_EQ(sent, QStringList({"pass1 'mem:log:clr'", "pass3 'mem:log:clr'"}));
    EXPECT_EQ(PageLines(), QStringList({"", "<IDS_111>", "", " 1: <IDS_108>0", "", " 3: <IDS_108>1"}));
    EXPECT_TRUE(ButtonsEnabled());
}

TEST_F(CalibrationAlone, WithoutAnInstrumentNothingStarts)
{
    protocol.SetDevice(nullptr);
    page.ClbLogReadBtnClick();
    page.ClbLogDeleteBtnClick();
    page.ClbCoefReadBtnClick();
    page.ClbCoefWriteBtnClick();
    EXPECT_FALSE(page.Busy());
    EXPECT_TRUE(ButtonsEnabled());
    EXPECT_TRUE(PageLines().isEmpty());
    EXPECT_TRUE(dialogs.Journal.isEmpty()) << dialogs.Journal.join(" | ").toStdString();
}

// A backup is written as the replies came, byte for byte, after the header of serial numbers; the page
// takes no second action while one runs, and the buttons come back once the file is saved.
TEST_F(CalibrationAlone, BackupOneActionAtATime)
{
    const QByteArray dump1 = "v1;18,1,10,0.05,100.0123,0.0039083;;;g=1,o=0 \xB0";
    const QByteArray dump3 = "v1;1,0,10,0.05,4,0,20,100;;;g=1,o=0";
    replies = {{"pass1 'mem:allcoef?'", dump1}, {"pass3 'mem:allcoef?'", dump3}};
    const QString path = dir.filePath(QStringLiteral("backup.txt"));
    dialogs.FileAnswers = {AnsweringDialogService::FileAnswer{path, 1}};

    page.ClbCoefReadBtnClick();
    EXPECT_EQ(Sent(), QStringList({"pass1 'mem:allcoef?'"}));
    EXPECT_TRUE(ButtonsDisabled());
    // A second action of any kind asks nothing, sends nothing and leaves the backup alone.
    page.ClbLogReadBtnClick();
    page.ClbLogDeleteBtnClick();
    page.ClbCoefReadBtnClick();
    page.ClbCoefWriteBtnClick();
    EXPECT_TRUE(Sent().isEmpty());
    EXPECT_EQ(page.AllCoefList(), QStringList({"VRX00123, U0451, I0088"}));

    Answer(dump1);
    Serve();
    EXPECT_TRUE(ButtonsDisabled()) << "the save is still to come";
    ASSERT_TRUE(WaitUntilEnded());
    EXPECT_TRUE(ButtonsEnabled());
    EXPECT_EQ(dialogs.Journal, QStringList({"save: "}));
    EXPECT_EQ(ReadFile(path), "VRX00123, U0451, I0088\r\n1: " + dump1 + "\r\n3: " + dump3 + "\r\n");
    EXPECT_EQ(PageLines().mid(2), QStringList({"VRX00123, U0451, I0088", "1: " + QString::fromLatin1(dump1),
                                               "3: " + QString::fromLatin1(dump3)}));
}

TEST_F(CalibrationAlone, BackupWithAFailedModuleWarnsAndMayStillBeSaved)
{
    replies = {{"pass1 'mem:allcoef?'", "v1;a"}, {"pass3 'mem:allcoef?'", "!E5 not supported"}};
    const QString path = dir.filePath(QStringLiteral("backup.txt"));
    dialogs.FileAnswers = {AnsweringDialogService::FileAnswer{path, 1}};
    page.ClbCoefReadBtnClick();
    Serve();
    ASSERT_TRUE(WaitUntilEnded());
    const QString refused = Failed37 + "'!E5 not supported'";
    EXPECT_EQ(dialogs.Journal, QStringList({"message: " + refused, "message: <IDS_114>", "save: "}));
    EXPECT_EQ(dialogs.Messages.at(1).Icon, TMsgIcon::Warning);
    EXPECT_EQ(ReadFile(path), "VRX00123, U0451, I0088\r\n1: v1;a\r\n");
    EXPECT_TRUE(PageLines().contains(" 3: " + refused));
}

TEST_F(CalibrationAlone, BackupThatGotNoDumpOffersNoFile)
{
    modules.erase(3);
    page.ClbCoefReadBtnClick(); // module 1 never answers
    ASSERT_TRUE(SpinEventLoopUntil([this] { return !page.Busy(); }, 3000));
    QCoreApplication::processEvents();
    EXPECT_EQ(dialogs.Journal, QStringList({"message: " + Failed37}));
    EXPECT_TRUE(ButtonsEnabled());

    modules.clear();
    page.ClbCoefReadBtnClick();
    EXPECT_FALSE(page.Busy()) << "an instrument without modules sends nothing";
    EXPECT_EQ(Sent(), QStringList({"pass1 'mem:allcoef?'"})) << "only the first backup's query";
}

// A cancelled save dialog writes nothing (not even to the file the dialog remembers); a file that cannot
// be written is told with its reason. Either way the backup stays shown and the page is free again.
struct BackupSaveCase {
    const char* name;
    bool cancelled;
    const char* file; // chosen, in the test's folder
    const char* box;  // the start of the message shown, none when empty
};

void PrintTo(const BackupSaveCase& c, std::ostream* os)
{
    *os << c.name;
}

class BackupSave : public CalibrationAlone, public ::testing::WithParamInterface<BackupSaveCase> {};

TEST_P(BackupSave, ThatDoesNotHappenLeavesNoFile)
{
    const BackupSaveCase& c = GetParam();
    replies = {{"pass1 'mem:allcoef?'", "v1;a"}, {"pass3 'mem:allcoef?'", "v1;b"}};
    const QString remembered = dir.filePath(QStringLiteral("remembered.txt"));
    const QString chosen = dir.filePath(QString::fromLatin1(c.file));
    save.SetFileName(remembered);
    dialogs.FileAnswers = {c.cancelled ? std::nullopt : std::optional(AnsweringDialogService::FileAnswer{chosen, 1})};
    page.ClbCoefReadBtnClick();
    Serve();
    ASSERT_TRUE(WaitUntilEnded());
    EXPECT_TRUE(ButtonsEnabled());
    EXPECT_FALSE(QFile::exists(remembered));
    EXPECT_FALSE(QFile::exists(chosen));
    EXPECT_EQ(PageLines().mid(2), QStringList({"VRX00123, U0451, I0088", "1: v1;a", "3: v1;b"}));
    if (*c.box) {
        ASSERT_EQ(dialogs.Messages.size(), 1u);
        const QString text = dialogs.Messages[0].Text;
        const QString told = QString::fromLatin1(c.box) + QLatin1Char('\n');
        EXPECT_TRUE(text.startsWith(told)) << text.toStdString();
        EXPECT_GT(text.size(), told.size()) << "the reason follows";
    } else {
        EXPECT_TRUE(dialogs.Messages.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, BackupSave,
                         ::testing::Values(BackupSaveCase{"Cancelled", true, "chosen.txt", ""},
                                           BackupSaveCase{"FolderMissing", false, "missing/backup.txt",
                                                          "Failed to safe file"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Every way a log read can be cut short ends the action, and says so once: a box and a line in the page.
struct CutShort {
    const char* name;
    std::function<void(Vrx&, TestHidDevice&)> arrange; // before the click
    std::function<void(Vrx&, TestHidDevice&)> meddle;  // after the first reply
    const char* silent;                                // the command that gets no reply, if any
    QStringList boxes;
    QString lastLine;
    bool module3EntryShown;
};

void PrintTo(const CutShort& c, std::ostream* os)
{
    *os << c.name;
}

class LogReadCutShort : public CalibrationAlone, public ::testing::WithParamInterface<CutShort> {};

TEST_P(LogReadCutShort, EndsAndSaysSo)
{
    const CutShort& c = GetParam();
    replies = {{"pass1 'mem:log:cnt?'", "2"},    {"pass3 'mem:log:cnt?'", "1"},
               {"pass1 'mem:log:at 0'", EntryA}, {"pass1 'mem:log:at 1'", "!E2 bad argument"},
               {"pass3 'mem:log:at 0'", EntryC}, {"cfg?", "1,3"}};
    if (c.silent)
        replies.erase(QString::fromLatin1(c.silent));
    if (c.arrange)
        c.arrange(protocol, device);
    page.ClbLogReadBtnClick();
    if (c.meddle) {
        const QStringList first = Sent();
        ASSERT_FALSE(first.isEmpty());
        Answer(replies.at(first.back()));
        c.meddle(protocol, device);
    }
    Serve();
    ASSERT_TRUE(WaitUntilEnded());
    EXPECT_TRUE(ButtonsEnabled());
    EXPECT_EQ(Boxes(), c.boxes);
    EXPECT_EQ(PageLines().last(), c.lastLine);
    EXPECT_EQ(PageLines().contains(" 3: " + QString::fromLatin1(EntryC)), c.module3EntryShown);
}

const CutShort CutShortCases[] = {
    // A refused entry is only missing: the rest of the log follows.
    {"EntryRefused", {}, {}, nullptr, {}, " 3: " + QString::fromLatin1(EntryC), true},
    {"EntryTimesOut", {}, {}, "pass1 'mem:log:at 0'", {Failed37}, " 1: " + Failed37, false},
    {"CountTimesOut", {}, {}, "pass1 'mem:log:cnt?'", {Failed37}, " 1: " + Failed37, false},
    // Another requester's query before the page's fails: the engine drops the page's queries.
    {"AnEarlierQueryTimesOut",
     [](Vrx& protocol, TestHidDevice&) { protocol.GetCfg([](int, QByteArray&, int) {}); },
     {},
     "cfg?",
     {Failed37},
     " 1: " + Failed37,
     false},
    {"InstrumentRemoved",
     {},
     [](Vrx& protocol, TestHidDevice&) { protocol.SetDevice(nullptr); },
     nullptr,
     {Failed37},
     " 3: " + Failed37,
     false},
    // The entry query after the counts is not written; the input that follows is unexpected.
    {"WriteFails",
     {},
     [](Vrx&, TestHidDevice& device) { device.writeResults = {false}; },
     nullptr,
     {Failed36},
     " 1: " + Failed36,
     false},
};

INSTANTIATE_TEST_SUITE_P(Cases, LogReadCutShort, ::testing::ValuesIn(CutShortCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A count no module can hold is reported and not asked for; the largest allowed one is.
TEST_F(CalibrationAlone, LogCountsBeyondTheCapAreReported)
{
    modules.erase(3);
    for (const char* count : {"65536", "1000000", "-1"}) {
        sent.clear();
        dialogs.Messages.clear();
        replies = {{"pass1 'mem:log:cnt?'", count}};
        page.ClbLogReadBtnClick();
        Serve();
        ASSERT_TRUE(WaitUntilEnded());
        const QString text = Failed37 + "'" + count + "'";
        EXPECT_EQ(sent, QStringList({"pass1 'mem:log:cnt?'"})) << count;
        EXPECT_EQ(Boxes(), QStringList({text})) << count;
        EXPECT_EQ(PageLines().last(), " 1: " + text);
    }
    replies = {{"pass1 'mem:log:cnt?'", "65535"}};
    page.ClbLogReadBtnClick();
    Serve();
    EXPECT_EQ(protocol.PendingCount(), 65535u);
    EXPECT_TRUE(page.Busy());
}

// A count that is not a whole number is an empty log: nothing is asked, nothing is reported.
TEST_F(CalibrationAlone, ALogCountThatIsNoNumberIsAnEmptyLog)
{
    modules.erase(3);
    for (const char* count : {"none", "1.5", "2 entries"}) {
        sent.clear();
        replies = {{"pass1 'mem:log:cnt?'", count}};
        page.ClbLogReadBtnClick();
        Serve();
        ASSERT_TRUE(WaitUntilEnded());
        EXPECT_EQ(sent, QStringList({"pass1 'mem:log:cnt?'"})) << count;
        EXPECT_EQ(PageLines().last(), " 1: <IDS_107>") << count;
    }
    EXPECT_TRUE(dialogs.Messages.empty());
}

// The header names the instrument and its modules in ascending order by serial number; blanks around
// and between the items do not matter, their letter case does.
struct HeaderCase {
    const char* header;
    bool fits;
};

void PrintTo(const HeaderCase& c, std::ostream* os)
{
    *os << '"' << c.header << '"';
}

class RestoreHeader : public CalibrationAlone, public ::testing::WithParamInterface<HeaderCase> {};

TEST_P(RestoreHeader, ThatDoesNotFitAsksBeforeAnythingIsSent)
{
    const HeaderCase& c = GetParam();
    const QString path = WriteFile(QByteArray(c.header) + "\r\n1: v1;a\r\n3: v1;b\r\n");
    dialogs.FileAnswers = {AnsweringDialogService::FileAnswer{path, 1}};
    if (!c.fits)
        dialogs.MessageResults = {mrNo};
    page.ClbCoefWriteBtnClick();
    EXPECT_EQ(Boxes(), c.fits ? QStringList() : QStringList({AppString(48)}));
    EXPECT_EQ(Sent(), c.fits ? QStringList({"pass1 'mem:allcoef  v1;a'"}) : QStringList());
    EXPECT_EQ(page.Busy(), c.fits);
    EXPECT_EQ(PageLines().mid(0, 3), QStringList({"", "<IDS_113>", QString::fromLatin1(c.header)}));
}

const HeaderCase HeaderCases[] = {
    {"VRX00123, U0451, I0088", true},  {"VRX00123,U0451,I0088", true},
    {" VRX00123  U0451 I0088 ", true}, {"VRX00123, U0451", false},
    {"VRX00123, I0088, U0451", false}, {"vrx00123, U0451, I0088", false},
    {"VRX00999, U0451, I0088", false}, {"", false},
};

INSTANTIATE_TEST_SUITE_P(Cases, RestoreHeader, ::testing::ValuesIn(HeaderCases));

// A restore file's lines end with CR LF, LF or CR, the last one with none too, and a UTF-8 byte-order mark
// before the header is no part of it: whatever wrote the file, its header fits and its lines are sent.
struct RestoreTextCase {
    const char* name;
    QByteArray file;
    QStringList lines; // as the page shows them, the header first
};

void PrintTo(const RestoreTextCase& c, std::ostream* os)
{
    *os << c.name;
}

class RestoreText : public CalibrationAlone, public ::testing::WithParamInterface<RestoreTextCase> {};

TEST_P(RestoreText, IsSplitIntoTheLinesOfTheFile)
{
    const RestoreTextCase& c = GetParam();
    dialogs.FileAnswers = {AnsweringDialogService::FileAnswer{WriteFile(c.file), 1}};
    replies = {{"pass1 'mem:allcoef  v1;a'", "0"}, {"pass3 'mem:allcoef  v1;b'", "0"}};
    page.ClbCoefWriteBtnClick();
    Serve();
    ASSERT_TRUE(WaitUntilEnded());
    EXPECT_EQ(Boxes(), QStringList()) << "the header fits";
    EXPECT_EQ(sent, QStringList({"pass1 'mem:allcoef  v1;a'", "pass3 'mem:allcoef  v1;b'"}));
    EXPECT_EQ(PageLines().mid(2, c.lines.size()), c.lines);
    EXPECT_EQ(PageLines().size(), 2 + c.lines.size() + 2) << "the heading, the lines, a result for each";
}

const QStringList RestoreLines = {"VRX00123, U0451, I0088", "1: v1;a", "3: v1;b"};

INSTANTIATE_TEST_SUITE_P(
    Cases, RestoreText,
    ::testing::Values(RestoreTextCase{"CrLf", "VRX00123, U0451, I0088\r\n1: v1;a\r\n3: v1;b\r\n", RestoreLines},
                      RestoreTextCase{"ByteOrderMark", "\xEF\xBB\xBFVRX00123, U0451, I0088\r\n1: v1;a\r\n3: v1;b\r\n",
                                      RestoreLines},
                      RestoreTextCase{"LoneCr", "VRX00123, U0451, I0088\r1: v1;a\r3: v1;b\r", RestoreLines},
                      RestoreTextCase{"NoLastLineEnd", "VRX00123, U0451, I0088\n1: v1;a\n3: v1;b", RestoreLines},
                      RestoreTextCase{"EmptyLinesKept",
                                      "VRX00123, U0451, I0088\r\n\r\n1: v1;a\n\r3: v1;b\r\n",
                                      {"VRX00123, U0451, I0088", "", "1: v1;a", "", "3: v1;b"}}),
    [](const auto& info) { return std::string(info.param.name); });

// An action with nothing to ask of the instrument (no module known, a restore file of its header alone)
// ends at once: the page does not wait for replies that never come.
enum class NothingToAsk { LogRead, LogDelete, Restore };

class WithNothingToAsk : public CalibrationAlone, public ::testing::WithParamInterface<NothingToAsk> {};

TEST_P(WithNothingToAsk, TheActionEndsAtOnce)
{
    switch (GetParam()) {
    case NothingToAsk::LogRead:
        modules.clear();
        page.ClbLogReadBtnClick();
        break;
    case NothingToAsk::LogDelete:
        modules.clear();
        dialogs.MessageResults = {mrYes};
        page.ClbLogDeleteBtnClick();
        break;
    case NothingToAsk::Restore:
        dialogs.FileAnswers = {AnsweringDialogService::FileAnswer{WriteFile("VRX00123, U0451, I0088\r\n"), 1}};
        page.ClbCoefWriteBtnClick();
        break;
    }
    EXPECT_FALSE(page.Busy());
    EXPECT_TRUE(ButtonsEnabled());
    EXPECT_TRUE(Sent().isEmpty());
    EXPECT_EQ(protocol.PendingCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, WithNothingToAsk,
                         ::testing::Values(NothingToAsk::LogRead, NothingToAsk::LogDelete, NothingToAsk::Restore),
                         [](const auto& info) {
                             return std::string(info.param == NothingToAsk::LogRead     ? "LogRead"
                                                : info.param == NothingToAsk::LogDelete ? "LogDelete"
                                                                                        : "Restore");
                         });

// A header that does not fit, answered Yes: the lines are written all the same.
TEST_F(CalibrationAlone, RestoreWithAForeignHeaderAnsweredYesWritesTheLines)
{
    const QString path = WriteFile("VRX00999, U0451, I0088\r\n1: v1;a\r\n3: v1;b\r\n");
    dialogs.FileAnswers = {AnsweringDialogService::FileAnswer{path, 1}};
    dialogs.MessageResults = {mrYes};
    replies = {{"pass1 'mem:allcoef  v1;a'", "0"}, {"pass3 'mem:allcoef  v1;b'", "0"}};
    page.ClbCoefWriteBtnClick();
    Serve();
    ASSERT_TRUE(WaitUntilEnded());
    EXPECT_EQ(Boxes(), QStringList{AppString(48)});
    EXPECT_EQ(sent, QStringList({"pass1 'mem:allcoef  v1;a'", "pass3 'mem:allcoef  v1;b'"}));
    EXPECT_EQ(PageLines().mid(PageLines().size() - 2),
              QStringList({"1: " + AppString(47) + "0", "3: " + AppString(47) + "0"}));
    EXPECT_TRUE(ButtonsEnabled());
}

// The open dialog cancelled: nothing is read, written or shown, not even the file the dialog remembers.
TEST_F(CalibrationAlone, RestoreWhoseOpenDialogIsCancelledDoesNothing)
{
    open.SetFileName(WriteFile("VRX00123, U0451, I0088\r\n1: v1;a\r\n"));
    dialogs.FileAnswers = {std::nullopt};
    page.ClbCoefWriteBtnClick();
    QCoreApplication::processEvents();
    ExpectNoRestore();
}

// The open dialog runs a nested event loop: an instrument that left meanwhile takes no restore, and nothing
// of the file is read or shown.
TEST_F(CalibrationAlone, RestoreWhoseInstrumentLeftDuringTheOpenDialogDoesNothing)
{
    dialogs.FileAnswers = {
        AnsweringDialogService::FileAnswer{WriteFile("VRX00123, U0451, I0088\r\n1: v1;a\r\n3: v1;b\r\n"), 1}};
    dialogs.WhileShown.push_back({"open: ", [this] { protocol.SetDevice(nullptr); }});
    page.ClbCoefWriteBtnClick();
    QCoreApplication::processEvents();
    ExpectNoRestore();
}

// A log delete or a restore write that fails for one module: message 37 in a box and a red log line,
// that module's line in the page, and the other module's step still done. (A time-out drops the queries
// behind it, so it is the last module's here.)
struct StepFailureCase {
    const char* name;
    bool restore; // else a log delete
    int failing;  // module
    bool refused; // an error reply; else no reply at all
};

void PrintTo(const StepFailureCase& c, std::ostream* os)
{
    *os << c.name;
}

class StepFailures : public CalibrationAlone, public ::testing::WithParamInterface<StepFailureCase> {
protected:
    void SetUp() override
    {
        CalibrationAlone::SetUp();
        settings.Log = true;
        log.Attach(&logMemo);
    }
    TRichEdit logMemo{&owner, QStringLiteral("LogMemo")};
};

TEST_P(StepFailures, EndThatModulesStepOnly)
{
    const StepFailureCase& c = GetParam();
    const int other = c.failing == 1 ? 3 : 1;
    const auto command = [&](int module) {
        return c.restore ? QStringLiteral("pass%1 'mem:allcoef  v1;%2'").arg(module).arg(module)
                         : QStringLiteral("pass%1 'mem:log:clr'").arg(module);
    };
    replies = {{command(other), "0"}};
    if (c.refused)
        replies[command(c.failing)] = "!E2 locked";
    if (c.restore) {
        dialogs.FileAnswers = {
            AnsweringDialogService::FileAnswer{WriteFile("VRX00123, U0451, I0088\r\n1: v1;1\r\n3: v1;3\r\n"), 1}};
        page.ClbCoefWriteBtnClick();
    } else {
        dialogs.MessageResults = {mrYes};
        page.ClbLogDeleteBtnClick();
    }
    Serve();
    ASSERT_TRUE(WaitUntilEnded());
    EXPECT_TRUE(ButtonsEnabled());
    const QString told = c.refused ? Failed37 + "'!E2 locked'" : Failed37;
    const QStringList boxes = Boxes();
    EXPECT_EQ(boxes.mid(c.restore ? 0 : 1), QStringList{told}) << "after the question to delete";
    const std::vector<LogLine> lines = LogLines(logMemo);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text, told);
    EXPECT_TRUE(lines[0].red);
    const auto done = [&](int module) {
        return c.restore ? QStringLiteral("%1: ").arg(module) + AppString(47)
                         : CalibrationPage::ModulePrefix(static_cast<unsigned>(module)) + "<IDS_108>";
    };
    const QStringList shown = PageLines();
    EXPECT_TRUE(shown.contains(CalibrationPage::ModulePrefix(static_cast<unsigned>(c.failing)) + told));
    EXPECT_TRUE(shown.filter(done(c.failing)).isEmpty()) << "the failed step ends there";
    EXPECT_TRUE(shown.contains(done(other) + "0")) << shown.join(" | ").toStdString();
}

INSTANTIATE_TEST_SUITE_P(Cases, StepFailures,
                         ::testing::Values(StepFailureCase{"DeleteRefused", false, 1, true},
                                           StepFailureCase{"DeleteTimesOut", false, 3, false},
                                           StepFailureCase{"WriteRefused", true, 1, true},
                                           StepFailureCase{"WriteTimesOut", true, 3, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Each line sends the rest of the line after its first ":" back, as it was read; lines without a
// module number 1 to 4 are skipped; a text with a quote or a control character is refused and never sent.
TEST_F(CalibrationAlone, RestoreSendsEachLinesRestAndRefusesWhatTheInstrumentCannotTake)
{
    const QString path = WriteFile("VRX00123, U0451, I0088\n"
                                   "1: v1;x:y;z\n"
                                   "3: v1;it's\n"
                                   "2: v1;\ttab\n"
                                   "0: v1;zero\n"
                                   "5: v1;five\n"
                                   "x: v1;letters\n"
                                   "no module at all\n"
                                   "3:v1;\xB0\r\n");
    dialogs.FileAnswers = {AnsweringDialogService::FileAnswer{path, 1}};
    replies = {{"pass1 'mem:allcoef  v1;x:y;z'", "0"}, {QString::fromLatin1("pass3 'mem:allcoef v1;\xB0'"), "1"}};
    page.ClbCoefWriteBtnClick();
    Serve();
    ASSERT_TRUE(WaitUntilEnded());
    EXPECT_EQ(sent, QStringList({"pass1 'mem:allcoef  v1;x:y;z'", QString::fromLatin1("pass3 'mem:allcoef v1;\xB0'")}));
    EXPECT_EQ(Boxes(), QStringList({Failed37}));
    const QStringList lines = PageLines();
    EXPECT_TRUE(lines.contains(" 3: " + Failed37 + "' v1;it''s'"));
    EXPECT_TRUE(lines.contains(" 2: " + Failed37 + "' v1;\ttab'"));
    EXPECT_EQ(lines.mid(lines.size() - 2), QStringList({"1: " + AppString(47) + "0", "3: " + AppString(47) + "1"}));
    EXPECT_TRUE(ButtonsEnabled());
}

} // namespace
