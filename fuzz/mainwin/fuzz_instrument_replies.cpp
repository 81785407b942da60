// Any replies from the instrument, handled as the main window handles them: the window's own subject
// objects ask through the protocol engine, and each line of the input answers the next question the
// engine has written. The first byte, modulo 5, chooses what asks:
//   0 ("A")  the discovery of a new connection ("msta?", "cfg?", the identities);
//   1 ("B")  recording: poll cycles of "meas" queries on every channel of modules I, II (kvlu) and III
//            (kvli);
//   2 ("M")  the module settings page: a channel read (sensor, filter, coefficients, cold junction), then
//            its write and the read that follows it; the byte divided by 5 chooses the module (modulo 3:
//            I, II, III) and divided by 15 the channel (modulo 3; "M": I.3, "9": III.1);
//   3 ("D")  the calibration page: the log read, then the coefficient backup;
//   4 ("E")  the calculators' coefficient write and the module's store.
//
// A line is one reply, cut at its first byte that ends a reply on the wire (CR, LF, NUL, TAB ...); a
// line that begins with "!" is the instrument's refusal, and a line that begins with byte 4 stands for
// no answer at all (the engine's time-out). What must hold besides running without fault: discovery
// knows only modules I to IV; every data line of the record has as many fields as its header; an action
// of either page ends once the engine has dropped its questions; and the coefficient write reports
// success exactly when every reply said "ok".
//
// The seeds (fuzz/seeds/fuzz_instrument_replies) are the simulated instrument's answers.

#include "base/DateTime.h"
#include "base/WindowsTimer.h"
#include "i18n/TranslationComponents.h"
#include "mainwin/AppStrings.h"
#include "mainwin/CalculatorHandOver.h"
#include "mainwin/CalibrationPage.h"
#include "mainwin/CalibrationPageControls.h"
#include "mainwin/ModulePage.h"
#include "mainwin/ModulePageControls.h"
#include "protocol/Vrx.h"
#include "session/ChannelTable.h"
#include "session/Connection.h"
#include "session/RecordChart.h"
#include "session/Recorder.h"
#include "session/Reporter.h"
#include "support/TestHidDevice.h"
#include "support/session/OneDeviceLender.h"
#include "ui/Buttons.h"
#include "ui/ComboBox.h"
#include "ui/ComponentOwner.h"
#include "ui/DialogComponents.h"
#include "ui/DialogService.h"
#include "ui/Memo.h"
#include "ui/PageControl.h"
#include "ui/Timer.h"

#include <QApplication>
#include <QByteArray>
#include <QList>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

// Answers every question of the program as a user who says yes and picks no file would.
class YesDialogs : public DialogService {
public:
    bool AskFileName(TFileDialogKind, TFileDialogRequest&, QWidget*) override { return false; }
    bool ChooseColor(int&, QWidget*) override { return false; }
    bool PrinterSetup(QPrinter&, QWidget*) override { return false; }
    int MessageBox(const TMessageBoxRequest& request, QWidget*) override
    {
        switch (request.Buttons) {
        case TMsgButtons::YesNo:
        case TMsgButtons::YesNoCancel:
            return mrYes;
        case TMsgButtons::OK:
        case TMsgButtons::OKCancel:
            return mrOk;
        default:
            return mrCancel;
        }
    }
    int ShowModal(TDialogForm&) override { return mrCancel; }
};

// What the subject objects tell the user: the messages shown, in order.
class MessageLog : public Reporter {
public:
    void WriteLog(const QString&) override {}
    void WriteLogError(const QString&) override {}
    void ShowMessage(int message) override { messages.push_back(message); }
    bool ReportReplyError(int status, int, int, const QByteArray&) override { return status != Vrx::Ok; }

    std::vector<int> messages;
};

// The instrument: each line of the input answers the question the engine has written.
class Replies {
public:
    explicit Replies(const QByteArray& text) : m_lines(text.split('\n')) {}

    // Answers the next question; false when nothing is asked or no line is left.
    bool AnswerOne(Vrx& protocol, TestHidDevice& device)
    {
        if (protocol.PendingCount() == 0 || m_next >= m_lines.size())
            return false;
        const QByteArray& line = m_lines[m_next++];
        device.ClearWritten();
        if (line.startsWith('\x04')) {
            protocol.ReplyTimeout();
            return true;
        }
        const QByteArray reply = Reply(line);
        answered.push_back(reply);
        // In reports of 64 bytes; the zero padding or the line feed ends the reply.
        const QByteArray bytes = reply + '\n';
        for (qsizetype at = 0; at < bytes.size(); at += 64)
            device.DeliverPayload(bytes.mid(at, 64));
        return true;
    }
    // Answers while `going` holds.
    template <typename Going> void AnswerWhile(Vrx& protocol, TestHidDevice& device, Going going)
    {
        while (going() && AnswerOne(protocol, device)) {}
    }
    bool Left() const { return m_next < m_lines.size(); }

