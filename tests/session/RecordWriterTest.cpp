// Record files, notes files and CSV exports as the record writer makes and reads them, without a window.

#include "session/RecordWriter.h"
#include "session/RecordStore.h"
#include "support/FileSizeLimit.h"
#include "support/NotAFile.h"
#include "support/PrintQt.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace {

TEST(NotesPath, ReplacesOrAddsTheExtension)
{
    EXPECT_EQ(NotesPathOf("/data/run.vrx"), "/data/run.txt");
    EXPECT_EQ(NotesPathOf("/data/run"), "/data/run.txt");
    EXPECT_EQ(NotesPathOf("/data.d/run.2024.vrx"), "/data.d/run.2024.txt");
    EXPECT_EQ(NotesPathOf("/data/.vrx"), "/data/.vrx.txt");
}

// A name beside a record ("_2", "_3" and so on before the extension) is free only when neither the record
// nor its notes file takes it, not even as a link whose target is gone: a save there would write through
// the link.
TEST(NameBeside, IsTheFirstWhoseRecordAndNotesAreFree)
{
    const struct {
        const char* name;
        const char* record;
        std::vector<const char*> files;
        std::vector<const char*> deadLinks;
        const char* free;
    } cases[] = {
        {"nothing there", "run.vrx", {}, {}, "run_2.vrx"},
        {"the second taken", "run.vrx", {"run_2.vrx"}, {}, "run_3.vrx"},
        {"the second's notes taken", "run.vrx", {"run_2.txt"}, {}, "run_3.vrx"},
        {"a dead link in the second's place", "run.vrx", {}, {"run_2.vrx"}, "run_3.vrx"},
        {"a dead link in the second's notes' place", "run.vrx", {}, {"run_2.txt"}, "run_3.vrx"},
        {"no extension", "run", {"run_2"}, {}, "run_3"},
        {"a name that is an extension only", ".vrx", {}, {}, ".vrx_2"},
        {"points before the extension", "run.2024.vrx", {}, {}, "run.2024_2.vrx"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        for (const char* file : c.files) {
            QFile made(dir.filePath(file));
            ASSERT_TRUE(made.open(QIODevice::WriteOnly));
        }
        for (const char* link : c.deadLinks)
            ASSERT_TRUE(QFile::link(dir.filePath("gone"), dir.filePath(link)));
        EXPECT_EQ(FreeNameBeside(dir.filePath(c.record)), dir.filePath(c.free));
    }
}

TEST(NotesText, IsReadInTheEncodingItWasWrittenIn)
{
    EXPECT_EQ(DecodeNotes("\xEF\xBB\xBFtext"), "text");
    EXPECT_EQ(DecodeNotes(QByteArray("\xFF\xFEt\0x\0", 6)), "tx");
    EXPECT_EQ(DecodeNotes("\xD0\x9E\xD0\xBF\xD1\x8B\xD1\x82"), QString::fromUtf8("Опыт"));
    EXPECT_EQ(DecodeNotes("caf\xE9"), QString::fromUtf8("café")) << "not UTF-8: the 8-bit code page";
}

// 8-bit notes, as the Windows program writes them, are read in the code page of most of their letters:
// 1251 when they are Russian letters there, 1252 (Western European) otherwise. A byte the code page
// leaves undefined reads as the character of the same number, never as U+FFFD, and what is read saves
// (UTF-8 with its mark) and reads back the same.
TEST(NotesText, EightBitIsReadInTheCodePageOfMostOfItsLetters)
{
    const struct {
        const char* name;
        QByteArray bytes;
        QString text;
    } cases[] = {
        {"1251",
         "\xCF\xF0\xE8\xE2\xE5\xF2, \xE4\xE0\xF2\xF7\xE8\xEA \xB9"
         "3\r\n",
         QString::fromUtf8("Привет, датчик №3\r\n")},
        {"1251 with channel labels and Ё", "\xA8\xEC\xEA\xEE\xF1\xF2\xFC I.1.V, II.3.T",
         QString::fromUtf8("Ёмкость I.1.V, II.3.T")},
        {"1251 byte it leaves undefined", "\xC1\xE0\xED\xFF \x98", QString::fromUtf8("Баня \u0098")},
        {"1252",
         "Caf\xE9 cr\xE8me \x80 5, Gr\xF6\xDF"
         "e",
         QString::fromUtf8("Café crème € 5, Größe")},
        {"1252 bytes it leaves undefined", "Bath \x81\x8D\x8F\x90\x9D \xE9t\xE9",
         QString::fromUtf8("Bath \u0081\u008D\u008F\u0090\u009D été")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString text = DecodeNotes(c.bytes);
        EXPECT_EQ(text, c.text);
        EXPECT_FALSE(text.contains(QChar::ReplacementCharacter));
        EXPECT_TRUE(EncodeNotes(text).startsWith("\xEF\xBB\xBF"));
        EXPECT_EQ(DecodeNotes(EncodeNotes(text)), text);
    }
}

// Notes whose text holds a run of combining marks longer than any language writes are not read: laying
// such a run out would hold the window for seconds. Runs are counted in characters, not UTF-16 units,
// and end at any other character.
TEST(NotesFile, IsRefusedForARunOfCombiningMarksBeyondAnyLanguage)
{
    const auto marks = [](const char* mark, int count) { return QByteArray(mark).repeated(count); };
    const QByteArray acute = "\xCC\x81";           // U+0301
    const QByteArray musical = "\xF0\x9D\x85\xA7"; // U+1D167, outside the basic plane
    QStringEncoder utf16(QStringConverter::Utf16LE);
    const QByteArray utf16Acutes = "\xFF\xFE" + QByteArray(utf16(u'a' + QString(31, QChar(0x0301))));
    const struct {
        const char* name;
        QByteArray bytes;
        int refusedRun; // 0: read
    } cases[] = {
        {"text of languages that stack marks",
         "Vie\xCC\x82\xCC\xA3t (NFD), \xE0\xA4\x95\xE0\xA5\x8D\xE0\xA4\xB7\xE0\xA4\xBF, "
         "\xE0\xBD\xA6\xE0\xBE\x92\xE0\xBE\xB2\xE0\xBD\xB4\xE0\xBD\x96\r\n",
         0},
        {"as many marks as allowed", "a" + marks(acute, 30), 0},
        {"one more", "a" + marks(acute, 31), 31},
        {"marks of several kinds", "a" + marks("\xCC\x81\xEF\xB8\x8F\xE0\xA5\x8D", 11), 33},
        {"marks outside the basic plane, within the limit", "a" + marks(musical.constData(), 20), 0},
        {"marks outside the basic plane, beyond it", "a" + marks(musical.constData(), 31), 31},
        {"runs parted by a letter and a line end",
         "a" + marks(acute, 30) + "b" + marks(acute, 30) + "\r\n" + marks(acute, 30), 0},
        {"UTF-16", utf16Acutes, 31},
        {"one letter and 130000 accents", "a" + marks(acute, 130000), 130000},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath("notes.txt");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(c.bytes), c.bytes.size());
        file.close();
        QString text = "as it was";
        QString error;
        const bool read = ReadNotesFile(path, text, error);
        if (c.refusedRun == 0) {
            EXPECT_TRUE(read) << error.toStdString();
            EXPECT_EQ(text, DecodeNotes(c.bytes));
            continue;
        }
        EXPECT_FALSE(read);
        EXPECT_EQ(text, "as it was");
        EXPECT_EQ(error, QStringLiteral("Unable to read %1: it holds %2 combining marks (accents and the like) in a "
                                        "row, more than the 30 notes may hold")
                             .arg(path)
                             .arg(c.refusedRun));
    }
}

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
}

