#pragma once
// What the main window's subject objects tell the user: log lines and messages of the message list.
// The window defers its message boxes (ui/MessageBoxQueue.h): a report made inside an instrument reply's
// dispatch is shown after the dispatch has returned.

#include <QByteArray>
#include <QString>

class Reporter {
public:
    virtual ~Reporter() = default;

    // A line of the log page, time-stamped, while logging is on.
    virtual void WriteLog(const QString& text) = 0;
    // The same in red.
    virtual void WriteLogError(const QString& text) = 0;
    // Message `message` of the message list in a message box.
    virtual void ShowMessage(int message) = 0;
    // False for status 0. Otherwise shows the failure (the time-out message for status 1, the error
    // message and the reply in quotes for status 2, message 36 for any other), writes it as a red log
    // line and returns true.
    virtual bool ReportReplyError(int status, int timeoutMessage, int errorMessage, const QByteArray& reply) = 0;
};
