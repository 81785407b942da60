// The module settings page against the simulated instrument: reading kvlu and kvli channels, editing
// and writing them back, the checks before a write, and what refusals, short replies, time-outs and the
// instrument's removal do to a read or a write. The page stays hidden in the program; these tests show it.

#include "SimulatorFixture.h"

#include "mainwin/AppStrings.h"
#include "support/EventLoop.h"
#include "ui/Buttons.h"
#include "ui/ComboBox.h"
#include "ui/Containers.h"
#include "ui/Edits.h"
#include "ui/Labels.h"
#include "ui/Menus.h"
#include "ui/PageControl.h"
#include "ui/Ranges.h"
#include "ui/ValueListEditor.h"

#include <cmath>
#include <limits>

namespace {

using vrxsim::FaultKind;
using vrxsim::Trigger;

class ModulePageOnTheSimulator : public OnTheSimulator {
protected:
    void Start(unsigned replyTimeoutMs = 5000)
    {
        PlugInstrument(0);
        OpenWindow(replyTimeoutMs);
        WaitUntilDiscovered();
        ShowThePage();
    }

    // What would make the page visible: its tab shown and entered.
    void ShowThePage()
    {
        window->OptionsTab->SetTabVisible(true);
        window->Tabs->SetActivePage(window->OptionsTab);
    }

    // The user chooses a module tab and a channel; the page shows the channel once it has it.
    void Choose(int tab, int channel)
    {
        window->modulePage().TabControlChanging();
        window->modulePageControls().TabControl->SetTabIndex(tab);
        window->modulePageControls().cbModuleChannel->SetItemIndex(channel);
        window->modulePage().TabControlChange();
        WaitUntilIdle();
    }

    void WaitUntilIdle()
    {
        ASSERT_TRUE(SpinEventLoopUntil([this] { return !window->modulePage().Busy(); }, 10000));
    }

    // Writes with the answer Yes and waits until the write and the read after it have ended.
    void Write()
    {
        const size_t asked = dialogs.Messages.size();
        dialogs.MessageResults.push_back(mrYes);
        window->modulePageControls().WriteOptionsBtn->click();
        // The answer starts the write at once, and its end the read.
        ASSERT_TRUE(SpinEventLoopUntil([&] { return dialogs.Messages.size() > asked; }));
        WaitUntilIdle();
    }

    QStringList Rows() const { return window->modulePageControls().SensorView->Strings()->ToStringList(); }

    // The temperature the instrument reports for a channel now.
    double Temperature(unsigned module, unsigned channel)
    {
        double temperature = std::numeric_limits<double>::quiet_NaN();
        bool done = false;
        window->protocol().Meas(
            module, channel,
            [&](int status, QByteArray& reply, int) {
                if (status == Vrx::Ok)
                    temperature = reply.split(' ').value(0).toDouble();
                done = true;
            },
            0);
        EXPECT_TRUE(SpinEventLoopUntil([&] { return done; }));
        return temperature;
    }

    vrxsim::ChannelSettings Stored(int module, int channel)
    {
        return driver->With([&](vrxsim::InstrumentEndpoint& e) { return e.Model().Stored(module, channel); });
    }