// A save changes both files or neither, and says why in the system's words: the notes take their place
// only once the record is saved, so that a record that cannot be written (its name taken by a folder, a
// disk that fills up while it is written whole or while new lines are appended) leaves the notes as they
// were or absent, and notes that cannot be written leave the record as it was. Without room for more
// than 16 KiB in a file, a record or notes of 64 KiB do not fit.
TEST(SaveRecord, WritesTheRecordAndItsNotesBothOrNeither)
{
    enum class Refused { RecordNameIsAFolder, RecordWrittenWhole, RecordLinesAppended, Notes };
    const struct {
        const char* name;
        Refused refused;
        bool olderNotes; // a notes file is there before the save
    } cases[] = {
        {"record name taken by a folder", Refused::RecordNameIsAFolder, false},
        {"full disk, record written whole, no notes file yet", Refused::RecordWrittenWhole, false},
        {"full disk, record written whole, older notes", Refused::RecordWrittenWhole, true},
        {"full disk, new lines appended, older notes", Refused::RecordLinesAppended, true},
        {"full disk, notes", Refused::Notes, true},
    };
    const QString line = QStringLiteral("1;00:00:02; 20.01234;  0.00123; 20.01300;  0.00124; 20.01300;  0.00124");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        RecordStore store;
        store.Append(QStringLiteral(">;01/03/2024 10:00:00; I.1.V; I.1.T; I.2.V; I.2.T; I.3.V; I.3.T"));
        store.Append(line);
        SaveJob job;
        job.path = dir.filePath("run.vrx");
        job.notesPath = dir.filePath("run.txt");
        job.hasNotes = true;
        if (c.refused == Refused::RecordNameIsAFolder) {
            ASSERT_TRUE(QDir(dir.path()).mkdir("run.vrx"));
        } else {
            // The record as a first save left it.
            job.record = store.TakeSnapshot();
            job.notes = "first notes\r\n";
            const SaveOutcome first = SaveRecord(job);
            ASSERT_TRUE(first.ok) << first.error.toStdString();
            if (c.refused == Refused::RecordLinesAppended)
                job.previous = first.saved;
        }
        if (c.olderNotes) {
            ASSERT_TRUE(ReadAll(job.notesPath) == "\xEF\xBB\xBF"
                                                  "first notes\r\n");
        } else {
            QFile::remove(job.notesPath);
        }
        const QByteArray recordBefore = ReadAll(job.path);
        const QByteArray notesBefore = ReadAll(job.notesPath);
        const bool bigRecord = c.refused == Refused::RecordWrittenWhole || c.refused == Refused::RecordLinesAppended;
        for (int i = 0; i < (bigRecord ? 1000 : 1); ++i)
            store.Append(line);
        job.record = store.TakeSnapshot();
        job.notes = c.refused == Refused::Notes ? QString(64 << 10, u'n') : QStringLiteral("new notes\r\n");

        SaveOutcome outcome;
        {
            const ScopedFileSizeLimit full(16 << 10);
            ASSERT_TRUE(full.Active());
            outcome = SaveRecord(job);
        }
        EXPECT_FALSE(outcome.ok);
        EXPECT_TRUE(outcome.error.contains(c.refused == Refused::Notes ? job.notesPath : job.path))
            << outcome.error.toStdString();
        if (c.refused != Refused::RecordNameIsAFolder) {
            EXPECT_TRUE(outcome.error.endsWith(": " + QString::fromLocal8Bit(std::strerror(EFBIG))))
                << outcome.error.toStdString();
        }
        EXPECT_TRUE(ReadAll(job.path) == recordBefore);
        EXPECT_TRUE(ReadAll(job.notesPath) == notesBefore);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  c.olderNotes ? QStringList({"run.txt", "run.vrx"}) : QStringList{"run.vrx"})
            << "no temporary file is left";
    }
}

