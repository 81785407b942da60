#pragma once
// What the main window tests read off a window: the log page's lines and colours, the record's lines.

#include "mainwin/Connection.h"

#include <QString>
#include <QStringList>

class TMainFrm;
class TestHidDevice;

struct LogLine {
    QString text; // without the time stamp
    bool red = false;
};

// The log page's lines, time stamps ("h:nn:ss ") removed.
std::vector<LogLine> LogLines(const TMainFrm& window);
// The texts of the log lines that contain `part`.
QStringList LogLinesWith(const TMainFrm& window, const QString& part);
QStringList RecordLines(const TMainFrm& window);

// Lends the window one device, as its HID controller would lend an instrument.
class OneDeviceLender : public DeviceLender {
public:
    explicit OneDeviceLender(HidDevice& device) : m_device(device) {}
    HidDevice* CheckOut(const QString&) override { return &m_device; }
    void CheckIn(HidDevice*) override {}

private:
    HidDevice& m_device;
};

// The window connected to `device` through the device menu, its module states just asked.
void ConnectThroughTheMenu(TMainFrm& window, HidDevice& device);

// The commands written to the device since the last call, each put together from its reports, without
// its line feed.
QStringList TakeWrittenCommands(TestHidDevice& device);