    // The line up to its first byte that ends a reply on the wire.
    static QByteArray Reply(const QByteArray& line)
    {
        qsizetype end = 0;
        while (end < line.size() && static_cast<unsigned char>(line[end]) > 13)
            ++end;
        return line.left(end);
    }

    // The replies given, time-outs aside.
    std::vector<QByteArray> answered;

private:
    QList<QByteArray> m_lines;
    qsizetype m_next = 0;
};

// The instrument's side of a connection: the device the engine talks to.
struct Wire {
    Wire() { protocol.SetDevice(&device); }
    // The engine drops what it still has queued, telling the askers, while they are still there.
    void Disconnect()
    {
        protocol.SetDevice(nullptr);
        QCoreApplication::processEvents();
    }

    TestHidDevice device;
    Vrx protocol{nullptr, 1000000, 1000000}; // its time-outs come from the input
    MessageLog reporter;
};

// Modules I and II measure voltage and resistance (kvlu), module III current (kvli).
ModuleMap DemonstrationModules()
{
    ModuleMap modules;
    modules[1].InitKvlu();
    modules[2].InitKvlu();
    modules[3].InitKvli();
    return modules;
}

void Discovery(Replies& replies)
{
    Wire wire;
    ModuleMap modules;
    OneDeviceLender lender(wire.device);
    TComponentOwner owner;
    TTimer timer(&owner, QStringLiteral("OneShortConnectTimer"));
    Connection connection(wire.protocol, modules, lender, timer, wire.reporter, [] { return EncodeDate(2024, 3, 5); });
    QObject::connect(&connection, &Connection::ModulesFound, [](const std::vector<unsigned>& found) {
        for (size_t i = 0; i < found.size(); ++i)
            Check(found[i] >= 1 && found[i] <= 4 && (i == 0 || found[i - 1] < found[i]));
    });
    connection.Arrival(&wire.device);
    connection.Connect(0);
    replies.AnswerWhile(wire.protocol, wire.device,
                        [&] { return connection.DiscoveryState() == Connection::Discovery::Running; });
    for (const auto& [number, module] : modules)
        Check(number >= 1 && number <= 4);
    if (connection.DiscoveryState() == Connection::Discovery::Done)
        Check(connection.PendingIdentities() == 0);
    wire.Disconnect();
}

// The chart as the recording feeds it.
class Chart : public RecordChart {
public:
    bool Empty() const override { return m_empty; }
    double LastPointX() const override { return m_lastX; }
    void StartAt(TDateTime) override {}
    void AddCycle(TDateTime t, const std::vector<int>& rows, const std::vector<double>& values) override
    {
        Check(rows.size() == values.size());
        m_empty = false;
        m_lastX = t;
    }

private:
    bool m_empty = true;
    double m_lastX = 0;
};

void Recording(Replies& replies)
{
    Wire wire;
    const ModuleMap modules = DemonstrationModules();
    ChannelTable channels;
    for (int row = 1; row <= 24; ++row)
        channels.SetPolled(row, true);
    Chart chart;
    double seconds = 0;
    WindowsTimer pollTimer{2000, false};
    Recorder recorder(
        wire.protocol, modules, channels, chart, pollTimer, wire.reporter, [] { return EncodeDate(2024, 3, 5); },
        [&] { return seconds / SecsPerDay; });
    recorder.Start();
    while (recorder.Recording() && replies.Left()) {
        seconds += 2;
        recorder.Tick();
        replies.AnswerWhile(wire.protocol, wire.device, [] { return true; });
    }
    const RecordStore& record = recorder.Record().Store();
    for (int line = 1; line < record.Count(); ++line)
        Check(record.Line(line).count(u';') == record.Line(0).count(u';'));
    wire.Disconnect();
}

