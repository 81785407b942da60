// The record files through the main window: open, save (asked, automatic, before closing), notes, the
// caption's file part and modified sign, CSV export, Clear and the table page's copy.

#include "WindowHelpers.h"

#include "RecordFilesFixture.h"
#include "i18n/LangDispatcher.h"
#include "mainwin/MainForm.h"
#include "mainwin/RecordView.h"
#include "session/ChannelRows.h"
#include "session/RecordModel.h"
#include "support/DecimalCommaLocale.h"
#include "support/EventLoop.h"
#include "support/FilePermissions.h"
#include "support/ui/MemoryClipboard.h"
#include "ui/Buttons.h"
#include "ui/Chart.h"
#include "ui/Containers.h"
#include "ui/DialogComponents.h"
#include "ui/Memo.h"
#include "ui/PageControl.h"
#include "ui/Ranges.h"
#include "ui/StringGrid.h"
#include "ui/Timer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

#include <sys/stat.h>

namespace {

constexpr int Last = Recorder::LastOfCycle;

// Two curves over two sections, and a line the reader skips.
const QByteArray TwoSections = ">;01/03/2024 10:00:00; I.1.V; I.1.T\r\n"
                               "1;00:00:02; 20.01234;  0.00123\r\n"
                               "1;00:00:04; 20.01300;  0.00124\r\n"
                               "\r\n"
                               ">;01/03/2024 11:00:00; II.3.T\r\n"
                               "1;01:00:02;     -NAN\r\n"
                               "1;01:00:04;  1.00000;  2.00000\r\n";

TEST_F(RecordFilesWindow, AnOpenedRecordFillsTheWindowAndSavesBackUnchanged)
{
    const QString path = PathOf("plot.vrx");
    WriteFile(path, TwoSections);
    WriteFile(PathOf("plot.txt"), "Bath 3\r\nОпыт\r\n");
    window->channelTable().SetTrackedRow(1);
    OpenFile(path);

    EXPECT_EQ(dialogs.Journal.size(), 1) << dialogs.Journal.join('|').toStdString();
    EXPECT_EQ(RecordLines(*window).join("\r\n") + "\r\n", QString::fromLatin1(TwoSections));
    const TDateTime origin = EncodeDate(2024, 3, 1);
    // The last line has more values than its header has labels: skipped.
    ASSERT_EQ(window->chartPanel().Series(0)->Count(), 2);
    EXPECT_DOUBLE_EQ(window->chartPanel().Series(0)->XValue(0), origin + 2 / SecsPerDay);
    EXPECT_EQ(window->chartPanel().Series(1)->YValue(1), 0.00124);
    EXPECT_EQ(window->chartPanel().Series(11)->Count(), 0);
    for (int row = 1; row <= ChannelRowCount; ++row) {
        EXPECT_EQ(window->channelTable().Polled(row), row == 1 || row == 2 || row == 12) << row;
        EXPECT_EQ(window->channelTable().VisibilityOf(row), ChannelTable::Visibility::On) << row;
    }
    EXPECT_EQ(window->channelTable().TrackedRow(), 0);
    EXPECT_TRUE(window->plotPageControls().cbXAuto->Checked());
    EXPECT_TRUE(window->plotPageControls().cbYAuto->Checked());
    EXPECT_FALSE(window->ProgressBar->Visible());
    EXPECT_EQ(window->plotPageControls().NotesMemo->Lines()->Count(), 2);
    EXPECT_EQ(window->plotPageControls().NotesMemo->Lines()->Get(1), QString::fromUtf8("Опыт"));
    EXPECT_FALSE(window->recordFiles().Modified());
    EXPECT_EQ(Caption(), DesignedCaption + " [" + path + "]");
    EXPECT_EQ(window->SaveDlg->FileName(), path);

    // Ctrl+S writes it back byte for byte; the file another program changed meanwhile only once the user
    // has chosen to write over it.
    WriteFile(path, "changed");
    dialogs.MessageResults.push_back(mrYes);
    window->recordFiles().SaveActionExecute();
    WaitForSaves();
    EXPECT_EQ(ReadFile(path), TwoSections);
    EXPECT_EQ(ReadFile(PathOf("plot.txt")), "Bath 3\r\nОпыт\r\n");
    ASSERT_EQ(dialogs.Journal.size(), 2);
    EXPECT_TRUE(dialogs.Journal[1].contains(path)) << dialogs.Journal[1].toStdString();
}

TEST_F(RecordFilesWindow, AFailedOpenLeavesNoDataAndNoFile)
{
    const QString path = PathOf("bad.vrx");
    WriteFile(path, ">;x; I.1.V\r\n1;00:00:01; 1.0\r\n>;x; i.1.v\r\n");
    WriteFile(PathOf("bad.txt"), "kept");
    OpenFile(path);

    ASSERT_EQ(dialogs.Messages.size(), 1u);
    EXPECT_EQ(dialogs.Messages[0].Text, "File format error. Line 3\nThe plot is not loaded. Error code: 1");
    EXPECT_TRUE(RecordLines(*window).isEmpty());
    EXPECT_EQ(window->chartPanel().Series(0)->Count(), 0);
    for (int row = 1; row <= ChannelRowCount; ++row) {
        EXPECT_FALSE(window->channelTable().Polled(row)) << row;
        EXPECT_TRUE(window->channelTable().Visible(row)) << row;
    }
    EXPECT_EQ(window->plotPageControls().NotesMemo->Text(), "kept");
    EXPECT_EQ(Caption(), DesignedCaption);
    EXPECT_TRUE(window->recordFiles().CurrentFile().isEmpty());
    EXPECT_TRUE(window->OpenDlg->FileName().isEmpty());

    // Save asks for a file.
    dialogs.FileAnswers.push_back(std::nullopt);
    window->recordFiles().SaveActionExecute();
    ASSERT_EQ(dialogs.FileRequests.size(), 2u);
    EXPECT_EQ(dialogs.Journal.back(), "save: Plot save");
    EXPECT_EQ(dialogs.FileRequests[0].Filter, "Application files (*.vrx)|*.vrx|All files (*.*)|*.*");
    EXPECT_EQ(dialogs.FileRequests[1].DefaultExt, "vrx");
    EXPECT_EQ(dialogs.FileRequests[1].Options, ofOverwritePrompt | ofHideReadOnly | ofPathMustExist);
}

TEST_F(RecordFilesWindow, UnsavedDataAreAskedForBeforeOpening)
{
    RecordCycles(1);
    window->RecordBtnClick(); // Open is unavailable while recording
    dialogs.MessageResults.push_back(mrNo);
    window->recordFiles().OpenActionExecute();
    EXPECT_EQ(dialogs.Messages.back().Text, "Data not saved will be lost. Open the file anyway?");
    EXPECT_EQ(dialogs.Messages.back().Buttons, TMsgButtons::YesNo);
    EXPECT_TRUE(dialogs.FileRequests.empty());
    EXPECT_EQ(RecordLines(*window).size(), 2);
}

TEST_F(RecordFilesWindow, TheCaptionShowsOneStarWhileModified)
{
    RecordCycles(1);
    EXPECT_EQ(Caption(), DesignedCaption) << "no file, no sign";
    const QString path = PathOf("r.vrx");
    SaveAs(path);
    EXPECT_EQ(Caption(), DesignedCaption + " [" + path + "]");
    EXPECT_FALSE(window->recordFiles().Modified());
    RecordCycles(5);
    EXPECT_EQ(Caption(), DesignedCaption + " [" + path + "*]");
    window->recordFiles().SaveActionExecute();
    WaitForSaves();
    EXPECT_EQ(Caption(), DesignedCaption + " [" + path + "]");

    // Typing in the notes marks the data, loading them does not.
    window->plotPageControls().NotesMemo->SetText("loaded");
    EXPECT_FALSE(window->recordFiles().Modified());
    QTest::keyClicks(window->plotPageControls().NotesMemo, "x");
    EXPECT_TRUE(window->recordFiles().Modified());
    EXPECT_EQ(Caption(), DesignedCaption + " [" + path + "*]");

    // The language sets the title: the file part comes back.
    window->trLangDispatcher->SetActiveLanguage(2);
    EXPECT_EQ(Caption(), "Vexoplot v7.8.6 [" + path + "*]");
}

// Lines that arrive while a save is under way keep the data modified: the file does not hold them.
TEST_F(RecordFilesWindow, LinesDuringASaveKeepTheSign)
{
    RecordCycles(1);
    const QString path = PathOf("r.vrx");
    dialogs.FileAnswers.push_back(AnsweringDialogService::FileAnswer{path});
    window->recordFiles().SaveGraphBtnClick();
    ASSERT_TRUE(window->recordFiles().Saving());
    RecordCycles(1);
    WaitForSaves();
    EXPECT_TRUE(window->recordFiles().Modified());
    EXPECT_EQ(Caption(), DesignedCaption + " [" + path + "*]");
    EXPECT_EQ(ReadFile(path).count("\r\n"), 2);
}

// A save asked for while another one runs writes the record and notes as they were when it was asked
// for, and names the record shown only when that is still the record it wrote: a Clear or an Open in
// between neither empties the file the user named nor gives the new record the old one's name.
struct QueuedSaveCase {
    const char* name;
    bool autosave; // the second save is the autosave timer's, else a second Save As
    bool open;     // then another file is opened, else the data are cleared
};

class QueuedSaves : public RecordFilesWindow, public ::testing::WithParamInterface<QueuedSaveCase> {};

TEST_P(QueuedSaves, WriteTheRecordTheyWereAskedFor)
{
    const QueuedSaveCase& c = GetParam();
    RecordCycles(2);
    window->plotPageControls().NotesMemo->SetText("bath 3");
    const QByteArray record = StoreBytes();
    dialogs.FileAnswers.push_back(AnsweringDialogService::FileAnswer{PathOf("first.vrx")});
    window->recordFiles().SaveGraphBtnClick();
    ASSERT_TRUE(window->recordFiles().Saving());
    QString second = PathOf("auto/noname_140326.vrx");
    if (c.autosave) {
        window->recordFiles().AutosaveTimerTimer();
    } else {
        second = PathOf("second.vrx");
        dialogs.FileAnswers.push_back(AnsweringDialogService::FileAnswer{second});
        window->recordFiles().SaveGraphBtnClick();
    }
    const QString other = PathOf("other.vrx");
    if (c.open) {
        WriteFile(other, TwoSections);
        // Open is unavailable while recording.
        window->RecordBtnClick();
        dialogs.MessageResults.push_back(mrYes);
        OpenFile(other);
    } else {
        dialogs.MessageResults.push_back(mrYes);
        window->recordFiles().ClearBtnClick();
        window->plotPageControls().NotesMemo->SetText(QString());
    }
    WaitForSaves();
    EXPECT_EQ(ReadFile(PathOf("first.vrx")), record);
    EXPECT_EQ(ReadFile(second), record);
    EXPECT_EQ(ReadFile(NotesPathOf(second)), "\xEF\xBB\xBF"
                                             "bath 3\r\n");
    EXPECT_EQ(window->recordFiles().CurrentFile(), c.open ? other : QString());
    EXPECT_EQ(Caption(), c.open ? DesignedCaption + " [" + other + "]" : DesignedCaption);
    EXPECT_FALSE(window->recordFiles().Modified());
}

INSTANTIATE_TEST_SUITE_P(Cases, QueuedSaves,
                         ::testing::Values(QueuedSaveCase{"SaveAsThenClear", false, false},
                                           QueuedSaveCase{"SaveAsThenOpen", false, true},
                                           QueuedSaveCase{"AutosaveThenClear", true, false},
                                           QueuedSaveCase{"AutosaveThenOpen", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// An automatic save never replaces a file it did not write: the name holds the time of day only, so an
// earlier run's record (or its notes) may be there. The record goes to the next free name beside it,
// told in the log, and later automatic saves keep to that name.
struct AutosaveNameCase {
    const char* name;
    std::vector<const char*> present;
    const char* chosen;
};

class AutosaveNames : public RecordFilesWindow, public ::testing::WithParamInterface<AutosaveNameCase> {};

TEST_P(AutosaveNames, NeverTakeAnotherRecordsFile)
{
    const AutosaveNameCase& c = GetParam();
    for (const char* name : c.present)
        WriteFile(PathOf("auto/") + name, "an earlier run's record\r\n");
    RecordCycles(2);
    window->recordFiles().AutosaveTimerTimer();
    WaitForSaves();
    const QString chosen = PathOf("auto/") + c.chosen;
    EXPECT_EQ(ReadFile(chosen), StoreBytes());
    for (const char* name : c.present)
        EXPECT_EQ(ReadFile(PathOf("auto/") + name), "an earlier run's record\r\n") << name;
    EXPECT_EQ(window->recordFiles().CurrentFile(), chosen);
    EXPECT_EQ(LogLinesWith(*window, chosen).size(), c.present.empty() ? 0 : 1);

    RecordCycles(2);
    window->recordFiles().AutosaveTimerTimer();
    WaitForSaves();
    EXPECT_EQ(ReadFile(chosen), StoreBytes());
    EXPECT_EQ(QDir(PathOf("auto")).entryList(QDir::Files).size(), c.present.size() + 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AutosaveNames,
    ::testing::Values(AutosaveNameCase{"Free", {}, "noname_140326.vrx"},
                      AutosaveNameCase{"ARecordThere", {"noname_140326.vrx"}, "noname_140326_2.vrx"},
                      AutosaveNameCase{"ItsNotesThere", {"noname_140326.txt"}, "noname_140326_2.vrx"},
                      AutosaveNameCase{
                          "TwoRecordsThere", {"noname_140326.vrx", "noname_140326_2.vrx"}, "noname_140326_3.vrx"}),
    [](const auto& info) { return std::string(info.param.name); });

// Yes to the close question stops the recording before the save takes its snapshot: the polls answered
// while the file is written add nothing, so the file holds every line the window showed.
TEST_F(RecordFilesWindow, TheClosingSaveHoldsEveryLineTheWindowShowed)
{
    window->show();
    RecordCycles(2);
    const QString path = PathOf("closing.vrx");
    dialogs.MessageResults.push_back(mrYes);
    dialogs.FileAnswers.push_back(AnsweringDialogService::FileAnswer{path});
    window->close();
    ASSERT_TRUE(window->recordFiles().Saving());
    for (int i = 0; i < 3; ++i) {
        now += 2 / SecsPerDay;
        QByteArray reply = "30 1.25 0";
        window->recorder().OnMeas(Vrx::Ok, reply, 1 | Last);
    }
    ASSERT_TRUE(SpinEventLoopUntil([&] { return !window->isVisible(); }));
    EXPECT_FALSE(window->recorder().Recording());
    EXPECT_EQ(RecordLines(*window).size(), 3);
    EXPECT_EQ(ReadFile(path), StoreBytes());
}

// A record is never written over its own notes file: a name ending in ".txt" (in any letter case: on a
// medium that ignores it, "run.TXT" and its notes "run.txt" are one file) is refused with a message
// while the dialog asks, before the dialog offers to replace the file of that name, and the dialog asks
// again; from the save button and from the close question, whose window then stays open with its
// recording running.
TEST_F(RecordFilesWindow, ARecordNamedLikeItsNotesIsRefused)
{
    window->show();
    RecordCycles(2);
    window->plotPageControls().NotesMemo->SetText("notes");
    const QString path = PathOf("run.txt");
    WriteFile(path, "a file of the user's\r\n");
    const QString refused = "The record was not saved: its notes are kept in the .txt file of the same name, so a "
                            "record cannot be named *.txt. Choose another name.";

    for (const char* name : {"run.txt", "run.TXT", "run.Txt"}) {
        SCOPED_TRACE(name);
        dialogs.Journal.clear();
        dialogs.FileAnswers.push_back(AnsweringDialogService::FileAnswer{PathOf(name)});
        dialogs.FileAnswers.push_back(std::nullopt);
        window->recordFiles().SaveGraphBtnClick();
        EXPECT_FALSE(window->recordFiles().Saving());
        EXPECT_EQ(dialogs.Journal, (QStringList{"save: Plot save", "message: " + refused, "save: Plot save"}))
            << "never asked whether to replace it";
    }
    EXPECT_FALSE(QFileInfo::exists(PathOf("run.TXT")) || QFileInfo::exists(PathOf("run.Txt"))) << "nothing written";

    dialogs.Journal.clear();
    dialogs.MessageResults.push_back(mrYes);
    dialogs.FileAnswers.push_back(AnsweringDialogService::FileAnswer{path});
    dialogs.FileAnswers.push_back(std::nullopt);
    window->close();
    EXPECT_FALSE(window->recordFiles().Saving());
    EXPECT_EQ(dialogs.Journal, (QStringList{"message: Data was modified. Save changes?", "save: Plot save",
                                            "message: " + refused, "save: Plot save"}));
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->recorder().Recording());
    EXPECT_TRUE(window->recordFiles().Modified());
    EXPECT_TRUE(window->recordFiles().CurrentFile().isEmpty());
    EXPECT_EQ(ReadFile(path), "a file of the user's\r\n");
}

// No recording starts while a record file is read into the window or exported: not from the button, not
// by Ctrl+R; once the file work has ended, it starts again as before.
class RecordWhileFileWork : public RecordFilesWindow, public ::testing::WithParamInterface<bool> {};

TEST_P(RecordWhileFileWork, DoesNotStart)
{
    const bool opening = GetParam();
    window->show();
    RecordCycles(1);
    window->RecordBtnClick();
    window->SetConnected();
    ASSERT_EQ(window->Tabs->ActivePage(), window->GraphTab);
    if (opening) {
        const QString path = PathOf("plot.vrx");
        WriteFile(path, TwoSections);
        dialogs.MessageResults.push_back(mrYes);
        dialogs.FileAnswers.push_back(AnsweringDialogService::FileAnswer{path});
        window->recordFiles().OpenActionExecute();
        ASSERT_TRUE(window->recordFiles().Opening());
    } else {
        dialogs.FileAnswers.push_back(AnsweringDialogService::FileAnswer{PathOf("plot.csv")});
        window->recordFiles().ExportActionExecute();
        ASSERT_TRUE(window->recordFiles().Exporting());
    }
    // The pages are disabled meanwhile: the key goes to the window.
    QTest::keyClick(window.get(), Qt::Key_R, Qt::ControlModifier);
    EXPECT_FALSE(window->recorder().Recording()) << "Ctrl+R";
    window->RecordBtn->click();
    EXPECT_FALSE(window->recorder().Recording()) << "the button";
    EXPECT_FALSE(window->RecordBtn->isEnabled()) << "shown disabled";
    window->RecordBtnClick();
    EXPECT_FALSE(window->recorder().Recording()) << "its handler";
    ASSERT_TRUE(SpinEventLoopUntil([&] { return !window->recordFiles().Busy(); }));
    window->RecordBtnClick();
    EXPECT_TRUE(window->recorder().Recording());
}

INSTANTIATE_TEST_SUITE_P(Cases, RecordWhileFileWork, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Open" : "Export"; });

// Nor does an interrupted recording whose instrument comes back while the record is exported: the log
// says why it does not resume.
TEST_F(RecordFilesWindow, AResumptionDuringAnExportIsToldInTheLog)
{
    RecordCycles(1);
    window->RecordBtnClick();
    dialogs.FileAnswers.push_back(AnsweringDialogService::FileAnswer{PathOf("plot.csv")});
    window->recordFiles().ExportActionExecute();
    ASSERT_TRUE(window->recordFiles().Exporting());
    emit window->connection().ResumeRecording();
    ASSERT_TRUE(SpinEventLoopUntil([&] { return !window->recordFiles().Exporting(); }));
    EXPECT_FALSE(window->recorder().Recording());
    EXPECT_EQ(LogLinesWith(*window, "The interrupted recording will not resume: the record was being exported when "
                                    "the instrument came back")
                  .size(),
              1);
}

// Notes: written beside the record; empty notes are written only over an older notes file.
struct NotesCase {
    const char* name;
    const char* notes;
    const char* before; // null: no notes file
    const char* after;  // null: none
};

class NotesFiles : public RecordFilesWindow, public ::testing::WithParamInterface<NotesCase> {};

TEST_P(NotesFiles, FollowTheNotes)
{
    const NotesCase& c = GetParam();
    const QString notes = PathOf("n.txt");
    if (c.before)
        WriteFile(notes, c.before);
    window->plotPageControls().NotesMemo->SetText(QString::fromUtf8(c.notes));
    SaveAs(PathOf("n.vrx"));
    ASSERT_TRUE(dialogs.Messages.empty());
    EXPECT_EQ(QFileInfo::exists(notes), c.after != nullptr);
    if (c.after) {
        EXPECT_EQ(ReadFile(notes), c.after);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, NotesFiles,
                         ::testing::Values(NotesCase{"Written", "a\nb", nullptr,
                                                     "\xEF\xBB\xBF"
                                                     "a\r\nb\r\n"},
                                           NotesCase{"EmptyMakeNoFile", "", nullptr, nullptr},
                                           NotesCase{"EmptyOverAnOlderFile", "", "old notes\r\n", ""},
                                           NotesCase{"NameFromTheRecord", "x", "", "\xEF\xBB\xBFx\r\n"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Closing with unsaved data: the window closes only once the data are safe or the user gave them up.
struct CloseCase {
    const char* name;
    int answer;
    bool dialogAnswered; // the save dialog is confirmed
    bool writable;       // the folder takes the file
    bool closed;
    bool saved;
};

class ClosingWithUnsavedData : public RecordFilesWindow, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(ClosingWithUnsavedData, ClosesOnlyWhenSafe)
{
    const CloseCase& c = GetParam();
    window->show();
    RecordCycles(2);
    const QString folder = PathOf("out");
    QDir(dir.path()).mkpath("out");
    const QString path = folder + "/run.vrx";
    dialogs.MessageResults.push_back(c.answer);
    if (c.answer == mrYes)
        dialogs.FileAnswers.push_back(c.dialogAnswered ? std::optional(AnsweringDialogService::FileAnswer{path})
                                                       : std::nullopt);
    const bool failed = c.answer == mrYes && c.dialogAnswered && !c.writable;
    const size_t boxes = failed ? 2u : 1u;
    if (!c.writable)
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    {
        const ScopedFileModesBindRoot modesBind;
        window->close();
        EXPECT_TRUE(SpinEventLoopUntil([&] {
            return !window->recordFiles().Saving() && dialogs.Messages.size() >= boxes &&
                   window->isVisible() != c.closed;
        }));
    }
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(dialogs.Messages[0].Text, "Data was modified. Save changes?");
    EXPECT_EQ(dialogs.Messages[0].Buttons, TMsgButtons::YesNoCancel);
    EXPECT_EQ(!window->isVisible(), c.closed);
    EXPECT_EQ(QFileInfo::exists(path), c.saved);
    if (c.saved) {
        EXPECT_EQ(ReadFile(path), StoreBytes());
    }
    EXPECT_EQ(dialogs.Messages.size(), boxes);
    if (failed) {
        EXPECT_EQ(dialogs.Messages[1].Text, "Failed to safe file\n" + LogLinesWith(*window, "run.vrx").value(0));
    }
    if (!c.closed) {
        EXPECT_TRUE(window->recordFiles().Modified());
        EXPECT_EQ(RecordLines(*window).size(), 3);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ClosingWithUnsavedData,
                         ::testing::Values(CloseCase{"Cancel", mrCancel, false, true, false, false},
                                           CloseCase{"No", mrNo, false, true, true, false},
                                           CloseCase{"YesThenNoFile", mrYes, false, true, false, false},
                                           CloseCase{"YesButTheSaveFails", mrYes, true, false, false, false},
                                           CloseCase{"YesAndSaved", mrYes, true, true, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A save that fails leaves the old file byte for byte, the data modified and the caption as it was.
TEST_F(RecordFilesWindow, AFailedSaveLeavesTheOldFile)
{
    RecordCycles(2);
    const QString folder = PathOf("out");
    QDir(dir.path()).mkpath("out");
    const QString path = folder + "/run.vrx";
    SaveAs(path);
    const QByteArray before = ReadFile(path);
    RecordCycles(3);
    const QString caption = Caption();
    // Neither the file nor its folder takes anything.
    QFile::setPermissions(path, QFileDevice::ReadOwner);
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    {
        const ScopedFileModesBindRoot modesBind;
        window->recordFiles().SaveActionExecute();
        WaitForSaves();
    }
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    ASSERT_TRUE(SpinEventLoopUntil([&] { return !dialogs.Messages.empty(); }));
    ASSERT_EQ(dialogs.Messages.size(), 1u);
    // The box names the file and the reason, as the log line does.
    const QStringList logged = LogLinesWith(*window, QDir::toNativeSeparators(path));
    ASSERT_EQ(logged.size(), 1);
    EXPECT_TRUE(logged[0].endsWith(": " + QString::fromLocal8Bit(std::strerror(EACCES)))) << logged[0].toStdString();
    EXPECT_EQ(dialogs.Messages[0].Text, "Failed to safe file\n" + logged[0]);
    EXPECT_EQ(ReadFile(path), before);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"run.vrx"});
    EXPECT_TRUE(window->recordFiles().Modified());
    EXPECT_EQ(Caption(), caption);
    EXPECT_EQ(LogLinesWith(*window, "run.vrx").size(), 1);

    // Once the folder takes files again, the same Save succeeds.
    window->recordFiles().SaveActionExecute();
    WaitForSaves();
    EXPECT_EQ(ReadFile(path), StoreBytes());
    EXPECT_FALSE(window->recordFiles().Modified());
}

// A save to the file last written appends the new lines to it; a file changed by someone else is
// written whole again once the user chose to write over it.
TEST_F(RecordFilesWindow, SavesAppendToTheFileTheyWrote)
{
    RecordCycles(2);
    const QString path = PathOf("run.vrx");
    SaveAs(path);
    struct stat first {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &first), 0);
    RecordCycles(3);
    window->recordFiles().SaveActionExecute();
    WaitForSaves();
    struct stat second {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &second), 0);
    EXPECT_EQ(second.st_ino, first.st_ino) << "appended in place";
    EXPECT_EQ(ReadFile(path), StoreBytes());

    // Someone else's file under the same name: replaced whole, never appended to.
    const QString other = PathOf("other");
    WriteFile(other, "someone else's text, longer than the record so far: " + QByteArray(400, 'x'));
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QFile::rename(other, path));
    RecordCycles(1);
    dialogs.MessageResults.push_back(mrYes);
    window->recordFiles().SaveActionExecute();
    WaitForSaves();
    EXPECT_EQ(ReadFile(path), StoreBytes());
}

void AppendToFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::Append));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Two lines as another program recording into the same file writes them.
const QByteArray LinesOfAnotherRecorder = "1;01:00:06;  1.00001;  2.00001\r\n1;01:00:08;  1.00002;  2.00002\r\n";

const QString ChangedFileQuestion =
    "This file was changed by another program after this program read or saved it:\n%1\n\nYes: write the record "
    "over it; what the other program wrote there is lost.\nNo: save the record under another name.\nCancel: do not "
    "save now.";

const QString ChangedNotesQuestion =
    "These notes were changed by another program after this program read or saved them:\n%1\n\nYes: write the "
    "notes over them; what the other program wrote there is lost.\nNo: save the record and its notes under another "
    "name.\nCancel: do not save now.";

// A record or its notes changed by another program after the record was opened (lines another recorder
// appended, a line added to the notes) are never written over unasked: Ctrl+S, and the save before
// closing, ask, naming the file (and speaking of the notes when they changed). Yes writes over it; No saves
// the record and its notes under the name the save dialog is given, which becomes the record's file; Cancel
// writes nothing and keeps a closing window open. Cancel is the default button: Return loses nothing.
struct ChangedFileCase {
    const char* name;
    bool notes; // the notes file changed, else the record file
    int answer;
    bool closing; // the save before closing, else Ctrl+S
};

class ChangedByAnotherProgram : public RecordFilesWindow, public ::testing::WithParamInterface<ChangedFileCase> {};

TEST_P(ChangedByAnotherProgram, IsWrittenOverOnlyWhenTheUserSaysSo)
{
    const ChangedFileCase& c = GetParam();
    window->show();
    const QString path = PathOf("plot.vrx");
    const QString notes = PathOf("plot.txt");
    WriteFile(path, TwoSections);
    WriteFile(notes, "Bath 3\r\n");
    OpenFile(path);
    if (c.closing)
        RecordCycles(1);
    const QByteArray record = StoreBytes();
    AppendToFile(c.notes ? notes : path, c.notes ? QByteArray("added by hand\r\n") : LinesOfAnotherRecorder);
    const QByteArray recordThen = ReadFile(path);
    const QByteArray notesThen = ReadFile(notes);
    const QString other = PathOf("other.vrx");
    if (c.closing)
        dialogs.MessageResults.push_back(mrYes); // save the changes
    dialogs.MessageResults.push_back(c.answer);
    if (c.answer == mrNo)
        dialogs.FileAnswers.push_back(AnsweringDialogService::FileAnswer{other});
    if (c.closing)
        window->close();
    else
        window->recordFiles().SaveActionExecute();
    WaitForSaves();

    const QString question = c.notes ? ChangedNotesQuestion.arg(notes) : ChangedFileQuestion.arg(path);
    ASSERT_EQ(dialogs.Messages.size(), c.closing ? 2u : 1u);
    EXPECT_EQ(dialogs.Messages.back().Text, question);
    EXPECT_EQ(dialogs.Messages.back().Buttons, TMsgButtons::YesNoCancel);
    EXPECT_EQ(dialogs.Messages.back().Default, mrCancel);
    switch (c.answer) {
    case mrYes:
        EXPECT_EQ(ReadFile(path), record);
        EXPECT_EQ(ReadFile(notes), "Bath 3\r\n");
        EXPECT_EQ(window->recordFiles().CurrentFile(), path);
        break;
    case mrNo:
        EXPECT_EQ(ReadFile(path), recordThen);
        EXPECT_EQ(ReadFile(notes), notesThen);
        EXPECT_EQ(ReadFile(other), record);
        EXPECT_EQ(ReadFile(PathOf("other.txt")), "Bath 3\r\n");
        EXPECT_EQ(window->recordFiles().CurrentFile(), other);
        EXPECT_EQ(Caption(), DesignedCaption + " [" + other + "]");
        break;
    default:
        EXPECT_EQ(ReadFile(path), recordThen);
        EXPECT_EQ(ReadFile(notes), notesThen);
        EXPECT_EQ(window->recordFiles().CurrentFile(), path);
        EXPECT_EQ(window->recordFiles().Modified(), c.closing);
        EXPECT_TRUE(window->isVisible()) << "a closing window stays open";
        // Asked again at the next save.
        dialogs.MessageResults.push_back(mrCancel);
        window->recordFiles().SaveActionExecute();
        WaitForSaves();
        EXPECT_EQ(dialogs.Messages.back().Text, question);
        EXPECT_EQ(ReadFile(path), recordThen);
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ChangedByAnotherProgram,
                         ::testing::Values(ChangedFileCase{"RecordWrittenOver", false, mrYes, false},
                                           ChangedFileCase{"RecordSavedUnderAnotherName", false, mrNo, false},
                                           ChangedFileCase{"RecordLeft", false, mrCancel, false},
                                           ChangedFileCase{"NotesWrittenOver", true, mrYes, false},
                                           ChangedFileCase{"NotesLeft", true, mrCancel, false},
                                           ChangedFileCase{"RecordLeftByTheClosingSave", false, mrCancel, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// An automatic save never writes over a record or notes file another program changed since it was last
// saved: the record goes to the next free name beside it, with its notes, and that is its file from then
// on (the title shows it, the log says why); the changed files stay as the other program left them.
class AutosaveOfAChangedFile : public RecordFilesWindow, public ::testing::WithParamInterface<bool> {};

TEST_P(AutosaveOfAChangedFile, GoesToAFreeNameBesideIt)
{
    const bool notesChanged = GetParam();
    RecordCycles(2);
    window->plotPageControls().NotesMemo->SetText("bath 3");
    const QString path = PathOf("run.vrx");
    SaveAs(path);
    // The first free name beside it is the third.
    WriteFile(PathOf("run_2.txt"), "another record's notes\r\n");
    RecordCycles(2);
    AppendToFile(notesChanged ? PathOf("run.txt") : path,
                 notesChanged ? QByteArray("added by hand\r\n") : LinesOfAnotherRecorder);
    const QByteArray recordThen = ReadFile(path);
    const QByteArray notesThen = ReadFile(PathOf("run.txt"));
    window->recordFiles().AutosaveTimerTimer();
    WaitForSaves();

    const QString beside = PathOf("run_3.vrx");
    EXPECT_EQ(ReadFile(path), recordThen);
    EXPECT_EQ(ReadFile(PathOf("run.txt")), notesThen);
    EXPECT_EQ(ReadFile(PathOf("run_2.txt")), "another record's notes\r\n");
    EXPECT_EQ(ReadFile(beside), StoreBytes());
    EXPECT_EQ(ReadFile(PathOf("run_3.txt")), "\xEF\xBB\xBF"
                                             "bath 3\r\n");
    EXPECT_EQ(window->recordFiles().CurrentFile(), beside);
    EXPECT_EQ(Caption(), DesignedCaption + " [" + beside + "]");
    EXPECT_FALSE(window->recordFiles().Modified());
    const QStringList told = LogLinesWith(*window, beside);
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told[0].startsWith((notesChanged ? PathOf("run.txt") : path) + " was changed by another program"))
        << told[0].toStdString();
    EXPECT_TRUE(dialogs.Messages.empty()) << "nothing asked";

    RecordCycles(1);
    window->recordFiles().AutosaveTimerTimer();
    WaitForSaves();
    EXPECT_EQ(ReadFile(beside), StoreBytes());
    EXPECT_EQ(ReadFile(path), recordThen);
}

INSTANTIATE_TEST_SUITE_P(Cases, AutosaveOfAChangedFile, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "NotesChanged" : "RecordChanged"; });

// A tick of the autosave timer that comes after recording stopped (queued before the stop) saves nothing.
TEST_F(RecordFilesWindow, AnAutosaveTickAfterTheStopSavesNothing)
{
    RecordCycles(2);
    ASSERT_TRUE(window->AutosaveTimer->Enabled());
    window->RecordBtnClick();
    window->recordFiles().AutosaveTimerTimer();
    EXPECT_FALSE(window->recordFiles().Saving());
    WaitForSaves();
    EXPECT_TRUE(QDir(PathOf("auto")).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(window->recordFiles().CurrentFile().isEmpty());
    EXPECT_TRUE(window->recordFiles().Modified());
}

// Holds of the automatic saves nest (the settings dialog opened while the record is held for the closing
// save, say): the timer runs again once the last is released.
TEST_F(RecordFilesWindow, AutosaveResumesWithTheLastHoldReleased)
{
    RecordCycles(1);
    ASSERT_TRUE(window->AutosaveTimer->Enabled());
    window->recordFiles().HoldAutosave();
    window->recordFiles().HoldAutosave();
    window->recordFiles().ResumeAutosave();
    EXPECT_FALSE(window->AutosaveTimer->Enabled()) << "one hold left";
    window->recordFiles().ResumeAutosave();
    EXPECT_TRUE(window->AutosaveTimer->Enabled());
}

// Automatic saves go to the program's folder under a name of their own, which becomes the current file
// only once a save has succeeded; a failing folder is told once, and tried again at every tick.
TEST_F(RecordFilesWindow, AFailedAutosaveIsToldOnceAndTriedAgain)
{
    RecordCycles(2);
    ASSERT_TRUE(window->AutosaveTimer->Enabled());
    // Named after the time of the first automatic save.
    ASSERT_EQ(now, EncodeDate(2024, 3, 5) + EncodeTime(14, 3, 26, 0));
    const QString folder = PathOf("auto");
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    {
        const ScopedFileModesBindRoot modesBind;
        for (int tick = 0; tick < 3; ++tick) {
            window->recordFiles().AutosaveTimerTimer();
            WaitForSaves();
            RecordCycles(1);
        }
    }
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    ASSERT_TRUE(SpinEventLoopUntil([&] { return !dialogs.Messages.empty(); }));
    EXPECT_EQ(dialogs.Messages.size(), 1u);
    ASSERT_EQ(LogLinesWith(*window, "noname_140326.vrx").size(), 1);
    EXPECT_EQ(dialogs.Messages[0].Text, "Failed to safe file\n" + LogLinesWith(*window, "noname_140326.vrx")[0]);
    EXPECT_TRUE(window->recordFiles().CurrentFile().isEmpty());
    EXPECT_EQ(Caption(), DesignedCaption);

    window->recordFiles().AutosaveTimerTimer();
    WaitForSaves();
    const QString saved = folder + "/noname_140326.vrx";
    EXPECT_EQ(window->recordFiles().CurrentFile(), saved);
    EXPECT_EQ(ReadFile(saved), StoreBytes());
    EXPECT_EQ(Caption(), DesignedCaption + " [" + saved + "]");
    // A later failure is told again.
    RecordCycles(1);
    QFile::setPermissions(saved, QFileDevice::ReadOwner);
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    {
        const ScopedFileModesBindRoot modesBind;
        window->recordFiles().AutosaveTimerTimer();
        WaitForSaves();
    }
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    ASSERT_TRUE(SpinEventLoopUntil([&] { return dialogs.Messages.size() == 2; }));
}

TEST(AutosaveFolder, IsTheProgramsUnlessItCannotBeWritten)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    EXPECT_EQ(AutosaveDirFor(dir.path()), QFileInfo(dir.path()).absoluteFilePath());

    // A folder the program cannot write to (here: one that does not exist) sends the records to the
    // user's data folder, made when missing.
    QStandardPaths::setTestModeEnabled(true);
    const QString missing = dir.filePath("missing");
    const QString chosen = AutosaveDirFor(missing);
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QStandardPaths::setTestModeEnabled(false);
    EXPECT_EQ(chosen, data);
    EXPECT_TRUE(QFileInfo(data).isDir());
    EXPECT_FALSE(QFileInfo::exists(missing));
}

// A last line that a write cut short is left out and told in a box naming the file and the line; a whole
// last line without its end (as some text editors write it) is kept, and saved with one.
TEST_F(RecordFilesWindow, ALastLineWithoutItsEndIsKeptWhenWholeAndToldWhenCutShort)
{
    const QString path = PathOf("torn.vrx");
    WriteFile(path, ">;x; I.1.V\r\n1;00:00:01; 1.0\r\n1;00:00:02; 2.");
    OpenFile(path);
    ASSERT_EQ(dialogs.Messages.size(), 1u);
    EXPECT_EQ(dialogs.Messages[0].Text, "The last line of " + path +
                                            " (line 3) has no line end and was cut short: it is left out. Saving the "
                                            "record writes it without that line.");
    EXPECT_EQ(RecordLines(*window), QStringList({">;x; I.1.V", "1;00:00:01; 1.0"}));
    EXPECT_EQ(window->chartPanel().Series(0)->Count(), 1);
    EXPECT_EQ(LogLinesWith(*window, "torn.vrx").size(), 1);
    EXPECT_EQ(window->recordFiles().CurrentFile(), path);

    dialogs.Messages.clear();
    const QString edited = PathOf("edited.vrx");
    WriteFile(edited, ">;x; I.1.V\r\n1;00:00:01; 1.0\r\n1;00:00:02; 2.0");
    OpenFile(edited);
    EXPECT_TRUE(dialogs.Messages.empty());
    EXPECT_EQ(RecordLines(*window), QStringList({">;x; I.1.V", "1;00:00:01; 1.0", "1;00:00:02; 2.0"}));
    EXPECT_EQ(window->chartPanel().Series(0)->Count(), 2);
    window->recordFiles().SaveActionExecute();
    WaitForSaves();
    EXPECT_EQ(ReadFile(edited), ">;x; I.1.V\r\n1;00:00:01; 1.0\r\n1;00:00:02; 2.0\r\n");
}

// A file without a header or data line (a megabyte of NUL bytes, say) is no record: it is refused with
// the reason, no file is current, and Save asks for a name instead of writing over it.
TEST_F(RecordFilesWindow, AFileWithoutRecordLinesIsRefusedAndNeverSavedOver)
{
    const QString path = PathOf("zeros.vrx");
    const QByteArray zeros(1 << 20, '\0');
    WriteFile(path, zeros);
    OpenFile(path);
    ASSERT_EQ(dialogs.Messages.size(), 1u);
    EXPECT_EQ(dialogs.Messages[0].Text,
              "Unable to read " + path + ": it holds no header or data line: it is not a record");
    EXPECT_TRUE(RecordLines(*window).isEmpty());
    EXPECT_TRUE(window->recordFiles().CurrentFile().isEmpty());

    dialogs.FileAnswers.push_back(std::nullopt);
    window->recordFiles().SaveActionExecute();
    WaitForSaves();
    EXPECT_EQ(dialogs.Journal.back(), "save: Plot save");
    EXPECT_EQ(ReadFile(path), zeros);
}

// The CSV export: the record itself with a decimal point, the user's decimal comma between digits only.
TEST_F(RecordFilesWindow, ExportsWithTheUsersDecimalSeparator)
{
    const QByteArray record = ">;01/02/2026 00:00:00; I.1.V; I.1.T\r\n1;00:00:02; 20.01234;  0.00123\r\n";
    WriteFile(PathOf("r.vrx"), record);
    OpenFile(PathOf("r.vrx"));
    dialogs.FileAnswers.push_back(AnsweringDialogService::FileAnswer{PathOf("point.csv")});
    window->recordFiles().ExportActionExecute();
    ASSERT_TRUE(SpinEventLoopUntil([&] { return !window->recordFiles().Exporting(); }));
    EXPECT_EQ(ReadFile(PathOf("point.csv")), record);
    EXPECT_EQ(dialogs.FileRequests.back().DefaultExt, "csv");

    DecimalCommaLocale comma;
    if (!comma.Enter())
        GTEST_SKIP() << "no ru_RU.UTF-8 locale";
    OpenWindow();
    OpenFile(PathOf("r.vrx"));
    dialogs.FileAnswers.push_back(AnsweringDialogService::FileAnswer{PathOf("comma.csv")});
    window->recordFiles().ExportActionExecute();
    ASSERT_TRUE(SpinEventLoopUntil([&] { return !window->recordFiles().Exporting(); }));
    EXPECT_EQ(ReadFile(PathOf("comma.csv")),
              "\xEF\xBB\xBF>;01/02/2026 00:00:00; I.1.V; I.1.T\r\n1;00:00:02; 20,01234;  0,00123\r\n");
    EXPECT_FALSE(window->ProgressBar->Visible());
}

TEST_F(RecordFilesWindow, AFailedExportIsTold)
{
    RecordCycles(1);
    QDir(dir.path()).mkpath("locked");
    QFile::setPermissions(PathOf("locked"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    {
        const ScopedFileModesBindRoot modesBind;
        dialogs.FileAnswers.push_back(AnsweringDialogService::FileAnswer{PathOf("locked/x.csv")});
        window->recordFiles().ExportActionExecute();
        ASSERT_TRUE(SpinEventLoopUntil([&] { return !window->recordFiles().Exporting(); }));
    }
    QFile::setPermissions(PathOf("locked"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    ASSERT_TRUE(SpinEventLoopUntil([&] { return !dialogs.Messages.empty(); }));
    // The box names the file and the reason, as the log line does (and as a failed save's box does).
    const QStringList logged = LogLinesWith(*window, QStringLiteral("x.csv"));
    ASSERT_EQ(logged.size(), 1);
    EXPECT_TRUE(logged[0].endsWith(": " + QString::fromLocal8Bit(std::strerror(EACCES)))) << logged[0].toStdString();
    EXPECT_EQ(dialogs.Messages[0].Text, "Failed to export\n" + logged[0]);
    EXPECT_FALSE(window->ProgressBar->Visible());
}

TEST_F(RecordFilesWindow, OpenAndExportWaitWhileRecording)
{
    RecordCycles(1);
    EXPECT_FALSE(window->OpenAction->Enabled());
    EXPECT_FALSE(window->ExportAction->Enabled());
    EXPECT_TRUE(window->SaveAction->Enabled());
    window->RecordBtnClick();
    EXPECT_TRUE(window->OpenAction->Enabled());
    EXPECT_TRUE(window->ExportAction->Enabled());
    EXPECT_EQ(window->SaveAction->shortcut(), QKeySequence("Ctrl+S"));
    EXPECT_EQ(window->OpenAction->shortcut(), QKeySequence("Ctrl+O"));
    EXPECT_EQ(window->ExportAction->shortcut(), QKeySequence("Ctrl+E"));
}

TEST_F(RecordFilesWindow, ClearEmptiesTheDataAndForgetsTheFile)
{
    RecordCycles(2);
    SaveAs(PathOf("c.vrx"));
    RecordCycles(1);
    dialogs.MessageResults.push_back(mrNo);
    window->recordFiles().ClearBtnClick();
    EXPECT_EQ(dialogs.Messages.back().Text, "All measured data will be deleted. Proceed?");
    EXPECT_EQ(RecordLines(*window).size(), 4);

    dialogs.MessageResults.push_back(mrYes);
    window->recordFiles().ClearBtnClick();
    // Recording goes on in a new section.
    const QStringList lines = RecordLines(*window);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].startsWith(">;")) << lines[0].toStdString();
    EXPECT_EQ(window->chartPanel().Series(0)->Count(), 0);
    EXPECT_TRUE(LogLines(*window).empty());
    EXPECT_FALSE(window->recordFiles().Modified());
    EXPECT_EQ(Caption(), DesignedCaption);
    EXPECT_TRUE(window->SaveDlg->FileName().isEmpty());
    EXPECT_EQ(window->recorder().TimeOrigin(), EncodeDate(2024, 3, 1));
}

// The table page's view of a record of `lines` lines, on screen.
class RecordTable : public ::testing::Test {
public:
    void SetUp() override
    {
        for (int i = 0; i < 60; ++i)
            record.Append(QStringLiteral("1;00:00:%1; %2").arg(i, 2, 10, QLatin1Char('0')).arg(i));
        view.SetRecord(&record);
        view.resize(400, 200);
        view.show();
        height = view.fontMetrics().lineSpacing();
    }

    QStringList Lines(int first, int last) const
    {
        QStringList lines;
        for (int i = first; i <= last; ++i)
            lines << record.Store().Line(i);
        return lines;
    }

    RecordModel record;
    TRecordView view{nullptr, QStringLiteral("Memo")};
    int height = 0;
};

// A block of lines goes to the clipboard as record text, for a spreadsheet.
TEST_F(RecordTable, CopiesABlockOfLines)
{
    MemoryClipboard clipboard;
    ScopedService<Clipboard> scopedClipboard{clipboard};
    view.Select(3, 1);
    view.CopySelection();
    ASSERT_NE(clipboard.Contents(), nullptr);
    EXPECT_EQ(clipboard.Contents()->text(), Lines(1, 3).join("\r\n") + "\r\n");

    QTest::keyClick(&view, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboard.Contents()->text(), Lines(0, 59).join("\r\n") + "\r\n");

    // A click, then a Shift+click, then Shift+Down.
    view.verticalScrollBar()->setValue(10);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, QPoint(5, height * 2 + 1));
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::ShiftModifier, QPoint(5, 1));
    EXPECT_EQ(view.SelectionFirst(), 10);
    EXPECT_EQ(view.SelectionLast(), 12);
    QTest::keyClick(&view, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(view.SelectionFirst(), 11);
    EXPECT_EQ(view.SelectionLast(), 12);
    QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboard.Contents()->text(), Lines(11, 12).join("\r\n") + "\r\n");
}

// The keys move the cursor line by line, by pages or to either end, never past the record; a plain key
// selects the cursor's line alone, Shift extends the block from where it began; the view scrolls so that
// the cursor's line is on screen. Places are a number of lines plus a number of pages.
struct Place {
    int lines;
    int pages = 0;
    int In(int page) const { return lines + pages * page; }
};

struct KeysCase {
    const char* name;
    // The block selected first (from, to); none when from is -1.
    int from;
    int to;
    std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys;
    Place first;
    Place last;
    Place cursor;
};

class RecordTableKeys : public RecordTable, public ::testing::WithParamInterface<KeysCase> {};

TEST_P(RecordTableKeys, MoveAndExtendTheSelection)
{
    const KeysCase& c = GetParam();
    const int page = view.viewport()->height() / height;
    ASSERT_GT(page, 2);
    if (c.from >= 0)
        view.Select(c.from, c.to);
    view.verticalScrollBar()->setValue(25);
    for (const auto& [key, modifiers] : c.keys)
        QTest::keyClick(&view, key, modifiers);
    EXPECT_EQ(view.SelectionFirst(), c.first.In(page));
    EXPECT_EQ(view.SelectionLast(), c.last.In(page));
    const int cursor = c.cursor.In(page);
    EXPECT_LE(view.TopLine(), cursor);
    EXPECT_GT(view.TopLine() + page, cursor) << "the cursor's line is on screen";
}

constexpr Qt::KeyboardModifiers Plain = Qt::NoModifier;
constexpr Qt::KeyboardModifiers Shift = Qt::ShiftModifier;

INSTANTIATE_TEST_SUITE_P(
    Cases, RecordTableKeys,
    ::testing::Values(KeysCase{"DownFromNoSelection", -1, -1, {{Qt::Key_Down, Plain}}, {0}, {0}, {0}},
                      KeysCase{"ShiftDownFromNoSelection", -1, -1, {{Qt::Key_Down, Shift}}, {0}, {0}, {0}},
                      KeysCase{"UpFromNoSelection", -1, -1, {{Qt::Key_Up, Plain}}, {0}, {0}, {0}},
                      KeysCase{"Up", 30, 30, {{Qt::Key_Up, Plain}}, {29}, {29}, {29}},
                      KeysCase{"UpAtTheFirstLine", 0, 0, {{Qt::Key_Up, Plain}}, {0}, {0}, {0}},
                      KeysCase{"DownAtTheLastLine", 59, 59, {{Qt::Key_Down, Plain}}, {59}, {59}, {59}},
                      KeysCase{"DownEndsABlock", 5, 8, {{Qt::Key_Down, Plain}}, {9}, {9}, {9}},
                      KeysCase{"ShiftUpTwice", 5, 5, {{Qt::Key_Up, Shift}, {Qt::Key_Up, Shift}}, {3}, {5}, {3}},
                      KeysCase{"ShiftDownShrinksABlockFromItsCursor", 10, 3, {{Qt::Key_Down, Shift}}, {4}, {10}, {4}},
                      KeysCase{"PageDown", 5, 5, {{Qt::Key_PageDown, Plain}}, {5, 1}, {5, 1}, {5, 1}},
                      KeysCase{"PageDownAtTheEnd", 58, 58, {{Qt::Key_PageDown, Plain}}, {59}, {59}, {59}},
                      KeysCase{"ShiftPageUp", 40, 40, {{Qt::Key_PageUp, Shift}}, {40, -1}, {40}, {40, -1}},
                      KeysCase{"PageUpAtTheStart", 1, 1, {{Qt::Key_PageUp, Plain}}, {0}, {0}, {0}},
                      KeysCase{"ShiftHome", 40, 40, {{Qt::Key_Home, Shift}}, {0}, {40}, {0}},
                      KeysCase{"ShiftEnd", 5, 5, {{Qt::Key_End, Shift}}, {5}, {59}, {59}},
                      KeysCase{"End", 5, 5, {{Qt::Key_End, Plain}}, {59}, {59}, {59}}),
    [](const auto& info) { return std::string(info.param.name); });

// Dragging with the left button held extends the block from the pressed line; a move without it, or
// another button, leaves the selection.
TEST_F(RecordTable, DraggingWithTheLeftButtonSelectsABlock)
{
    const auto send = [&](QEvent::Type type, int line, Qt::MouseButton button, Qt::MouseButtons buttons) {
        const QPointF at(5, height * line + 1);
        QMouseEvent event(type, at, view.viewport()->mapToGlobal(at), button, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(view.viewport(), &event);
    };
    send(QEvent::MouseButtonPress, 2, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, 5, Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(view.SelectionFirst(), 2);
    EXPECT_EQ(view.SelectionLast(), 5);
    send(QEvent::MouseButtonRelease, 5, Qt::LeftButton, Qt::NoButton);
    send(QEvent::MouseMove, 7, Qt::NoButton, Qt::NoButton);
    send(QEvent::MouseButtonPress, 8, Qt::RightButton, Qt::RightButton);
    send(QEvent::MouseMove, 9, Qt::NoButton, Qt::RightButton);
    EXPECT_EQ(view.SelectionFirst(), 2);
    EXPECT_EQ(view.SelectionLast(), 5);
}

// Lines added at the end keep a view that showed the end at the end, and leave one scrolled back alone.
TEST_F(RecordTable, FollowsTheNewestLineFromTheEnd)
{
    const int page = view.viewport()->height() / height;
    ASSERT_GT(page, 2);
    view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum());
    record.Append("new");
    record.Append("newer");
    QCoreApplication::processEvents();
    EXPECT_EQ(view.TopLine(), 62 - page);
    view.verticalScrollBar()->setValue(0);
    record.Append("newest");
    QCoreApplication::processEvents();
    EXPECT_EQ(view.TopLine(), 0);
    record.Clear();
    EXPECT_EQ(view.TopLine(), 0);
    EXPECT_EQ(view.SelectionFirst(), -1);
}

} // namespace
