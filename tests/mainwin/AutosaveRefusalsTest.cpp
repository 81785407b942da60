// What automatic saves refuse during a recording that runs for days is told once, not by a message box at
// every tick for as long as the recording runs; a save the user asks for is told again.

#include "WindowHelpers.h"

#include "RecordFilesFixture.h"
#include "session/RecordWriter.h"
#include "session/Recorder.h"
#include "support/EventLoop.h"
#include "ui/Memo.h"
#include "ui/Timer.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// A record opened from a file named like a notes file ("run.txt") has no notes of its own, and cannot be
// saved under that name: its notes would be written over it.
TEST_F(RecordFilesWindow, AutosavesUnderANotesNameAreRefusedAndToldOnce)
{
    const QString path = PathOf("run.txt");
    const QByteArray record = ">;01/03/2024 10:00:00; I.1.V; I.1.T\r\n1;00:00:02; 20.01234;  0.00123\r\n";
    WriteFile(path, record);
    OpenFile(path);
    ASSERT_EQ(window->recordFiles().CurrentFile(), path);
    EXPECT_TRUE(window->plotPageControls().NotesMemo->Text().isEmpty()) << "its own text is not its notes";
    RecordCycles(2);
    ASSERT_TRUE(window->AutosaveTimer->Enabled());
    const QString refused = "message: The record was not saved: its notes are kept in the .txt file of the same "
                            "name, so a record cannot be named *.txt. Choose another name.";
    dialogs.Journal.clear();

    for (int tick = 0; tick < 3; ++tick) {
        window->recordFiles().AutosaveTimerTimer();
        EXPECT_FALSE(window->recordFiles().Saving());
        RecordCycles(1);
    }
    EXPECT_EQ(dialogs.Journal, QStringList{refused});
    EXPECT_EQ(LogLinesWith(*window, "Not saved as " + path).size(), 1);
    EXPECT_EQ(ReadFile(path), record);
    EXPECT_TRUE(window->recordFiles().Modified());

    window->recordFiles().SaveActionExecute();
    EXPECT_FALSE(window->recordFiles().Saving());
    EXPECT_EQ(dialogs.Journal, (QStringList{refused, refused}));
    EXPECT_EQ(ReadFile(path), record);
}

// Notes past a limit of what an open reads are not written; the record is, at every tick.
TEST_F(RecordFilesWindow, NotesPastALimitAreToldOnceAcrossAutosaves)
{
    RecordCycles(2);
    ASSERT_TRUE(window->AutosaveTimer->Enabled());
    window->plotPageControls().NotesMemo->SetText(u'a' + QString(40, QChar(0x0301)));
    const QString reason = "they hold 40 combining marks (accents and the like) in a row, more than the 30 notes "
                           "may hold";

    for (int tick = 0; tick < 3; ++tick) {
        window->recordFiles().AutosaveTimerTimer();
        WaitForSaves();
        EXPECT_EQ(ReadFile(window->recordFiles().CurrentFile()), StoreBytes()) << "the record is saved";
        RecordCycles(1);
    }
    window->recordFiles().SaveActionExecute();
    WaitForSaves();
    ASSERT_TRUE(SpinEventLoopUntil([&] { return dialogs.Messages.size() >= 2; }));
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
    ASSERT_EQ(dialogs.Messages.size(), 2u);
    for (const auto& message : dialogs.Messages)
        EXPECT_TRUE(message.Text.contains(reason)) << message.Text.toStdString();
    EXPECT_EQ(LogLinesWith(*window, reason).size(), 2);
    EXPECT_FALSE(QFileInfo::exists(NotesPathOf(window->recordFiles().CurrentFile())));
    EXPECT_TRUE(window->recordFiles().Modified());
}

} // namespace
