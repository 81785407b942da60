// A save that reaches the file size limit (ulimit -f): the write fails with EFBIG, the save says "File
// too large" as it says "No space left on device" on a full disk, and the program and its recording go
// on. The kernel sends a signal with that failure that would end the program, the recording not yet
// saved with it: the program's application object ignores it from the start. This test program's main
// makes that object as the program's main does; the save runs in a child process started the same way,
// so that the signal, were it not ignored, ends the child and not the test program.

#include "WindowHelpers.h"

#include "WindowFixture.h"
#include "mainwin/MainForm.h"
#include "session/RecordLines.h"
#include "session/RecordModel.h"
#include "support/EventLoop.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include <sys/resource.h>

namespace {

constexpr int Last = Recorder::LastOfCycle;

class FileSizeLimit : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        WriteSettings("[Channel1]\nActive=1\n[Channel2]\nActive=1\n");
        Open();
        window->modules()[1].InitKvlu();
    }

    // One poll cycle of I.1 V and T answered.
    void RecordCycle(int i)
    {
        QByteArray reply = QByteArray::number(20 + i) + " 1.25 0";
        window->recorder().OnMeas(Vrx::Ok, reply, 1 | Last);
    }

    // A record of about 700 KB saved under a limit of 500 KB; what the window then told, and whether it
    // recorded on, go to the standard error before the child ends.
    [[noreturn]] void SaveBeyondTheLimit()
    {
        RecordModel& record = window->recorder().Record();
        record.Append(QStringLiteral(">;01/03/2024 00:00:00; I.1.V; I.1.T"));
        for (int i = 0; i < 20000; ++i)
            record.Append(RecordDataLine(EncodeDate(2024, 3, 1) + i * 2 / SecsPerDay, EncodeDate(2024, 3, 1),
                                         {108.1 + i * 1e-4, 21.5}));
        window->RecordBtnClick();
        RecordCycle(0);
        struct rlimit limit {};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = 500 << 10;
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            std::_Exit(2);
        dialogs.FileAnswers.push_back(AnsweringDialogService::FileAnswer{dir.filePath(QStringLiteral("run.vrx"))});
        window->recordFiles().SaveGraphBtnClick();
        SpinEventLoopUntil([&] { return !window->recordFiles().Saving() && !dialogs.Messages.empty(); });
        const qsizetype lines = RecordLines(*window).size();
        RecordCycle(1);
        const bool recording = window->recorder().Recording() && RecordLines(*window).size() == lines + 1;
        std::fprintf(stderr, "told: %s\nrecording: %s\n",
                     dialogs.Messages.empty() ? "nothing" : dialogs.Messages.back().Text.toLocal8Bit().constData(),
                     recording ? "on" : "off");
        std::fflush(stderr);
        std::_Exit(0);
    }
};

TEST_F(FileSizeLimit, ASaveBeyondItFailsWithTheReasonAndRecordingGoesOn)
{
    // The child starts this test program afresh, as the program starts.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(SaveBeyondTheLimit(), ::testing::ExitedWithCode(0),
                "told: Failed to safe file\n[^\n]*run\\.vrx[^\n]*: File too large\nrecording: on");
}

} // namespace
