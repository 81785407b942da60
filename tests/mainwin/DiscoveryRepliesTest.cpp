// The discovery's replies handled one by one: what each makes the window ask next, what it learns, and
// replies no instrument should send.

#include "WindowHelpers.h"

#include "WindowFixture.h"
#include "mainwin/MainForm.h"
#include "support/TestHidDevice.h"
#include "support/session/OneDeviceLender.h"
#include "ui/Memo.h"
#include "ui/PageControl.h"
#include "ui/StatusBar.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

class DiscoveryReplies : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        MainFrmOptions options = Options();
        options.lender = &lender;
        Open(options);
        window->settings().Log = true;
        ConnectThroughTheMenu(*window, device);
        ASSERT_EQ(window->connection().DiscoveryState(), Connection::Discovery::Running);
        ASSERT_EQ(Sent(), "msta?\n");
        // The engine forgets that question (as an unplug would, which ends no discovery by itself); each
        // test hands the window its replies itself.
        window->protocol().SetDevice(nullptr);
        window->protocol().SetDevice(&device);
        window->logPageControls().LogMemo->clear();
    }

    // The command of the first report written since the last call, up to its line feed.
    QByteArray Sent()
    {
        if (device.Written().empty())
            return {};
        const QByteArray report = device.Written().front();
        device.ClearWritten();
        return report.mid(1, report.indexOf('\n'));
    }

    TestHidDevice device;
    OneDeviceLender lender{device};
};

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
    window->connection().OnGetMState(Vrx::Ok, reply, 0);
    EXPECT_EQ(Sent(), QByteArray(c.next));
    const bool malformed = !*c.next;
    EXPECT_EQ(window->connection().DiscoveryState() == Connection::Discovery::Failed, malformed);
    EXPECT_EQ(LogLinesWith(*window, "'msta?' query error: ").size(), malformed ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, ModuleStateReplies,
                         ::testing::Values(StateCase{"AllReady", "1,1,1,1", "cfg?\n"},
                                           StateCase{"OneStarting", "1,1,0,2\r", "msta?\n"},
                                           StateCase{"ZeroBeyondTheFourth", "1,1,1,1,0", "cfg?\n"},
                                           StateCase{"NotIntegersAreReady", "x,ready,1.0,-", "cfg?\n"},
                                           StateCase{"BlanksAroundAZero", " 1, 0 ,1,1 ", "msta?\n"},
                                           StateCase{"ThreeFields", "1,1,1", ""}, StateCase{"Empty", "", ""},
                                           StateCase{"ControlBytesOnly", "\x01\x02\x7f", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DiscoveryReplies, IdentitiesMakeTheModulesAndTheStatusText)
{
    QByteArray cfg("2,4");
    window->connection().OnGetCfg(Vrx::Ok, cfg, 0);
    EXPECT_EQ(Sent(), "*idn?\n");
    EXPECT_EQ(window->connection().PendingIdentities(), 3);
    EXPECT_EQ(window->modulePageControls().TabControl->Tabs()->ToStringList(), QStringList({"ModuleII", "ModuleIV"}));

    struct {
        int tag;
        const char* reply;
    } replies[] = {
        {0, "NORVAD VRX,VRX00123,2.05"},
        {2, "NORVAD, KVLU,U0452,1.12"}, // the split is strict: " KVLU" is not "KVLU"
        {4, "NORVAD,KVLU,U0454,1.13"},
    };
    for (auto& r : replies) {
        QByteArray reply(r.reply);
        window->connection().OnGetIdn(Vrx::Ok, reply, r.tag);
    }
    EXPECT_EQ(window->StatusBar->Panels(1)->Text(), "Vrx    S/N: VRX00123    v2.05    ");
    EXPECT_FALSE(window->modules()[2].isKvlu);
    EXPECT_TRUE(window->modules()[4].isKvlu);
    EXPECT_EQ(window->modules()[4].serialNo, "U0454");
    EXPECT_EQ(window->modules()[4].version, "v1.13");
    EXPECT_EQ(window->connection().DiscoveryState(), Connection::Discovery::Done);
}

TEST_F(DiscoveryReplies, ShortIdentitiesAreLoggedAndLeaveTheModuleAsItWas)
{
    QByteArray cfg("1");
    window->connection().OnGetCfg(Vrx::Ok, cfg, 0);
    QByteArray instrument("NORVAD VRX,VRX00123");
    window->connection().OnGetIdn(Vrx::Ok, instrument, 0);
    QByteArray module("NORVAD,KVLI,I0088");
    window->connection().OnGetIdn(Vrx::Ok, module, 1);
    EXPECT_EQ(LogLinesWith(*window, "'*idn?' query error: "),
              QStringList({"'*idn?' query error: 'NORVAD VRX,VRX00123'", "'*idn?' query error: 'NORVAD,KVLI,I0088'"}));
    EXPECT_TRUE(window->modules()[1].isKvlu);
    EXPECT_TRUE(window->modules()[1].serialNo.isEmpty());
    EXPECT_TRUE(window->StatusBar->Panels(1)->Text().isEmpty());
    EXPECT_EQ(window->connection().DiscoveryState(), Connection::Discovery::Done);
}

// Replies no instrument should send: huge, all separators, control bytes. Nothing breaks.
TEST_F(DiscoveryReplies, HostileRepliesAreSurvived)
{
    const QByteArray replies[] = {QByteArray(100000, ','), QByteArray(100000, '1'),
                                  QByteArray("1,2,3,4,4,3,2,1,9999999999999"), QByteArray("\xff\xfe,\x80,1", 7),
                                  QByteArray(70000, ' ')};
    for (const QByteArray& text : replies) {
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
    EXPECT_LE(window->modules().size(), 4u);
    EXPECT_LE(window->modulePageControls().TabControl->Tabs()->Count(), 4);
}

} // namespace
