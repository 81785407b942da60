// The notes of a record through the window: what a save writes is what the next open reads. Notes the
// open would refuse are not saved; 8-bit notes of the Windows program are read in their code page and
// saved back as they were until the user changes them.

#include "WindowFixture.h"
#include "WindowHelpers.h"
#include "mainwin/RecordFiles.h"
#include "session/RecordWriter.h"
#include "support/EventLoop.h"
#include "ui/Containers.h"
#include "ui/Memo.h"

#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const QByteArray Record = ">;01/03/2024 00:00:00; I.1.V\r\n1;00:00:02; 20.01234\r\n";

class RecordNotes : public MainWindowTest {
public:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        WriteSettings("[App]\nLog=1\n");
        Open();
    }

    QString Write(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        EXPECT_EQ(file.write(bytes), bytes.size());
        return path;
    }

    QByteArray Read(const QString& name) const
    {
        QFile file(dir.filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
    }

    void OpenRecord(const QString& path)
    {
        if (window->recordFiles().Modified())
            dialogs.MessageResults.push_back(mrYes); // the unsaved data may be lost
        dialogs.FileAnswers.push_back(AnsweringDialogService::FileAnswer{path});
        window->recordFiles().OpenActionExecute();
        ASSERT_TRUE(SpinEventLoopUntil([&] { return !window->recordFiles().Opening(); }));
    }

    void Save()
    {
        window->recordFiles().SaveActionExecute();
        ASSERT_TRUE(SpinEventLoopUntil([&] { return !window->recordFiles().Saving(); }));
    }

    TMemo& Notes() const { return *window->plotPageControls().NotesMemo; }

    QStringList NotesLines() const
    {
        QStringList lines;
        for (int i = 0; i < Notes().Lines()->Count(); ++i)
            lines << Notes().Lines()->Get(i);
        return lines;
    }
};

// Notes pasted past a limit of what an open reads (a notes file's size, the combining marks in a row) are
// not saved: the record is, the notes file keeps the notes saved before, a box names the limit, and the
// record stays modified; opened again, it shows those notes, editable. Notes within both limits are
// saved and open again as they were typed.
TEST_F(RecordNotes, PastALimitAreNotSavedAndTheRecordOpensWithTheOldOnes)
{
    // Lines of the notes field as its file holds them: the mark, then each line and CR LF.
    const QString lines = QStringLiteral("notes.\n").repeated((MaxNotesBytes - 3) / 8);
    const int room = MaxNotesBytes - 3 - static_cast<int>((MaxNotesBytes - 3) / 8 * 8) - 2;
    const QString atTheLimit = lines + QString(room, u'x');
    ASSERT_EQ(EncodeNotes(QString(atTheLimit).replace("\n", "\r\n") + "\r\n").size(), MaxNotesBytes);
    const struct {
        const char* name;
        QString pasted;
        const char* refused; // null: saved
    } cases[] = {
        {"as long as a notes file may be", atTheLimit, nullptr},
        {"a byte longer", atTheLimit + u'x', "they are longer than 262144 bytes"},
        {"a letter with as many accents as notes may hold", u'a' + QString(MaxCombiningMarks, QChar(0x0301)),
         nullptr},
        {"a letter with 40 accents", u'a' + QString(40, QChar(0x0301)),
         "they hold 40 combining marks (accents and the like) in a row, more than the 30 notes may hold"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = Write(QStringLiteral("r.vrx"), Record);
        const QString notes = Write(QStringLiteral("r.txt"), "old notes\r\n");
        OpenRecord(path);
        dialogs.Messages.clear();
        Notes().selectAll();
        Notes().insertPlainText(c.pasted);
        ASSERT_TRUE(window->recordFiles().Modified());
        const QStringList typed = NotesLines();
        Save();
        EXPECT_EQ(Read("r.vrx"), Record) << "the record is saved";
        if (c.refused) {
            const QString reason = QStringLiteral("The notes are not written to %1: %2, and the program does not "
                                                  "read such notes back. The record is saved; that notes file is "
                                                  "left as it was.")
                                       .arg(notes, QString::fromUtf8(c.refused));
            ASSERT_TRUE(SpinEventLoopUntil([&] { return !dialogs.Messages.empty(); }));
            EXPECT_EQ(dialogs.Messages[0].Text,
                      "The record was saved, but not its notes: the program does not open notes longer than 262144 "
                      "bytes, or with more than 30 combining marks (accents and the like) in a row. Shorten the "
                      "notes and save again; the notes file was left as it was.\n" +
                          reason);
            EXPECT_EQ(LogLinesWith(*window, reason).size(), 1);
            EXPECT_EQ(Read("r.txt"), "old notes\r\n");
            EXPECT_TRUE(window->recordFiles().Modified());
            EXPECT_TRUE(window->Caption().endsWith("*]"));
        } else {
            EXPECT_FALSE(window->recordFiles().Modified());
            EXPECT_TRUE(Read("r.txt").startsWith("\xEF\xBB\xBF"));
            EXPECT_EQ(Read("r.txt"), EncodeNotes(typed.join("\r\n") + "\r\n"));
        }
        dialogs.Messages.clear();
        OpenRecord(path);
        EXPECT_TRUE(dialogs.Messages.size() == (c.refused ? 1u : 0u)) << "no box but the unsaved data's question";
        EXPECT_FALSE(Notes().ReadOnly());
        EXPECT_EQ(NotesLines(), c.refused ? QStringList{"old notes"} : typed);
    }
}

// 8-bit notes as the Windows program writes them (code page 1251 on a Russian system, 1252 on a Western
// one, with the bytes 1252 leaves undefined): shown in their code page, saved back byte for byte while
// unchanged, and once edited saved so that they open again as they were edited (UTF-8 with its mark).
TEST_F(RecordNotes, OfEightBitTextAreShownAndSavedBackAsTheyWere)
{
    const struct {
        const char* name;
        QByteArray bytes;
        QString shown;
    } cases[] = {
        {"1251", "\xCF\xF0\xE8\xE2\xE5\xF2, \xE4\xE0\xF2\xF7\xE8\xEA \xB9"
                 "3\r\n",
         QString::fromUtf8("Привет, датчик №3\r\n")},
        {"1252", "Caf\xE9 au bain n\xB0"
                 "3\r\n",
         QString::fromUtf8("Café au bain n°3\r\n")},
        {"1252 and a byte it leaves undefined", "Bath\x81 3\r\n", QString::fromUtf8("Bath\u0081 3\r\n")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = Write(QStringLiteral("w.vrx"), Record);
        Write(QStringLiteral("w.txt"), c.bytes);
        OpenRecord(path);
        EXPECT_EQ(Notes().Text(), c.shown);
        Save();
        EXPECT_EQ(Read("w.txt"), c.bytes) << "unchanged: byte for byte";

        Notes().moveCursor(QTextCursor::End);
        QTest::keyClicks(&Notes(), "ok");
        ASSERT_TRUE(window->recordFiles().Modified());
        const QStringList edited = NotesLines();
        Save();
        EXPECT_TRUE(Read("w.txt").startsWith("\xEF\xBB\xBF"));
        OpenRecord(path);
        EXPECT_EQ(NotesLines(), edited);
        EXPECT_TRUE(dialogs.Messages.empty());
    }
}

} // namespace
