/*
 * Opens and reads a path only when it names a regular file, so a folder, pipe or device is refused
 * with a message for the user. TRegularFile checks the path with stat, opens it without waiting,
 * and checks the opened descriptor again; it owns the descriptor and closes it when destroyed.
 * ReadOpenedFile reads that descriptor whole up to a byte bound, and ReadRegularFile does both
 * steps for a path.
 */
#include "base/RegularFile.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// What a path names that is no regular file, for the user.
QString KindOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return QStringLiteral("it is a folder, not a file");
    if (S_ISFIFO(mode))
        return QStringLiteral("it is a pipe, not a file");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("it is a device, not a file");
    return QStringLiteral("it is not a file");
}

QString SystemError(int error)
{
    // The strerror text is decoded as local 8-bit.
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

TRegularFile::TRegularFile(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    // Keeps the reason alone and the full message with the path in native separators.
    const auto fail = [&](const QString& reason) {
        m_reason = reason;
        m_error = QStringLiteral("Unable to open %1: %2").arg(QDir::toNativeSeparators(path), reason);
    };
    struct stat info {};
    if (::stat(name.constData(), &info) != 0) {
        fail(SystemError(errno));
        return;
    }
    if (!S_ISREG(info.st_mode)) {
        fail(KindOf(info.st_mode));
        return;
    }
    // Should the path have become something else meanwhile, opening it neither waits nor takes a terminal.
    const int descriptor = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (descriptor < 0) {
        fail(SystemError(errno));
        return;
    }
    // The descriptor is checked again because the path may have changed between stat and open;
    // what fstat reports is what will be read.
    if (::fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
        // A mode that is not regular is reported by its kind; otherwise fstat failed, and the text
        // for errno is given.
        fail(S_ISREG(info.st_mode) ? SystemError(errno) : KindOf(info.st_mode));
        ::close(descriptor);
        return;
    }
    m_descriptor = descriptor;
    m_size = info.st_size;
}

TRegularFile::~TRegularFile()
{
    // Only a descriptor that was opened and passed every check is held, and so closed.
    if (m_descriptor >= 0)
        ::close(m_descriptor);
}

TFileBytes ReadRegularFile(const QString& path, int64_t maxBytes)
{
    const TRegularFile file(path);
    return ReadOpenedFile(file, path, maxBytes);
}

TFileBytes ReadOpenedFile(const TRegularFile& file, const QString& path, int64_t maxBytes)
{
    TFileBytes result;
    // The open failure is passed on unchanged, already worded as "Unable to open".
    if (!file.IsOpen()) {
        result.error = file.Error();
        result.reason = file.Reason();
        return result;
    }
    const auto fail = [&](const QString& reason) {
        result.reason = reason;
        result.error = QStringLiteral("Unable to read %1: %2").arg(QDir::toNativeSeparators(path), reason);
        return result;
    };
    const QString tooLong = QStringLiteral("it is longer than %1 bytes").arg(maxBytes);
    if (file.Size() > maxBytes)
        return fail(tooLong);
    // One byte more than its size tells a file that grew meanwhile: it is read on, up to the bound.
    QByteArray bytes(static_cast<qsizetype>(file.Size()) + 1, Qt::Uninitialized);
    qsizetype got = 0;
    for (;;) {
        // The buffer is full, so more bytes came than the size said. Past the bound the read
        // fails; otherwise the buffer doubles, capped at maxBytes + 1 so that one byte past the
        // bound is still seen.
        if (got == bytes.size()) {
            if (got > maxBytes)
                return fail(tooLong);
            bytes.resize(static_cast<qsizetype>(std::min<int64_t>(2 * int64_t(got), maxBytes + 1)));
        }
        const ssize_t n = ::read(file.Descriptor(), bytes.data() + got, static_cast<size_t>(bytes.size() - got));
        // A read cut short by a signal is tried again.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return fail(SystemError(errno));
        // Zero bytes means end of file.
        if (n == 0)
            break;
        got += n;
    }
    // Drops the spare byte and any unused capacity.
    bytes.truncate(got);
    result.ok = true;
    result.bytes = std::move(bytes);
    return result;
}
