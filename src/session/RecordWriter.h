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
//
// A save into the file this program last read or wrote first looks whether the record file and the notes
// file are still as it left them: one that another program changed (lines appended by another recorder,
// an editor's save), replaced, removed or made meanwhile is not written over unless the user chose to.
// Notes that the next open would refuse (MaxNotesBytes, MaxCombiningMarks) are not written: the record is
// saved and the old notes file stays as it was.

#include "session/FileIdentity.h"
#include "session/RecordStore.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <cstdint>
#include <optional>

// The record file and its notes file as this program last read or wrote them.
struct SavedRecord {
    QString path;
    // Of the store's lines it wrote, and their bytes; 0 for a file that was read (the store holds lines of
    // its own then, which may differ from the file's bytes: other line ends, a torn last line left out).
    uint64_t generation = 0;
    int64_t bytes = 0;
    FileIdentity identity;
    // The notes file beside it (NotesPathOf): absent when there was none.
    FileIdentity notes;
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
    // The bytes of the notes file as they were read, while the notes are still the text read from them:
    // written as they are (the notes are written from their text, in UTF-8 with its mark, otherwise).
    std::optional<QByteArray> notesAsRead;
    // The last save or open, so that an unchanged file only gets the new lines.
    SavedRecord previous;
    // When `path` is the previous file, a record or notes file that is no longer as `previous` left it is
    // not written over: the outcome names it and nothing is written. True when the user chose to write
    // over whatever is there.
    bool replace = false;
};

struct SaveOutcome {
    bool ok = false;
    QString error;
    bool appended = false;
    SavedRecord saved;
    // The record or notes file another program changed since the previous save or open: nothing was
    // written.
    QString changedFile;
    // The record was saved, its notes were not: the reason, naming the notes file and the limit. The old
    // notes file is as it was.
    QString notesRefused;
    // An append that failed: the record file as it left it, cut back to the lines the previous save wrote
    // (or, should the cut-back fail too, with part of the new lines after them, which the next append
    // writes again from the same place). None when no append was tried.
    FileIdentity appendLeft;
};

SaveOutcome SaveRecord(const SaveJob& job);

// Notes files: notes the user changed are written in UTF-8 with its byte-order mark, lines ended by CR LF
// (empty notes as an empty file). A UTF-8 or UTF-16 byte-order mark is understood; text without one is read
// as UTF-8 when it is valid UTF-8, and otherwise as 8-bit text of the Windows program: in code page 1251
// (Cyrillic) when more of its letters are Russian letters there (bytes C0 to FF, A8 and B8) than Latin
// letters (A to Z, a to z), in code page 1252 (Western European) otherwise, one character per byte and a
// byte the code page leaves undefined as the character of the same number (never U+FFFD). What is read is
// text that saves and reads back as it is: malformed UTF-8 or UTF-16 after a mark reads as U+FFFD, and
// marks repeated after the first are dropped.
QString DecodeNotes(const QByteArray& bytes);
QByteArray EncodeNotes(const QString& text);
// The longest notes file read. Notes are typed by hand; laying text out in the notes field costs about a
// microsecond a character and a few a line, so that longer notes (a megabyte of empty lines: 1.5 s) would
// hold the window.
constexpr int64_t MaxNotesBytes = 256 << 10;
// The longest run of combining marks (accents and the like) in notes that are read. Laying out a run of
// marks costs time that grows with the square of its length (one letter with 130,000 accents holds the
// window for seconds, and again at every keystroke); no language stacks more than a few, and Unicode's
// stream-safe text allows 30.
constexpr int MaxCombiningMarks = 30;
// A notes file as it was read.
struct NotesOnDisk {
    QByteArray bytes;
    FileIdentity identity;
};
// False, with the reason naming the file, when the path is no regular file, the file is longer than
// MaxNotesBytes, its text holds a run of more than MaxCombiningMarks combining marks or it cannot be
// read; `text` is then left as it was. `onDisk`, when given, gets the bytes read and the file's identity.
bool ReadNotesFile(const QString& path, QString& text, QString& error, NotesOnDisk* onDisk = nullptr);
// The notes file of a record: its extension replaced by ".txt", or ".txt" added to a name without one.
QString NotesPathOf(const QString& recordPath);
// Whether a record of that name would take a file (or a link) that is there: its own or its notes file.
bool RecordNameTaken(const QString& recordPath);
// A name for a record beside `recordPath`: its name with "_2", "_3" and so on before the extension, the
// first that RecordNameTaken does not find taken.
QString FreeNameBeside(const QString& recordPath);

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
