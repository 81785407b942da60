/*
 * Opens a main window with a test clock and an autosave folder inside the test directory, then
 * drives record file actions through it. Open and save helpers queue a path in the answering
 * dialog service before starting the action, so the action's file dialog gets that path. They then
 * spin the event loop until the Opening or Saving flag clears. RecordCycles feeds made-up
 * measurement replies while stepping the clock. StoreBytes joins the pieces of a record store
 * snapshot.
 */
#include "RecordFilesFixture.h"

#include "session/RecordModel.h"
#include "support/EventLoop.h"
#include "support/ui/AnsweringDialogService.h"

#include <QDir>
#include <QFile>

void RecordFilesWindow::SetUp()
{
    MainWindowTest::SetUp();
    // Logging on; I.1 V and T polled.
    WriteSettings("[App]\nLog=1\nAutosave=1\n[Channel1]\nActive=1\n[Channel2]\nActive=1\n");
    OpenWindow();
}

void RecordFilesWindow::OpenWindow()
{
    MainFrmOptions options = Options();
    // The lambda reads now at each call, so later changes to now, such as those made by
    // RecordCycles, reach the window.
    options.clock = [this] { return now; };
    options.autosaveDir = dir.filePath(QStringLiteral("auto"));
    QDir(dir.path()).mkpath(QStringLiteral("auto"));
    Open(options);
    window->modules()[1].InitKvlu();
}

void RecordFilesWindow::WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QByteArray RecordFilesWindow::ReadFile(const QString& path)
{
    QFile file(path);
    // A missing or unreadable file gives "(none)" rather than an empty array, so comparing it with
    // an expected empty file still fails.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
}

QByteArray RecordFilesWindow::StoreBytes() const
{
    QByteArray bytes;
    // Pieces are walked from offset 0. Returning true keeps the walk going to the end.
    window->recorder().Record().Store().TakeSnapshot().ForEachPiece(0, [&](QByteArrayView piece) {
        bytes += piece;
        return true;
    });
    return bytes;
}

void RecordFilesWindow::OpenFile(const QString& path)
{
    dialogs.FileAnswers.push_back(AnsweringDialogService::FileAnswer{path});
    window->recordFiles().OpenActionExecute();
    ASSERT_TRUE(SpinEventLoopUntil([&] { return !window->recordFiles().Opening(); }));
}

void RecordFilesWindow::WaitForSaves()
{
    ASSERT_TRUE(SpinEventLoopUntil([&] { return !window->recordFiles().Saving(); }));
}

void RecordFilesWindow::SaveAs(const QString& path)
{
    dialogs.FileAnswers.push_back(AnsweringDialogService::FileAnswer{path});
    window->recordFiles().SaveGraphBtnClick();
    WaitForSaves();
}

void RecordFilesWindow::RecordCycles(int cycles)
{
    // Clicks only when recording is off, because each click toggles the recording.
    if (!window->recorder().Recording())
        window->RecordBtnClick();
    for (int i = 0; i < cycles; ++i) {
        now += 2 / SecsPerDay;
        // Cycle 0 sends "20 1.25 0" and cycle 3 sends "23 1.25 0". The first value changes with
        // each cycle.
        QByteArray reply = QByteArray::number(20 + i) + " 1.25 0";
        window->recorder().OnMeas(Vrx::Ok, reply, 1 | Recorder::LastOfCycle);
    }
}

QString RecordFilesWindow::Caption() const
{
    return window->Caption();
}
