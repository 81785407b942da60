// Hot-plug: the instrument is unplugged again and again while the real main window records from it, at
// seeded random moments: by the user pulling the cable whenever, or by the instrument leaving before,
// in the middle of or right after a measurement reply. It comes back after two to nine minutes, when
// recording resumes by itself under a new header, or after eleven and more, when it does not and the user
// starts it again. The record keeps its columns throughout, and the program its descriptors and threads.

#include "CampaignLength.h"
#include "CampaignWindow.h"
#include "ProcessProbe.h"
#include "RecordAudit.h"

#include "session/RecordModel.h"
#include "support/EventLoop.h"

#include <iostream>
#include <random>

namespace {

using vrxsim::Fault;
using vrxsim::FaultKind;
using vrxsim::Trigger;

enum class Removal { Pulled, BeforeReply, DuringReply, AfterReply };

const char* NameOf(Removal removal)
{
    switch (removal) {
    case Removal::Pulled:
        return "pulled";
    case Removal::BeforeReply:
        return "before a reply";
    case Removal::DuringReply:
        return "during a reply";
    case Removal::AfterReply:
        return "after a reply";
    }
    return "";
}

// The labels of a header line, without its start.
QString LabelsOf(const QString& header)
{
    return header.section(QStringLiteral("; "), 1);
}

class HotPlug : public CampaignWindow {
protected:
    const RecordStore& Store() const { return window->recorder().Record().Store(); }

    // Waits for `count` more data lines.
    ::testing::AssertionResult MoreLines(int count)
    {
        const int lines = Store().Count();
        if (SpinEventLoopUntil([&] { return Store().Count() >= lines + count; }, 10000))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "no line recorded";
    }

    // Takes the instrument away the way `removal` says and waits until the window knows it is gone.
    void Remove(Removal removal, std::mt19937& random)
    {
        if (removal == Removal::Pulled) {
            // At any moment of a cycle: the poll period is 100 ms.
            const int wait = std::uniform_int_distribution<int>(0, 120)(random);
            SpinEventLoopUntil([] { return false; }, wait);
            driver->Unplug();
        } else {
            Fault fault;
            fault.kind = removal == Removal::BeforeReply   ? FaultKind::UnplugBefore
                         : removal == Removal::DuringReply ? FaultKind::UnplugDuring
                                                           : FaultKind::UnplugAfter;
            // A reply is about 20 bytes: the device leaves after some of them.
            fault.count = std::uniform_int_distribution<int>(1, 19)(random);
            const std::string module = std::to_string(std::uniform_int_distribution<int>(1, 4)(random));
            const std::string channel = std::to_string(std::uniform_int_distribution<int>(1, 3)(random));
            AddFault("pass" + module + " 'meas" + channel + "?", Trigger::Once(), fault);
        }
        ASSERT_TRUE(SpinEventLoopUntil([&] { return window->connection().Devices().empty(); }, 10000))
            << "the instrument did not leave";
        driver->With([](vrxsim::InstrumentEndpoint& endpoint) { endpoint.Faults().Clear(); });
    }
};

TEST_F(HotPlug, RecordingResumesAsTheRulesSayAndKeepsItsColumns)
{
    const int cycles = CampaignLength(20, 100);
    PollEverything(100);
    PlugFourModules();
    OpenAndDiscover(400);
    window->RecordBtnClick();
    ASSERT_TRUE(MoreLines(1));
    const QString labels = LabelsOf(Store().Line(0));
    ASSERT_EQ(labels.count(QStringLiteral("; ")), 23);

    std::mt19937 random(21);
    int headers = 1;
    int resumed = 0;
    ProcessProbe before;
    for (int cycle = 1; cycle <= cycles; ++cycle) {
        SCOPED_TRACE("cycle " + std::to_string(cycle));
        ASSERT_TRUE(MoreLines(std::uniform_int_distribution<int>(1, 3)(random)));
        const Removal removal = static_cast<Removal>(cycle % 4);
        ASSERT_NO_FATAL_FAILURE(Remove(removal, random)) << NameOf(removal);
        EXPECT_FALSE(window->recorder().Recording());
        EXPECT_TRUE(window->connection().RemovedWhileRecording());

        const bool beyond = std::uniform_int_distribution<int>(0, 2)(random) == 0;
        const int minutes = beyond ? std::uniform_int_distribution<int>(11, 60)(random)
                                   : std::uniform_int_distribution<int>(2, 9)(random);
        clockOffset += minutes / MinsPerDay;
        ASSERT_TRUE(driver->Plug());
        ASSERT_TRUE(SpinEventLoopUntil(
            [&] {
                return window->protocol().IsConnected() &&
                       window->connection().DiscoveryState() == Connection::Discovery::Done &&
                       (beyond || window->recorder().Recording());
            },
            10000))
            << "back after " << minutes << " minutes, " << NameOf(removal);
        EXPECT_EQ(window->recorder().Recording(), !beyond) << minutes << " minutes";
        if (window->recorder().Recording())
            ++resumed;
        else
            window->RecordBtnClick();
        ++headers;
        ASSERT_TRUE(MoreLines(1));

        const RecordAudit audit = AuditRecord(Store());
        ASSERT_TRUE(audit.Sound()) << audit.fault.toStdString();
        ASSERT_EQ(audit.headers, headers);
        for (int i = 0; i < Store().Count(); ++i) {
            if (Store().Line(i).startsWith(QLatin1String(">;"))) {
                ASSERT_EQ(LabelsOf(Store().Line(i)), labels) << "line " << i + 1;
            }
        }
        if (cycle == 1)
            before = ProbeProcess();
    }
    const ProcessProbe after = ProbeProcess();
    EXPECT_LE(after.descriptors, before.descriptors);
    EXPECT_LE(after.threads, before.threads);
    EXPECT_LE(after.pooledThreads, MaxPooledThreads());
    EXPECT_TRUE(Boxes().isEmpty()) << Boxes().join('\n').toStdString();
    std::cout << "[ figures  ] hot-plug cycles survived " << cycles << " (" << resumed
              << " resumed by themselves), record lines " << Store().Count() << " under " << headers
              << " headers; descriptors " << before.descriptors << " -> " << after.descriptors << ", threads "
              << before.threads << " -> " << after.threads << '\n';
}

} // namespace
