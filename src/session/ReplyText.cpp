/*
 * Turns raw instrument replies into text for the user: the reply trimmed of blanks and control
 * bytes, a text in single quotes, and the message that a failed request's status calls for.
 */
#include "session/ReplyText.h"

#include "protocol/Vrx.h"

QString StrippedReply(const QByteArray& reply)
{
    qsizetype begin = 0;
    qsizetype end = reply.size();
    // Every byte at or below a space counts as blank, so a reply of nothing but carriage returns
    // and line feeds gives an empty string.
    while (begin < end && static_cast<unsigned char>(reply[begin]) <= ' ')
        ++begin;
    while (end > begin && static_cast<unsigned char>(reply[end - 1]) <= ' ')
        --end;
    return QString::fromLatin1(reply.constData() + begin, end - begin);
}

QString QuotedText(const QString& text)
{
    QString inner = text;
    inner.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + inner + QLatin1Char('\'');
}

QString ReplyErrorText(int status, int timeoutMessage, int errorMessage, const QByteArray& reply,
                       const std::function<QString(int)>& messageText)
{
    if (status == Vrx::Ok)
        return {};
    if (status == Vrx::Timeout)
        return messageText(timeoutMessage);
    if (status == Vrx::DeviceError)
        return messageText(errorMessage) + QuotedText(QString::fromLatin1(reply));
    return messageText(36);
}
