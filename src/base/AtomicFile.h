#pragma once
// A file written whole or not at all: the bytes go to a temporary file in the same directory, every write
// and the close are checked, the data reach the disk (fsync), and only then does the temporary file take
// the place of the old one, whose directory entry is synced as well. A failure at any step leaves the old
// file exactly as it was and says why.

#include <QByteArrayView>
#include <QSaveFile>
#include <QString>

class TAtomicFile {
public:
    explicit TAtomicFile(const QString& path);
    ~TAtomicFile(); // without Commit the temporary file is removed and the old file stays

    TAtomicFile(const TAtomicFile&) = delete;
    TAtomicFile& operator=(const TAtomicFile&) = delete;

    bool Open();
    // False when not every byte given reached the file (a full disk, a size limit), with the system's
    // reason.
    bool Write(QByteArrayView bytes);
    bool Commit();
    // The reason of the first failure, naming the file.
    QString ErrorString() const { return m_error; }
    // The system's reason of the first failure alone ("Permission denied").
    QString Reason() const { return m_reason; }

private:
    bool Fail(const QString& what);

    QSaveFile m_file;
    QString m_error;
    QString m_reason;
};

// One call for content that is already whole in memory; on failure `error` gets ErrorString() and
// `reason` Reason().
bool WriteFileAtomically(const QString& path, QByteArrayView bytes, QString* error = nullptr,
                         QString* reason = nullptr);
