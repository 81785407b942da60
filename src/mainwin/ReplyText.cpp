/*
 * Turns raw instrument replies into text for parsing and logging.
 */
#include "mainwin/ReplyText.h"

QString StrippedReply(const QByteArray& reply)
{
    qsizetype begin = 0;
    qsizetype end = reply.size();
    // Every byte up to and including space counts as blank, so an all-blank reply gives an empty
    // string.
    while (begin < end && static_cast<unsigned char>(reply[begin]) <= ' ')
        ++begin;
    while (end > begin && static_cast<unsigned char>(reply[end - 1]) <= ' ')
        --end;
    return QString::fromLatin1(reply.constData() + begin, end - begin);
}

QString QuotedText(const QString& text)
{
    QString inner = text;
    // Example: it's becomes 'it''s'.
    inner.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + inner + QLatin1Char('\'');
}
