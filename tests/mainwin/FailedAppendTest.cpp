// A save that fails while it appends the new lines to the record's file (a full disk, the file size
// limit) cuts the file back to the lines it held, and that changes the file's time. The cut-back is this
// program's own doing: the next save neither asks whether to write over a file another program changed,
// nor moves an automatic save to another name; it appends to the same file.

#include "WindowHelpers.h"

#include "RecordFilesFixture.h"
#include "session/FileIdentity.h"
#include "support/EventLoop.h"
#include "support/FileSizeLimit.h"
#include "support/PrintQt.h"

#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

namespace {

// Until a file written now gets a later time than `thanNs`: a filesystem stamps files by a clock of
// coarse steps, so that two writes a few milliseconds apart may get the same time.
bool WaitForTheFileClockToPass(const QString& probe, int64_t thanNs)
{
    for (int tries = 0; tries < 2000; ++tries) {
        QFile file(probe);
        if (!file.open(QIODevice::WriteOnly) || file.write("x") != 1)
            return false;
        file.close();
        if (IdentityOf(probe).modifiedNs > thanNs)
            return QFile::remove(probe);
        QThread::msleep(1);
    }
    return false;
}

class AfterAFailedAppend : public RecordFilesWindow, public ::testing::WithParamInterface<bool> {
protected:
    // Ctrl+S, or the autosave timer's tick.
    void Save(bool autosave)
    {
        if (autosave)
            window->recordFiles().AutosaveTimerTimer();
        else
            window->recordFiles().SaveActionExecute();
        WaitForSaves();
    }
};

TEST_P(AfterAFailedAppend, TheNextSaveAppendsToTheSameFileUnasked)
{
    const bool autosave = GetParam();
    RecordCycles(2);
    const QString path = PathOf("run.vrx");
    SaveAs(path);
    const QByteArray before = ReadFile(path);
    const FileIdentity saved = IdentityOf(path);
    ASSERT_TRUE(WaitForTheFileClockToPass(PathOf("probe"), saved.modifiedNs));

    // The new lines reach past the limit: the append writes part of them, then fails.
    RecordCycles(3);
    {
        const ScopedFileSizeLimit limit(before.size() + 10);
        ASSERT_TRUE(limit.Active());
        Save(autosave);
    }
    ASSERT_TRUE(SpinEventLoopUntil([&] { return !dialogs.Messages.empty(); }));
    ASSERT_EQ(dialogs.Messages.size(), 1u);
    EXPECT_TRUE(dialogs.Messages[0].Text.endsWith(": " + QString::fromLocal8Bit(std::strerror(EFBIG))))
        << dialogs.Messages[0].Text.toStdString();
    EXPECT_EQ(ReadFile(path), before) << "cut back to the lines it held";
    ASSERT_NE(IdentityOf(path), saved) << "the cut-back changed the file's time";
    EXPECT_TRUE(window->recordFiles().Modified());

    RecordCycles(1);
    Save(autosave);
    EXPECT_EQ(dialogs.Messages.size(), 1u) << "nothing asked, nothing more told";
    EXPECT_EQ(window->recordFiles().CurrentFile(), path);
    EXPECT_EQ(ReadFile(path), StoreBytes());
    EXPECT_EQ(IdentityOf(path).inode, saved.inode) << "appended in place";
    EXPECT_FALSE(QFileInfo::exists(PathOf("run_2.vrx")));
    EXPECT_TRUE(LogLinesWith(*window, "changed by another program").isEmpty());
    EXPECT_FALSE(window->recordFiles().Modified());
}

INSTANTIATE_TEST_SUITE_P(Cases, AfterAFailedAppend, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Autosave" : "CtrlS"; });

} // namespace
