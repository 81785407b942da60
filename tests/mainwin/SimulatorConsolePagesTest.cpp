// The console and the calibration page of the main window against the simulated instrument: commands
// typed and answered, the modules' calibration logs read and deleted, all coefficients backed up and
// restored, and the page's actions under the instrument's errors and silences.

#include "SimulatorFixture.h"

#include "mainwin/AppStrings.h"
#include "support/EventLoop.h"
#include "ui/Buttons.h"
#include "ui/Memo.h"
#include "ui/PageControl.h"
#include "ui/Timer.h"

#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>
#include <array>

namespace {

using vrxsim::FaultKind;
using vrxsim::Trigger;

// Many failures below expect this text, followed by the instrument's reply in single quotes when
// there is one.
const QString Failed37 = QStringLiteral("The operation failed.");

// Each test plugs an instrument with no boot delay in SetUp. A test adds its faults before Start,
// so they are in place before discovery runs.
class CalibrationOnTheSimulator : public OnTheSimulator {
protected:
    void SetUp() override
    {
        OnTheSimulator::SetUp();
        PlugInstrument(0);
    }
    void Start()
    {
        OpenWindow(1000);
        WaitUntilDiscovered();
    }
    // The model's own answer to a command, past the program.
    QString Ask(const std::string& command)
    {
        return QString::fromStdString(
            driver->With([&](vrxsim::InstrumentEndpoint& endpoint) { return endpoint.Model().Execute(command); }));
    }
    using Coefficients = std::array<std::array<vrxsim::ChannelSettings, 3>, 3>;
    // Indexed [module - 1][channel - 1]: modules and channels are numbered from 1 to 3.
    Coefficients Stored()
    {
        return driver->With([](vrxsim::InstrumentEndpoint& endpoint) {
            Coefficients stored;
            for (int m = 1; m <= 3; ++m)
                for (int c = 1; c <= 3; ++c)
                    stored[m - 1][c - 1] = endpoint.Model().Stored(m, c);
            return stored;
        });
    }
    // Runs the action and waits for its end, its messages shown: the boxes it asked for at its end are
    // posted to the event loop, so the loop runs once more after the end is seen.
    void Run(void (CalibrationPage::*action)())
    {
        (window->calibrationPage().*action)();
        ASSERT_TRUE(SpinEventLoopUntil(
            [this] {
                const bool ended = !window->calibrationPage().Busy();
                QCoreApplication::processEvents();
                return ended;
            },
            15000));
    }
    QStringList PageLines() const { return window->calibrationPageControls().ClbLogMemo->Lines()->ToStringList(); }
    // The page's lines from the last heading on.
    QStringList LastAction() const
    {
        const QStringList lines = PageLines();
        // Each heading follows an empty line, so the part after the last empty line is the last
        // action. With no empty line, -1 + 1 gives 0 and the whole page is returned.
        return lines.mid(lines.lastIndexOf(QString()) + 1);
    }
    QString WriteFile(const QByteArray& bytes) const
    {
        const QString path = dir.filePath(QStringLiteral("restore.txt"));
        QFile file(path);
        // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a
        // value.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        return path;
    }
};

TEST_F(OnTheSimulator, ConsoleTalksToTheInstrument)
{
    PlugInstrument(0);
    // Once() silences only the first "tcold11?" command.
    AddFault("tcold11?", Trigger::Once(), MakeFault(FaultKind::Silence));
    OpenWindow(300);
    WaitUntilDiscovered();
    TMemo& console = *window->consolePageControls().edConsole;
    EXPECT_FALSE(console.isReadOnly());
    EXPECT_EQ(console.toPlainText(), ">");

    QTest::keyClicks(&console, QStringLiteral("*idn?"));
    QTest::keyClick(&console, Qt::Key_Return);
    const QString answered = QStringLiteral(">*idn?\nNORVAD VRX,VRX00123,2.05,2024-01-15\n>");
    ASSERT_TRUE(SpinEventLoopUntil([&] { return console.toPlainText() == answered; }));

    // No reply: after the time-out the command line ends and one prompt follows.
    QTest::keyClicks(&console, QStringLiteral("tcold11?"));
    QTest::keyClick(&console, Qt::Key_Return);
    // The command is dropped from the pending list at its time-out. The prompt is written by
    // PromptTimer, so that is waited for as well.
    ASSERT_TRUE(SpinEventLoopUntil([&] { return window->protocol().PendingCount() == 0; }));
    ASSERT_TRUE(SpinEventLoopUntil([&] { return !window->PromptTimer->Enabled(); }));
    // The missing reply shows as an empty line before the new prompt.
    EXPECT_EQ(console.toPlainText(), answered + "tcold11?\n\n>");
    // The timed-out command still goes into the history, at position 0.
    EXPECT_EQ(window->console().History().At(0), "tcold11?");
    EXPECT_TRUE(Boxes().isEmpty());
}

TEST_F(CalibrationOnTheSimulator, ReadsAndDeletesTheModulesLogs)
{
    Start();
    QStringList expected{"Calibration coefficients"};
    for (int m = 1; m <= 3; ++m) {
        const std::string module = "pass" + std::to_string(m);
        const int count = Ask(module + " 'mem:log:cnt?'").toInt();
        ASSERT_GT(count, 0);
        for (int i = 0; i < count; ++i)
            expected << QStringLiteral(" %1: ").arg(m) + Ask(module + " 'mem:log:at " + std::to_string(i) + "'");
    }
    // At least one entry longer than 70 characters, so that joining an entry received in parts is
    // also checked.
    ASSERT_TRUE(std::any_of(expected.begin(), expected.end(), [](const QString& line) { return line.size() > 70; }))
        << "entries longer than one report";
    Run(&CalibrationPage::ClbLogReadBtnClick);
    EXPECT_EQ(LastAction(), expected);

    // The confirmation is answered Yes, so the deletion goes ahead.
    dialogs.MessageResults = {mrYes};
    Run(&CalibrationPage::ClbLogDeleteBtnClick);
    EXPECT_EQ(dialogs.Journal.last(), "message: Delete calibration log entries in all modules?");
    const QStringList lines = PageLines();
    EXPECT_EQ(lines.mid(lines.lastIndexOf("Log entries deleting")),
              QStringList({"Log entries deleting", "", " 1: Log entries have been deleted with exit code: 0", "",
                           " 2: Log entries have been deleted with exit code: 0", "",
                           " 3: Log entries have been deleted with exit code: 0"}));

    Run(&CalibrationPage::ClbLogReadBtnClick);
    EXPECT_EQ(LastAction(),
              QStringList({"Calibration coefficients", " 1: Log is empty", " 2: Log is empty", " 3: Log is empty"}));
    // The confirmation is the only box for the whole test.
    EXPECT_EQ(dialogs.Messages.size(), 1u);
}

// A backup restored after the coefficients changed leaves them as they were; a file whose header does
// not fit the instrument asks first, and No sends nothing.
TEST_F(CalibrationOnTheSimulator, BackupAndRestoreRoundTrip)
{
    Start();
    const Coefficients before = Stored();
    const QString path = dir.filePath(QStringLiteral("coefficients.txt"));
    dialogs.FileAnswers = {AnsweringDialogService::FileAnswer{path, 1}};
    Run(&CalibrationPage::ClbCoefReadBtnClick);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    // Five parts: the header, three module lines, and an empty part after the last newline.
    ASSERT_EQ(lines.size(), 5);
    // Lines end in CRLF, so splitting on '\n' leaves the '\r' on each part.
    EXPECT_EQ(lines[0], "VRX00123, U0451, U0452, I0088\r");
    for (int m = 1; m <= 3; ++m)
        EXPECT_EQ(lines[m], QStringLiteral("%1: ").arg(m).toLatin1() +
                                Ask("pass" + std::to_string(m) + " 'mem:allcoef?'").toLatin1() + "\r");
    EXPECT_TRUE(window->calibrationPageControls().ClbCoefWriteBtn->isEnabled());

    for (const char* command :
         {"pass1 'mem:sens1:coef2 0.004'", "pass1 'mem:store3'", "pass3 'mem:sens1:coef4 50'", "pass3 'mem:store3'"})
        ASSERT_EQ(Ask(command), "ok") << command;
    const Coefficients changed = Stored();
    ASSERT_NE(changed, before);

    // This header has one field fewer than the instrument's, which makes the restore ask first.
    const QByteArray foreign = "VRX00123, U0451, U0452\r\n" + lines.mid(1).join('\n');
    dialogs.FileAnswers = {AnsweringDialogService::FileAnswer{WriteFile(foreign), 1}};
    dialogs.MessageResults = {mrNo};
    Run(&CalibrationPage::ClbCoefWriteBtnClick);
    EXPECT_EQ(dialogs.Journal.last(), "message: " + AppString(48));
    // Answering No leaves the changed coefficients as they were.
    EXPECT_EQ(Stored(), changed);

    dialogs.FileAnswers = {AnsweringDialogService::FileAnswer{path, 1}};
    Run(&CalibrationPage::ClbCoefWriteBtnClick);
    EXPECT_EQ(Stored(), before);
    // The last three page lines hold one exit code per module.
    const QStringList result = PageLines().mid(PageLines().size() - 3);
    EXPECT_EQ(result,
              QStringList({"1: done with exit code: 0", "2: done with exit code: 0", "3: done with exit code: 0"}));
    // The header question is the only box.
    EXPECT_EQ(dialogs.Messages.size(), 1u) << dialogs.Journal.join(" | ").toStdString();
}

// Every coefficient action holds all four buttons until it is over.
TEST_F(CalibrationOnTheSimulator, OneActionAtATime)
{
    Start();
    const QString path = dir.filePath(QStringLiteral("coefficients.txt"));
    dialogs.FileAnswers = {AnsweringDialogService::FileAnswer{path, 1}};
    // The call returns at once and the buttons are already disabled while the read runs.
    window->calibrationPage().ClbCoefReadBtnClick();
    for (TButton* button :
         {window->calibrationPageControls().ClbLogReadBtn, window->calibrationPageControls().ClbLogDeleteBtn,
          window->calibrationPageControls().ClbCoefReadBtn, window->calibrationPageControls().ClbCoefWriteBtn})
        EXPECT_FALSE(button->isEnabled()) << button->objectName().toStdString();
    // These clicks, and the one inside Run, arrive while the read is busy, and the checks below
    // show they are ignored.
    window->calibrationPage().ClbCoefReadBtnClick();
    window->calibrationPage().ClbLogReadBtnClick();
    Run(&CalibrationPage::ClbCoefReadBtnClick);
    EXPECT_EQ(PageLines().count("Calibration coefficients reading"), 1);
    // The log read clicked above never started.
    EXPECT_FALSE(PageLines().contains("Calibration coefficients"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Four newlines: the header and the three module lines.
    EXPECT_EQ(file.readAll().count('\n'), 4) << "the header and three modules, nothing mixed in";
    EXPECT_TRUE(window->calibrationPageControls().ClbLogReadBtn->isEnabled());
}

TEST_F(CalibrationOnTheSimulator, ALogCutShortByATimeOutSaysSo)
{
    // Only module 2's second entry goes unanswered.
    AddFault("pass2 'mem:log:at 1'", Trigger::Once(), MakeFault(FaultKind::Silence));
    Start();
    Run(&CalibrationPage::ClbLogReadBtnClick);
    EXPECT_EQ(Boxes(), QStringList({Failed37}));
    EXPECT_EQ(PageLines().last(), " 2: " + Failed37);
    // Reading stops at the failure; module 3 is not read.
    EXPECT_FALSE(LastAction().join('\n').contains(" 3: ")) << "the rest of the log was dropped";
    EXPECT_TRUE(window->calibrationPageControls().ClbLogReadBtn->isEnabled());
    EXPECT_EQ(LogLinesWith(*window, Failed37).size(), 1);
}

TEST_F(CalibrationOnTheSimulator, AGarbledLogCountIsReportedNotAsked)
{
    // The replaced count is reported with the failure text and the value in quotes, and no entries
    // are asked for it.
    AddFault("pass2 'mem:log:cnt?'", Trigger::Once(), MakeFault(FaultKind::Replace, "1000000"));
    Start();
    Run(&CalibrationPage::ClbLogReadBtnClick);
    const QString text = Failed37 + "'1000000'";
    EXPECT_EQ(Boxes(), QStringList({text}));
    const QStringList lines = LastAction();
    EXPECT_TRUE(lines.contains(" 2: " + text));
    // The pattern matches entry lines that start with four digits and a dash after the module
    // prefix.
    EXPECT_TRUE(lines.filter(QRegularExpression("^ 2: \\d{4}-")).isEmpty()) << "no entry of module 2 asked";
    EXPECT_FALSE(lines.filter(QRegularExpression("^ 3: \\d{4}-")).isEmpty()) << "the other modules go on";
}

TEST_F(CalibrationOnTheSimulator, ABackupMissingAModuleWarnsAndMayStillBeSaved)
{
    AddFault("pass3 'mem:allcoef?'", Trigger::Once(), MakeFault(FaultKind::ErrorReply, "!E5 not supported"));
    Start();
    const QString path = dir.filePath(QStringLiteral("coefficients.txt"));
    dialogs.FileAnswers = {AnsweringDialogService::FileAnswer{path, 1}};
    Run(&CalibrationPage::ClbCoefReadBtnClick);
    // The error box comes first, then the incomplete-backup warning, and the save dialog is still
    // offered.
    EXPECT_EQ(dialogs.Journal,
              QStringList({"message: " + Failed37 + "'!E5 not supported'",
                           "message: The backup is incomplete: the coefficients of one or more modules were not read.",
                           "save: Save file with calibration coefficients"}));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    // Four parts: the header, modules 1 and 2, and the empty part after the last newline.
    ASSERT_EQ(lines.size(), 4);
    // Module 3 is absent, so part 2 is module 2's line.
    EXPECT_TRUE(lines[2].startsWith("2: v1;"));
}

// A line the instrument could not take inside its quotes is refused; the others are restored.
TEST_F(CalibrationOnTheSimulator, ARestoreLineWithAQuoteIsNeverSent)
{
    Start();
    const QString dump1 = Ask("pass1 'mem:allcoef?'");
    const QString dump2 = Ask("pass2 'mem:allcoef?'");
    ASSERT_EQ(Ask("pass2 'mem:sens1:coef1 30'"), "ok");
    ASSERT_EQ(Ask("pass2 'mem:store3'"), "ok");
    const Coefficients changed = Stored();
    // Module 2's line ends with an extra quote.
    const QString text = "VRX00123, U0451, U0452, I0088\r\n1: " + dump1 + "\r\n2: " + dump2 + "'\r\n";
    dialogs.FileAnswers = {AnsweringDialogService::FileAnswer{WriteFile(text.toLatin1()), 1}};
    Run(&CalibrationPage::ClbCoefWriteBtnClick);
    EXPECT_EQ(Boxes(), QStringList({Failed37}));
    EXPECT_EQ(Stored()[1], changed[1]) << "module 2 untouched";
    // The refused line is quoted on the page, and the module 2 coefficients stay as they were.
    EXPECT_TRUE(PageLines().contains(" 2: " + Failed37 + "' " + dump2 + "'''"));
    // Module 1 is restored; it is the last result on the page.
    EXPECT_EQ(PageLines().last(), "1: done with exit code: 0");
}

TEST_F(MainWindowTest, CtrlShiftAltLShowsAndHidesTheCalibrationPage)
{
    Open();
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    EXPECT_FALSE(window->ClbLogTab->TabVisible());
    const auto keys = Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier;
    // Each press with all three modifiers toggles the tab: shown here, hidden at the end.
    QTest::keyClick(window.get(), Qt::Key_L, keys);
    EXPECT_TRUE(window->ClbLogTab->TabVisible());
    QTest::keyClick(window.get(), Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(window->ClbLogTab->TabVisible()) << "all three modifiers, or nothing";
    QTest::keyClick(window.get(), Qt::Key_L, keys);
    EXPECT_FALSE(window->ClbLogTab->TabVisible());
}

} // namespace
