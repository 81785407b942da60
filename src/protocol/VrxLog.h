#pragma once
// Where the protocol engine writes its log lines: the main window's log page. The engine writes the
// "tx: "/"rx: " lines only while the detail log is on, and its error lines always.

#include <QString>

class VrxLog {
public:
    virtual ~VrxLog() = default;

    // True when both the log and its detail switch are on.
    virtual bool DetailEnabled() const = 0;

    // Adds one line without a time stamp; error lines are shown in red.
    virtual void AddLine(const QString& line, bool error) = 0;
};
