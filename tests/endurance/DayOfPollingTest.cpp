// A day of polling, accelerated: the real main window against the simulated instrument with all 24
// quantities polled. The poll loop is ticked as soon as the previous cycle's line has arrived, on a clock
// that advances one poll period per cycle, the instrument answering at once.

#include "CampaignLength.h"
#include "CampaignWindow.h"
#include "ProcessProbe.h"
#include "RecordAudit.h"

#include "mainwin/RecordView.h"
#include "support/EventLoop.h"
#include "ui/Chart.h"
#include "ui/Timer.h"

#include <iostream>

namespace {

// The record's own bytes: each line's text and its offset.
int64_t RecordBytes(const RecordStore& store)
{
    int64_t bytes = 0;
    for (int i = 0; i < store.Count(); ++i)
        bytes += store.Line(i).toUtf8().size() + static_cast<int64_t>(sizeof(int64_t));
    return bytes;
}

class DayOfPolling : public CampaignWindow {};

TEST_F(DayOfPolling, RecordsEveryCycleWithinTheMemoryOfItsData)
{
    const int cycles = CampaignLength(5000, 86400);
    // The first cycles fill what the program makes once (the chart's first chunks, caches): the memory
    // and the descriptors are compared from then on.
    const int warmUp = cycles / 10;
    PollEverything(1000);
    PlugFourModules();
    OpenAndDiscover();
    // The loop below ticks the poll timer: its own ticks would add cycles on the wall clock.
    window->DataTimer->blockSignals(true);
    window->RecordBtnClick();
    ASSERT_TRUE(window->recorder().Recording());

    const RecordStore& store = window->recorder().Record().Store();
    const TChartStore& chart = window->Chart->Store();
    ProcessProbe before;
    int64_t dataBefore = 0;
    for (int cycle = 1; cycle <= cycles; ++cycle) {
        clockOffset = cycle / SecsPerDay;
        const int lines = store.Count();
        window->DataTimerTimer();
        ASSERT_TRUE(SpinEventLoopUntil([&] { return store.Count() > lines; }, 10000)) << "cycle " << cycle;
        if (cycle == warmUp) {
            before = ProbeProcess();
            dataBefore = RecordBytes(store) + static_cast<int64_t>(chart.MemoryBytes());
        }
    }
    const ProcessProbe after = ProbeProcess();
    const int64_t data = RecordBytes(store) + static_cast<int64_t>(chart.MemoryBytes()) - dataBefore;
    window->RecordBtnClick();

    const RecordAudit audit = AuditRecord(store);
    EXPECT_TRUE(audit.Sound()) << audit.fault.toStdString();
    EXPECT_EQ(audit.headers, 1);
    EXPECT_EQ(audit.dataLines, cycles);
    // One poll period a cycle, from the start: the last line stands exactly `cycles` seconds after it.
    EXPECT_EQ(audit.lastSecond, cycles);
    EXPECT_EQ(store.Line(0).count(QStringLiteral("; ")), 24);
    EXPECT_EQ(after.descriptors, before.descriptors);
    EXPECT_EQ(after.threads, before.threads);

    const int measured = cycles - warmUp;
    const int64_t beyond = after.residentBytes - before.residentBytes - data;
    std::cout << "[ figures  ] cycles run " << cycles << ", lines checked " << audit.lines
              << ", resident growth " << (after.residentBytes - before.residentBytes) << " bytes over " << measured
              << " cycles, record and chart growth " << data << " bytes, beyond the data "
              << static_cast<double>(beyond) / measured << " bytes per cycle; descriptors " << before.descriptors
              << " -> " << after.descriptors << ", threads " << before.threads << " -> " << after.threads << '\n';
    if (!AddressSanitizerBuild) {
        // Allocator slack and caches, but no cost per cycle beyond the data.
        EXPECT_LE(beyond, 4 << 20);
    }
}

} // namespace
