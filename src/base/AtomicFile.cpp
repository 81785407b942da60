#include "base/AtomicFile.h"

#include <QDir>
#include <QFileInfo>

#include <fcntl.h>
#include <unistd.h>

namespace {

// A rename is durable only once the directory holding the new entry is synced.
void SyncDirectoryOf(const QString& path)
{
    const QByteArray dir = QFile::encodeName(QFileInfo(path).absolutePath());
    const int fd = ::open(dir.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

TAtomicFile::TAtomicFile(const QString& path) : m_file(path)
{}

TAtomicFile::~TAtomicFile()
{
    if (m_file.isOpen())
        m_file.cancelWriting();
}

bool TAtomicFile::Fail(const QString& what)
{
    if (m_error.isEmpty()) {
        m_reason = m_file.errorString();
        m_error = QStringLiteral("%1 %2: %3").arg(what, QDir::toNativeSeparators(m_file.fileName()), m_reason);
    }
    if (m_file.isOpen())
        m_file.cancelWriting();
    return false;
}

bool TAtomicFile::Open()
{
    // Unbuffered: a buffered QSaveFile flushes at commit and takes a short write for success.
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return Fail(QStringLiteral("Unable to create"));
    return true;
}

bool TAtomicFile::Write(QByteArrayView bytes)
{
    if (!m_error.isEmpty() || !m_file.isOpen())
        return false;
    // A write cut short (the disk filled up on the way) carries no reason; the rest is written again, so
    // that the write that fails is the one that says why.
    for (qsizetype done = 0; done < bytes.size();) {
        const qint64 written = m_file.write(bytes.data() + done, bytes.size() - done);
        if (written <= 0)
            return Fail(QStringLiteral("Unable to write to"));
        done += written;
    }
    return true;
}

bool TAtomicFile::Commit()
{
    if (!m_error.isEmpty() || !m_file.isOpen())
        return false;
    // commit() syncs the temporary file to the disk before it renames it.
    if (!m_file.commit())
        return Fail(QStringLiteral("Unable to write to"));
    SyncDirectoryOf(m_file.fileName());
    return true;
}

bool WriteFileAtomically(const QString& path, QByteArrayView bytes, QString* error, QString* reason)
{
    TAtomicFile file(path);
    const bool ok = file.Open() && file.Write(bytes) && file.Commit();
    if (!ok && error)
        *error = file.ErrorString();
    if (!ok && reason)
        *reason = file.Reason();
    return ok;
}
