#pragma once
// What the main window tests read off a window (the log page's lines and colours, the record's lines) and
// do to it as the user would.

#include <QString>
#include <QStringList>

#include <vector>

class HidDevice;
class TMainFrm;
class TRichEdit;
class TTabSheet;

struct LogLine {
    QString text; // without the time stamp
    bool red = false;
};

// The log page's lines, time stamps ("h:nn:ss ") removed.
std::vector<LogLine> LogLines(const TMainFrm& window);
// The same of a log page's text of its own.
std::vector<LogLine> LogLines(const TRichEdit& memo);
// The texts of the log lines that contain `part`.
QStringList LogLinesWith(const TMainFrm& window, const QString& part);
QStringList RecordLines(const TMainFrm& window);

// The window connected to `device` through the device menu, its module states just asked.
void ConnectThroughTheMenu(TMainFrm& window, HidDevice& device);
// The user's click on a page's tab; the page is active afterwards.
void ClickTab(TMainFrm& window, TTabSheet* page);
