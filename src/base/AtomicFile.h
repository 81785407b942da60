#pragma once
// Writing a file so that it is either the old file whole or the new one whole, never a mix: the new
// content goes to a temporary file in the same directory, every write, the fsync and the close are
// checked, and only then is it renamed over the old name. The old file's permissions are kept.

#include <QByteArrayView>
#include <QString>

#include <stdexcept>

// A file that could not be read or written; the message names the file and the reason.
class EFileStreamError : public std::runtime_error {
public:
    explicit EFileStreamError(const QString& message);
    QString Message() const { return QString::fromUtf8(what()); }
};

// Throws EFileStreamError when any step fails; the old file is then untouched and no temporary file is
// left behind.
void WriteFileAtomically(const QString& fileName, QByteArrayView bytes);
