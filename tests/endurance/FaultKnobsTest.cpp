// Every fault knob of the simulated instrument against a live recording of all 24 quantities: what the
// program does about it (the recording goes on or stops, the message shown, the log line written), and
// the record after it: one value per label under each header, the time never going back, and each value in
// the range of its own channel (a reading of another channel in a column would show there).

#include "CampaignWindow.h"
#include "RecordAudit.h"

#include "mainwin/AppStrings.h"
#include "session/RecordModel.h"
#include "support/EventLoop.h"

#include <cmath>
#include <iostream>

namespace {

using vrxsim::Fault;
using vrxsim::FaultKind;
using vrxsim::Trigger;

// The reply time-out of the window: long enough for the instrument's replies, short for the campaign.
constexpr unsigned ReplyTimeoutMs = 300;

struct KnobCase {
    const char* name;
    // The commands it acts on, and when.
    const char* pattern;
    Trigger trigger;
    Fault fault;
    // A log line that holds this is written ("" : none looked for).
    const char* log;
    // The message shown (0: none).
    int box;
    bool stops;
    // The readings of the faulty cycle stay what the instrument measured, or none. Not so when garbage
    // inside a number makes another number of it, or when a reply nobody asked for answers the next
    // query: the protocol's replies carry nothing that ties them to their command. Then only the cycles
    // after the fault must be aligned again.
    bool trusted = true;
};

void PrintTo(const KnobCase& c, std::ostream* os)
{
    *os << c.name;
}

Fault Knob(FaultKind kind, std::string text = {}, int count = 0, size_t at = 0, int64_t delayMs = 0,
           std::vector<size_t> cuts = {}, int64_t replugAfterMs = -1)
{
    Fault fault;
    fault.kind = kind;
    fault.text = std::move(text);
    fault.count = count;
    fault.at = at;
    fault.delayMs = delayMs;
    fault.cuts = std::move(cuts);
    fault.replugAfterMs = replugAfterMs;
    return fault;
}

Fault CommaSeparated()
{
    Fault fault = Knob(FaultKind::Transform);
    fault.transform = [](std::string reply) {
        for (char& c : reply)
            if (c == ' ')
                c = ',';
        return reply;
    };
    return fault;
}

// Module II's SPRT in the middle of each cycle, module IV's last channel at its end.
const char* const Middle = "pass2 'meas2?";
const char* const Last = "pass4 'meas3?";

// Each column's range: what the first lines showed, widened by a tenth and one unit.
QMap<QString, ValueRange> LearnRanges(const RecordStore& store)
{
    const QStringList labels = store.Line(0).split(QStringLiteral("; ")).mid(1);
    QMap<QString, ValueRange> ranges;
    for (int i = 1; i < store.Count(); ++i) {
        const QStringList fields = store.Line(i).split(QStringLiteral("; ")).mid(1);
        for (int k = 0; k < labels.size() && k < fields.size(); ++k) {
            const double value = RecordValue(fields[k]);
            if (!std::isfinite(value))
                continue;
            auto range = ranges.find(labels[k]);
            if (range == ranges.end())
                range = ranges.insert(labels[k], {value, value});
            range->low = std::min(range->low, value);
            range->high = std::max(range->high, value);
        }
    }
    for (ValueRange& range : ranges) {
        const double margin = 0.1 * std::max(std::abs(range.low), std::abs(range.high)) + 1;
        range.low -= margin;
        range.high += margin;
    }
    return ranges;
}

class FaultKnobs : public CampaignWindow, public ::testing::WithParamInterface<KnobCase> {
protected:
    const RecordStore& Store() const { return window->recorder().Record().Store(); }
    bool LinesAfter(int lines, int more)
    {
        return SpinEventLoopUntil([&] { return Store().Count() >= lines + more; }, 10000);
    }
};

TEST_P(FaultKnobs, LeaveTheRecordSound)
{
    const KnobCase& c = GetParam();
    PollEverything(100, true);
    PlugFourModules();
    OpenAndDiscover(ReplyTimeoutMs);
    window->RecordBtnClick();
    ASSERT_TRUE(LinesAfter(0, 5));
    const QMap<QString, ValueRange> ranges = LearnRanges(Store());

    AddFault(c.pattern, c.trigger, c.fault);
    // Long enough for ten time-outs in a row.
    const int lines = Store().Count();
    SpinEventLoopUntil([&] { return !window->recorder().Recording() || Store().Count() >= lines + 12; },
                       12 * static_cast<int>(ReplyTimeoutMs) + 2000);
    driver->With([](vrxsim::InstrumentEndpoint& endpoint) { endpoint.Faults().Clear(); });
    // A cycle under way may still meet the fault: the cycles after it must be sound.
    const int cleared = Store().Count() + 2;
    if (!c.stops) {
        // An instrument that left comes back within the minute, and the recording with it.
        ASSERT_TRUE(SpinEventLoopUntil([&] { return window->recorder().Recording(); }, 10000))
            << Boxes().join('\n').toStdString();
        ASSERT_TRUE(LinesAfter(Store().Count(), 3)) << "the recording does not go on";
    }
    EXPECT_EQ(window->recorder().Recording(), !c.stops);
    SpinEventLoopUntil([&] { return !Boxes().isEmpty(); }, c.box ? 2000 : 0);
    EXPECT_EQ(Boxes().join('\n').toStdString(), c.box ? AppString(c.box).toStdString() : std::string());
    if (*c.log) {
        EXPECT_FALSE(LogLinesWith(*window, QString::fromUtf8(c.log)).isEmpty())
            << "no log line with " << c.log << " among\n"
            << LogLinesWith(*window, "").mid(0, 60).join('\n').toStdString();
    }

    const RecordAudit audit = AuditRecord(Store(), ranges, c.trusted ? 1 : cleared + 1);
    EXPECT_TRUE(audit.Sound()) << audit.fault.toStdString();
    EXPECT_GE(audit.dataLines, 4);
    std::cout << "[ figures  ] fault " << c.name << ": " << audit.dataLines << " data lines under " << audit.headers
              << " headers, recording " << (window->recorder().Recording() ? "goes on" : "stopped") << '\n';
}

const KnobCase Cases[] = {
    // What the reply says.
    {"SilentOnce", Middle, Trigger::Once(), Knob(FaultKind::Silence), "2: OnMeas timeout", 0, false},
    // One channel silent for good loses the rest of each cycle; a silent instrument stops the recording.
    {"SilentChannel", Middle, Trigger::Always(), Knob(FaultKind::Silence), "2: OnMeas timeout", 0, false},
    {"SilentForGood", "meas", Trigger::Always(), Knob(FaultKind::Silence), "OnMeas timeout", 36, true},
    {"ErrorReply", Middle, Trigger::EveryNth(3), Knob(FaultKind::ErrorReply), "2: !E9 injected fault", 0, false},
    {"Refused", Middle, Trigger::FirstN(3), Knob(FaultKind::Refuse), "2: 'failed'", 0, false},
    {"TwoFields", Middle, Trigger::Once(), Knob(FaultKind::Replace, "0.0100 25.50231"), "2: '0.0100 25.50231'", 0,
     false},
    {"NanInfAndAStatus", Middle, Trigger::FirstN(2), Knob(FaultKind::Replace, "nan inf 1"), "2: nan inf 1", 0, false},
    {"NoNumbers", Middle, Trigger::Once(), Knob(FaultKind::Replace, "abc def 0"), "2: abc def 0", 0, false},
    {"Empty", Middle, Trigger::Once(), Knob(FaultKind::Replace, ""), "", 0, false},
    {"CommasForBlanks", Middle, Trigger::Always(), CommaSeparated(), "", 0, false},
    {"Garbage", Middle, Trigger::WithProbability(0.5), Knob(FaultKind::Garbage, {}, 3), "", 0, false, false},
    {"HighBytes", Middle, Trigger::WithProbability(0.5), Knob(FaultKind::HighBytes, {}, 3), "", 0, false},
    {"TabInside", Middle, Trigger::Once(), Knob(FaultKind::ControlByte, {}, '\t', 7), "", 0, false},
    {"NulInside", Last, Trigger::Once(), Knob(FaultKind::ControlByte, {}, 0, 7), "", 0, false},
    // How the reply travels.
    {"LfOnly", "", Trigger::Always(), Knob(FaultKind::Terminator, "\n"), "", 0, false},
    {"CrOnly", "", Trigger::Always(), Knob(FaultKind::Terminator, "\r"), "", 0, false},
    {"NoTerminator", "", Trigger::Always(), Knob(FaultKind::Terminator, ""), "", 0, false},
    {"TrailingBytes", Middle, Trigger::Always(), Knob(FaultKind::TrailingBytes, "xyz"), "", 0, false},
    // A fragment is a report of its own, zero-padded: the padding ends the reply, so the fragments after it
    // answer the next queries until the cycle's queue drains.
    {"SplitQuickly", Middle, Trigger::EveryNth(3), Knob(FaultKind::Split, {}, 0, 0, 2, {3, 9}), "2: '0.0'", 0, false,
     false},
    {"SplitBeyondTheTimeOut", Middle, Trigger::Once(), Knob(FaultKind::Split, {}, 0, 0, ReplyTimeoutMs + 200, {6}),
     "2: '0.0", 0, false, false},
    {"CrAndLfApart", "", Trigger::EveryNth(2), Knob(FaultKind::SplitCrLf, {}, 0, 0, 10), "", 0, false},
    {"ShortReports", "", Trigger::Always(), Knob(FaultKind::ShortReports), "", 0, false},
    // When it travels.
    {"Slow", "", Trigger::Always(), Knob(FaultKind::Delay, {}, 0, 0, 5), "", 0, false},
    // A reply late by less than the engine's quiet guard (100 ms) is dropped; a later one answers the next
    // query: the replies carry no sequence numbers.
    {"LateWithinTheGuard", Middle, Trigger::Once(), Knob(FaultKind::Delay, {}, 0, 0, ReplyTimeoutMs + 40),
     "2: OnMeas timeout", 0, false},
    {"LateBeyondTheGuard", Middle, Trigger::Once(), Knob(FaultKind::Delay, {}, 0, 0, ReplyTimeoutMs + 200),
     "2: OnMeas timeout", 0, false, false},
    {"Duplicated", Middle, Trigger::Once(), Knob(FaultKind::Duplicate), "", 0, false, false},
    {"Unsolicited", Middle, Trigger::Once(), Knob(FaultKind::Unsolicited, "99.0000 99.00000 0", 0, 0, 1), "", 0, false,
     false},
    // The bus and the instrument.
    {"UnpluggedBeforeAReply", Middle, Trigger::Once(), Knob(FaultKind::UnplugBefore, {}, 0, 0, 0, {}, 200), "Removal",
     0, false},
    {"UnpluggedDuringAReply", Middle, Trigger::Once(), Knob(FaultKind::UnplugDuring, {}, 9, 0, 0, {}, 200), "Removal",
     0, false},
    {"UnpluggedAfterAReply", Last, Trigger::Once(), Knob(FaultKind::UnplugAfter, {}, 0, 0, 0, {}, 200), "Removal", 0,
     false},
    {"AWriteFails", Middle, Trigger::Once(), Knob(FaultKind::FailWrites, {}, 1), "OnMeas error: 3", 36, true},
    {"ASecondInstrument", Middle, Trigger::Once(), Knob(FaultKind::PlugSecond), "", 0, false},
    {"PowerCycle", Middle, Trigger::Once(), Knob(FaultKind::PowerCycle), "", 0, false},
};

INSTANTIATE_TEST_SUITE_P(Table, FaultKnobs, ::testing::ValuesIn(Cases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
