#pragma once
// A regular file opened for reading. Whatever else a path may name (a folder, a device, a pipe, a socket)
// is refused before it is opened, with the reason in words: opening a pipe waits for a writer, reading a
// device may never end, and opening some devices acts on them.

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
    // Why it could not be opened, naming the file: "Unable to open <path>: it is a folder".
    const QString& Error() const { return m_error; }

private:
    int m_descriptor = -1;
    int64_t m_size = 0;
    QString m_error;
};
