// The log page and the common report of a failed instrument request.

#include "mainwin/MainForm.h"

#include "base/LocaleFormats.h"
#include "mainwin/AppStrings.h"
#include "mainwin/ReplyText.h"
#include "ui/Memo.h"
#include "ui/MessageBoxQueue.h"

#include <QColor>
#include <QTextCharFormat>

void TMainFrm::AppendLogLine(const QString& line, bool red)
{
    // Appending keeps the cost of a line constant however long the log is; the colour is the insertion
    // colour of the line.
    QTextCharFormat format;
    format.setForeground(red ? QColor(255, 0, 0) : QColor(0, 0, 0));
    LogMemo->setCurrentCharFormat(format);
    LogMemo->appendPlainText(line);
}

bool TMainFrm::DetailEnabled() const
{
    return Log && DetailLog;
}

void TMainFrm::AddLine(const QString& line, bool error)
{
    if (Log)
        AppendLogLine(line, error);
}

void TMainFrm::WriteLog(const QString& text)
{
    if (Log)
        AppendLogLine(FormatDateTime(u"h:nn:ss", CurrentTime(), LocaleFormat) + QLatin1Char(' ') + text, false);
}

void TMainFrm::WriteLogError(const QString& text)
{
    if (Log)
        AppendLogLine(FormatDateTime(u"h:nn:ss", CurrentTime(), LocaleFormat) + QLatin1Char(' ') + text, true);
}

void TMainFrm::ShowMessage(int message)
{
    ShowMessageBoxDeferred({AppString(message), {}, TMsgIcon::None, TMsgButtons::OK}, {}, this);
}

bool TMainFrm::ReportReplyError(int status, int timeoutMessage, int errorMessage, const QByteArray& reply)
{
    if (status == Vrx::Ok)
        return false;
    QString text;
    if (status == Vrx::Timeout)
        text = AppString(timeoutMessage);
    else if (status == Vrx::DeviceError)
        text = AppString(errorMessage) + QuotedText(QString::fromLatin1(reply));
    else
        text = AppString(36);
    ShowMessageBoxDeferred({text, {}, TMsgIcon::None, TMsgButtons::OK}, {}, this);
    WriteLogError(text);
    return true;
}