    // The red log lines of channel reads without their values.
    QStringList QueryErrors() const { return LogLinesWith(*window, "query error: "); }
};

TEST_F(ModulePageOnTheSimulator, ThePageIsCompleteButHidden)
{
    PlugInstrument(0);
    OpenWindow();
    WaitUntilDiscovered();
    EXPECT_FALSE(window->OptionsTab->TabVisible());
    EXPECT_NE(window->Tabs->ActivePage(), window->OptionsTab);
    for (const char* name :
         {"OptionsTab",        "TabControl",      "ModuleGroupBox", "StaticText1",    "cbModuleChannel",
          "gbChannelSettings", "stMeasMode",      "cbMeasMode",     "stSensor",       "cbSensor",
          "ReadOptionsBtn",    "WriteOptionsBtn", "GroupBox10",     "StaticText13",   "edFilterSize",
          "StaticText14",      "edFilterLevel",   "ReadFParamBtn",  "WriteFParamBtn", "StaticText16",
          "SensorView",        "SetStdCoefBtn",   "StdCoefPopup",   "ProgressPnl",    "QueryProgress"})
        EXPECT_NE(window->FindComponent(QString::fromLatin1(name)), nullptr) << name;
    // Its module tabs follow the discovery all the same; nothing is read while nobody looks.
    EXPECT_EQ(window->modulePageControls().TabControl->Tabs()->ToStringList(),
              QStringList({"ModuleI", "ModuleII", "ModuleIII"}));
    EXPECT_TRUE(window->modulePageControls().ModuleGroupBox->Visible());
    for (const auto& [number, module] : window->modules())
        EXPECT_EQ(module.chRead, (std::array<bool, 3>{})) << number;
    EXPECT_EQ(window->modulePage().OptModule(), 0u);
}

struct ReadCase {
    const char* name;
    int tab;
    int channel;
    const char* boxCaption;
    int sensorCaption; // message
    bool modeShown;
    int mode;
    int sensor;
    const char* sensorText;
    QStringList rows;
    bool defaultsButton;
};

class ChannelReads : public ModulePageOnTheSimulator, public ::testing::WithParamInterface<ReadCase> {};

// Every field as the page formats it: coefficients by the sensor type, the threshold with three decimals,
// a thermocouple's cold junction as the channel that measures it.
TEST_P(ChannelReads, ShowEveryField)
{
    const ReadCase& c = GetParam();
    Start();
    Choose(c.tab, c.channel);
    const unsigned module = window->modulePage().OptModule();
    ASSERT_NE(module, 0u);
    EXPECT_TRUE(window->modules().at(module).chRead[static_cast<size_t>(c.channel)]);
    EXPECT_TRUE(window->modulePageControls().TabControl->Enabled());
    EXPECT_EQ(window->modulePageControls().ModuleGroupBox->Caption(), QString::fromUtf8(c.boxCaption));
    EXPECT_EQ(window->modulePageControls().stSensor->Caption(), AppString(c.sensorCaption));
    EXPECT_EQ(window->modulePageControls().cbMeasMode->Visible(), c.modeShown);
    EXPECT_EQ(window->modulePageControls().stMeasMode->Visible(), c.modeShown);
    if (c.modeShown) {
        EXPECT_EQ(window->modulePageControls().cbMeasMode->ItemIndex(), c.mode);
    }
    EXPECT_EQ(window->modulePageControls().cbSensor->ItemIndex(), c.sensor);
    EXPECT_EQ(window->modulePageControls().cbSensor->Text(), QString::fromUtf8(c.sensorText));
    EXPECT_EQ(window->modulePageControls().edFilterSize->Text(), "10");
    EXPECT_EQ(window->modulePageControls().edFilterLevel->Text(), "0.050");
    EXPECT_EQ(Rows(), c.rows);
    EXPECT_EQ(window->modulePageControls().SetStdCoefBtn->Visible(), c.defaultsButton);
    EXPECT_TRUE(Boxes().isEmpty());
    EXPECT_TRUE(QueryErrors().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChannelReads,
    ::testing::Values(ReadCase{"Platinum",
                               0,
                               0,
                               " Ω/mV  ",
                               18,
                               true,
                               1,
                               18,
                               "TCП",
                               {"Ro=100.00000", "A=3.90830E-03", "B=-5.77500E-07", "C=-4.18300E-12"},
                               true},
                      ReadCase{
                          "ThermocoupleReferencedToI1", 0, 1, " Ω/mV  ", 18, true, 0, 7, "ТП K", {"Tck=I.1"}, false},
                      ReadCase{"Sprt",
                               1,
                               1,
                               " Ω/mV  ",
                               18,
                               true,
                               1,
                               21,
                               "ЭTC",
                               {"R0.01=25.50000", "a=0.000000E+00", "b=0.000000E+00", "c=0.000000E+00",
                                "d=0.000000E+00", "W660=0.00000000", "M=0.000000E+00"},
                               false},
                      ReadCase{"CurrentLinear",
                               2,
                               0,
                               " mA  ",
                               19,
                               false,
                               -1,
                               1,
                               "Линейный",
                               {"Ток 1=4.00", "Температура 1=0.00", "Ток 2=20.00", "Температура 2=100.00"},
                               false},
                      ReadCase{"CurrentWithoutFunction", 2, 2, " mA  ", 19, false, -1, 0, "нет", {}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// A channel once read is shown from the cache; "Read from instrument" asks the instrument again.
TEST_F(ModulePageOnTheSimulator, ACachedChannelIsReadAgainOnlyOnRequest)
{
    Start();
    Choose(0, 0);
    driver->With([](vrxsim::InstrumentEndpoint& e) { e.Model().Execute("pass1 'mem:sens1:coef1 101'"); });
    window->modulePageControls().cbModuleChannel->SetItemIndex(1);
    window->modulePage().cbModuleChannelChange();
    WaitUntilIdle();
    EXPECT_EQ(Rows(), QStringList{"Tck=I.1"});
    window->modulePageControls().cbModuleChannel->SetItemIndex(0);
    window->modulePage().cbModuleChannelChange();
    EXPECT_FALSE(window->modulePage().Busy());
    EXPECT_EQ(Rows().value(0), "Ro=100.00000");
    window->modulePageControls().ReadOptionsBtn->click();
    EXPECT_TRUE(window->modulePage().Reading());
    EXPECT_FALSE(window->modulePageControls().TabControl->Enabled());
    WaitUntilIdle();
    EXPECT_EQ(Rows().value(0), "Ro=101.00000");
}

// Read, edit with the nominal sensor menu and by hand (a decimal comma too), write: the instrument stores
// the settings, measures with them, and the page shows what it reads back.
TEST_F(ModulePageOnTheSimulator, WriteStoreAndReadBackChangesTheReadings)
{
    Start();
    Choose(0, 0);
    const double before = Temperature(1, 1);
    EXPECT_NEAR(before, 22.0, 0.2);

    window->modulePageControls().SetStdCoefBtn->click();
    const QList<TMenuItem*> items = window->modulePageControls().StdCoefPopup->Items();
    ASSERT_EQ(items.size(), 14);
    EXPECT_EQ(items[3]->Caption(), "100P");
    items[3]->trigger();
    window->modulePageControls().StdCoefPopup->close();
    window->modulePageControls().SensorView->SetCells(1, 1, QStringLiteral("110,5"));
    window->modulePageControls().edFilterSize->SetText(QStringLiteral("12"));
    Write();

    EXPECT_EQ(Boxes(), QStringList{AppString(5)});
    EXPECT_FALSE(window->modulePageControls().ProgressPnl->Visible());
    EXPECT_TRUE(window->modules().at(1).chRead[0]);
    EXPECT_EQ(Rows(), QStringList({"Ro=110.50000", "A=3.96900E-03", "B=-5.84100E-07", "C=-4.33000E-12"}));
    EXPECT_EQ(window->modulePageControls().edFilterSize->Text(), "12");
    const vrxsim::ChannelSettings stored = Stored(1, 1);
    EXPECT_EQ(stored.coef[0], 110.5);
    EXPECT_EQ(stored.coef[1], 3.969E-3);
    EXPECT_EQ(stored.filterSize, 12);
    const double after = Temperature(1, 1);
    EXPECT_LT(after, before - 5);
}

// A thermocouple's coefficient 1 naming a channel sets that channel as its cold junction and 0.0 as the
// coefficient; a number sets no channel.
TEST_F(ModulePageOnTheSimulator, AThermocoupleWritesItsColdJunction)
{
    Start();
    Choose(0, 1);
    window->modulePageControls().SensorView->SetCells(1, 1, QStringLiteral("II.3"));
    Write();
    EXPECT_EQ(Rows(), QStringList{"Tck=II.3"});
    EXPECT_EQ(Stored(1, 2).coef[0], 0.0);

    window->modulePageControls().SensorView->SetCells(1, 1, QStringLiteral("20.5"));
    Write();
    EXPECT_EQ(Rows(), QStringList{"Tck=20.50000"});
    EXPECT_EQ(Stored(1, 2).coef[0], 20.5);
    EXPECT_EQ(Boxes(), QStringList({AppString(5), AppString(5)}));
}

struct CheckCase {
    const char* name;
    int tab;
    int channel;
    int mode;   // chosen mode, or -2 to keep it
    int sensor; // chosen sensor, or -2 to keep it
    const char* size;
    const char* level;
    const char* coef1;
    int message; // 5: accepted, the question is asked
};

// What is checked before the question: each refusal shows its message and nothing is asked or sent.
TEST_F(ModulePageOnTheSimulator, ChecksBeforeWriting)
{
    const CheckCase cases[] = {
        {"NoMode", 0, 0, -1, 0, nullptr, nullptr, nullptr, 22},
        {"NoSensor", 0, 0, -2, -1, nullptr, nullptr, nullptr, 23},
        {"NegativeThreshold", 0, 0, -2, -2, nullptr, "-0.5", nullptr, 24},
        {"ThresholdNotANumber", 0, 0, -2, -2, nullptr, "0.0.5", nullptr, 24},
        {"NoThreshold", 0, 0, -2, -2, nullptr, "", nullptr, 24},
        {"InfiniteThreshold", 0, 0, -2, -2, nullptr, "inf", nullptr, 24},
        {"LengthZero", 0, 0, -2, -2, "0", nullptr, nullptr, 25},
        {"Length101", 0, 0, -2, -2, "101", nullptr, nullptr, 25},
        {"LengthNotAnInteger", 0, 0, -2, -2, "1e1", nullptr, nullptr, 25},
        {"NoLength", 0, 0, -2, -2, "", nullptr, nullptr, 25},
        {"CoefficientNotANumber", 0, 0, -2, -2, nullptr, nullptr, "abc", 26},
        {"NoCoefficient", 0, 0, -2, -2, nullptr, nullptr, "", 26},
        {"ChannelNameForAResistanceThermometer", 0, 0, -2, -2, nullptr, nullptr, "II.3", 26},
        {"NoConversionFunction", 2, 0, -2, -1, nullptr, nullptr, nullptr, 27},
        {"ScalingNotANumber", 2, 0, -2, -2, nullptr, nullptr, "4 mA", 26},
        {"CurrentNegativeThreshold", 2, 0, -2, -2, nullptr, "-0.5", nullptr, 24},
        {"CurrentLengthZero", 2, 0, -2, -2, "0", nullptr, nullptr, 25},
        {"CurrentLength101", 2, 0, -2, -2, "101", nullptr, nullptr, 25},
        {"Length1AndThreshold0", 0, 0, -2, -2, "1", "0", nullptr, 5},
        {"Length100AndADecimalComma", 0, 0, -2, -2, "100", "0,5", "100,5", 5},
        {"ChannelNameForAThermocouple", 0, 1, -2, -2, nullptr, nullptr, "II.3", 5},
        {"Scaling", 2, 0, -2, -2, nullptr, nullptr, "3.5", 5},
    };
    Start();
    std::map<std::pair<int, int>, ModuleChannel> read;
    for (const CheckCase& c : cases) {
        if (read.count({c.tab, c.channel}))
            continue;
        Choose(c.tab, c.channel);
        read[{c.tab, c.channel}] =
            window->modules().at(window->modulePage().OptModule()).channels[static_cast<size_t>(c.channel)];
    }
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(c.name);
        Choose(c.tab, c.channel);
        // As it was read: the previous case stored its edits.
        const unsigned module = window->modulePage().OptModule();
        window->modules().at(module).channels[static_cast<size_t>(c.channel)] = read[{c.tab, c.channel}];
        window->modulePage().ShowChannel(module, c.channel);
        if (c.mode != -2)
            window->modulePageControls().cbMeasMode->SetItemIndex(c.mode);
        if (c.sensor != -2)
            window->modulePageControls().cbSensor->SetItemIndex(c.sensor);
        if (c.size)
            window->modulePageControls().edFilterSize->SetText(QString::fromLatin1(c.size));
        if (c.level)
            window->modulePageControls().edFilterLevel->SetText(QString::fromLatin1(c.level));
        if (c.coef1)
            window->modulePageControls().SensorView->SetCells(1, 1, QString::fromLatin1(c.coef1));
        const size_t boxes = dialogs.Messages.size();
        if (c.message == 5)
            dialogs.MessageResults.push_back(mrNo);
        window->modulePage().WriteOptionsBtnClick();
        ASSERT_TRUE(SpinEventLoopUntil([&] { return dialogs.Messages.size() == boxes + 1; }));
        WaitUntilIdle();
        const TMessageBoxRequest& box = dialogs.Messages.back();
        EXPECT_EQ(box.Text, AppString(c.message));
        EXPECT_EQ(box.Buttons, c.message == 5 ? TMsgButtons::YesNo : TMsgButtons::OK);
        EXPECT_EQ(window->protocol().PendingCount(), 0u);
        EXPECT_FALSE(window->modulePageControls().ProgressPnl->Visible());
    }
    EXPECT_TRUE(dialogs.MessageResults.empty());
}

struct RefusalCase {
    const char* name;
    const char* pattern;
    FaultKind kind;
    QStringList boxes;
};

class WriteRefusals : public ModulePageOnTheSimulator, public ::testing::WithParamInterface<RefusalCase> {};

// A write with a refused command, by "failed" or by the instrument's error reply, ends with message 30,
// never as a success, and reads the channel again.
TEST_P(WriteRefusals, EndWithTheFailureMessage)
{
    const RefusalCase& c = GetParam();
    Start();
    Choose(0, 0);
    AddFault(c.pattern, Trigger::Once(), MakeFault(c.kind));
    Write();
    ASSERT_TRUE(SpinEventLoopUntil([&] { return Boxes().size() == c.boxes.size(); }));
    EXPECT_EQ(Boxes(), c.boxes);
    EXPECT_TRUE(window->modules().at(1).chRead[0]);
    EXPECT_FALSE(window->modulePageControls().ProgressPnl->Visible());
    EXPECT_TRUE(window->modulePageControls().TabControl->Enabled());
    EXPECT_EQ(Rows().size(), 4);
}

const QString Refused = "Failed to write the channel settings. 'Failed' code returned";
const QString Proceed = "The channel settings will be changed. Proceed?";
const QString ErrorReply = "Failed to write the channel settings. Request error: '!E9 injected fault'";

INSTANTIATE_TEST_SUITE_P(
    Cases, WriteRefusals,
    ::testing::Values(
        RefusalCase{"FailedCoefficient", "mem:sens1:coef2 ", FaultKind::Refuse, {Proceed, Refused}},
        RefusalCase{"FailedStore", "mem:store3", FaultKind::Refuse, {Proceed, Refused}},
        RefusalCase{
            "ErrorReplyToTheThreshold", "sens1:filter:level ", FaultKind::ErrorReply, {Proceed, ErrorReply, Refused}},
        RefusalCase{"ErrorReplyToTheUpdate", "updc", FaultKind::ErrorReply, {Proceed, ErrorReply, Refused}}),
    [](const auto& info) { return std::string(info.param.name); });

struct ShortReplyCase {
    const char* name;
    int channel;
    const char* pattern;
    const char* reply;
    const char* logLine;
    const char* filterSize;
    QStringList rows;
};

class ShortReplies : public ModulePageOnTheSimulator, public ::testing::WithParamInterface<ShortReplyCase> {};

// A reply without its value is logged in red with its query's name, leaves the field at its cleared
// value, and the read still completes: the module tabs are enabled again.
TEST_P(ShortReplies, AreLoggedAndTheReadCompletes)
{
    const ShortReplyCase& c = GetParam();
    Start();
    AddFault(c.pattern, Trigger::Once(), MakeFault(FaultKind::Replace, c.reply));
    Choose(0, c.channel);
    EXPECT_TRUE(window->modules().at(1).chRead[static_cast<size_t>(c.channel)]);
    EXPECT_TRUE(window->modulePageControls().TabControl->Enabled());
    EXPECT_EQ(QueryErrors(), QStringList{QString::fromLatin1(c.logLine)});
    const std::vector<LogLine> lines = LogLines(*window);
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                            [&](const LogLine& line) { return line.red && line.text == c.logLine; }));
    EXPECT_EQ(window->modulePageControls().edFilterSize->Text(), c.filterSize);
    EXPECT_EQ(Rows(), c.rows);
    EXPECT_TRUE(Boxes().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Cases, ShortReplies,
                         ::testing::Values(ShortReplyCase{"LengthWithoutItsEcho",
                                                          0,
                                                          "sens1:filter:size?",
                                                          "10",
                                                          "'sens:filter:size?' query error: '10'",
                                                          "0",
                                                          {"Ro=100.00000", "A=3.90830E-03", "B=-5.77500E-07",
                                                           "C=-4.18300E-12"}},
                                           ShortReplyCase{"ColdJunctionWithOneField",
                                                          1,
                                                          "tcold12?",
                                                          "tcold12 1",
                                                          "'tcold?' query error: 'tcold12 1'",
                                                          "10",
                                                          {"Tck=0.00000"}},
                                           ShortReplyCase{"CoefficientWithoutItsValue",
                                                          0,
                                                          "mem:sens1:coef2?",
                                                          "mem:sens1:coef2",
                                                          "'mem:sens:coef?' query error: 'mem:sens1:coef2'",
                                                          "10",
                                                          {"Ro=100.00000", "A=", "B=-5.77500E-07", "C=-4.18300E-12"}}),
                         [](const auto& info) { return std::string(info.param.name); });

// A read query that times out ends the read: the failure is shown once, the tabs are enabled, the
// channel stays unread, and the next read works.
TEST_F(ModulePageOnTheSimulator, ATimeOutInTheMiddleOfAReadEndsIt)
{
    Start(1000);
    AddFault("mem:sens1:coef5?", Trigger::Once(), MakeFault(FaultKind::Silence));
    Choose(0, 0);
    ASSERT_TRUE(SpinEventLoopUntil([this] { return !Boxes().isEmpty(); }));
    EXPECT_EQ(Boxes(), QStringList{AppString(20)});
    EXPECT_TRUE(window->modulePageControls().TabControl->Enabled());
    EXPECT_TRUE(window->modulePageControls().ReadOptionsBtn->Enabled());
    EXPECT_FALSE(window->modules().at(1).chRead[0]);
    EXPECT_EQ(window->modulePageControls().cbSensor->ItemIndex(), -1); // the unread channel
    window->modulePage().ReadOptionsBtnClick();
    WaitUntilIdle();
    EXPECT_TRUE(window->modules().at(1).chRead[0]);
    EXPECT_EQ(Rows().size(), 4);
    EXPECT_EQ(Boxes().size(), 1);
}

// A write command that times out ends the write: the failure is shown once, the progress panel goes, the
// page is enabled again, nothing is read again, and the next write works.
TEST_F(ModulePageOnTheSimulator, ATimeOutInTheMiddleOfAWriteEndsIt)
{
    Start(1000);
    Choose(0, 0);
    AddFault("sens1:filter:level ", Trigger::Once(), MakeFault(FaultKind::Silence));
    Write();
    ASSERT_TRUE(SpinEventLoopUntil([this] { return Boxes().size() == 2; }));
    EXPECT_EQ(Boxes(), QStringList({AppString(5), AppString(28)}));
    EXPECT_FALSE(window->modulePageControls().ProgressPnl->Visible());
    EXPECT_TRUE(window->modulePageControls().WriteOptionsBtn->Enabled());
    EXPECT_TRUE(window->modulePageControls().TabControl->Enabled());
    EXPECT_TRUE(window->modules().at(1).chRead[0]);
    Write();
    EXPECT_EQ(Boxes().size(), 3);
}

// The instrument's removal ends a read with its message and clears the page: no tabs, no module box,
// no channel shown, the staging channels fresh, no module chosen.
TEST_F(ModulePageOnTheSimulator, RemovalEndsAReadAndClearsThePage)
{
    Start();
    Choose(0, 0);
    // The read waits for an answer that does not come.
    AddFault("mem:sens1:coef3?", Trigger::Once(), MakeFault(FaultKind::Silence));
    window->modulePage().ReadOptionsBtnClick();
    ASSERT_TRUE(window->modulePage().Reading());
    driver->Unplug();
    ASSERT_TRUE(SpinEventLoopUntil([this] { return !window->protocol().IsConnected(); }));
    EXPECT_FALSE(window->modulePage().Busy());
    ASSERT_TRUE(SpinEventLoopUntil([this] { return !Boxes().isEmpty(); }));
    EXPECT_EQ(Boxes(), QStringList{AppString(20)});
    EXPECT_TRUE(window->modulePageControls().TabControl->Enabled());
    EXPECT_EQ(window->modulePageControls().TabControl->Tabs()->Count(), 0);
    EXPECT_FALSE(window->modulePageControls().ModuleGroupBox->Visible());
    EXPECT_EQ(window->modulePageControls().SensorView->Strings()->Count(), 0);
    EXPECT_EQ(window->modulePageControls().cbSensor->ItemIndex(), -1);
    EXPECT_EQ(window->modulePageControls().cbMeasMode->ItemIndex(), -1);
    EXPECT_TRUE(window->modulePageControls().edFilterSize->Text().isEmpty());
    EXPECT_TRUE(window->modulePageControls().edFilterLevel->Text().isEmpty());
    EXPECT_EQ(window->modulePage().OptModule(), 0u);
    EXPECT_EQ(window->modulePage().OptChannel(), 0);
    EXPECT_EQ(window->modulePage().EditKvlu().GetMeasMode(), -1);
    EXPECT_TRUE(window->modulePage().EditKvlu().filterSize.isEmpty());
}

// The identity of the module on the chosen tab shows it anew while the page is in view; tab positions
// count the fitted modules only (modules I and III: module III on the second tab).
TEST_F(ModulePageOnTheSimulator, TheIdentityOfTheChosenModuleShowsItAnew)
{
    PlugInstrument(0);
    AddFault("cfg?", Trigger::Always(), MakeFault(FaultKind::Replace, "1,3"));
    vrxsim::Fault slow = MakeFault(FaultKind::Delay);
    slow.delayMs = 300;
    AddFault("pass1 '*idn?'", Trigger::Once(), slow);
    OpenWindow();
    ShowThePage();
    ASSERT_TRUE(SpinEventLoopUntil([this] { return window->modulePageControls().TabControl->Tabs()->Count() == 2; }));
    window->modulePageControls().TabControl->SetTabIndex(1);
    WaitUntilDiscovered();
    ASSERT_TRUE(SpinEventLoopUntil([this] { return window->modules().at(3).chRead[0]; }));
    WaitUntilIdle();
    EXPECT_EQ(window->modulePage().OptModule(), 3u);
    EXPECT_EQ(window->modulePageControls().stSensor->Caption(), AppString(19));
    EXPECT_EQ(window->modulePageControls().cbSensor->Text(), "Линейный");
    EXPECT_EQ(window->modules().at(1).chRead, (std::array<bool, 3>{}));
}

// The user's own switch of module tabs goes through the tab control's events.
TEST_F(ModulePageOnTheSimulator, ChoosingATabReadsItsModule)
{
    Start();
    window->modulePageControls().TabControl->setCurrentIndex(2);
    EXPECT_TRUE(window->modulePage().Reading());
    WaitUntilIdle();
    EXPECT_EQ(window->modulePage().OptModule(), 3u);
    EXPECT_TRUE(window->modules().at(3).chRead[0]);
    window->modulePageControls().cbModuleChannel->SetItemIndex(1);
    emit window->modulePageControls().cbModuleChannel->activated(1);
    WaitUntilIdle();
    EXPECT_TRUE(window->modules().at(3).chRead[1]);
    EXPECT_EQ(window->modulePageControls().cbSensor->Text(), "Корень");
}

} // namespace
