/*
 * Tracks instrument devices as they arrive and go, connects one of them to the protocol engine and
 * runs the module discovery as a chain of replies. Arrival and Removal keep the device list, whose
 * devices are checked out of the lender. When the connected instrument is removed, its serial,
 * removal time and recording state are remembered; if it returns within ReconnectMinutes it is
 * connected again and a resumption is marked due. Connect starts the discovery: module states are
 * asked until none of the first four fields reads zero, then the configuration, then the
 * identities of the instrument and of each fitted module, counted down in m_pendingIdentities.
 * DiscoveryFinished records the outcome once per connection and carries out a pending resumption
 * when the connect timer is off; otherwise the timer's tick does it.
 */
#include "session/Connection.h"

#include "base/WindowsTimer.h"
#include "protocol/Helper.h"
#include "protocol/HidDevice.h"
#include "protocol/Vrx.h"
#include "session/DeviceMatch.h"
#include "session/ReplyText.h"
#include "session/Reporter.h"

#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <set>
#include <utility>

namespace {

// The integer a field reads as, or -1.
int FieldNumber(const QString& field)
{
    // A field that is not a number yields -1, which the callers' range check of 1 to 4 then
    // rejects.
    bool ok = false;
    const int value = field.toInt(&ok);
    return ok ? value : -1;
}

} // namespace

Connection::Connection(Vrx& protocol, ModuleMap& modules, DeviceLender& lender, WindowsTimer& connectTimer,
                       Reporter& reporter, std::function<TDateTime()> now, QObject* parent)
    : QObject(parent),
      m_protocol(protocol),
      m_modules(modules),
      m_lender(lender),
      m_connectTimer(connectTimer),
      m_reporter(reporter),
      m_now(std::move(now))
{
    // The tick calls into this object, so the destructor replaces the callback with an empty one.
    m_connectTimer.SetCallback([this] { ConnectTimerFired(); });
}

Connection::~Connection()
{
    m_connectTimer.SetCallback({});
}

bool Connection::IsConnectedTo(const HidDevice* device) const
{
    return device && m_protocol.GetDevice() == device;
}

void Connection::Arrival(HidDevice* device)
{
    // Devices of other makers are ignored entirely: they are neither logged nor listed.
    if (!IsInstrument(device->VendorName(), device->ProductName(), m_productName))
        return;
    // Each instrument arrival switches the one-shot timer off and on again; its tick then connects
    // a lone device or resumes a recording.
    m_connectTimer.SetEnabled(false);
    m_connectTimer.SetEnabled(true);
    m_reporter.WriteLog(QStringLiteral("Arrival Vrx: ") + device->SerialNumber());

    // When the lender refuses, the arrival has been logged but the device is neither listed nor
    // connected.
    HidDevice* checkedOut = m_lender.CheckOut(device->ProductName());
    if (!checkedOut)
        return;
    checkedOut->SetNumInputBuffers(128);
    checkedOut->SetNumOverlappedBuffers(128);
    m_devices.push_back(checkedOut);
    emit DevicesChanged();

    const QString serial = checkedOut->SerialNumber();
    // A reconnection is considered only when nothing is connected and this serial matches the
    // instrument removed while connected; an empty remembered serial matches no arrival.
    if (m_protocol.IsConnected() || m_removedSerial.isEmpty() || serial != m_removedSerial)
        return;
    // The time difference is in days, so multiplying by MinsPerDay gives minutes: 0.005 days is
    // 7.2 minutes, under 10, so the instrument reconnects. std::abs makes a clock set back count
    // as time away rather than as a negative absence.
    const double minutesAway = std::abs(m_now() - m_removedTime) * MinsPerDay;
    if (minutesAway < ReconnectMinutes) {
        // Connect clears m_resumeDue, which is why the flag is set only after the call.
        Connect(m_devices.size() - 1);
        if (m_removedWhileRecording)
            m_resumeDue = true;
        // The removal is forgotten once used. Past the limit, only the recording flag is dropped,
        // and the serial and time stay for a later arrival.
        m_removedSerial.clear();
        m_removedWhileRecording = false;
        m_removedTime = 0;
    } else if (std::exchange(m_removedWhileRecording, false)) {
        // An unattended recording must not stop for good unnoticed.
        m_reporter.WriteLog(QStringLiteral("The interrupted recording will not resume: the instrument came back "
                                           "after more than %1 minutes")
                                .arg(ReconnectMinutes));
    }
}

void Connection::ConnectTimerFired()
{
    m_connectTimer.SetEnabled(false);
    // Only a single listed device is connected automatically; with several, the choice is left to
    // the device menu.
    if (!m_protocol.IsConnected() && m_devices.size() == 1) {
        Connect(0);
        return;
    }
    // While the discovery still runs, ResumeRecordingIfDue keeps the flag, and DiscoveryFinished,
    // which then finds the timer off, resumes the recording.
    if (ResumeDue())
        ResumeRecordingIfDue();
}

