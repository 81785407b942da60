#pragma once
// Instrument replies as the main window reads and logs them.

#include <QByteArray>
#include <QString>

#include <functional>

// The reply without leading and trailing blanks and control characters.
QString StrippedReply(const QByteArray& reply);

// A text in single quotes, every single quote inside doubled.
QString QuotedText(const QString& text);

// What a failed request tells the user: the time-out message for status 1, the error message followed by
// the quoted reply for status 2 (the instrument's refusal), message 36 for any other; empty for status 0.
// The messages' texts are those `messageText` gives for their numbers (the main window's message list).
QString ReplyErrorText(int status, int timeoutMessage, int errorMessage, const QByteArray& reply,
                       const std::function<QString(int)>& messageText);
