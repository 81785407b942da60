// A day of polling, accelerated: the real main window against the simulated instrument with all 24
// quantities polled. The poll loop is ticked as soon as the previous cycle's line has arrived, on a clock
// that advances one poll period per cycle, the instrument answering at once. The record is saved to its
// file every quarter of the way (each save after the first appends) and once more at the end: the file
// holds the record exactly and opens again.

#include "CampaignLength.h"
#include "CampaignWindow.h"
#include "ProcessProbe.h"
#include "RecordAudit.h"

#include "mainwin/RecordFiles.h"
#include "session/RecordModel.h"
#include "session/RecordReader.h"
#include "support/EventLoop.h"
#include "ui/Chart.h"
#include "ui/Timer.h"

#include <QFile>
#include <QPixmap>

#include <algorithm>
#include <iostream>

namespace {

// The record's own bytes: each line's text and where it starts.
int64_t RecordBytes(const RecordStore& store)
{
    return store.Bytes() + store.Count() * static_cast<int64_t>(sizeof(uint32_t));
}

QByteArray StoreText(const RecordStore& store)
{
    QByteArray text;
    text.reserve(store.Bytes());
    for (int i = 0; i < store.Count(); ++i)
        text.append(store.LineBytes(i)).append("\r\n");
    return text;
}

class DayOfPolling : public CampaignWindow {
protected:
    void Save()
    {
        window->recordFiles().SaveActionExecute();
        ASSERT_TRUE(SpinEventLoopUntil([&] { return !window->recordFiles().Saving(); }, 60000));
        ASSERT_TRUE(dialogs.Messages.empty()) << dialogs.Messages.front().Text.toStdString();
    }
};

TEST_F(DayOfPolling, RecordsEveryCycleWithinTheMemoryOfItsData)
{
    // Under the sanitizers every cycle costs some fifty times more: a tenth of the short form there.
    const int cycles = CampaignLength(AddressSanitizerBuild ? 500 : 5000, 86400);
    // The first cycles fill what the program makes once (the chart's first chunks, caches, the threads
    // that draw): the memory, the descriptors and the threads are compared from then on.
    const int warmUp = std::max(cycles / 10, 150);
    PollEverything(1000);
    PlugFourModules();
    OpenAndDiscover();
    // The loop below ticks the poll timer: its own ticks would add cycles on the wall clock.
    window->DataTimer->SetCallback({});
    window->RecordBtnClick();
    ASSERT_TRUE(window->recorder().Recording());

    const RecordStore& store = window->recorder().Record().Store();
    const TChartStore& chart = window->plotPageControls().Chart->Store();
    ProcessProbe before;
    int64_t dataBefore = 0;
    const QString path = dir.filePath(QStringLiteral("day.vrx"));
    dialogs.FileAnswers.push_back(AnsweringDialogService::FileAnswer{path});
    for (int cycle = 1; cycle <= cycles; ++cycle) {
        clockOffset = cycle / SecsPerDay;
        const int lines = store.Count();
        window->recorder().DataTimerTimer();
        ASSERT_TRUE(SpinEventLoopUntil([&] { return store.Count() > lines; }, 10000)) << "cycle " << cycle;
        // Drawn once a minute, as a user would look at it: the chart, the grid and the record view over the
        // day so far. Once laid out by the first drawing, the chart also redraws itself at every cycle.
        if (cycle % 60 == 0)
            window->grab();
        if (cycle % (cycles / 4) == 0) {
            ASSERT_NO_FATAL_FAILURE(Save()) << "cycle " << cycle;
        }
        if (cycle == warmUp) {
            before = ProbeProcess();
            dataBefore = RecordBytes(store) + static_cast<int64_t>(chart.MemoryBytes());
        }
    }
    const ProcessProbe after = ProbeProcess();
    const int64_t data = RecordBytes(store) + static_cast<int64_t>(chart.MemoryBytes()) - dataBefore;
    window->RecordBtnClick();
    ASSERT_NO_FATAL_FAILURE(Save());
    EXPECT_EQ(window->recordFiles().CurrentFile(), path);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll() == StoreText(store)) << "the file is not the record";
    const RecordReadResult opened = ReadRecordFile(path, RecordReadOptions{});
    EXPECT_TRUE(opened.failure.isEmpty()) << opened.failure.toStdString();
    EXPECT_EQ(opened.errorCode, RecordFormat::NoError) << "line " << opened.errorLine;
    EXPECT_EQ(opened.lines, store.Count());
    EXPECT_FALSE(opened.tornTail);

    const RecordAudit audit = AuditRecord(store);
    EXPECT_TRUE(audit.Sound()) << audit.fault.toStdString();
    EXPECT_EQ(audit.headers, 1);
    EXPECT_EQ(audit.dataLines, cycles);
    // One poll period a cycle, from the start: the last line stands exactly `cycles` seconds after it.
    EXPECT_EQ(audit.lastSecond, cycles);
    EXPECT_EQ(store.Line(0).count(QStringLiteral("; ")), 24);
    // Fewer is fine, more is not; Qt's pools grow and shrink with the machine's load, within their maximum.
    EXPECT_LE(after.descriptors, before.descriptors);
    EXPECT_LE(after.threads, before.threads);
    EXPECT_LE(after.pooledThreads, MaxPooledThreads());

    const int measured = cycles - warmUp;
    const int64_t beyond = after.residentBytes - before.residentBytes - data;
    std::cout << "[ figures  ] cycles run " << cycles << ", lines checked " << audit.lines << ", resident growth "
              << (after.residentBytes - before.residentBytes) << " bytes over " << measured
              << " cycles, record and chart growth " << data << " bytes, beyond the data "
              << static_cast<double>(beyond) / measured << " bytes per cycle; descriptors " << before.descriptors
              << " -> " << after.descriptors << ", threads " << before.threads << " -> " << after.threads << " (pooled "
              << before.pooledThreads << " -> " << after.pooledThreads << ")\n";
    if (!AddressSanitizerBuild) {
        // Caches and what the allocator keeps in pieces: a few megabytes for the day, whatever its
        // length. A copy of each line kept elsewhere would be some 20 MB a day.
        EXPECT_LE(beyond, 8 << 20);
    }
}

} // namespace
