// The discovery's replies handled one by one: what each makes the window ask next, what it learns, and
// replies no instrument should send.

#include "WindowHelpers.h"

#include "WindowFixture.h"
#include "mainwin/AppStrings.h"
#include "mainwin/MainForm.h"
#include "support/EventLoop.h"
#include "support/TestHidDevice.h"
#include "support/session/OneDeviceLender.h"
#include "ui/Memo.h"
#include "ui/PageControl.h"
#include "ui/StatusBar.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The fixture opens the main window, connects to the one test device and checks that discovery is
// running and has asked "msta?" first. Each test then feeds replies straight to the connection's
// handlers and reads through Sent() what the window writes next.
class DiscoveryReplies : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        MainFrmOptions options = Options();
        // The window borrows `device` through this lender, so the menu connect below talks to the
        // fixture's own test device.
        options.lender = &lender;
        Open(options);
        // Logging is switched on so that the handlers' log lines can be found by LogLines and
        // LogLinesWith.
        window->settings().Log = true;
        ConnectThroughTheMenu(*window, device);
        // A fatal failure here stops the test before its body runs, so no test sees a window that
        // is not in discovery.
        ASSERT_EQ(window->connection().DiscoveryState(), Connection::Discovery::Running);
        // Sent() also clears what was written, so the first Sent() in a test sees only what that
        // test's handler call wrote.
        ASSERT_EQ(Sent(), "msta?\n");
        // The engine forgets that question (as an unplug would, which ends no discovery by itself); each
        // test hands the window its replies itself.
        window->protocol().SetDevice(nullptr);
        // Attaching the same device again lets later questions reach it, where Sent() can pick
        // them up.
        window->protocol().SetDevice(&device);
        // The connect's own log lines are cleared, so the tests count only the lines their replies
        // cause.
        window->logPageControls().LogMemo->clear();
    }

    // Texts of the message boxes shown once the handler has returned.
    QStringList Boxes()
    {
        // The condition is never true, so the loop runs its whole limit of 20. Message boxes that
        // the handler queued are shown and recorded in dialogs.Messages during that time.
        SpinEventLoopUntil([] { return false; }, 20);
        QStringList texts;
        for (const TMessageBoxRequest& box : dialogs.Messages)
            texts << box.Text;
        return texts;
    }

    // The command of the first report written since the last call, up to its line feed.
    QByteArray Sent()
    {
        // An empty result means nothing was written. Tests compare it with "" or isEmpty() to mean
        // that no question was asked.
        if (device.Written().empty())
            return {};
        // Only the first report is read, and ClearWritten drops any later ones as well.
        const QByteArray report = device.Written().front();
        device.ClearWritten();
        // The first byte is skipped and indexOf('\n') bytes are taken, so the line feed is kept.
        // For example, if the report holds "msta?\n" after its first byte, indexOf gives 6 and
        // mid(1, 6) is "msta?\n". With no line feed, indexOf is -1 and the whole rest is taken.
        return report.mid(1, report.indexOf('\n'));
    }

    TestHidDevice device;
    // Members are built in order of declaration, so `device` exists before the lender takes a
    // reference to it.
    OneDeviceLender lender{device};
};

// One reply to "msta?" and the command it is expected to lead to.
struct StateCase {
    const char* name;
    const char* reply;
    const char* next; // the command sent next, empty for none
};

class ModuleStateReplies : public DiscoveryReplies, public ::testing::WithParamInterface<StateCase> {};

TEST_P(ModuleStateReplies, DecideTheNextQuestion)
{
    const StateCase& c = GetParam();
    QByteArray reply(c.reply);
    // The reply is handed in as a successful answer with tag 0.
    window->connection().OnGetMState(Vrx::Ok, reply, 0);
    EXPECT_EQ(Sent(), QByteArray(c.next));
    // An empty `next` marks a malformed reply. It must fail the discovery and log exactly one
    // "'msta?' query error: " line, and any other reply must do neither.
    const bool malformed = !*c.next;
    EXPECT_EQ(window->connection().DiscoveryState() == Connection::Discovery::Failed, malformed);
    EXPECT_EQ(LogLinesWith(*window, "'msta?' query error: ").size(), malformed ? 1 : 0);
}

