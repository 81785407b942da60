// Connection and discovery against the simulated instrument: module states, configuration replies,
// removal and the return of the same instrument.

#include "SimulatorFixture.h"

#include "hid/HidDeviceController.h"
#include "hidsim/hidsim.h"
#include "mainwin/AppStrings.h"
#include "support/EventLoop.h"
#include "ui/Memo.h"
#include "ui/Menus.h"
#include "ui/PageControl.h"
#include "ui/StatusBar.h"
#include "ui/Timer.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <cerrno>

namespace {

using vrxsim::Fault;
using vrxsim::FaultKind;
using vrxsim::Trigger;

// silentReplies is how many of the first "msta?" questions get no answer. discovered says whether
// discovery should end as Done rather than Failed.
struct MStateCase {
    const char* name;
    int silentReplies;
    bool discovered;
};

class ModuleStates : public OnTheSimulator, public ::testing::WithParamInterface<MStateCase> {};

// "msta?" is asked again after each time-out, nine times at most.
TEST_P(ModuleStates, AreAskedAgainAfterTimeouts)
{
    const MStateCase& c = GetParam();
    PlugInstrument(0);
    driver->With([&](vrxsim::InstrumentEndpoint& endpoint) {
        // The fault is in place before the window opens, so it covers the very first "msta?".
        // FirstN(n) leaves the first n unanswered, and the model answers normally after that.
        endpoint.Faults().Add("msta?", Trigger::FirstN(c.silentReplies), MakeFault(FaultKind::Silence));
    });
    // A 40 ms reply time-out keeps ten time-outs far inside the 10 s wait below.
    OpenWindow(40);
    // The wait accepts either end state because the failing case never reaches Done. The
    // comparison afterwards tells the two apart.
    ASSERT_TRUE(SpinEventLoopUntil(
        [this] {
            return window->connection().DiscoveryState() == Connection::Discovery::Done ||
                   window->connection().DiscoveryState() == Connection::Discovery::Failed;
        },
        10000));
    EXPECT_EQ(window->connection().DiscoveryState() == Connection::Discovery::Done, c.discovered);
    const QStringList failures = LogLinesWith(*window, "OnGetMState timeout");
    // With nine silences no line containing this text is logged. With ten, it appears exactly
    // once.
    EXPECT_EQ(failures.size(), c.discovered ? 0 : 1);
    if (c.discovered) {
        EXPECT_EQ(window->modules().size(), 3u);
        EXPECT_TRUE(Boxes().isEmpty());
    } else {
        EXPECT_TRUE(window->modules().empty());
        // The box comes after the Failed state is reached, so it is waited for on its own.
        ASSERT_TRUE(SpinEventLoopUntil([this] { return !dialogs.Messages.empty(); }));
        EXPECT_EQ(Boxes(), QStringList({AppString(36)}));
    }
}

// NineSilent: nine time-outs, and the tenth question is answered, so discovery is Done. TenSilent:
// the tenth question also times out, no further question is asked, and discovery ends as Failed
// with AppString(36).
INSTANTIATE_TEST_SUITE_P(Cases, ModuleStates,
                         ::testing::Values(MStateCase{"NineSilent", 9, true}, MStateCase{"TenSilent", 10, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// An instrument whose node refuses to open for want of permission (no udev rule yet): the user is told so,
// once, in the interface language, and not to re-connect the cable (which the silent instrument above
// is told).
struct RefusalCase {
    const char* name;
    // error is the errno the simulated node's open fails with. english false runs the window with
    // En=0.
    int error;
    bool english;
};

class RefusedNode : public OnTheSimulator, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(RefusedNode, IsToldAsAPermissionFailure)
{
    const RefusalCase& c = GetParam();
    if (!c.english)
        WriteSettings("[App]\nEn=0\nLog=1\n");
    PlugInstrument(0);
    // From here on, opening this device's node fails with c.error. A result of 0 means the refusal
    // was set up.
    ASSERT_EQ(hidsim_refuse_open(driver->DeviceId(), c.error), 0);
    OpenWindow(40);
    ASSERT_TRUE(SpinEventLoopUntil(
        [this] { return window->connection().DiscoveryState() == Connection::Discovery::Failed; }, 10000));
    ASSERT_TRUE(SpinEventLoopUntil([this] { return !dialogs.Messages.empty(); }));
    for (int turn = 0; turn < 3; ++turn) // a second box would be shown by now
        QCoreApplication::processEvents();
    const QString told =
        c.english
            ? QStringLiteral("The instrument cannot be reached: this user has no permission to open its device node. "
                             "Install the udev rule data/70-vrx.rules as the README says, then unplug the instrument "
                             "and plug it in again.")
            : QStringLiteral("Нет доступа к термометру: у пользователя нет прав на открытие его устройства. "
                             "Установите правило udev data/70-vrx.rules, как описано в README, затем отключите "
                             "прибор и подключите его снова.");
    EXPECT_EQ(Boxes(), QStringList{told});
    // AppString(36), the box of the TenSilent case above, must not be shown next to the permission
    // text.
    EXPECT_FALSE(Boxes().contains(AppString(36)));
    EXPECT_EQ(LogLinesWith(*window, "data/70-vrx.rules").size(), 1) << "the log names the cause too";
}

// EACCES and EPERM both lead to the same permission text.
INSTANTIATE_TEST_SUITE_P(Cases, RefusedNode,
                         ::testing::Values(RefusalCase{"NoAccessEntry", EACCES, true},
                                           RefusalCase{"NotPermitted", EPERM, true},
                                           RefusalCase{"NoAccessEntryInRussian", EACCES, false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct CfgCase {
    const char* name;
    // reply replaces the instrument's answer to "cfg?". tabs and modules are the expected captions
    // and module numbers, in order.
    const char* reply;
    QStringList tabs;
    std::vector<unsigned> modules;
};

class Configurations : public OnTheSimulator, public ::testing::WithParamInterface<CfgCase> {};

// One tab per fitted module, ascending, whatever order or repeats the reply has.
TEST_P(Configurations, GiveSortedModuleTabs)
{
    const CfgCase& c = GetParam();
    PlugInstrument(0);
    Fault replace = MakeFault(FaultKind::Replace, c.reply);
    // Always() makes every "cfg?" get the replaced reply, not only the first.
    AddFault("cfg?", Trigger::Always(), replace);
    OpenWindow();
    WaitUntilDiscovered();
    EXPECT_EQ(window->modulePageControls().TabControl->Tabs()->ToStringList(), c.tabs);
    std::vector<unsigned> modules;
    // The numbers are collected in the container's own order, so the comparison also checks that
    // they ascend.
    for (const auto& [number, module] : window->modules())
        modules.push_back(number);
    EXPECT_EQ(modules, c.modules);
    // With no module there is no tab to select, so the index is -1. Otherwise the first tab is
    // selected.
    EXPECT_EQ(window->modulePageControls().TabControl->TabIndex(), c.modules.empty() ? -1 : 0);
}

// "3,1" gives 1,3 sorted. "2,2,1" drops the repeat. In "2,5,x,4" the 5 and the x are dropped,
// leaving 2,4. "0" gives no module tabs.
INSTANTIATE_TEST_SUITE_P(Cases, Configurations,
                         ::testing::Values(CfgCase{"Unordered", "3,1", {"ModuleI", "ModuleIII"}, {1, 3}},
                                           CfgCase{"Repeated", "2,2,1", {"ModuleI", "ModuleII"}, {1, 2}},
                                           CfgCase{"OutOfRange", "2,5,x,4", {"ModuleII", "ModuleIV"}, {2, 4}},
                                           CfgCase{"None", "0", {}, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OnTheSimulator, AFailedConfigurationEndsTheDiscovery)
{
    PlugInstrument(0);
    AddFault("cfg?", Trigger::Always(), MakeFault(FaultKind::ErrorReply, "!E1 unknown command"));
    OpenWindow();
    ASSERT_TRUE(
        SpinEventLoopUntil([this] { return window->connection().DiscoveryState() == Connection::Discovery::Failed; }));
    EXPECT_TRUE(window->modules().empty());
    ASSERT_TRUE(SpinEventLoopUntil([this] { return !dialogs.Messages.empty(); }));
    // The text is a fixed prefix followed by the instrument's error reply in single quotes, and
    // the same text goes to both the box and the log.
    const QString text = "Failed to get module configuration. Request error: '!E1 unknown command'";
    EXPECT_EQ(Boxes(), QStringList({text}));
    EXPECT_EQ(LogLinesWith(*window, text).size(), 1);
}

// A module that refuses its identity keeps the defaults of an unknown module; the identities after it
// still come and the discovery ends as done.
TEST_F(OnTheSimulator, AModuleRefusingItsIdentityLeavesTheOthersDiscovered)
{
    PlugInstrument(0);
    // This pattern targets only the identity question routed to module 2. Modules 1 and 3 are
    // asked normally.
    AddFault("pass2 '*idn?'", Trigger::Always(), MakeFault(FaultKind::ErrorReply, "!E3 busy"));
    OpenWindow();
    WaitUntilDiscovered();
    ASSERT_EQ(window->modules().size(), 3u);
    // isKvlu true and an empty serial are what module 2 keeps after its refusal. Module 3's serial
    // shows that discovery went on past module 2.
    EXPECT_TRUE(window->modules().at(2).isKvlu);
    EXPECT_TRUE(window->modules().at(2).serialNo.isEmpty());
    EXPECT_FALSE(window->modules().at(3).serialNo.isEmpty());
    // A filled instrument panel shows the connection was completed despite the error.
    EXPECT_FALSE(window->StatusBar->Panels(1)->Text().isEmpty());
    ASSERT_TRUE(SpinEventLoopUntil([this] { return !dialogs.Messages.empty(); }));
    const QString text = "Failed to get identification info. Request error: '!E3 busy'";
    EXPECT_EQ(Boxes(), QStringList{text});
    EXPECT_EQ(LogLinesWith(*window, text).size(), 1);
}

TEST_F(OnTheSimulator, AForeignDeviceIsNeitherListedNorLogged)
{
    vrxsim::DeviceIdentity foreign;
    foreign.product = "other";
    // No instrument was plugged by the fixture here. The foreign device goes into driver so that
    // TearDown stops it.
    driver = std::make_unique<vrxsim::HidSimDriver>(vrxsim::DemoConfig(), vrxsim::EndpointOptions{}, foreign);
    ASSERT_TRUE(driver->Plug());
    driver->Start();
    OpenWindow();
    bool changed = false;
    // Waiting for a device change shows that the foreign device has been seen. Without it, an
    // empty list could mean only that nothing had been enumerated yet.
    window->HidController->SetOnDeviceChange([&](THidDeviceController*) { changed = true; });
    ASSERT_TRUE(SpinEventLoopUntil([&] { return changed; }));
    EXPECT_TRUE(window->connection().Devices().empty());
    // Not even a removal or arrival line is logged for a foreign product.
    EXPECT_TRUE(LogLines(*window).empty());
}

struct ReturnCase {
    const char* name;
    // minutesAway is how far the window's clock is moved forward before the instrument is plugged
    // back in.
    double minutesAway;
    bool goneAgain; // removed again while its modules were still being discovered
    bool resumes;
};

class Return : public OnTheSimulator, public ::testing::WithParamInterface<ReturnCase> {};

// The instrument unplugged while recording comes back: within ten minutes it is connected at once and
// recording resumes once its modules are known; later, or after it went away again, it does not.
TEST_P(Return, OfTheInstrumentWhileRecording)
{
    const ReturnCase& c = GetParam();
    PlugInstrument(300);
    // A short reply time-out: the silent first question of the instrument that goes again is given up
    // on quickly.
    OpenWindow(400);
    WaitUntilDiscovered();
    // Two data lines first, so that the unplug below interrupts a recording that is really
    // running.
    RecordLines(2);
    ASSERT_FALSE(window->StatusBar->Panels(1)->Text().isEmpty());
    // The console is writable only while connected; after the unplug it must be read-only again.
    ASSERT_FALSE(window->consolePageControls().edConsole->isReadOnly());

    driver->Unplug();
    ASSERT_TRUE(SpinEventLoopUntil([this] { return window->connection().Devices().empty(); }));
    EXPECT_FALSE(window->recorder().Recording());
    EXPECT_FALSE(window->protocol().IsConnected());
    // The removed serial and the recording flag are kept, and the return is matched against them
    // later.
    EXPECT_EQ(window->connection().RemovedSerial(), "VRX00123");
    EXPECT_TRUE(window->connection().RemovedWhileRecording());
    EXPECT_EQ(LogLinesWith(*window, "Removal Vrx: VRX00123").size(), 1);
    EXPECT_EQ(window->StatusBar->Panels(0)->Text(), "Thermometer: not selected");
    EXPECT_TRUE(window->StatusBar->Panels(1)->Text().isEmpty()) << "no instrument named";
    EXPECT_TRUE(window->consolePageControls().edConsole->isReadOnly());
    EXPECT_TRUE(window->DevPopup->Items().isEmpty());

    // The offset is in days: two minutes is 2/MinsPerDay. With 2 minutes the return falls inside
    // the ten-minute window and recording resumes; with 11 it falls outside.
    clockOffset += c.minutesAway / MinsPerDay;
    if (c.goneAgain) {
        // It answers nothing at first, so that its discovery is still running when it goes again.
        AddFault("msta?", Trigger::FirstN(1), MakeFault(FaultKind::Silence));
        ASSERT_TRUE(driver->Plug());
        ASSERT_TRUE(SpinEventLoopUntil([this] { return window->protocol().IsConnected(); }));
        // Discovery is still Running here, which the silenced first "msta?" guarantees, so the
        // unplug below interrupts it.
        ASSERT_EQ(window->connection().DiscoveryState(), Connection::Discovery::Running);
        driver->Unplug();
        ASSERT_TRUE(SpinEventLoopUntil([this] { return window->connection().Devices().empty(); }));
    }
    // Each recording section starts with a ">;" header. Counting headers before and after shows
    // whether a new section was started.
    const size_t headers = ::RecordLines(*window).filter(QRegularExpression("^>;")).size();
    ASSERT_TRUE(driver->Plug());
    bool startedEarly = false;
    ASSERT_TRUE(SpinEventLoopUntil(
        [&] {
            // This latches if recording ever runs before discovery is Done, which must not happen.
            startedEarly = startedEarly || (window->recorder().Recording() &&
                                            window->connection().DiscoveryState() != Connection::Discovery::Done);
            return window->protocol().IsConnected() &&
                   window->connection().DiscoveryState() == Connection::Discovery::Done &&
                   !window->OneShortConnectTimer->Enabled() && (window->recorder().Recording() || !c.resumes);
        },
        10000));
    EXPECT_FALSE(startedEarly);
    EXPECT_EQ(window->recorder().Recording(), c.resumes);
    // The pending resumption is cleared in every case, whether it ran or not.
    EXPECT_FALSE(window->connection().ResumeDue());
    const size_t newHeaders = ::RecordLines(*window).filter(QRegularExpression("^>;")).size() - headers;
    // A resumption writes exactly one new header.
    EXPECT_EQ(newHeaders, c.resumes ? 1u : 0u);
    if (c.resumes)
        RecordLines(static_cast<int>(DataLines().size()) + 1);
    EXPECT_TRUE(Boxes().isEmpty());
}

// GoneAgainBeforeDiscovered uses 2 minutes, which alone would resume. It is the interrupted
// discovery that cancels the resumption.
INSTANTIATE_TEST_SUITE_P(Cases, Return,
                         ::testing::Values(ReturnCase{"AfterTwoMinutes", 2, false, true},
                                           ReturnCase{"AfterElevenMinutes", 11, false, false},
                                           ReturnCase{"GoneAgainBeforeDiscovered", 2, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// An identity that times out while the returned instrument is discovered ends the discovery: the user is
// told, and the interrupted recording does not resume on an instrument whose modules are not all known.
TEST_F(OnTheSimulator, AnIdentityTimeOutOnTheReturnEndsTheDiscoveryWithoutResuming)
{
    PlugInstrument(0);
    OpenWindow(400);
    WaitUntilDiscovered();
    RecordLines(1);
    driver->Unplug();
    ASSERT_TRUE(SpinEventLoopUntil([this] { return window->connection().Devices().empty(); }));

    // Only the first identity question after the return goes unanswered. That single time-out is
    // enough to end discovery as Failed.
    AddFault("*idn?", Trigger::FirstN(1), MakeFault(FaultKind::Silence));
    ASSERT_TRUE(driver->Plug());
    ASSERT_TRUE(SpinEventLoopUntil(
        [this] {
            return window->protocol().IsConnected() &&
                   window->connection().DiscoveryState() == Connection::Discovery::Failed &&
                   !window->OneShortConnectTimer->Enabled();
        },
        10000));
    // The recording stays off, and nothing is left pending to resume later.
    EXPECT_FALSE(window->recorder().Recording());
    EXPECT_FALSE(window->connection().ResumeDue());
    ASSERT_TRUE(SpinEventLoopUntil([this] { return !dialogs.Messages.empty(); }));
    EXPECT_EQ(Boxes(), QStringList({AppString(15)}));
}

// Two instruments: both listed, neither connected until the user chooses; the other one's removal
// leaves the connection alone.
TEST_F(OnTheSimulator, TwoInstrumentsWaitForTheUsersChoice)
{
    PlugInstrument(0);
    vrxsim::DeviceIdentity second;
    second.serial = "VRX00200";
    vrxsim::InstrumentConfig config = vrxsim::DemoConfig();
    // Both instruments answer at once, so both are listed before the connect timer runs out.
    config.bootMs = 0;
    config.serial = "VRX00200";
    vrxsim::HidSimDriver other(config, vrxsim::EndpointOptions{}, second);
    ASSERT_TRUE(other.Plug());
    other.Start();
    OpenWindow();
    ASSERT_TRUE(SpinEventLoopUntil(
        [this] { return window->connection().Devices().size() == 2 && !window->OneShortConnectTimer->Enabled(); }));
    EXPECT_FALSE(window->protocol().IsConnected());
    const QList<TMenuItem*> items = window->DevPopup->Items();
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0]->Caption(), "VRX00123");
    EXPECT_EQ(items[1]->Caption(), "VRX00200");

    // Triggering the menu item stands for the user's choice.
    items[1]->trigger();
    WaitUntilDiscovered();
    EXPECT_EQ(window->protocol().GetDevice()->SerialNumber(), "VRX00200");
    EXPECT_EQ(LogLinesWith(*window, "Connect to VRX00200").size(), 1);
    EXPECT_EQ(window->StatusBar->Panels(1)->Text(), "Vrx    S/N: VRX00200    v2.05    2024-01-15");

    driver->Unplug();
    ASSERT_TRUE(SpinEventLoopUntil([this] { return window->connection().Devices().size() == 1; }));
    EXPECT_TRUE(window->protocol().IsConnected());
    ASSERT_EQ(window->DevPopup->Items().size(), 1);
    EXPECT_EQ(window->DevPopup->Items()[0]->Caption(), "VRX00200");
    EXPECT_TRUE(window->DevPopup->Items()[0]->Checked());
    // The removal of the instrument that was not connected is not recorded as a removal of the
    // connected one.
    EXPECT_TRUE(window->connection().RemovedSerial().isEmpty());
    // other is a local driver that TearDown does not know of. The window goes first, then other is
    // stopped here.
    window.reset();
    other.Stop();
}

// The user connects another instrument while the returned one is still being discovered: the interrupted
// recording does not resume on it.
TEST_F(OnTheSimulator, AnotherChoiceCancelsTheResumption)
{
    PlugInstrument(0);
    vrxsim::DeviceIdentity second;
    second.serial = "VRX00200";
    vrxsim::InstrumentConfig config = vrxsim::DemoConfig();
    config.bootMs = 0;
    config.serial = "VRX00200";
    vrxsim::HidSimDriver other(config, vrxsim::EndpointOptions{}, second);
    ASSERT_TRUE(other.Plug());
    other.Start();
    OpenWindow();
    ASSERT_TRUE(SpinEventLoopUntil([this] { return window->connection().Devices().size() == 2; }));
    // Item 0 is taken as the fixture's instrument: after it is unplugged, the remaining device is
    // VRX00200.
    window->DevPopup->Items()[0]->trigger();
    WaitUntilDiscovered();
    RecordLines(1);

    driver->Unplug();
    ASSERT_TRUE(SpinEventLoopUntil([this] { return window->connection().Devices().size() == 1; }));
    // The silenced first "msta?" keeps the returned instrument's discovery running while the user
    // makes the other choice.
    AddFault("msta?", Trigger::FirstN(1), MakeFault(FaultKind::Silence));
    ASSERT_TRUE(driver->Plug());
    ASSERT_TRUE(SpinEventLoopUntil([this] { return window->protocol().IsConnected(); }));
    // A resumption is pending at this point. The choice below must cancel it.
    ASSERT_TRUE(window->connection().ResumeDue());
    const QList<TMenuItem*> items = window->DevPopup->Items();
    ASSERT_EQ(items.size(), 2);
    // Item 0 is asserted to be the other instrument before it is triggered.
    ASSERT_EQ(items[0]->Caption(), "VRX00200");
    items[0]->trigger();
    ASSERT_TRUE(SpinEventLoopUntil([this] {
        return window->connection().DiscoveryState() == Connection::Discovery::Done &&
               !window->OneShortConnectTimer->Enabled();
    }));
    EXPECT_EQ(window->protocol().GetDevice()->SerialNumber(), "VRX00200");
    // Connecting to another instrument leaves both the recording off and nothing due.
    EXPECT_FALSE(window->recorder().Recording());
    EXPECT_FALSE(window->connection().ResumeDue());
    window.reset();
    other.Stop();
}

} // namespace
