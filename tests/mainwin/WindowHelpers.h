#pragma once
// What the main window tests read off a window: the log page's lines and colours, the record's lines.

#include <QString>
#include <QStringList>

class TMainFrm;

struct LogLine {
    QString text; // without the time stamp
    bool red = false;
};

// The log page's lines, time stamps ("h:nn:ss ") removed.
std::vector<LogLine> LogLines(const TMainFrm& window);
// The texts of the log lines that contain `part`.
QStringList LogLinesWith(const TMainFrm& window, const QString& part);
QStringList RecordLines(const TMainFrm& window);
