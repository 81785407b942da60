#pragma once
// Writing record files, their notes and CSV exports, on a worker thread.
//
// A record is saved whole through a temporary file that replaces the old one only once every byte is on
// the disk (AtomicFile.h), unless the file on disk is still exactly the one this program last wrote
// (same device, inode, size and modification time) and the record has only grown since: then the new
// lines are appended and synced. An append cut short by a crash leaves the old lines whole and at most a
// torn last line, which the reader drops; one that fails is cut back to the old length. The notes file
// is always written whole, and takes its place only after the record has been saved: when the record or
// the notes cannot be written, a save changes neither file (only a notes file whose final rename fails
// leaves the record saved without its notes).

#include "session/RecordStore.h"

#include <QString>

#include <atomic>
#include <cstdint>

// A file as this program last left it.
struct FileIdentity {
    bool exists = false;
    uint64_t device = 0;
    uint64_t inode = 0;
    int64_t size = 0;
    int64_t modifiedNs = 0;
    bool operator==(const FileIdentity&) const = default;
};
FileIdentity IdentityOf(const QString& path);

// What the last save of a record left on disk.
struct SavedRecord {
    QString path;
    uint64_t generation = 0; // of the store's lines it wrote
    int64_t bytes = 0;
    FileIdentity identity;
};

struct SaveJob {
    QString path;
    RecordStore::Snapshot record;
    // The notes file is written when the notes have a line, and written empty when they have none but
    // the file exists (so that deleted notes do not come back); otherwise none is made. No notes file is
    // written when the path is empty.
    QString notesPath;
    QString notes;
    bool hasNotes = false;
    // The last save, so that an unchanged file only gets the new lines.
    SavedRecord previous;
};

struct SaveOutcome {
    bool ok = false;
    QString error;
    bool appended = false;
    SavedRecord saved;
};

SaveOutcome SaveRecord(const SaveJob& job);

// Notes files: UTF-8 (no byte-order mark) and lines ended by CR LF are written; a UTF-8 or UTF-16
// byte-order mark is understood, text without one is read as UTF-8 when it is valid UTF-8 and as the
// system's 8-bit code page otherwise. What is read is text that saves and reads back as it is: malformed
// UTF-8 or UTF-16 after a mark reads as U+FFFD, and marks repeated after the first are dropped.
QString DecodeNotes(const QByteArray& bytes);
// The longest notes file read. Notes are typed by hand; laying text out in the notes field costs about a
// microsecond a character and a few a line, so that longer notes (a megabyte of empty lines: 1.5 s) would
// hold the window.
constexpr int64_t MaxNotesBytes = 256 << 10;
// The longest run of combining marks (accents and the like) in notes that are read. Laying out a run of
// marks costs time that grows with the square of its length (one letter with 130,000 accents holds the
// window for seconds, and again at every keystroke); no language stacks more than a few, and Unicode's
// stream-safe text allows 30.
constexpr int MaxCombiningMarks = 30;
// False, with the reason naming the file, when the path is no regular file, the file is longer than
// MaxNotesBytes, its text holds a run of more than MaxCombiningMarks combining marks or it cannot be
// read; `text` is then left as it was.
bool ReadNotesFile(const QString& path, QString& text, QString& error);
// The notes file of a record: its extension replaced by ".txt", or ".txt" added to a name without one.
QString NotesPathOf(const QString& recordPath);

struct ExportJob {
    QString path;
    RecordStore::Snapshot record;
    // The user's decimal separator: "." writes the record unchanged; any other replaces every "." that
    // stands between two decimal digits and puts a UTF-8 byte-order mark first.
    QString decimalSeparator;
    // Set to 0 to 1000 as the writing goes on.
    std::atomic<int>* progress = nullptr;
};

// False with the reason when the file could not be written.
bool ExportRecord(const ExportJob& job, QString& error);
