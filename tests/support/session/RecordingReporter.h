#pragma once
// A reporter for the subject objects tested without a window: everything they tell the user, in order.

#include "protocol/Vrx.h"
#include "session/Reporter.h"

#include <QStringList>

#include <vector>

class RecordingReporter : public Reporter {
public:
    void WriteLog(const QString& text) override { lines << text; }
    void WriteLogError(const QString& text) override { lines << QStringLiteral("red: ") + text; }
    void ShowMessage(int message) override { messages.push_back(message); }
    // Records the message number the box would show: the time-out message, the error message, or 36.
    bool ReportReplyError(int status, int timeoutMessage, int errorMessage, const QByteArray&) override
    {
        if (status == Vrx::Ok)
            return false;
        messages.push_back(status == Vrx::Timeout ? timeoutMessage : status == Vrx::DeviceError ? errorMessage : 36);
        return true;
    }

    QStringList lines;
    std::vector<int> messages;
};
