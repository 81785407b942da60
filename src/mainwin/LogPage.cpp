/*
 * Writes the program's log into an attached text control and shows the user's message boxes.
 * WriteLog and WriteLogError put the time from `now` before each line and append it only while the
 * settings' Log switch is on. The engine's AddLine appends its lines without a stamp under the
 * same switch, and DetailEnabled also needs DetailLog. Until Attach is called, Append drops every
 * line.
 */
#include "mainwin/LogPage.h"

#include "base/LocaleFormats.h"
#include "mainwin/AppStrings.h"
#include "protocol/Vrx.h"
#include "session/ReplyText.h"
#include "ui/Memo.h"
#include "ui/MessageBoxQueue.h"

#include <QColor>
#include <QTextCharFormat>

LogPage::LogPage(const AppSettings& settings, std::function<TDateTime()> now, QWidget* window)
    : m_settings(settings), m_now(std::move(now)), m_window(window)
{}

void LogPage::Attach(TRichEdit* memo)
{
    m_memo = memo;
    // The log keeps the newest lines only, one block each, and nothing to undo.
    m_memo->setMaximumBlockCount(MaxLogLines);
    m_memo->setUndoRedoEnabled(false);
}

void LogPage::Append(const QString& line, bool red)
{
    if (!m_memo)
        return;
    // Appending keeps the cost of a line constant however long the log is; the colour is the insertion
    // colour of the line.
    QTextCharFormat format;
    // Each line sets its colour anew before it is appended, black for normal lines, so a red error
    // line does not tint the lines after it.
    format.setForeground(red ? QColor(255, 0, 0) : QColor(0, 0, 0));
    m_memo->setCurrentCharFormat(format);
    m_memo->appendPlainText(line);
}

QString LogPage::Stamped(const QString& text) const
{
    // The stamp is the time from the injected clock in the h:nn:ss pattern, then a blank, then the
    // text.
    return FormatDateTime(u"h:nn:ss", m_now(), LocaleFormat) + QLatin1Char(' ') + text;
}

void LogPage::WriteLog(const QString& text)
{
    if (m_settings.Log)
        Append(Stamped(text), false);
}

void LogPage::WriteLogError(const QString& text)
{
    if (m_settings.Log)
        Append(Stamped(text), true);
}

bool LogPage::DetailEnabled() const
{
    return m_settings.Log && m_settings.DetailLog;
}

void LogPage::AddLine(const QString& line, bool error)
{
    if (m_settings.Log)
        Append(line, error);
}

void LogPage::Clear()
{
    if (m_memo)
        m_memo->clear();
}

void LogPage::ShowMessage(int message)
{
    ShowMessageBoxDeferred({AppString(message), {}, TMsgIcon::None, TMsgButtons::OK}, {}, m_window);
}

bool LogPage::ReportReplyError(int status, int timeoutMessage, int errorMessage, const QByteArray& reply)
{
    // Returns true only when an error was reported, so a caller can stop on a failed reply. An Ok
    // status shows and logs nothing; any other status both shows a deferred message box and adds a
    // red log line.
    if (status == Vrx::Ok)
        return false;
    const QString text = ReplyErrorText(status, timeoutMessage, errorMessage, reply, AppString);
    ShowMessageBoxDeferred({text, {}, TMsgIcon::None, TMsgButtons::OK}, {}, m_window);
    WriteLogError(text);
    return true;
}
