// The message list, the report of failed requests, and the log page.

#include "WindowHelpers.h"

#include "WindowFixture.h"
#include "mainwin/AppStrings.h"
#include "mainwin/MainForm.h"
#include "support/EventLoop.h"
#include "ui/Memo.h"
#include "ui/Published.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Fixture for these tests: opens the main window and turns logging on, so log writes and reply
// errors leave lines that the tests can count.
class Messages : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        Open();
        // Logging is on for every test here; one test turns it off to show that message boxes do
        // not depend on it.
        window->settings().Log = true;
    }
};

TEST_F(Messages, AppStringOutOfRangeGivesLineZero)
{
    EXPECT_EQ(EnglishAppStrings().size(), 52);
    EXPECT_EQ(AppString(0), "Thermometer: connected");
    EXPECT_EQ(AppString(17), "Module");
    EXPECT_EQ(AppString(41), "Command buffer overflow. Increase the polling period to at least 2000 ms. ");
    EXPECT_EQ(AppString(43), "  (M copied to clipboard)");
    EXPECT_EQ(AppString(51), "Coefficients copied to clipboard");
    EXPECT_EQ(AppString(52), "Thermometer: connected");
    EXPECT_EQ(AppString(-1), "Thermometer: connected");
}

// The list is the window's component "AppStrings", whose Lines a translation replaces by name.
TEST_F(Messages, AppStringReadsTheWindowsComponent)
{
    // The component is found by the lowercase name "appstrings", and its Lines are reached through
    // the published-property reader, as a translation would reach them.
    EXPECT_EQ(rtti::delphiClassName(window.get()), "TMainFrm");
    QObject* component = window->FindComponent(QStringLiteral("appstrings"));
    ASSERT_EQ(component, window->AppStrings);
    auto* lines = qobject_cast<TStrings*>(rtti::readObject(component, QStringLiteral("Lines")));
    ASSERT_NE(lines, nullptr);
    lines->Put(17, QStringLiteral("Модуль"));
    EXPECT_EQ(AppString(17), "Модуль");
}

// One reply-error case: the status passed in, the two message indices, the instrument's reply, and
// the text expected in the box and in the log.
struct ReportCase {
    const char* name;
    int status;
    int timeoutMessage;
    int errorMessage;
    const char* reply;
    const char* expected;
};

class ReportReplyErrors : public Messages, public ::testing::WithParamInterface<ReportCase> {};

TEST_P(ReportReplyErrors, ShowTheMessageAfterTheDispatchAndLogItInRed)
{
    const ReportCase& c = GetParam();
    // A nonzero status returns true. Status 1 uses timeoutMessage, status 2 uses errorMessage
    // followed by the quoted reply, and statuses 3 and 4 both give the same connection message
    // whatever the indices.
    EXPECT_TRUE(window->logPage().ReportReplyError(c.status, c.timeoutMessage, c.errorMessage, c.reply));
    // Not inside the reply dispatch: the box waits for the event loop.
    EXPECT_TRUE(dialogs.Messages.empty());
    // The box only appears once the event loop runs, so the test spins the loop until it arrives.
    ASSERT_TRUE(SpinEventLoopUntil([&] { return !dialogs.Messages.empty(); }));
    ASSERT_EQ(dialogs.Messages.size(), 1u);
    EXPECT_EQ(dialogs.Messages[0].Text, QString::fromUtf8(c.expected));
    const std::vector<LogLine> lines = LogLines(*window);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text, QString::fromUtf8(c.expected));
    EXPECT_TRUE(lines[0].red);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReportReplyErrors,
    ::testing::Values(
        ReportCase{"Timeout", 1, 10, 11, "", "Failed to get module configuration. Waiting time expired"},
        ReportCase{"InstrumentError", 2, 10, 11, "!E", "Failed to get module configuration. Request error: '!E'"},
        ReportCase{"QuoteInsideDoubled", 2, 15, 16, "!E1 it's",
                   "Failed to get identification info. Request error: '!E1 it''s'"},
        ReportCase{"SendFailed", 3, 15, 16, "",
                   "Failed to communicate with the thermometer. Re-connect the USB cable to the instrument."},
        ReportCase{"Unexpected", 4, 37, 37, "",
                   "Failed to communicate with the thermometer. Re-connect the USB cable to the instrument."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Messages, StatusZeroIsNoError)
{
    // Status 0 returns false. The events are processed so that a deferred box would have had its
    // chance to appear.
    EXPECT_FALSE(window->logPage().ReportReplyError(0, 10, 11, "1,2"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(dialogs.Messages.empty());
    EXPECT_TRUE(LogLines(*window).empty());
}

TEST_F(Messages, WithLoggingOffBoxesStillAppearButTheLogStaysEmpty)
{
    window->settings().Log = false;
    window->logPage().WriteLog("event");
    window->logPage().WriteLogError("error");
    window->logPage().AddLine("tx: cfg?", false);
    EXPECT_TRUE(window->logPage().ReportReplyError(1, 10, 11, ""));
    EXPECT_TRUE(SpinEventLoopUntil([&] { return !dialogs.Messages.empty(); }));
    EXPECT_TRUE(LogLines(*window).empty());
}

TEST_F(Messages, EventLinesAreBlackWithATimeAndProtocolLinesHaveNone)
{
    // Event lines get a time prefix. WriteLogError lines are red, and for AddLine the second
    // argument chooses red.
    window->logPage().WriteLog("Arrival Vrx: VRX00123");
    window->logPage().WriteLogError("OnGetMState timeout");
    // DetailEnabled follows settings().DetailLog each time it is asked.
    window->settings().DetailLog = false;
    EXPECT_FALSE(window->logPage().DetailEnabled());
    window->settings().DetailLog = true;
    EXPECT_TRUE(window->logPage().DetailEnabled());
    window->logPage().AddLine("tx: cfg?", false);
    window->logPage().AddLine("tx: not sent", true);

    const QStringList raw = window->logPageControls().LogMemo->Lines()->ToStringList();
    // The four lines appear in call order: two event lines, then two protocol lines without a
    // time.
    ASSERT_EQ(raw.size(), 4);
    EXPECT_TRUE(QRegularExpression("^\\d{1,2}:\\d\\d:\\d\\d Arrival Vrx: VRX00123$").match(raw[0]).hasMatch());
    EXPECT_EQ(raw[2], "tx: cfg?");
    const std::vector<LogLine> lines = LogLines(*window);
    EXPECT_FALSE(lines[0].red);
    EXPECT_TRUE(lines[1].red);
    EXPECT_FALSE(lines[2].red);
    EXPECT_TRUE(lines[3].red);
}

TEST_F(Messages, TheLogKeepsTheNewestHundredThousandLines)
{
    const int extra = 5;
    // Adding MaxLogLines + 5 lines drops the oldest five. With extra = 5, the first line kept is
    // "5" and the last is MaxLogLines + 4.
    for (int i = 0; i < LogPage::MaxLogLines + extra; ++i)
        window->logPage().AddLine(QString::number(i), false);
    const TStrings& lines = *window->logPageControls().LogMemo->Lines();
    ASSERT_EQ(lines.Count(), LogPage::MaxLogLines);
    EXPECT_EQ(lines.Get(0), QString::number(extra));
    EXPECT_EQ(lines.Get(lines.Count() - 1), QString::number(LogPage::MaxLogLines + extra - 1));
}

} // namespace
