// Device acceptance, the device menu, connection and removal.

#include "mainwin/MainForm.h"

#include "hid/HidDeviceController.h"
#include "mainwin/AppStrings.h"
#include "mainwin/DeviceMatch.h"
#include "ui/Buttons.h"
#include "ui/Containers.h"
#include "ui/Memo.h"
#include "ui/Menus.h"
#include "ui/PageControl.h"
#include "ui/StatusBar.h"
#include "ui/Timer.h"

#include <algorithm>
#include <cmath>

// Devices that are not the configured instrument are ignored. Otherwise the device is checked out,
// listed and shown in the menu. If nothing is connected and this serial number is the one removed
// less than ReconnectMinutes ago, the device is connected at once, and the recording is resumed if
// one was running when it left.
void TMainFrm::HidControllerArrival(HidDevice* device)
{
    if (!IsInstrument(device->VendorName(), device->ProductName(), ProductName))
        return;
    // Switching the timer off and on starts its period anew, so a burst of arrivals leads to a
    // single timer event after the last of them.
    OneShortConnectTimer->SetEnabled(false);
    OneShortConnectTimer->SetEnabled(true);
    WriteLog(QStringLiteral("Arrival Vrx: ") + device->SerialNumber());

    HidDevice* checkedOut = nullptr;
    // Only a device that was actually checked out goes into HidDevices; a failed or empty
    // check-out leaves the list and the menu as they were.
    if (!HidController->CheckOutByProductName(checkedOut, device->ProductName()) || !checkedOut)
        return;
    checkedOut->SetNumInputBuffers(128);
    checkedOut->SetNumOverlappedBuffers(128);
    HidDevices.push_back(checkedOut);
    FillDevMenu();

    const QString serial = checkedOut->SerialNumber();
    // Both times count in days, so multiplying by MinsPerDay turns their difference into minutes;
    // std::abs keeps the test working if the clock went back.
    const double minutesAway = std::abs(CurrentTime() - RemovedTime) * MinsPerDay;
    if (!Protocol.IsConnected() && !RemovedSerial.isEmpty() && serial == RemovedSerial &&
        minutesAway < ReconnectMinutes) {
        const QList<TMenuItem*> items = DevPopup->Items();
        // The device was appended to HidDevices last, and FillDevMenu makes one item per device in
        // list order, so the last menu item is this device.
        DevMenuItemClick(items.back());
        // This is set after DevMenuItemClick, which has just cleared the tag; the timer event or
        // the end of discovery then resumes the recording.
        if (RemovedWhileRecording)
            OneShortConnectTimer->SetTag(1);
        // With the record cleared, a later arrival of the same serial number is not connected
        // again automatically.
        RemovedSerial.clear();
        RemovedWhileRecording = false;
        RemovedTime = 0;
    }
}

// The timer fires once after the last arrival. With nothing connected and exactly one instrument
// listed, that instrument is connected. Any pending resumption is then left to DiscoveryFinished,
// which sees the tag still set and the timer off.
void TMainFrm::OneShortConnectTimerTimer()
{
    OneShortConnectTimer->SetEnabled(false);
    if (!Protocol.IsConnected() && HidDevices.size() == 1) {
        // value(0) gives a null item if the menu is empty, and DevMenuItemClick ignores a null
        // item.
        DevMenuItemClick(DevPopup->Items().value(0));
        return;
    }
    if (OneShortConnectTimer->Tag() != 0)
        ResumeRecordingIfDue();
}

// While discovery is running, the tag stays set so that DiscoveryFinished can call this again.
void TMainFrm::ResumeRecordingIfDue()
{
    // Recording resumes only on the instrument it left, once its modules are known again; while the
    // discovery still runs, its end resumes it.
    if (Protocol.IsConnected() && DiscoveryState == Discovery::Running)
        return;
    // Clearing the tag makes this a single attempt: recording starts only on a connected
    // instrument whose discovery ended Done, and is never started twice.
    OneShortConnectTimer->SetTag(0);
    if (Protocol.IsConnected() && DiscoveryState == Discovery::Done && !Recording)
        RecordBtnClick();
}

