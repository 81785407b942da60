#pragma once
// Instrument replies as the main window reads and logs them.

#include <QByteArray>
#include <QString>

// The reply without leading and trailing blanks and control characters.
QString StrippedReply(const QByteArray& reply);

// A text in single quotes, every single quote inside doubled.
QString QuotedText(const QString& text);
