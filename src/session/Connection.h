#pragma once
// The instrument the program talks to: which HID devices are instruments of the family, the device list
// behind the device menu, connecting one to the protocol engine, the memory of a removed instrument that
// lets it reconnect (and recording resume) when it comes back within 10 minutes, and the discovery of
// its modules ("msta?" until ready, "cfg?", then "*idn?" of the instrument and of every module) into
// the module map. A discovery always ends: a question of it that the engine drops (after another
// command's time-out) ends it as failed.
//
// The window shows what it says through its signals. The one-shot connect timer is the window's
// component, handed over: the connection switches it and takes its tick.

#include "base/DateTime.h"
#include "protocol/Kvldef.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

class HidDevice;
class Reporter;
class WindowsTimer;
class Vrx;

using ModuleMap = std::map<unsigned, ModuleKvl>;

// Lends the program HID devices: the controller in the program, a list of its own in tests.
class DeviceLender {
public:
    virtual ~DeviceLender() = default;
    // A device of that product name reserved for the program, or null.
    virtual HidDevice* CheckOut(const QString& productName) = 0;
    virtual void CheckIn(HidDevice* device) = 0;
};

class Connection : public QObject {
    Q_OBJECT

public:
    // How far the module discovery of the present connection has come.
    enum class Discovery { Idle, Running, Done, Failed };

    // An instrument that comes back within this long of its removal is connected again at once.
    static constexpr double ReconnectMinutes = 10;

    Connection(Vrx& protocol, ModuleMap& modules, DeviceLender& lender, WindowsTimer& connectTimer, Reporter& reporter,
               std::function<TDateTime()> now, QObject* parent = nullptr);
    ~Connection() override;

    // The extra product name of the settings file, lower case; empty adds nothing.
    void SetProductName(const QString& productName) { m_productName = productName; }
    const QString& ProductName() const { return m_productName; }

    // Accepted devices in arrival order; entry k is the device menu's item k.
    const std::vector<HidDevice*>& Devices() const { return m_devices; }
    bool IsConnectedTo(const HidDevice* device) const;

    void Arrival(HidDevice* device);
    // `recording`: whether a recording was running, so that it resumes when the instrument returns.
    void Removal(HidDevice* device, bool recording);
    // Connects device k of the list (replacing a connected one without notice) and starts discovery.
    void Connect(size_t index);
    // The connect timer's tick: a single device is connected, or a recording resumes.
    void ConnectTimerFired();
    // Forgets the modules and the discovery, as at a disconnection.
    void Disconnected();

    Discovery DiscoveryState() const { return m_discovery; }
    int PendingIdentities() const { return m_pendingIdentities; }
    const QString& RemovedSerial() const { return m_removedSerial; }
    bool RemovedWhileRecording() const { return m_removedWhileRecording; }
    // True while a recording interrupted by a removal waits to resume on its instrument's return.
    bool ResumeDue() const { return m_resumeDue; }
    // The record the interrupted recording was writing is no longer shown (another was opened, or the
    // data were cleared): the instrument still reconnects when it returns, but recording does not resume.
    // True when a resumption was pending.
    bool DropResumption();

    // Reply handlers of the discovery.
    void OnGetMState(int status, QByteArray& reply, int tag);
    void OnGetCfg(int status, QByteArray& reply, int tag);
    void OnGetIdn(int status, QByteArray& reply, int tag);

signals:
    // The device list changed, or which of them is connected.
    void DevicesChanged();
    void Connected();
    // The discovery of the present connection has ended, found the modules or not.
    void DiscoveryEnded();
    // The connected instrument was removed: the window turns disconnected.
    void Lost();
    // The numbers of the fitted modules, ascending, at every "cfg?" reply (empty when it failed).
    void ModulesFound(const std::vector<unsigned>& modules);
    // The instrument's own identity, as status panel 1 shows it.
    void IdentityRead(const QString& identity);
    // Module `module` has its kind, serial number and version from its identity.
    void ModuleIdentified(unsigned module);
    // The module map was emptied: the connection is gone.
    void ModulesCleared();
    // Recording is to start again: its instrument is back and its modules are known.
    void ResumeRecording();
    // The discovery got no module states because the instrument's node cannot be opened for want of
    // permission (no udev rule yet), not because the instrument did not answer.
    void AccessRefused();

private:
    void AskModuleStates();
    // The module states never came: message 36, or AccessRefused when permission is the cause.
    void ReportNoModuleStates();
    // What an identity reply says of the instrument (tag 0) or of module `tag`.
    void Identify(const QByteArray& reply, int tag);
    void DiscoveryFinished(Discovery outcome);
    // What a question of the present discovery does when the engine drops it.
    std::function<void(int tag)> DiscoveryDropped();
    void ResumeRecordingIfDue();

    Vrx& m_protocol;
    ModuleMap& m_modules;
    DeviceLender& m_lender;
    WindowsTimer& m_connectTimer;
    Reporter& m_reporter;
    std::function<TDateTime()> m_now;

    QString m_productName;
    std::vector<HidDevice*> m_devices;
    QString m_removedSerial;
    TDateTime m_removedTime = 0;
    bool m_removedWhileRecording = false;
    // The instrument removed while recording is back: recording resumes once its modules are known.
    bool m_resumeDue = false;
    Discovery m_discovery = Discovery::Idle;
    // Counts the connections, so that questions of an earlier one are told apart when they are dropped.
    uint64_t m_connections = 0;
    int m_pendingIdentities = 0;
    // Counted between replies; 0 at program start and never reset by a new connection.
    int m_mstateTimeouts = 0;
};