// A 0 in any of the first four fields means "ask again", as in "1,1,0,2\r", where the trailing \r
// is tolerated. Fields past the fourth are ignored, and fields that are not integers count as
// ready. Blanks around " 0 " still make a zero. Fewer than four fields, an empty reply or only
// control bytes are malformed.
INSTANTIATE_TEST_SUITE_P(Cases, ModuleStateReplies,
                         ::testing::Values(StateCase{"AllReady", "1,1,1,1", "cfg?\n"},
                                           StateCase{"OneStarting", "1,1,0,2\r", "msta?\n"},
                                           StateCase{"FirstStarting", "0,1,1,1", "msta?\n"},
                                           StateCase{"FourthStarting", "1,1,1,0", "msta?\n"},
                                           StateCase{"ZeroBeyondTheFourth", "1,1,1,1,0", "cfg?\n"},
                                           StateCase{"NotIntegersAreReady", "x,ready,1.0,-", "cfg?\n"},
                                           StateCase{"BlanksAroundAZero", " 1, 0 ,1,1 ", "msta?\n"},
                                           StateCase{"ThreeFields", "1,1,1", ""}, StateCase{"Empty", "", ""},
                                           StateCase{"ControlBytesOnly", "\x01\x02\x7f", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DiscoveryReplies, IdentitiesMakeTheModulesAndTheStatusText)
{
    // Three module numbers give three tabs and four pending identities: the instrument's and one
    // for each module.
    QByteArray cfg("2,3,4");
    window->connection().OnGetCfg(Vrx::Ok, cfg, 0);
    EXPECT_EQ(Sent(), "*idn?\n");
    EXPECT_EQ(window->connection().PendingIdentities(), 4);
    EXPECT_EQ(window->modulePageControls().TabControl->Tabs()->ToStringList(),
              QStringList({"ModuleII", "ModuleIII", "ModuleIV"}));

    // Tag 0 is the instrument's identity and tags 2 to 4 are the modules named in the cfg reply.
    struct {
        int tag;
        const char* reply;
    } replies[] = {
        {0, "NORVAD VRX,VRX00123,2.05"},
        {2, "NORVAD, KVLU,U0452,1.12"}, // the split is strict: " KVLU" is not "KVLU"
        {3, "NORVAD,kvlu,U0453,1.12"},  // nor is "kvlu"
        {4, "NORVAD,KVLU,U0454,1.13"},
    };
    for (auto& r : replies) {
        QByteArray reply(r.reply);
        window->connection().OnGetIdn(Vrx::Ok, reply, r.tag);
    }
    // The status text carries the instrument's serial and version taken from its full three-field
    // reply.
    EXPECT_EQ(window->StatusBar->Panels(1)->Text(), "Vrx    S/N: VRX00123    v2.05    ");
    EXPECT_FALSE(window->modules()[2].isKvlu);
    EXPECT_FALSE(window->modules()[3].isKvlu);
    // Only module 4's second field is exactly "KVLU", and its version gets a leading "v": "1.13"
    // becomes "v1.13".
    EXPECT_TRUE(window->modules()[4].isKvlu);
    EXPECT_EQ(window->modules()[4].serialNo, "U0454");
    EXPECT_EQ(window->modules()[4].version, "v1.13");
    // The discovery is done once all four pending identities have been answered.
    EXPECT_EQ(window->connection().DiscoveryState(), Connection::Discovery::Done);
}

TEST_F(DiscoveryReplies, ShortIdentitiesAreLoggedAndLeaveTheModuleAsItWas)
{
    QByteArray cfg("1");
    window->connection().OnGetCfg(Vrx::Ok, cfg, 0);
    QByteArray instrument("NORVAD VRX,VRX00123");
    // Both replies are one field short of full: two fields for the instrument and three for the
    // module.
    window->connection().OnGetIdn(Vrx::Ok, instrument, 0);
    QByteArray module("NORVAD,KVLI,I0088");
    window->connection().OnGetIdn(Vrx::Ok, module, 1);
    EXPECT_EQ(LogLinesWith(*window, "'*idn?' query error: "),
              QStringList({"'*idn?' query error: 'NORVAD VRX,VRX00123'", "'*idn?' query error: 'NORVAD,KVLI,I0088'"}));
    // Module 1 keeps the defaults of a module whose identity never came, so nothing of the short
    // reply, not even "KVLI", is used.
    EXPECT_TRUE(window->modules()[1].isKvlu);
    EXPECT_TRUE(window->modules()[1].serialNo.isEmpty());
    EXPECT_TRUE(window->StatusBar->Panels(1)->Text().isEmpty());
    // A short identity still counts as an answer, so the discovery ends as Done.
    EXPECT_EQ(window->connection().DiscoveryState(), Connection::Discovery::Done);
}

// A failed "msta?" other than a time-out ends the discovery at once: a red line with the status, and
// message 36.
class ModuleStateFailures : public DiscoveryReplies, public ::testing::WithParamInterface<int> {};

TEST_P(ModuleStateFailures, EndTheDiscoveryWithMessage36)
{
    const int status = GetParam();
    // The reply text is not shown anywhere; the log line carries only the status number.
    QByteArray reply("!E1 busy");
    window->connection().OnGetMState(status, reply, 0);
    EXPECT_EQ(window->connection().DiscoveryState(), Connection::Discovery::Failed);
    EXPECT_TRUE(Sent().isEmpty()) << "nothing is asked again";
    const std::vector<LogLine> lines = LogLines(*window);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text, QStringLiteral("OnGetMState error: %1").arg(status));
    EXPECT_TRUE(lines[0].red);
    EXPECT_EQ(Boxes(), QStringList{AppString(36)});
}

// Vrx::Timeout is left out because time-outs are counted rather than ending the discovery, as the
// next test shows.
INSTANTIATE_TEST_SUITE_P(Statuses, ModuleStateFailures,
                         ::testing::Values(Vrx::DeviceError, Vrx::SendFailed, Vrx::Unexpected));

// The failure ends the run of time-outs: the next connection's "msta?" may time out nine times again.
TEST_F(DiscoveryReplies, AModuleStateFailureStartsTheTimeOutCountAfresh)
{
    QByteArray none;
    // Five time-outs in a row, short of the nine the next connection is allowed.
    for (int i = 0; i < 5; ++i)
        window->connection().OnGetMState(Vrx::Timeout, none, 0);
    window->connection().OnGetMState(Vrx::DeviceError, none, 0);
    ASSERT_EQ(window->connection().DiscoveryState(), Connection::Discovery::Failed);
    EXPECT_EQ(Boxes(), QStringList{AppString(36)});
    // A new connection starts a new discovery that asks "msta?" again.
    window->connection().Connect(0);
    // If the five earlier time-outs still counted, these nine would make fourteen. The discovery
    // stays Running and logs no timeout line, which shows the count started again at zero.
    for (int i = 0; i < 9; ++i)
        window->connection().OnGetMState(Vrx::Timeout, none, 0);
    EXPECT_EQ(window->connection().DiscoveryState(), Connection::Discovery::Running);
    EXPECT_TRUE(LogLinesWith(*window, "OnGetMState timeout").isEmpty());
}

// The status that module 1's identity fails with, the box text it must produce and the discovery's
// outcome.
struct IdentityFailureCase {
    const char* name;
    int status;
    const char* box;
    Connection::Discovery outcome;
};

// Lets gtest print a case by its name.
void PrintTo(const IdentityFailureCase& c, std::ostream* os)
{
    *os << c.name;
}

class ModuleIdentityFailures : public DiscoveryReplies, public ::testing::WithParamInterface<IdentityFailureCase> {};

// Module 1's identity fails: it keeps the defaults of a module whose identity never came. The
// instrument's refusal is an answer, and the other identities still come; a time-out or a broken line
// ends the discovery.
TEST_P(ModuleIdentityFailures, LeaveTheModuleItsDefaults)
{
    const IdentityFailureCase& c = GetParam();
    // Two modules, so identities are pending for tags 0, 1 and 2.
    QByteArray cfg("1,2");
    window->connection().OnGetCfg(Vrx::Ok, cfg, 0);
    QByteArray refused("!E7 busy");
    // Module 1's failure arrives before the instrument's own identity and before module 2's.
    window->connection().OnGetIdn(c.status, refused, 1);
    QByteArray instrument("NORVAD VRX,VRX00123,2.05");
    window->connection().OnGetIdn(Vrx::Ok, instrument, 0);
    QByteArray second("NORVAD,KVLI,I0088,1.07");
    window->connection().OnGetIdn(Vrx::Ok, second, 2);

    EXPECT_EQ(window->connection().DiscoveryState(), c.outcome);
    EXPECT_EQ(Boxes(), QStringList{QString::fromUtf8(c.box)});
    // The box text is also logged once, and no "query error" line is written, so the failure is
    // not handled as a short reply.
    EXPECT_EQ(LogLinesWith(*window, QString::fromUtf8(c.box)).size(), 1);
    EXPECT_TRUE(LogLinesWith(*window, "'*idn?' query error").isEmpty());
    const ModuleKvl& first = window->modules()[1];
    EXPECT_TRUE(first.isKvlu);
    EXPECT_TRUE(first.serialNo.isEmpty());
    EXPECT_TRUE(first.version.isEmpty());
    // The replies after it are read all the same.
    EXPECT_FALSE(window->modules()[2].isKvlu);
    EXPECT_EQ(window->modules()[2].serialNo, "I0088");
}

// A refusal (DeviceError) still lets the discovery reach Done and quotes the reply in the box. A
// time-out or an unexpected status ends it as Failed.
INSTANTIATE_TEST_SUITE_P(
    Cases, ModuleIdentityFailures,
    ::testing::Values(IdentityFailureCase{"Refused", Vrx::DeviceError,
                                          "Failed to get identification info. Request error: '!E7 busy'",
                                          Connection::Discovery::Done},
                      IdentityFailureCase{"TimedOut", Vrx::Timeout,
                                          "Failed to get identification info. Waiting time expired",
                                          Connection::Discovery::Failed},
                      IdentityFailureCase{"Unexpected", Vrx::Unexpected,
                                          "Failed to communicate with the thermometer. Re-connect the USB cable to "
                                          "the instrument.",
                                          Connection::Discovery::Failed}),
    [](const auto& info) { return std::string(info.param.name); });

// Replies no instrument should send: huge, all separators, control bytes. Nothing breaks.
TEST_F(DiscoveryReplies, HostileRepliesAreSurvived)
{
    // The texts are 100000 commas, 100000 ones, eight numbers plus one too large for a 32-bit int,
    // non-UTF-8 bytes whose length of 7 also takes the terminating zero byte, and 70000 blanks.
    const QByteArray replies[] = {QByteArray(100000, ','), QByteArray(100000, '1'),
                                  QByteArray("1,2,3,4,4,3,2,1,9999999999999"), QByteArray("\xff\xfe,\x80,1", 7),
                                  QByteArray(70000, ' ')};
    for (const QByteArray& text : replies) {
        // The text is copied again before each call, so every handler sees it unchanged whatever
        // the previous call did to `reply`.
        QByteArray reply = text;
        window->connection().OnGetCfg(Vrx::Ok, reply, 0);
        reply = text;
        window->connection().OnGetIdn(Vrx::Ok, reply, 0);
        reply = text;
        window->connection().OnGetIdn(Vrx::Ok, reply, 3);
        reply = text;
        window->connection().OnGetMState(Vrx::Ok, reply, 0);
        reply = text;
        window->recorder().OnMeas(Vrx::Ok, reply, 1 | Recorder::LastOfCycle);
    }
    // Whatever the cfg replies said, no more than four modules or module tabs may exist.
    EXPECT_LE(window->modules().size(), 4u);
    EXPECT_LE(window->modulePageControls().TabControl->Tabs()->Count(), 4);
}

} // namespace
