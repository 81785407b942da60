#include "instrument/InstrumentEndpoint.h"

#include <algorithm>

namespace vrxsim {

namespace {

constexpr size_t kReceivedKept = 1000;
constexpr std::string_view kInjectedError = "!E9 injected fault";

void InsertRandomBytes(std::string& text, int count, int low, std::mt19937_64& random)
{
    for (int i = 0; i < count; ++i) {
        const size_t at = std::uniform_int_distribution<size_t>(0, text.size())(random);
        const char byte = static_cast<char>(std::uniform_int_distribution<int>(low, 255)(random));
        text.insert(text.begin() + static_cast<std::ptrdiff_t>(at), byte);
    }
}

} // namespace

InstrumentEndpoint::InstrumentEndpoint(Instrument& instrument, const SimClock& clock, EndpointOptions options)
    : instrument_(instrument),
      clock_(clock),
      options_(std::move(options)),
      faults_(options_.seed),
      random_(options_.seed + 1)
{
    for (const FaultRule& rule : options_.faults)
        faults_.Add(rule);
}

void InstrumentEndpoint::OnOutputReport(const uint8_t* report, size_t size)
{
    const int64_t now = clock_.NowMs();
    if (!assembler_.Partial().empty() && now - lastReportMs_ > options_.partialTimeoutMs)
        assembler_.Reset();
    lastReportMs_ = now;
    const auto command = assembler_.Feed(report, size);
    if (command) {
        Answer(*command);
        return;
    }
    for (const Fault& fault :
         faults_.MatchPartial(assembler_.Partial(), static_cast<size_t>(assembler_.PartialReports())))
        Schedule({EndpointEvent::Kind::FailWrites, now, {}, fault.count});
}

void InstrumentEndpoint::Answer(const AssembledCommand& command)
{
    const int64_t now = clock_.NowMs();
    received_.push_back(command.text);
    if (received_.size() > kReceivedKept)
        received_.pop_front();

    const std::vector<Fault> faults = faults_.Match(command.text);
    auto has = [&faults](FaultKind kind) {
        return std::any_of(faults.begin(), faults.end(), [kind](const Fault& f) { return f.kind == kind; });
    };
    if (has(FaultKind::PowerCycle))
        instrument_.PowerCycle();

    std::string reply = command.tooLong ? std::string(kCommandTooLong) : instrument_.Execute(command.text);

    if (options_.dropBacklog) {
        for (auto it = pending_.begin(); it != pending_.end();)
            it = it->second.kind == EndpointEvent::Kind::Input ? pending_.erase(it) : std::next(it);
        busyUntilMs_ = now;
    }
    int64_t at = std::max(now, busyUntilMs_) + options_.timing.Draw(ClassifyCommand(command.text), random_);

    bool silent = false;
    std::string terminator = options_.terminator;
    std::string trailing;
    ReportShape shape = options_.shape;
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
            InsertRandomBytes(reply, f.count, 14, random_);
            break;
        case FaultKind::HighBytes:
            InsertRandomBytes(reply, f.count, 128, random_);
            break;
        case FaultKind::ControlByte:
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
    }
    busyUntilMs_ = at;

    auto unplug = [this](int64_t when, const Fault& f) {
        Schedule({EndpointEvent::Kind::Unplug, when, {}, 0});
        if (f.replugAfterMs >= 0)
            Schedule({EndpointEvent::Kind::Replug, when + f.replugAfterMs, {}, 0});
    };
    for (const Fault& f : faults) {
        if (f.kind == FaultKind::UnplugBefore) {
            unplug(now, f);
            return;
        }
    }

    const std::string bytes = reply + terminator + trailing;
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
                cuts = {reply.size() + 1};
                gap = f.delayMs;
            }
        }
        std::sort(cuts.begin(), cuts.end());
        const auto during = std::find_if(faults.begin(), faults.end(),
                                         [](const Fault& f) { return f.kind == FaultKind::UnplugDuring; });
        if (during != faults.end()) {
            ScheduleBytes(at, std::string_view(bytes).substr(0, static_cast<size_t>(std::max(during->count, 0))),
                          shape);
            unplug(at, *during);
            return;
        }
        size_t start = 0;
        for (size_t cut : cuts) {
            if (cut <= start || cut >= bytes.size())
                continue;
            ScheduleBytes(end, std::string_view(bytes).substr(start, cut - start), shape);
            start = cut;
            end += gap;
        }
        ScheduleBytes(end, std::string_view(bytes).substr(start), shape);
        busyUntilMs_ = end;
    }

    for (const Fault& f : faults) {
        switch (f.kind) {
        case FaultKind::Duplicate:
            if (!silent)
                ScheduleBytes(end + f.delayMs, bytes, shape);
            break;
        case FaultKind::Unsolicited:
            ScheduleBytes(end + f.delayMs, f.text + terminator, shape);
            break;
        case FaultKind::UnplugAfter:
            unplug(end, f);
            break;
        case FaultKind::FailWrites:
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

void InstrumentEndpoint::ScheduleBytes(int64_t atMs, std::string_view bytes, const ReportShape& shape)
{
    for (Report& report : FrameBytes(bytes, shape))
        Schedule({EndpointEvent::Kind::Input, atMs, std::move(report), 0});
}

void InstrumentEndpoint::Schedule(EndpointEvent event)
{
    const int64_t at = event.atMs;
    pending_.emplace(at, std::move(event));
}

void InstrumentEndpoint::SendUnsolicited(const std::string& text, int64_t delayMs)
{
    ScheduleBytes(clock_.NowMs() + delayMs, text + options_.terminator, options_.shape);
}

std::vector<EndpointEvent> InstrumentEndpoint::TakeDue()
{
    std::vector<EndpointEvent> due;
    const int64_t now = clock_.NowMs();
    while (!pending_.empty() && pending_.begin()->first <= now) {
        due.push_back(std::move(pending_.begin()->second));
        pending_.erase(pending_.begin());
    }
    return due;
}

std::optional<int64_t> InstrumentEndpoint::NextDueMs() const
{
    if (pending_.empty())
        return std::nullopt;
    return pending_.begin()->first;
}

void InstrumentEndpoint::Detached()
{
    for (auto it = pending_.begin(); it != pending_.end();)
        it = it->second.kind == EndpointEvent::Kind::Input ? pending_.erase(it) : std::next(it);
    assembler_.Reset();
    busyUntilMs_ = clock_.NowMs();
}

void InstrumentEndpoint::Attached()
{
    instrument_.PowerCycle();
}

} // namespace vrxsim
