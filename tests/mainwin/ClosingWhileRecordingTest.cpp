// Closing the window while recording, the unsaved record to be saved first: the save takes what the
// window shows, nothing being polled or saved automatically while it is written (a question about a file
// another program changed lets polling go on while it waits); when the window does not close
// after all (the save failed, the user kept a file another program changed, the notes are over their
// limit), the recording goes on as it was, in the same section, polling and saving automatically.

#include "WindowHelpers.h"

#include "RecordFilesFixture.h"
#include "session/RecordWriter.h"
#include "support/EventLoop.h"
#include "support/FileSizeLimit.h"
#include "support/PrintQt.h"
#include "ui/Buttons.h"
#include "ui/Memo.h"
#include "ui/Timer.h"

#include <QFile>

#include <gtest/gtest.h>

#include <optional>

namespace {

enum class Cause { SaveFails, ChangedFileKept, NotesOverTheLimit };

struct NotClosedCase {
    const char* name;
    Cause cause;
    const char* told; // the start of the box that says why the window stays
};

void PrintTo(const NotClosedCase& c, std::ostream* os)
{
    *os << c.name;
}

class CloseThatDoesNotHappen : public RecordFilesWindow, public ::testing::WithParamInterface<NotClosedCase> {};

TEST_P(CloseThatDoesNotHappen, LeavesTheRecordingAsItWas)
{
    const NotClosedCase& c = GetParam();
    window->show();
    const QString path = PathOf("run.vrx");
    if (c.cause == Cause::ChangedFileKept) {
        // A record of this program's, which another recorder then appends to.
        RecordCycles(1);
        SaveAs(path);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::Append));
        ASSERT_EQ(file.write("1;01:00:06;  1.00001;  2.00001\r\n"), 32);
    }
    RecordCycles(2);
    if (c.cause == Cause::NotesOverTheLimit)
        window->plotPageControls().NotesMemo->SetText(u'a' + QString(MaxCombiningMarks + 1, QChar(0x0301)));
    const QStringList before = RecordLines(*window);
    ASSERT_TRUE(window->DataTimer->Enabled());
    ASSERT_TRUE(window->AutosaveTimer->Enabled());

    dialogs.MessageResults.push_back(mrYes); // save the changes
    if (c.cause == Cause::ChangedFileKept)
        dialogs.MessageResults.push_back(mrCancel);
    else
        dialogs.FileAnswers.push_back(AnsweringDialogService::FileAnswer{path});
    bool pollingWhileAsked = false;
    dialogs.WhileShown.push_back({QStringLiteral("message: This file was changed by another program"), [&] {
                                      pollingWhileAsked =
                                          window->DataTimer->Enabled() && !window->AutosaveTimer->Enabled();
                                  }});
    // A full disk, as a test can make one.
    std::optional<ScopedFileSizeLimit> limit;
    if (c.cause == Cause::SaveFails) {
        limit.emplace(64);
        ASSERT_TRUE(limit->Active());
    }
    window->close();
    EXPECT_TRUE(window->recordFiles().Saving());
    // Closing again meanwhile asks nothing more: the window closes once the save has succeeded.
    window->close();
    EXPECT_EQ(dialogs.Journal.filter(QStringLiteral("message: Data was modified")).size(), 1);
    EXPECT_FALSE(window->DataTimer->Enabled()) << "nothing polled while the record is saved";
    EXPECT_FALSE(window->AutosaveTimer->Enabled()) << "nor saved automatically";
    // A reply answered meanwhile is not recorded: the file is to hold what the window shows.
    RecordCycles(1);
    EXPECT_EQ(RecordLines(*window), before);
    WaitForSaves();
    limit.reset();
    const auto told = [&] {
        for (const TMessageBoxRequest& box : dialogs.Messages)
            if (box.Text.startsWith(QString::fromUtf8(c.told)))
                return true;
        return false;
    };
    ASSERT_TRUE(SpinEventLoopUntil(told));
    if (c.cause == Cause::ChangedFileKept) {
        EXPECT_TRUE(pollingWhileAsked) << "polling, but no automatic save, while the question was open";
    }

    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->recorder().Recording());
    EXPECT_EQ(window->RecordBtn->Caption(), "Stop");
    EXPECT_TRUE(window->DataTimer->Enabled());
    EXPECT_TRUE(window->AutosaveTimer->Enabled());
    EXPECT_TRUE(window->recordFiles().Modified());
    RecordCycles(1);
    const QStringList after = RecordLines(*window);
    ASSERT_EQ(after.size(), before.size() + 1) << "recorded on";
    EXPECT_EQ(after.mid(0, before.size()), before);
    EXPECT_FALSE(after.back().startsWith(QLatin1String(">;"))) << "in the same section";
}

INSTANTIATE_TEST_SUITE_P(Cases, CloseThatDoesNotHappen,
                         ::testing::Values(NotClosedCase{"TheSaveFails", Cause::SaveFails, "Failed to safe file"},
                                           NotClosedCase{"AChangedFileIsKept", Cause::ChangedFileKept,
                                                         "This file was changed"},
                                           NotClosedCase{"TheNotesAreOverTheirLimit", Cause::NotesOverTheLimit,
                                                         "The record was saved, but not its notes"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
