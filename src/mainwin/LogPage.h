#pragma once
// The log page and the user's messages: time-stamped lines while logging is on (errors in red), the
// protocol engine's "tx: "/"rx: " lines with detailed logging, the newest lines kept, and the message
// boxes of the message list.

#include "base/DateTime.h"
#include "protocol/VrxLog.h"
#include "session/ProgramSettings.h"
#include "session/Reporter.h"

#include <functional>

class QWidget;
class TRichEdit;

class LogPage : public Reporter, public VrxLog {
public:
    // The page keeps this many of the newest lines.
    static constexpr int MaxLogLines = 100000;

    // Logging follows the settings' Log and DetailLog switches; `now` stamps the lines; message boxes
    // are shown over `window`.
    LogPage(const AppSettings& settings, std::function<TDateTime()> now, QWidget* window);

    // The page's text; lines written before it is attached are dropped.
    void Attach(TRichEdit* memo);
    // Every line removed (the data are cleared).
    void Clear();

    // Reporter
    void WriteLog(const QString& text) override;
    void WriteLogError(const QString& text) override;
    void ShowMessage(int message) override;
    bool ReportReplyError(int status, int timeoutMessage, int errorMessage, const QByteArray& reply) override;

    // VrxLog: the engine's lines
    bool DetailEnabled() const override;
    void AddLine(const QString& line, bool error) override;

private:
    void Append(const QString& line, bool red);
    QString Stamped(const QString& text) const;

    const AppSettings& m_settings;
    std::function<TDateTime()> m_now;
    QWidget* m_window;
    TRichEdit* m_memo = nullptr;
};