void Connection::ResumeRecordingIfDue()
{
    // Recording resumes only on the instrument it left, once its modules are known again; while the
    // discovery still runs, its end resumes it.
    if (m_protocol.IsConnected() && m_discovery == Discovery::Running)
        return;
    // From here the flag is spent whatever follows: if the instrument is not connected or the
    // discovery is idle, the resumption goes without a log.
    m_resumeDue = false;
    if (m_protocol.IsConnected() && m_discovery == Discovery::Done)
        emit ResumeRecording();
    else if (m_discovery == Discovery::Failed)
        m_reporter.WriteLog(QStringLiteral("The interrupted recording will not resume: the instrument's modules "
                                           "could not be found"));
}

bool Connection::DropResumption()
{
    // Both a pending return and a due resumption count as pending. The remembered serial and time
    // stay, so the instrument still reconnects.
    const bool pending = m_removedWhileRecording || m_resumeDue;
    m_removedWhileRecording = false;
    m_resumeDue = false;
    return pending;
}

void Connection::Removal(HidDevice* device, bool recording)
{
    if (!IsInstrument(device->VendorName(), device->ProductName(), m_productName))
        return;
    m_reporter.WriteLog(QStringLiteral("Removal Vrx: ") + device->SerialNumber());
    // Only the connected device leaves a memory of its removal; a device that is listed but not
    // connected is just taken off the list.
    if (IsConnectedTo(device)) {
        m_removedSerial = device->SerialNumber();
        m_removedTime = m_now();
        m_removedWhileRecording = recording;
        // A resumption already due from an earlier return is abandoned by this new removal.
        m_resumeDue = false;
        // The engine lets go of the device before Lost is emitted.
        m_protocol.SetDevice(nullptr);
        emit Lost();
    }
    // A device the lender refused at its arrival was never listed, so there is nothing to check
    // in.
    const auto listed = std::find(m_devices.begin(), m_devices.end(), device);
    if (listed == m_devices.end())
        return;
    m_devices.erase(listed);
    m_lender.CheckIn(device);
    emit DevicesChanged();
}

void Connection::Connect(size_t index)
{
    if (index >= m_devices.size())
        return;
    // Whatever is connected now, a recording interrupted by a removal resumes only through the return
    // of its own instrument (which sets the flag again after this call).
    m_resumeDue = false;
    HidDevice* device = m_devices[index];
    // The new count makes drop callbacks of earlier questions tell their connection apart from
    // this one.
    ++m_connections;
    m_protocol.SetDevice(device);
    m_reporter.WriteLog(QStringLiteral("Connect to ") + device->SerialNumber());
    m_discovery = Discovery::Running;
    m_pendingIdentities = 0;
    emit DevicesChanged();
    emit Connected();
    AskModuleStates();
}

void Connection::Disconnected()
{
    // Going back to Idle means that a late DiscoveryFinished, which acts only while Running,
    // changes nothing.
    m_modules.clear();
    m_discovery = Discovery::Idle;
    emit ModulesCleared();
}

void Connection::AskModuleStates()
{
    m_protocol.GetMState([this](int s, QByteArray& r, int t) { OnGetMState(s, r, t); }, DiscoveryDropped());
}

std::function<void(int)> Connection::DiscoveryDropped()
{
    // The count is captured when the question is asked: a question asked on connection 3 and
    // dropped after connection 4 began compares 3 with 4 and does nothing.
    return [this, connection = m_connections](int) {
        // Unplugged, or another instrument connected: that ends this discovery in its own way.
        if (connection != m_connections || !m_protocol.IsConnected() || m_discovery != Discovery::Running)
            return;
        m_reporter.WriteLogError(QStringLiteral("Module discovery failed: its question was dropped"));
        m_reporter.ShowMessage(36);
        DiscoveryFinished(Discovery::Failed);
    };
}

void Connection::OnGetMState(int status, QByteArray& reply, int)
{
    if (status == Vrx::Timeout) {
        // The first nine time-outs in a row each ask again; the tenth ends the discovery as failed
        // and zeroes the count.
        if (++m_mstateTimeouts < 10)
            return AskModuleStates();
        m_reporter.WriteLogError(QStringLiteral("OnGetMState timeout"));
        m_mstateTimeouts = 0;
        ReportNoModuleStates();
        return DiscoveryFinished(Discovery::Failed);
    }
    if (status != Vrx::Ok) {
        m_reporter.WriteLogError(QStringLiteral("OnGetMState error: %1").arg(status));
        m_mstateTimeouts = 0;
        ReportNoModuleStates();
        return DiscoveryFinished(Discovery::Failed);
    }
    m_mstateTimeouts = 0;
    const QString text = StrippedReply(reply);
    m_reporter.WriteLog(QStringLiteral("Modules state: ") + QuotedText(text));
    QStringList fields;
    SplitDelimited(QLatin1Char(','), text, fields, false);
    // At least four fields are needed, because the loop below reads fields 0 to 3.
    if (fields.size() <= 3) {
        m_reporter.WriteLogError(QStringLiteral("'msta?' query error: ") + QuotedText(text));
        return DiscoveryFinished(Discovery::Failed);
    }
    // A reply such as "1,0,1,1" is asked again. A field that is not a number reads 0 with ok
    // false, so it does not count as not ready.
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        if (fields[i].toInt(&ok) == 0 && ok)
            return AskModuleStates();
    }
    m_protocol.GetCfg([this](int s, QByteArray& r, int t) { OnGetCfg(s, r, t); }, DiscoveryDropped());
}

