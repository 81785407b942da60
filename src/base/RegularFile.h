#pragma once
// A regular file opened for reading. Whatever else a path may name (a folder, a device, a pipe, a socket)
// is refused before it is opened, with the reason in words: opening a pipe waits for a writer, reading a
// device may never end, and opening some devices acts on them. Every file the program reads goes through
// this check (ReadRegularFile below reads one whole, within a bound).

#include <QByteArray>
#include <QString>

#include <cstdint>

class TRegularFile {
public:
    explicit TRegularFile(const QString& path);
    ~TRegularFile();

    TRegularFile(const TRegularFile&) = delete;
    TRegularFile& operator=(const TRegularFile&) = delete;

    bool IsOpen() const { return m_descriptor >= 0; }
    // The open file's descriptor (it never blocks: reads of a regular file do not wait).
    int Descriptor() const { return m_descriptor; }
    // Its size when it was opened.
    int64_t Size() const { return m_size; }
    // Why it could not be opened, naming the file: "Unable to open <path>: it is a folder, not a file".
    const QString& Error() const { return m_error; }
    // The reason alone: "it is a folder, not a file", or the system's ("Permission denied").
    const QString& Reason() const { return m_reason; }

private:
    int m_descriptor = -1;
    int64_t m_size = 0;
    QString m_error;
    QString m_reason;
};

// What reading a whole file gave.
struct TFileBytes {
    bool ok = false;
    QByteArray bytes;
    // When not ok: why, naming the file ("Unable to read <path>: it is longer than 1048576 bytes"), and the
    // reason alone, for a message in the program's own words.
    QString error;
    QString reason;
};

// The whole of a regular file of at most `maxBytes` bytes. The bound is the reader's own, well above any
// real file of its kind: memory stays bounded whatever the path names, and a file that grows while it is
// read is read up to the bound only. Refused with the reason in words: whatever TRegularFile refuses, "it
// is longer than <maxBytes> bytes", or the system's reason for a read that failed.
TFileBytes ReadRegularFile(const QString& path, int64_t maxBytes);
// The same of a file opened already (by a reader that also asks the open file something else, such as
// its identity before it is read); `path` names it in the refusal.
TFileBytes ReadOpenedFile(const TRegularFile& file, const QString& path, int64_t maxBytes);
