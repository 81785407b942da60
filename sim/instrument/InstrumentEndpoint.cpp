/*
 * Sits between the bus driver and the Instrument. OnOutputReport assembles output reports into
 * command lines. Answer runs each command, applies the matching fault rules to its reply and
 * timing, and turns the result into timed events in m_pending, keyed by due time. The driver takes
 * them with TakeDue, uses NextDueMs to size its wait, and performs them. m_busyUntilMs keeps
 * replies in order: each answer starts no earlier than the previous one ended. Detached drops
 * queued input but keeps bus events such as a scheduled replug.
 */
#include "instrument/InstrumentEndpoint.h"

#include <algorithm>
#include <utility>

namespace vrxsim {

namespace {

// Answer keeps only this many of the latest commands, dropping the oldest.
constexpr size_t kReceivedKept = 1000;
constexpr std::string_view kInjectedError = "!E9 injected fault";

// `count` random bytes from `low` to 255 put into the text at random places, in one pass; the text does
// not grow past kMaxFaultyReplyBytes.
void InsertRandomBytes(std::string& text, int count, int low, std::mt19937_64& random)
{
    // room is how far the text may still grow; the count is clamped to it, and a negative count
    // inserts nothing.
    const size_t room = kMaxFaultyReplyBytes - std::min(text.size(), kMaxFaultyReplyBytes);
    std::vector<std::pair<size_t, char>> inserts(std::min(static_cast<size_t>(std::max(count, 0)), room));
    for (auto& [at, byte] : inserts) {
        // Positions run up to text.size() inclusive, so a byte can land after the last character.
        at = std::uniform_int_distribution<size_t>(0, text.size())(random);
        byte = static_cast<char>(std::uniform_int_distribution<int>(low, 255)(random));
    }
    // Equal positions keep their draw order. For example, "ab" with x and then y both drawn at 1
    // becomes "axyb".
    std::stable_sort(inserts.begin(), inserts.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::string result;
    result.reserve(text.size() + inserts.size());
    size_t rest = 0;
    for (const auto& [at, byte] : inserts) {
        result.append(text, rest, at - rest).push_back(byte);
        rest = at;
    }
    text = std::move(result.append(text, rest, std::string::npos));
}

} // namespace

InstrumentEndpoint::InstrumentEndpoint(Instrument& instrument, const SimClock& clock, EndpointOptions options)
    : m_instrument(instrument),
      m_clock(clock),
      m_options(std::move(options)),
      m_faults(m_options.seed),
      m_random(m_options.seed + 1)
{
    for (const FaultRule& rule : m_options.faults)
        m_faults.Add(rule);
}

void InstrumentEndpoint::OnOutputReport(const uint8_t* report, size_t size)
{
    const int64_t now = m_clock.NowMs();
    // A partial command older than partialTimeoutMs is discarded, so a stalled fragment is not
    // joined to the next command.
    if (!m_assembler.Partial().empty() && now - m_lastReportMs > m_options.partialTimeoutMs)
        m_assembler.Reset();
    m_lastReportMs = now;
    const auto command = m_assembler.Feed(report, size);
    if (command) {
        Answer(*command);
        return;
    }
    // Each fault MatchPartial returns for the unfinished command schedules failed writes at once,
    // with that fault's count.
    for (const Fault& fault :
         m_faults.MatchPartial(m_assembler.Partial(), static_cast<size_t>(m_assembler.PartialReports())))
        Schedule({EndpointEvent::Kind::FailWrites, now, {}, fault.count});
}

void InstrumentEndpoint::Answer(const AssembledCommand& command)
{
    const int64_t now = m_clock.NowMs();
    m_received.push_back(command.text);
    if (m_received.size() > kReceivedKept)
        m_received.pop_front();

    const std::vector<Fault> faults = m_faults.Match(command.text);
    auto has = [&faults](FaultKind kind) {
        return std::any_of(faults.begin(), faults.end(), [kind](const Fault& f) { return f.kind == kind; });
    };
    // The power cycle comes before Execute, so the command itself already sees the reverted
    // settings.
    if (has(FaultKind::PowerCycle))
        m_instrument.PowerCycle();

    std::string reply = command.tooLong ? std::string(kCommandTooLong) : m_instrument.Execute(command.text);

    // Input reports still queued from earlier replies are discarded, and the busy time is reset so
    // the new reply is not timed after them.
    if (m_options.dropBacklog) {
        for (auto it = m_pending.begin(); it != m_pending.end();)
            it = it->second.kind == EndpointEvent::Kind::Input ? m_pending.erase(it) : std::next(it);
        m_busyUntilMs = now;
    }
    // The reply is due at the later of now and the end of the previous reply, plus a delay drawn
    // for this kind of command.
    int64_t at = std::max(now, m_busyUntilMs) + m_options.timing.Draw(ClassifyCommand(command.text), m_random);

    bool silent = false;
    std::string terminator = m_options.terminator;
    std::string trailing;
    ReportShape shape = m_options.shape;
    // Faults apply in match order, so a replace followed by a transform transforms the replacement
    // text.
    for (const Fault& f : faults) {
        switch (f.kind) {
        case FaultKind::Silence:
            silent = true;
            break;
        case FaultKind::ErrorReply:
            reply = f.text.empty() ? std::string(kInjectedError) : f.text;
            break;
        case FaultKind::Refuse:
            reply = "failed";
            break;
        case FaultKind::Replace:
            reply = f.text;
            break;
        case FaultKind::Transform:
            if (f.transform)
                reply = f.transform(reply);
            break;
        case FaultKind::Garbage:
            InsertRandomBytes(reply, f.count, 14, m_random);
            break;
        case FaultKind::HighBytes:
            InsertRandomBytes(reply, f.count, 128, m_random);
            break;
        case FaultKind::ControlByte:
            // An offset past the reply's end puts the byte at the end.
            reply.insert(reply.begin() + static_cast<std::ptrdiff_t>(std::min(f.at, reply.size())),
                         static_cast<char>(f.count));
            break;
        case FaultKind::Terminator:
            terminator = f.text;
            break;
        case FaultKind::TrailingBytes:
            trailing = f.text;
            break;
        case FaultKind::ShortReports:
            shape.padded = false;
            break;
        case FaultKind::Delay:
            at += f.delayMs;
            break;
        default:
            break;
        }
        if (reply.size() > kMaxFaultyReplyBytes)
            reply.resize(kMaxFaultyReplyBytes);
    }
    // A silent reply still holds the line until `at`; otherwise this is moved below to the last
    // fragment's time.
    m_busyUntilMs = at;

    auto unplug = [this](int64_t when, const Fault& f) {
        Schedule({EndpointEvent::Kind::Unplug, when, {}, 0});
        if (f.replugAfterMs >= 0)
            Schedule({EndpointEvent::Kind::Replug, when + f.replugAfterMs, {}, 0});
    };
    for (const Fault& f : faults) {
        if (f.kind == FaultKind::UnplugBefore) {
            unplug(now, f);
            // The unplug happens now, and neither the reply nor any after-reply fault is sent.
            return;
        }
    }

    const std::string bytes = reply + terminator + trailing;
    // One budget covers everything this command sends, duplicates and unsolicited text included; a
    // piece that does not fit is dropped whole.
    size_t budget = kMaxAnswerBytes;
    int64_t end = at;
    if (!silent) {
        // Fragments: the reply is cut at the chosen offsets, each fragment starts a new report.
        std::vector<size_t> cuts;
        int64_t gap = 0;
        for (const Fault& f : faults) {
            if (f.kind == FaultKind::Split) {
                cuts = f.cuts;
                gap = f.delayMs;
            } else if (f.kind == FaultKind::SplitCrLf && terminator.starts_with('\r')) {
                // The cut falls just after the '\r', so the '\n' comes in a later report. For
                // example, "ok\r\n" is cut at 3 into "ok\r" and "\n".
                cuts = {reply.size() + 1};
                gap = f.delayMs;
            }
        }
        // When several split faults match, the last one's offsets and gap are used.
        std::sort(cuts.begin(), cuts.end());
        const auto during = std::find_if(faults.begin(), faults.end(),
                                         [](const Fault& f) { return f.kind == FaultKind::UnplugDuring; });
        if (during != faults.end()) {
            // substr stops at the end of bytes, so a count larger than the reply sends it all, and
            // the unplug follows at the same moment.
            ScheduleBytes(at, std::string_view(bytes).substr(0, static_cast<size_t>(std::max(during->count, 0))), shape,
                          budget);
            unplug(at, *during);
            return;
        }
        size_t start = 0;
        for (size_t cut : cuts) {
            // Offsets at the current start, repeated or at or past the end are skipped. For
            // example, 6 bytes with cuts {2,2,9} give [0,2) at `at` and [2,6) at `at`+gap.
            if (cut <= start || cut >= bytes.size())
                continue;
            ScheduleBytes(end, std::string_view(bytes).substr(start, cut - start), shape, budget);
            start = cut;
            end += gap;
        }
        ScheduleBytes(end, std::string_view(bytes).substr(start), shape, budget);
        m_busyUntilMs = end;
    }

    // After-reply actions are timed from `end`: the last fragment's time, or `at` when the reply
    // is silent.
    for (const Fault& f : faults) {
        switch (f.kind) {
        case FaultKind::Duplicate:
            if (!silent)
                ScheduleBytes(end + f.delayMs, bytes, shape, budget);
            break;
        case FaultKind::Unsolicited:
            ScheduleBytes(end + f.delayMs, f.text + terminator, shape, budget);
            break;
        case FaultKind::UnplugAfter:
            unplug(end, f);
            break;
        case FaultKind::FailWrites:
            // Only a fail-writes rule with `at` 0 acts here, after the reply.
            if (f.at == 0)
                Schedule({EndpointEvent::Kind::FailWrites, end, {}, f.count});
            break;
        case FaultKind::PlugSecond:
            Schedule({EndpointEvent::Kind::PlugSecond, end, {}, 0});
            break;
        default:
            break;
        }
    }
}

void InstrumentEndpoint::ScheduleBytes(int64_t atMs, std::string_view bytes, const ReportShape& shape, size_t& budget)
{
    // An oversized piece sends nothing at all; otherwise all its reports fall due at the same
    // moment.
    if (bytes.size() > budget)
        return;
    budget -= bytes.size();
    for (Report& report : FrameBytes(bytes, shape))
        Schedule({EndpointEvent::Kind::Input, atMs, std::move(report), 0});
}

void InstrumentEndpoint::Schedule(EndpointEvent event)
{
    const int64_t at = event.atMs;
    m_pending.emplace(at, std::move(event));
}

void InstrumentEndpoint::SendUnsolicited(const std::string& text, int64_t delayMs)
{
    size_t budget = kMaxAnswerBytes;
    // Uses its own budget and ignores m_busyUntilMs, so this text can arrive between the reports
    // of a pending reply.
    ScheduleBytes(m_clock.NowMs() + delayMs, text + m_options.terminator, m_options.shape, budget);
}

std::vector<EndpointEvent> InstrumentEndpoint::TakeDue()
{
    std::vector<EndpointEvent> due;
    const int64_t now = m_clock.NowMs();
    // Returns every event due by now, earliest first.
    while (!m_pending.empty() && m_pending.begin()->first <= now) {
        due.push_back(std::move(m_pending.begin()->second));
        m_pending.erase(m_pending.begin());
    }
    return due;
}

std::optional<int64_t> InstrumentEndpoint::NextDueMs() const
{
    if (m_pending.empty())
        return std::nullopt;
    return m_pending.begin()->first;
}

void InstrumentEndpoint::Detached()
{
    // Only input reports are dropped; unplug, replug and other bus events stay queued.
    for (auto it = m_pending.begin(); it != m_pending.end();)
        it = it->second.kind == EndpointEvent::Kind::Input ? m_pending.erase(it) : std::next(it);
    m_assembler.Reset();
    m_busyUntilMs = m_clock.NowMs();
}

void InstrumentEndpoint::Attached()
{
    // Called on every plug, so a replug behaves like a power-on: unsaved settings are lost and the
    // modules boot again.
    m_instrument.PowerCycle();
}

} // namespace vrxsim
