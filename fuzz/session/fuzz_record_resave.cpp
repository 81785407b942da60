// A record file of any bytes that opens is saved as Ctrl+S saves it (the record's own bytes, written
// whole) and opened again: the second opening gives the same record (the same lines, points and rows
// with data), with no error and nothing left out, and the file holds exactly the record's bytes. Saved
// again unchanged, it gets nothing appended; with one more line (the last line again, as recording adds
// a line), the save appends that line alone, and the file then holds the record's bytes again and opens
// without error.

#include "FuzzRecordReading.h"
#include "session/RecordFormat.h"
#include "session/RecordReader.h"
#include "session/RecordStore.h"
#include "session/RecordWriter.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

namespace {

RecordReadOptions Options()
{
    RecordReadOptions options;
    options.origin = 45352;
    options.threads = 1;
    return options;
}

QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    Check(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

QByteArray StoreBytes(const RecordStore& store)
{
    QByteArray bytes;
    store.TakeSnapshot().ForEachPiece(0, [&](QByteArrayView piece) {
        bytes += piece;
        return true;
    });
    return bytes;
}

bool Opened(const RecordReadResult& result)
{
    return !result.cancelled && result.failure.isEmpty() && result.errorCode == RecordFormat::NoError;
}

SaveOutcome Save(const QString& path, const RecordStore& store, const SavedRecord& previous = {})
{
    SaveJob job;
    job.path = path;
    job.record = store.TakeSnapshot();
    job.previous = previous;
    SaveOutcome outcome = SaveRecord(job);
    Check(outcome.ok);
    Check(FileBytes(path) == StoreBytes(store));
    return outcome;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static QTemporaryDir dir;
    const QString opened = dir.filePath(QStringLiteral("opened.vrx"));
    const QString saved = dir.filePath(QStringLiteral("saved.vrx"));
    QFile::remove(saved);
    {
        QFile file(opened);
        Check(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        Check(file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size)) == qint64(size));
    }
    Reading first(ReadRecordFile(opened, Options()));
    if (!Opened(first.result))
        return 0;

    const SaveOutcome whole = Save(saved, first.text);
    Check(!whole.appended);
    const Reading second(ReadRecordFile(saved, Options()));
    Check(Opened(second.result) && !second.result.tornTail);
    CheckSameRecord(first, second);

    const SaveOutcome unchanged = Save(saved, first.text, whole.saved);
    Check(unchanged.appended && unchanged.saved.bytes == whole.saved.bytes);
    if (first.text.Count() == 0)
        return 0;
    first.text.AppendUtf8(first.text.LineBytes(first.text.Count() - 1).toByteArray());
    const SaveOutcome grown = Save(saved, first.text, unchanged.saved);
    Check(grown.appended);
    Check(Opened(ReadRecordFile(saved, Options())));
    return 0;
}
