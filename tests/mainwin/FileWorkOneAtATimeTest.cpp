// One piece of file work on the record at a time: while a record file is exported or read into the
// window, asking for an open or an export (by its shortcut: the toolbar is no guard) asks for no file and
// starts nothing, and the work under way ends as it would have alone.

#include "WindowHelpers.h"

#include "RecordFilesFixture.h"
#include "support/EventLoop.h"

#include <gtest/gtest.h>

namespace {

enum class Work { Open, Export };

struct OneAtATimeCase {
    const char* name;
    Work first;
    Work second;
};

class FileWork : public RecordFilesWindow, public ::testing::WithParamInterface<OneAtATimeCase> {};

TEST_P(FileWork, WaitsForTheWorkUnderWay)
{
    const OneAtATimeCase& c = GetParam();
    const QByteArray record = ">;01/02/2026 00:00:00; I.1.V; I.1.T\r\n1;00:00:02; 20.01234;  0.00123\r\n";
    WriteFile(PathOf("r.vrx"), record);
    if (c.first == Work::Export)
        OpenFile(PathOf("r.vrx"));
    const auto start = [&](Work work) {
        if (work == Work::Open)
            window->recordFiles().OpenActionExecute();
        else
            window->recordFiles().ExportActionExecute();
    };
    dialogs.FileAnswers.push_back(
        AnsweringDialogService::FileAnswer{PathOf(c.first == Work::Open ? "r.vrx" : "first.csv")});
    start(c.first);
    ASSERT_TRUE(c.first == Work::Open ? window->recordFiles().Opening() : window->recordFiles().Exporting());
    dialogs.Journal.clear();
    start(c.second);
    EXPECT_TRUE(dialogs.Journal.isEmpty()) << "no file asked for";
    EXPECT_EQ(window->recordFiles().Opening(), c.first == Work::Open);
    EXPECT_EQ(window->recordFiles().Exporting(), c.first == Work::Export);
    ASSERT_TRUE(
        SpinEventLoopUntil([&] { return !window->recordFiles().Opening() && !window->recordFiles().Exporting(); }));
    EXPECT_EQ(StoreBytes(), record);
    EXPECT_EQ(window->recordFiles().CurrentFile(), PathOf("r.vrx"));
    if (c.first == Work::Export) {
        EXPECT_EQ(ReadFile(PathOf("first.csv")), record);
    }
    EXPECT_TRUE(dialogs.Messages.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, FileWork,
                         ::testing::Values(OneAtATimeCase{"OpenDuringAnExport", Work::Export, Work::Open},
                                           OneAtATimeCase{"ExportDuringAnExport", Work::Export, Work::Export},
                                           OneAtATimeCase{"ExportDuringAnOpen", Work::Open, Work::Export}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
