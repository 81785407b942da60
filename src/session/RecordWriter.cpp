#include "session/RecordWriter.h"

#include "base/AtomicFile.h"
#include "base/Charsets.h"
#include "base/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Written in slices of this many bytes, so that progress moves on a large piece too.
constexpr int64_t SliceBytes = 8 << 20;

QString SystemError(const QString& what, const QString& path)
{
    return QStringLiteral("%1 %2: %3")
        .arg(what, QDir::toNativeSeparators(path), QString::fromLocal8Bit(strerror(errno)));
}

bool WriteAll(int fd, const char* data, int64_t size, int64_t offset)
{
    while (size > 0) {
        const ssize_t written = ::pwrite(fd, data, static_cast<size_t>(size), offset);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        size -= written;
        offset += written;
    }
    return true;
}

enum class Append { Done, FileChanged, NotOpened, Failed };

// The lines added since the last save, appended to the file that save left. A failed append cuts the
// file back to its old length.
Append AppendNewLines(const SaveJob& job, SaveOutcome& outcome)
{
    const QByteArray path = QFile::encodeName(job.path);
    // Should someone have put a pipe or a device under the name, opening it neither waits for a reader nor
    // takes a terminal (and it is no longer the file that was saved).
    const int fd = ::open(path.constData(), O_WRONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return Append::NotOpened;
    if (IdentityOfDescriptor(fd) != job.previous.identity) {
        ::close(fd);
        return Append::FileChanged;
    }
    const int64_t old = job.previous.bytes;
    int64_t offset = old;
    bool ok = job.record.ForEachPiece(old, [&](QByteArrayView piece) {
        if (!WriteAll(fd, piece.data(), piece.size(), offset))
            return false;
        offset += piece.size();
        return true;
    });
    ok = ok && ::fdatasync(fd) == 0;
    const FileIdentity written = IdentityOfDescriptor(fd);
    ok = ok && written.exists;
    // The cut-back changes the file's time: what this program left in the file is told, so that the next
    // save does not take it for a file another program changed.
    if (!ok) {
        outcome.error = SystemError(QStringLiteral("Unable to write to"), job.path);
        if (::ftruncate(fd, old) == 0)
            ::fdatasync(fd);
        outcome.appendLeft = IdentityOfDescriptor(fd);
    }
    if (::close(fd) != 0 && ok) {
        outcome.error = SystemError(QStringLiteral("Unable to write to"), job.path);
        outcome.appendLeft = written;
        ok = false;
    }
    if (!ok)
        return Append::Failed;
    outcome.saved.identity = written;
    return Append::Done;
}

bool WriteWhole(const SaveJob& job, SaveOutcome& outcome)
{
    TAtomicFile file(job.path);
    bool ok = file.Open() && job.record.ForEachPiece(0, [&](QByteArrayView piece) {
        for (int64_t at = 0; at < piece.size(); at += SliceBytes)
            if (!file.Write(piece.sliced(at, std::min<int64_t>(SliceBytes, piece.size() - at))))
                return false;
        return true;
    });
    ok = ok && file.Commit();
    if (!ok) {
        outcome.error = file.ErrorString();
        return false;
    }
    outcome.saved.identity = IdentityOf(job.path);
    return true;
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Bytes [from, to) of the text with every "." that stands between two decimal digits replaced by the
// separator (the neighbours may lie outside the range).
void DecimalSeparators(QByteArrayView text, int64_t from, int64_t to, const QByteArray& separator, QByteArray& out)
{
    const char* data = text.data();
    const auto between = [&](const char* dot) {
        const int64_t i = dot - data;
        return i > 0 && i + 1 < text.size() && IsDigit(data[i - 1]) && IsDigit(data[i + 1]);
    };
    if (separator.size() == 1) {
        // The same length: a copy with the points changed in place.
        out.resize(to - from);
        std::memcpy(out.data(), data + from, static_cast<size_t>(to - from));
        for (const char* at = data + from;;) {
            const auto* dot = static_cast<const char*>(std::memchr(at, '.', static_cast<size_t>(data + to - at)));
            if (!dot)
                break;
            if (between(dot))
                out.data()[dot - data - from] = separator[0];
            at = dot + 1;
        }
        return;
    }
    out.clear();
    const char* copied = data + from;
    for (const char* at = copied;;) {
        const auto* dot = static_cast<const char*>(std::memchr(at, '.', static_cast<size_t>(data + to - at)));
        if (!dot)
            break;
        if (between(dot)) {
            out.append(copied, dot - copied);
            out.append(separator);
            copied = dot + 1;
        }
        at = dot + 1;
    }
    out.append(copied, data + to - copied);
}

// The number of code points in the longest run of combining marks of the text.
int64_t LongestMarkRun(QStringView text)
{
    int64_t longest = 0;
    int64_t run = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        run = QChar::isMark(c) ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return longest;
}

QString TooLong()
{
    return QStringLiteral("longer than %1 bytes").arg(MaxNotesBytes);
}

QString MarkRun(int64_t marks)
{
    return QStringLiteral("%1 combining marks (accents and the like) in a row, more than the %2 notes may hold")
        .arg(marks)
        .arg(MaxCombiningMarks);
}

// Why notes of this text, `bytes` long in their file, would not be read back; empty when they would.
QString NotesBeyondLimits(int64_t bytes, QStringView text)
{
    if (bytes > MaxNotesBytes)
        return QStringLiteral("are ") + TooLong();
    if (const int64_t marks = LongestMarkRun(text); marks > MaxCombiningMarks)
        return QStringLiteral("hold ") + MarkRun(marks);
    return {};
}

// Code page 1251 when more of the letters are Russian letters there than Latin letters, else 1252.
int EightBitNotesCharset(QByteArrayView bytes)
{
    int64_t russian = 0;
    int64_t latin = 0;
    for (const char byte : bytes) {
        const auto b = static_cast<unsigned char>(byte);
        if (b >= 0xC0 || b == 0xA8 || b == 0xB8)
            ++russian;
        else if ((b | 0x20) >= 'a' && (b | 0x20) <= 'z')
            ++latin;
    }
    return russian > latin ? i18n::RUSSIAN_CHARSET : i18n::ANSI_CHARSET;
}

} // namespace

SaveOutcome SaveRecord(const SaveJob& job)
{
    SaveOutcome outcome;
    const SavedRecord& previous = job.previous;
    // Empty notes are written only over an older notes file, so that deleted notes do not come back.
    const FileIdentity notesFound = job.notesPath.isEmpty() ? FileIdentity{} : IdentityOf(job.notesPath);
    const bool writesNotes = !job.notesPath.isEmpty() && (job.hasNotes || notesFound.exists);
    // What another program wrote into the file since it was last read or saved here would be lost.
    const bool guarded = !job.replace && !previous.path.isEmpty() && previous.path == job.path;
    if (guarded) {
        if (IdentityOf(job.path) != previous.identity)
            outcome.changedFile = job.path;
        else if (writesNotes && notesFound != previous.notes)
            outcome.changedFile = job.notesPath;
        if (!outcome.changedFile.isEmpty())
            return outcome;
    }
    // The notes go to their temporary file first, and take their place only once the record is saved: a
    // record that cannot be written (a read-only file, a full disk) leaves the notes as they were, and
    // notes that cannot be written leave the record. Notes the next open would refuse are not written.
    std::optional<TAtomicFile> notes;
    if (writesNotes) {
        const QByteArray bytes = job.notesAsRead ? *job.notesAsRead : EncodeNotes(job.notes);
        const QString beyond = NotesBeyondLimits(bytes.size(), job.notes);
        if (!beyond.isEmpty()) {
            outcome.notesRefused = QStringLiteral("The notes are not written to %1: they %2, and the program does "
                                                  "not read such notes back. The record is saved; that notes file "
                                                  "is left as it was.")
                                       .arg(QDir::toNativeSeparators(job.notesPath), beyond);
        } else {
            notes.emplace(job.notesPath);
            if (!notes->Open() || !notes->Write(bytes)) {
                outcome.error = notes->ErrorString();
                return outcome;
            }
        }
    }
    const bool unchangedFile = previous.path == job.path && previous.generation == job.record.Generation() &&
                               previous.bytes <= job.record.Bytes() && previous.identity.exists;
    Append append = Append::NotOpened;
    if (unchangedFile)
        append = AppendNewLines(job, outcome);
    if (append == Append::Failed)
        return outcome;
    if (append == Append::FileChanged && guarded) {
        // Changed between the look above and the append.
        outcome.changedFile = job.path;
        return outcome;
    }
    outcome.appended = append == Append::Done;
    if (!outcome.appended && !WriteWhole(job, outcome))
        return outcome;
    if (notes && !notes->Commit()) {
        outcome.error = notes->ErrorString();
        return outcome;
    }
    outcome.ok = true;
    outcome.error.clear();
    outcome.saved.path = job.path;
    outcome.saved.generation = job.record.Generation();
    outcome.saved.bytes = job.record.Bytes();
    outcome.saved.notes = IdentityOf(NotesPathOf(job.path));
    return outcome;
}

QString DecodeNotes(const QByteArray& bytes)
{
    const struct {
        QByteArrayView mark;
        QStringConverter::Encoding encoding;
    } marks[] = {{"\xEF\xBB\xBF", QStringConverter::Utf8},
                 {"\xFF\xFE", QStringConverter::Utf16LE},
                 {"\xFE\xFF", QStringConverter::Utf16BE}};
    for (const auto& [mark, encoding] : marks) {
        if (!bytes.startsWith(mark))
            continue;
        QString text = i18n::DecodeUnicode(encoding, QByteArrayView(bytes).sliced(mark.size()));
        // Marks repeated after the file's own are no text either: kept, the first of them would be taken
        // for the file's mark once saved, and the text would read back without it.
        qsizetype repeated = 0;
        while (repeated < text.size() && text[repeated] == QChar::ByteOrderMark)
            ++repeated;
        return text.remove(0, repeated);
    }
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    return utf8.hasError() ? i18n::SingleByteToWide(bytes, EightBitNotesCharset(bytes)) : text;
}

QByteArray EncodeNotes(const QString& text)
{
    return text.isEmpty() ? QByteArray() : QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

bool ReadNotesFile(const QString& path, QString& text, QString& error, NotesOnDisk* onDisk)
{
    const TRegularFile file(path);
    // Before the reading: a change while it reads then shows at the next save.
    const FileIdentity identity = file.IsOpen() ? IdentityOfDescriptor(file.Descriptor()) : FileIdentity{};
    TFileBytes read = ReadOpenedFile(file, path, MaxNotesBytes);
    if (!read.ok) {
        error = read.error;
        return false;
    }
    QString decoded = DecodeNotes(read.bytes);
    if (const int64_t marks = LongestMarkRun(decoded); marks > MaxCombiningMarks) {
        error = QStringLiteral("Unable to read %1: it holds %2").arg(QDir::toNativeSeparators(path), MarkRun(marks));
        return false;
    }
    text = std::move(decoded);
    if (onDisk)
        *onDisk = {std::move(read.bytes), identity};
    return true;
}

QString NotesPathOf(const QString& recordPath)
{
    const QFileInfo info(recordPath);
    const QString name = info.fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString base = dot > 0 ? name.left(dot) : name;
    const QString dir = recordPath.left(recordPath.size() - name.size());
    return dir + base + QStringLiteral(".txt");
}

bool RecordNameTaken(const QString& recordPath)
{
    const auto taken = [](const QString& path) {
        const QFileInfo file(path);
        return file.exists() || file.isSymLink();
    };
    return taken(recordPath) || taken(NotesPathOf(recordPath));
}

QString FreeNameBeside(const QString& recordPath)
{
    const QString name = QFileInfo(recordPath).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString base = recordPath.left(recordPath.size() - name.size()) + (dot > 0 ? name.left(dot) : name);
    const QString extension = dot > 0 ? name.mid(dot) : QString();
    for (int n = 2;; ++n) {
        const QString free = base + QStringLiteral("_%1").arg(n) + extension;
        if (!RecordNameTaken(free))
            return free;
    }
}

bool ExportRecord(const ExportJob& job, QString& error)
{
    const bool point = job.decimalSeparator == QLatin1String(".");
    const QByteArray separator = job.decimalSeparator.toUtf8();
    const int64_t total = std::max<int64_t>(job.record.Bytes(), 1);
    int64_t done = 0;
    TAtomicFile file(job.path);
    bool ok = file.Open() && (point || file.Write("\xEF\xBB\xBF"));
    QByteArray converted;
    ok = ok && job.record.ForEachPiece(0, [&](QByteArrayView piece) {
        for (int64_t at = 0; at < piece.size(); at += SliceBytes) {
            const int64_t end = std::min<int64_t>(piece.size(), at + SliceBytes);
            if (point) {
                if (!file.Write(piece.sliced(at, end - at)))
                    return false;
            } else {
                DecimalSeparators(piece, at, end, separator, converted);
                if (!file.Write(converted))
                    return false;
            }
            done += end - at;
            if (job.progress)
                job.progress->store(static_cast<int>(1000 * double(done) / double(total)), std::memory_order_relaxed);
        }
        return true;
    });
    ok = ok && file.Commit();
    if (!ok)
        error = file.ErrorString();
    return ok;
}