// If the connected device leaves, its serial number, the time and whether it was recording are
// kept for HidControllerArrival to reconnect it.
void TMainFrm::HidControllerRemoval(HidDevice* device)
{
    if (!IsInstrument(device->VendorName(), device->ProductName(), ProductName))
        return;
    WriteLog(QStringLiteral("Removal Vrx: ") + device->SerialNumber());
    if (Protocol.GetDevice() == device) {
        RemovedSerial = device->SerialNumber();
        RemovedTime = CurrentTime();
        // This must be read before SetDisconnected, which stops a running recording.
        RemovedWhileRecording = Recording;
        OneShortConnectTimer->SetTag(0);
        Protocol.SetDevice(nullptr);
        SetDisconnected();
        DataTimer->SetEnabled(false);
    }
    // A device that never made it into the list (its check-out failed) is not checked in.
    const auto listed = std::find(HidDevices.begin(), HidDevices.end(), device);
    if (listed == HidDevices.end())
        return;
    HidDevices.erase(listed);
    HidController->CheckIn(device);
    FillDevMenu();
}

// Each item's tag is its device's index in HidDevices, so the menu has to be rebuilt whenever that
// list changes; otherwise tags would point at the wrong device.
void TMainFrm::FillDevMenu()
{
    for (TMenuItem* item : DevPopup->Items()) {
        DevPopup->removeAction(item);
        // The old item is taken off the menu now and deleted later, from the event loop.
        item->deleteLater();
    }
    for (size_t k = 0; k < HidDevices.size(); ++k) {
        auto* item = new TMenuItem(this, QString(), DevPopup, this);
        item->SetCaption(HidDevices[k]->SerialNumber());
        item->SetRadioItem(true);
        // The radio mark shows which device the protocol is using.
        item->SetChecked(HidDevices[k] == Protocol.GetDevice());
        item->SetTag(static_cast<int>(k));
        connect(item, &QAction::triggered, this, [this, item] { DevMenuItemClick(item); });
    }
}

void TMainFrm::DevMenuItemClick(TMenuItem* item)
{
    // A tag outside the list (a stale or null item) is ignored, so indexing HidDevices stays
    // within range.
    if (!item || item->Tag() < 0 || static_cast<size_t>(item->Tag()) >= HidDevices.size())
        return;
    item->SetChecked(true);
    // Whatever is connected now, a recording interrupted by a removal resumes only through the return
    // of its own instrument (which sets the flag again after this call).
    OneShortConnectTimer->SetTag(0);
    HidDevice* device = HidDevices[static_cast<size_t>(item->Tag())];
    Protocol.SetDevice(device);
    WriteLog(QStringLiteral("Connect to ") + device->SerialNumber());
    // A new connection starts with fresh measurement time-out and watchdog counts.
    MeasTimeouts = 0;
    WatchdogCount = 0;
    WatchdogPrevious = 0;
    // Discovery starts here: GetMState's reply goes to OnGetMState, which leads on through
    // OnGetCfg and OnGetIdn to DiscoveryFinished.
    DiscoveryState = Discovery::Running;
    // OnGetCfg sets the real count once it knows how many identity requests it has sent.
    PendingIdentities = 0;
    SetConnected();
    Protocol.GetMState([this](int status, QByteArray& reply, int tag) { OnGetMState(status, reply, tag); });
}

void TMainFrm::SetConnected()
{
    StatusBar->Panels(0)->SetText(AppString(0));
    RecordBtn->SetEnabled(true);
    if (CalcInstrument) {
        CalcTempTC->SetEnabled(true);
        CalcTempRtd->SetEnabled(true);
    }
    edConsole->SetReadOnly(false);
}

void TMainFrm::SetDisconnected()
{
    StatusBar->Panels(0)->SetText(AppString(1));
    StatusBar->Panels(1)->SetText(QString());
    if (Recording)
        RecordBtnClick();
    RecordBtn->SetEnabled(false);
    ModuleGroupBox->SetVisible(false);
    for (TMenuItem* item : {CalcTempTC, CalcTempRtd}) {
        item->SetEnabled(false);
        item->SetChecked(false);
    }
    TabControl->Tabs()->Clear();
    edConsole->SetReadOnly(true);
    ClearModules();
    DiscoveryState = Discovery::Idle;
}

void TMainFrm::ClearModules()
{
    Modules.clear();
    OptModule = 0;
    OptChannel = 0;
}