void ModuleSettings(Replies& replies, uint8_t choice)
{
    Wire wire;
    ModuleMap modules = DemonstrationModules();
    TComponentOwner owner;
    TPageControl pages(&owner, QStringLiteral("Tabs"));
    auto* sheet = new TTabSheet(&owner, QStringLiteral("OptionsTab"), &pages);
    const ModulePageControls controls = BuildModulePageControls(&owner, sheet, &pages);
    ModulePage page(controls, wire.protocol, modules, wire.reporter);
    page.SetNominalNames({"10P", "25P", "50P", "100P", "200P", "500P", "1000P"}, {"50C", "100C", "500C", "1000C"},
                         {"50N", "100N", "500N", "1000N"});
    page.ShowModules({1, 2, 3});

    // Choosing the tab and the channel reads the channel.
    controls.TabControl->SetTabIndex(choice / 5 % 3);
    controls.cbModuleChannel->SetItemIndex(choice / 15 % 3);
    page.TabControlChange();
    replies.AnswerWhile(wire.protocol, wire.device, [&] { return page.Busy(); });
    // Written back (the question answered yes), then read again.
    page.WriteOptionsBtnClick();
    QCoreApplication::processEvents();
    replies.AnswerWhile(wire.protocol, wire.device, [&] { return page.Busy(); });

    for (const auto& [number, module] : modules)
        for (const ModuleChannel& channel : module.channels) {
            if (const auto* kvlu = boost::get<kvlu::Channel>(&channel))
                Check(kvlu->GetSensorType() >= -1 && kvlu->GetSensorType() < kvlu::SensorTypeCount);
            else
                Check(boost::get<kvli::Channel>(channel).GetConvFunc() >= -1 &&
                      boost::get<kvli::Channel>(channel).GetConvFunc() < kvli::ConvFuncCount);
        }
    wire.Disconnect();
    Check(!page.Busy() && controls.ReadOptionsBtn->isEnabled());
}

void Calibration(Replies& replies)
{
    Wire wire;
    ModuleMap modules = DemonstrationModules();
    TComponentOwner owner;
    TPageControl pages(&owner, QStringLiteral("Tabs"));
    auto* sheet = new TTabSheet(&owner, QStringLiteral("ClbLogTab"), &pages);
    const CalibrationPageControls controls = BuildCalibrationPageControls(&owner, sheet, &pages);
    CalibrationPage page(wire.protocol, modules, wire.reporter, controls, nullptr,
                         [](const QString& key) { return key; });
    page.ClbLogReadBtnClick();
    replies.AnswerWhile(wire.protocol, wire.device, [&] { return page.Busy(); });
    QCoreApplication::processEvents();
    page.ClbCoefReadBtnClick();
    replies.AnswerWhile(wire.protocol, wire.device, [&] { return page.Busy(); });
    wire.Disconnect();
    Check(!page.Busy() && controls.ClbLogReadBtn->isEnabled() && controls.ClbCoefWriteBtn->isEnabled());
}

void CoefficientWrite(Replies& replies)
{
    Wire wire;
    const ModuleMap modules = DemonstrationModules();
    CalculatorHandOver handOver(wire.protocol, {[&]() -> const ModuleMap& { return modules; },
                                                [&](int status, int timeout, int error, const QByteArray& reply) {
                                                    return wire.reporter.ReportReplyError(status, timeout, error,
                                                                                          reply);
                                                },
                                                [&](int message) { wire.reporter.ShowMessage(message); },
                                                [](int) { return int(mrYes); }, [] {}});
    handOver.WriteSensorCoefs({"100.0", "3.9083E-3", "-5.775E-7", "-4.183E-12"}, 1, 2);
    replies.AnswerWhile(wire.protocol, wire.device, [] { return true; });
    // The store's reply ends the write with its verdict: success only when every reply said "ok".
    const std::vector<int>& shown = wire.reporter.messages;
    if (!shown.empty() && (shown.back() == 44 || shown.back() == 40)) {
        bool allOk = replies.answered.size() == CalculatorHandOver::StoreTag + 1;
        for (const QByteArray& reply : replies.answered)
            allOk = allOk && !reply.startsWith('!') && reply.toLower().contains("ok");
        Check((shown.back() == 44) == allOk);
    }
    wire.Disconnect();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication application(*argc, *argv);
    static TAppStrings messages;
    static YesDialogs dialogs;
    DialogService::Install(&dialogs);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const uint8_t choice = data[0];
    Replies replies(QByteArray(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1)));
    switch (choice % 5) {
    case 0:
        Discovery(replies);
        break;
    case 1:
        Recording(replies);
        break;
    case 2:
        ModuleSettings(replies, choice);
        break;
    case 3:
        Calibration(replies);
        break;
    default:
        CoefficientWrite(replies);
        break;
    }
    // Whatever the handlers left to the event loop (message boxes, file dialogs) runs now, not later.
    QCoreApplication::processEvents();
    return 0;
}