QByteArray SnapshotBytes(const RecordStore& store)
{
    QByteArray bytes;
    store.TakeSnapshot().ForEachPiece(0, [&](QByteArrayView piece) {
        bytes += piece;
        return true;
    });
    return bytes;
}

void Append(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::Append));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// A save into the file it last wrote leaves a record or notes file that another program changed since
// (lines appended by another recorder, an editor's save, a file removed or made) as that program left it,
// names it, and writes neither file. Once the user chose to write over it, both are written.
TEST(SaveRecord, LeavesAFileAnotherProgramChangedAsItIs)
{
    enum class Change { None, RecordLinesAppended, RecordReplaced, RecordRemoved, NotesLineAppended, NotesMade };
    const struct {
        const char* name;
        Change change;
        bool notesBefore; // the first save wrote notes
    } cases[] = {
        {"nothing changed", Change::None, true},
        {"two lines appended to the record", Change::RecordLinesAppended, true},
        {"the record replaced by one of the same size", Change::RecordReplaced, true},
        {"the record removed", Change::RecordRemoved, true},
        {"a line appended to the notes", Change::NotesLineAppended, true},
        {"a notes file made where there was none", Change::NotesMade, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        RecordStore store;
        store.Append(QStringLiteral(">;01/03/2024 10:00:00; I.1.V"));
        store.Append(QStringLiteral("1;00:00:02; 20.01234"));
        SaveJob job;
        job.path = dir.filePath("run.vrx");
        job.notesPath = dir.filePath("run.txt");
        job.hasNotes = c.notesBefore;
        job.notes = c.notesBefore ? QStringLiteral("bath 3\r\n") : QString();
        job.record = store.TakeSnapshot();
        const SaveOutcome first = SaveRecord(job);
        ASSERT_TRUE(first.ok) << first.error.toStdString();
        job.previous = first.saved;
        store.Append(QStringLiteral("1;00:00:04; 20.01300"));
        job.record = store.TakeSnapshot();
        job.hasNotes = true;
        job.notes = QStringLiteral("bath 3, stirred\r\n");
        QString changed = job.path;
        switch (c.change) {
        case Change::None:
            break;
        case Change::RecordLinesAppended:
            Append(job.path, "1;00:00:04; 21.00000\r\n1;00:00:06; 21.00001\r\n");
            break;
        case Change::RecordReplaced: {
            const QByteArray same = ReadAll(job.path);
            ASSERT_TRUE(QFile::remove(job.path));
            QFile file(job.path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            ASSERT_EQ(file.write(QByteArray(same.size(), 'x')), same.size());
            break;
        }
        case Change::RecordRemoved:
            ASSERT_TRUE(QFile::remove(job.path));
            break;
        case Change::NotesLineAppended:
        case Change::NotesMade:
            Append(job.notesPath, "added by hand\r\n");
            changed = job.notesPath;
            break;
        }
        const QByteArray recordThen = ReadAll(job.path);
        const QByteArray notesThen = ReadAll(job.notesPath);

        SaveOutcome outcome = SaveRecord(job);
        if (c.change == Change::None) {
            EXPECT_TRUE(outcome.ok);
            EXPECT_TRUE(outcome.appended);
            EXPECT_TRUE(outcome.changedFile.isEmpty());
            EXPECT_TRUE(ReadAll(job.path) == SnapshotBytes(store));
            continue;
        }
        EXPECT_FALSE(outcome.ok);
        EXPECT_EQ(outcome.changedFile, changed);
        EXPECT_TRUE(ReadAll(job.path) == recordThen);
        EXPECT_TRUE(ReadAll(job.notesPath) == notesThen);

        job.replace = true;
        outcome = SaveRecord(job);
        EXPECT_TRUE(outcome.ok) << outcome.error.toStdString();
        EXPECT_TRUE(ReadAll(job.path) == SnapshotBytes(store));
        EXPECT_TRUE(ReadAll(job.notesPath) == EncodeNotes(job.notes));
        EXPECT_EQ(outcome.saved.identity, IdentityOf(job.path));
        EXPECT_EQ(outcome.saved.notes, IdentityOf(job.notesPath));
    }
}

// Notes the next open would refuse are not written: the record is saved, the old notes file stays as it
// was, and the reason names the file and the limit. Notes as long as a notes file may be, or with as many
// marks in a row as notes may hold, are written and read back as they were.
TEST(SaveRecord, WritesOnlyNotesThatReadBack)
{
    // One line of `n` letters: the file holds the mark, the letters and the line end.
    const auto letters = [](qsizetype n) { return QString(n, u'n') + QStringLiteral("\r\n"); };
    const auto accents = [](int n) { return u'a' + QString(n, QChar(0x0301)) + QStringLiteral("\r\n"); };
    const struct {
        const char* name;
        QString notes;
        const char* refused; // null: written
    } cases[] = {
        {"as long as they may be", letters(MaxNotesBytes - 5), nullptr},
        {"a byte longer", letters(MaxNotesBytes - 4), "they are longer than 262144 bytes"},
        {"30 accents on a letter", accents(30), nullptr},
        {"31 accents on a letter", accents(31),
         "they hold 31 combining marks (accents and the like) in a row, more than the 30 notes may hold"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        RecordStore store;
        store.Append(QStringLiteral(">;01/03/2024 10:00:00; I.1.V"));
        SaveJob job;
        job.path = dir.filePath("run.vrx");
        job.notesPath = dir.filePath("run.txt");
        job.record = store.TakeSnapshot();
        job.hasNotes = true;
        job.notes = QStringLiteral("old notes\r\n");
        ASSERT_TRUE(SaveRecord(job).ok);
        store.Append(QStringLiteral("1;00:00:02; 20.01234"));
        job.record = store.TakeSnapshot();
        job.notes = c.notes;
        const SaveOutcome outcome = SaveRecord(job);
        EXPECT_TRUE(outcome.ok) << outcome.error.toStdString();
        EXPECT_TRUE(ReadAll(job.path) == SnapshotBytes(store)) << "the record is saved";
        QString read;
        QString error;
        if (c.refused) {
            EXPECT_EQ(outcome.notesRefused,
                      QStringLiteral("The notes are not written to %1: %2, and the program does not read such "
                                     "notes back. The record is saved; that notes file is left as it was.")
                          .arg(job.notesPath, QString::fromUtf8(c.refused)));
            EXPECT_TRUE(ReadAll(job.notesPath) == EncodeNotes(QStringLiteral("old notes\r\n")));
            continue;
        }
        EXPECT_TRUE(outcome.notesRefused.isEmpty()) << outcome.notesRefused.toStdString();
        EXPECT_TRUE(ReadNotesFile(job.notesPath, read, error)) << error.toStdString();
        EXPECT_EQ(read, c.notes);
    }
}

// A pipe put under the record's name after a save is no longer the file that save left: the next save
// does not wait in its open for a reader that never comes (the save thread would hold the window's close
// for good). It is named as a file changed by someone else, and once the user chose to write over it the
// record is written whole in its place.
TEST(SaveRecord, DoesNotWaitForAPipeInTheRecordsPlace)
{
    QTemporaryDir dir;
    RecordStore store;
    store.Append(QStringLiteral(">;01/03/2024 10:00:00; I.1.V; I.1.T"));
    store.Append(QStringLiteral("1;00:00:02; 20.01234;  0.00123"));
    SaveJob job;
    job.path = dir.filePath("run.vrx");
    job.record = store.TakeSnapshot();
    const SaveOutcome first = SaveRecord(job);
    ASSERT_TRUE(first.ok) << first.error.toStdString();
    ASSERT_TRUE(QFile::remove(job.path));
    ASSERT_TRUE(MakeNotAFile(NotAFile::Pipe, job.path));
    store.Append(QStringLiteral("1;00:00:04; 20.01300;  0.00124"));
    job.record = store.TakeSnapshot();
    job.previous = first.saved;

    FileWatchdog watchdog("a save over a pipe", job.path);
    const SaveOutcome asked = SaveRecord(job);
    EXPECT_FALSE(asked.ok);
    EXPECT_EQ(asked.changedFile, job.path);
    job.replace = true;
    const SaveOutcome second = SaveRecord(job);
    EXPECT_TRUE(watchdog.Finished()) << "it waited for the pipe's reader";
    EXPECT_TRUE(second.ok) << second.error.toStdString();
    EXPECT_TRUE(ReadAll(job.path) == ">;01/03/2024 10:00:00; I.1.V; I.1.T\r\n1;00:00:02; 20.01234;  0.00123\r\n"
                                     "1;00:00:04; 20.01300;  0.00124\r\n");
}

// Notes read are text that saves (UTF-8) and reads back as it is: what is malformed after a mark reads as
// U+FFFD, and a mark repeated after the file's own is no text (saved, it would be taken for the mark).
TEST(NotesText, ReadsAsTextThatSavesAndReadsBackTheSame)
{
    const struct {
        const char* name;
        QByteArray bytes;
        QString text;
    } cases[] = {
        {"UTF-8 mark twice", "\xEF\xBB\xBF\xEF\xBB\xBFx", "x"},
        {"UTF-16 mark twice", QByteArray("\xFE\xFF\xFE\xFF\0x", 6), "x"},
        {"a surrogate without its partner", QByteArray("\xFF\xFE\x00\xD8x\0", 6), QStringLiteral("\uFFFDx")},
        {"a cut-off unit", "\xFF\xFEx", QStringLiteral("\uFFFD")},
        {"a mark inside the text",
         "\xEF\xBB\xBF"
         "a\xEF\xBB\xBF",
         QStringLiteral("a\uFEFF")},
    };
    for (const auto& c : cases) {
        const QString text = DecodeNotes(c.bytes);
        EXPECT_EQ(text, c.text) << c.name;
        EXPECT_EQ(DecodeNotes(text.toUtf8()), text) << c.name;
    }
}

// The export's rule on its own: a "." between two decimal digits becomes the separator, whatever its
// length; every other character stays.
struct ExportCase {
    const char* name;
    const char* separator;
    const char* expected;
};

class ExportedText : public ::testing::TestWithParam<ExportCase> {};

TEST_P(ExportedText, ReplacesOnlyPointsBetweenDigits)
{
    const ExportCase& c = GetParam();
    RecordStore store;
    for (const char* line :
         {">;01/02/2026 00:00:00; I.1.V; II.3.T", "1;00:00:02; 20.01234; -0.5", ".5;5.;a.5;5.a;1.2.3"})
        store.Append(QString::fromLatin1(line));
    QTemporaryDir dir;
    ExportJob job;
    job.path = dir.filePath("e.csv");
    job.record = store.TakeSnapshot();
    job.decimalSeparator = QString::fromUtf8(c.separator);
    QString error;
    ASSERT_TRUE(ExportRecord(job, error)) << error.toStdString();
    QFile file(job.path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExportedText,
    ::testing::Values(ExportCase{"Point", ".",
                                 ">;01/02/2026 00:00:00; I.1.V; II.3.T\r\n1;00:00:02; 20.01234; -0.5\r\n"
                                 ".5;5.;a.5;5.a;1.2.3\r\n"},
                      ExportCase{"Comma", ",",
                                 "\xEF\xBB\xBF>;01/02/2026 00:00:00; I.1.V; II.3.T\r\n1;00:00:02; 20,01234; -0,5\r\n"
                                 ".5;5.;a.5;5.a;1,2,3\r\n"},
                      ExportCase{"ArabicSeparator", "\xD9\xAB",
                                 "\xEF\xBB\xBF>;01/02/2026 00:00:00; I.1.V; II.3.T\r\n1;00:00:02; 20\xD9\xAB"
                                 "01234; -0\xD9\xAB"
                                 "5\r\n.5;5.;a.5;5.a;1\xD9\xAB"
                                 "2\xD9\xAB"
                                 "3\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