void Connection::ReportNoModuleStates()
{
    const HidDevice* device = m_protocol.GetDevice();
    const int error = device ? device->InputError() : 0;
    // The device's input error tells a refused permission apart from an instrument that stays
    // silent.
    if (error == EACCES || error == EPERM)
        emit AccessRefused();
    else
        m_reporter.ShowMessage(36);
}

void Connection::OnGetCfg(int status, QByteArray& reply, int)
{
    // The map is emptied before the error check, so a failed reply leaves no modules, and
    // ModulesFound with an empty list tells the window.
    m_modules.clear();
    if (m_reporter.ReportReplyError(status, 10, 11, reply)) {
        emit ModulesFound({});
        return DiscoveryFinished(Discovery::Failed);
    }
    auto onIdn = [this](int s, QByteArray& r, int t) { OnGetIdn(s, r, t); };
    m_protocol.GetIdn(0, onIdn, DiscoveryDropped());
    // The instrument's identity counts as one, and each fitted module adds one: with modules 1 and
    // 3 fitted, three identities are pending.
    m_pendingIdentities = 1;

    // One module per fitted number in ascending order, whatever order or repeats the reply has.
    QStringList fields;
    SplitDelimited(QLatin1Char(','), StrippedReply(reply), fields, false);
    // The set sorts the numbers and removes repeats: "3,1,3,7" yields modules 1 and 3, while 7 and
    // non-numbers are left out.
    std::set<unsigned> fitted;
    for (const QString& field : fields) {
        const int n = FieldNumber(field);
        if (n >= 1 && n <= 4)
            fitted.insert(static_cast<unsigned>(n));
    }
    // Each fitted module starts with the KVLU defaults until its identity says otherwise.
    for (unsigned n : fitted)
        m_modules[n].InitKvlu();
    emit ModulesFound(std::vector<unsigned>(fitted.begin(), fitted.end()));
    for (unsigned n : fitted) {
        m_protocol.GetIdn(n, onIdn, DiscoveryDropped());
        ++m_pendingIdentities;
    }
}

void Connection::OnGetIdn(int status, QByteArray& reply, int tag)
{
    // An identity that timed out or could not be asked ends the discovery: the engine has dropped the
    // questions behind it, whose replies would never come. An instrument's error reply ("!...") is an
    // answer: that module keeps its defaults, and the other identities still come.
    if (m_reporter.ReportReplyError(status, 15, 16, reply)) {
        // Only an instrument's error reply lets the count continue; any other failure ends the
        // discovery while identities are still pending.
        if (status != Vrx::DeviceError)
            return DiscoveryFinished(Discovery::Failed);
    } else {
        Identify(reply, tag);
    }
    // After a failure, later replies still count down, but DiscoveryFinished then ignores the
    // Done.
    if (--m_pendingIdentities == 0)
        DiscoveryFinished(Discovery::Done);
}

void Connection::Identify(const QByteArray& reply, int tag)
{
    QStringList fields;
    SplitDelimited(QLatin1Char(','), StrippedReply(reply), fields, true);
    // A module's identity needs at least four fields: field 1 "KVLU" gives the KVLU kind and
    // anything else the KVLI kind, field 2 the serial number and field 3 the version.
    if (tag >= 1 && tag <= 4 && fields.size() > 3) {
        ModuleKvl& kvl = m_modules[static_cast<unsigned>(tag)];
        if (fields[1] == QLatin1String("KVLU"))
            kvl.InitKvlu();
        else
            kvl.InitKvli();
        kvl.serialNo = fields[2];
        kvl.version = QStringLiteral("v") + fields[3];
        emit ModuleIdentified(static_cast<unsigned>(tag));
    } else if (tag == 0 && fields.size() > 2) {
        QString identity =
            QStringLiteral("Vrx    S/N: ") + fields[1] + QStringLiteral("    v") + fields[2] + QStringLiteral("    ");
        if (fields.size() > 3)
            identity += fields[3];
        emit IdentityRead(identity);
    } else {
        // A module reply with fewer than four fields, or a tag outside 0 to 4, ends up here.
        m_reporter.WriteLogError(QStringLiteral("'*idn?' query error: ") + QuotedText(StrippedReply(reply)));
    }
}

void Connection::DiscoveryFinished(Discovery outcome)
{
    // The outcome is set once per discovery, so a dropped question after Done changes nothing.
    if (m_discovery != Discovery::Running)
        return;
    m_discovery = outcome;
    emit DiscoveryEnded();
    // A resumption the connect timer could not carry out yet, because the modules were not known.
    if (ResumeDue() && !m_connectTimer.Enabled())
        ResumeRecordingIfDue();
}
