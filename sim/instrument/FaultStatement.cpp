/*
 * Turns one `fault` setup statement into a FaultRule. ReadKnob reads word 1, the knob, and its
 * fixed values into the rule's Fault, and reports which trailing options (delay, replug, at) that
 * knob accepts. ReadFaultStatement then walks the remaining words as keyword and value clauses for
 * the command pattern, the trigger and those options. Every error is thrown as a std::string
 * message. Each clause may appear once, and all trigger forms count as the same clause.
 */
#include "instrument/FaultStatement.h"

namespace vrxsim {

namespace {

// One cap shared by the garbage and high-bytes counts, split offsets, the unplug-during byte count
// and `at` offsets.
constexpr long kMaxBytes = 4096;        // inserted bytes, offsets into a reply, report numbers
constexpr long kMaxDelayMs = 3600000;   // an hour
constexpr long kMaxReplugMs = 86400000; // a day
constexpr long kMaxFailedWrites = 1000;
constexpr long kMaxTriggerCount = 1000000;

// A quoted text is taken as it stands. Otherwise the word must be one of four names: "crlf" gives
// two bytes, "none" gives no terminator, and any other word throws.
std::string Terminator(const SetupStatement& s, size_t i)
{
    if (s.IsText(i))
        return s.Text(i);
    const std::string_view name = s.At(i);
    if (name == "crlf")
        return "\r\n";
    if (name == "lf")
        return "\n";
    if (name == "cr")
        return "\r";
    if (name == "none")
        return "";
    throw "unknown terminator: " + std::string(name);
}

// Every `from` in a reply becomes `to`, left to right in one pass (what `to` brings in is not searched
// again); the result is cut at kMaxFaultyReplyBytes, so that stacked substitutions stay bounded.
std::function<std::string(std::string)> Substitution(std::string from, std::string to)
{
    // An empty `from` would be found at every position, so it is refused when the statement is
    // read.
    if (from.empty())
        throw std::string("nothing to transform: the first text is empty");
    return [from = std::move(from), to = std::move(to)](const std::string& reply) {
        std::string result;
        size_t rest = 0;
        // The loop also stops once the result reaches the cap, so a long reply with many matches
        // does no further searching. For example, reply "a1a" with from "a" and to "bb": matches
        // at 0 and 2 give "bb" then "1bb", and the result is "bb1bb".
        for (size_t at = reply.find(from); at != std::string::npos && result.size() < kMaxFaultyReplyBytes;
             at = reply.find(from, rest)) {
            result.append(reply, rest, at - rest).append(to);
            rest = at + from.size();
        }
        // The unsearched tail is appended even after the cap stopped the loop; the resize below
        // then cuts the result back.
        result.append(reply, rest, std::string::npos);
        if (result.size() > kMaxFaultyReplyBytes)
            result.resize(kMaxFaultyReplyBytes);
        return result;
    };
}

// The options a knob takes after its own values.
struct Options {
    // Set for split, split-crlf, duplicate and unsolicited, which take a gap or delay after their
    // values; replug is set only by unplug, and at only by control and fail-writes.
    bool delay = false;  // delay <ms>
    bool replug = false; // replug <ms>
    bool at = false;     // at <n>
};

// The knob named by word 1 and its values; `i` moves past them.
Options ReadKnob(const SetupStatement& s, size_t& i, Fault& f)
{
    const std::string_view knob = s.Keyword(1);
    // Word 0 is the statement keyword and word 1 the knob, so the knob's values start at index 2.
    i = 2;
    Options options;
    if (knob == "silence") {
        f.kind = FaultKind::Silence;
    } else if (knob == "error") {
        f.kind = FaultKind::ErrorReply;
        // The error text is optional; without it, Answer sends its default injected error reply.
        if (s.IsText(i))
            f.text = s.Text(i++);
    } else if (knob == "refuse") {
        f.kind = FaultKind::Refuse;
    } else if (knob == "replace") {
        f.kind = FaultKind::Replace;
        f.text = s.Text(i++);
    } else if (knob == "transform") {
        f.kind = FaultKind::Transform;
        // Substitution throws on an empty first text, so the statement fails as a whole.
        f.transform = Substitution(s.Text(i), s.Text(i + 1));
        i += 2;
    } else if (knob == "garbage" || knob == "high-bytes") {
        f.kind = knob == "garbage" ? FaultKind::Garbage : FaultKind::HighBytes;
        f.count = s.Integer(i++, 1, kMaxBytes);
    } else if (knob == "control") {
        f.kind = FaultKind::ControlByte;
        // The control byte's value goes into count; where it is inserted comes from the `at`
        // option, which defaults to the Fault's own value.
        f.count = s.Integer(i++, 0, 255);
        options.at = true;
    } else if (knob == "terminator") {
        f.kind = FaultKind::Terminator;
        f.text = Terminator(s, i++);
    } else if (knob == "trailing") {
        f.kind = FaultKind::TrailingBytes;
        f.text = s.Text(i++);
    } else if (knob == "split") {
        f.kind = FaultKind::Split;
        // At least one offset is read, then more for as long as the next word is an integer. The
        // offsets stay in the order given here and are sorted only when the reply is cut.
        do
            f.cuts.push_back(static_cast<size_t>(s.Integer(i++, 1, kMaxBytes)));
        while (s.IsInteger(i));
        options.delay = true;
    } else if (knob == "split-crlf") {
        f.kind = FaultKind::SplitCrLf;
        options.delay = true;
    } else if (knob == "short-reports") {
        f.kind = FaultKind::ShortReports;
    } else if (knob == "delay") {
        f.kind = FaultKind::Delay;
        f.delayMs = s.Integer(i++, 0, kMaxDelayMs);
    } else if (knob == "duplicate") {
        f.kind = FaultKind::Duplicate;
        options.delay = true;
    } else if (knob == "unsolicited") {
        f.kind = FaultKind::Unsolicited;
        f.text = s.Text(i++);
        options.delay = true;
    } else if (knob == "unplug") {
        const std::string_view when = s.Keyword(i++);
        if (when == "before") {
            f.kind = FaultKind::UnplugBefore;
        } else if (when == "during") {
            f.kind = FaultKind::UnplugDuring;
            // For during, count is how many reply bytes go out before the unplug; 0 means none do.
            f.count = s.Integer(i++, 0, kMaxBytes);
        } else if (when == "after") {
            f.kind = FaultKind::UnplugAfter;
        } else {
            throw "expected before, during or after: " + std::string(when);
        }
        options.replug = true;
    } else if (knob == "fail-writes") {
        f.kind = FaultKind::FailWrites;
        f.count = s.Integer(i++, 1, kMaxFailedWrites);
        options.at = true;
    } else if (knob == "second-instrument") {
        f.kind = FaultKind::PlugSecond;
    } else if (knob == "power-cycle") {
        f.kind = FaultKind::PowerCycle;
    } else {
        throw "unknown fault: " + std::string(knob);
    }
    return options;
}

} // namespace

FaultRule ReadFaultStatement(const SetupStatement& s)
{
    FaultRule rule;
    Fault& f = rule.fault;
    size_t i = 0;
    const Options options = ReadKnob(s, i, f);
    // Records the clauses seen so far; `once` throws on a repeat before recording.
    std::vector<std::string_view> given;
    const auto once = [&](std::string_view what) {
        for (std::string_view earlier : given) {
            if (earlier == what)
                throw what == "trigger" ? "more than one trigger: " + std::string(s.At(i))
                                        : "given twice: " + std::string(what);
        }
        given.push_back(what);
    };
    // Each pass consumes a keyword, and its value unless the keyword is always or once. The
    // keywords delay, replug and at are recognised only when the knob allowed them; otherwise they
    // fall through to "unexpected".
    while (i < s.Size()) {
        const std::string_view key = s.Keyword(i);
        if (key == "on") {
            once("on");
            rule.pattern = s.Text(i + 1);
            i += 2;
        } else if (key == "always" || key == "once") {
            once("trigger");
            rule.trigger = key == "always" ? Trigger::Always() : Trigger::Once();
            ++i;
        } else if (key == "first" || key == "every") {
            once("trigger");
            const int n = s.Integer(i + 1, 1, kMaxTriggerCount);
            rule.trigger = key == "first" ? Trigger::FirstN(n) : Trigger::EveryNth(n);
            i += 2;
        } else if (key == "probability") {
            once("trigger");
            const double p = s.Number(i + 1);
            // Written as a negated range test so that a NaN is refused as well.
            if (!(p >= 0 && p <= 1))
                throw "expected a probability 0..1: " + std::string(s.At(i + 1));
            rule.trigger = Trigger::WithProbability(p);
            i += 2;
        } else if (key == "delay" && options.delay) {
            once(key);
            f.delayMs = s.Integer(i + 1, 0, kMaxDelayMs);
            i += 2;
        } else if (key == "replug" && options.replug) {
            once(key);
            f.replugAfterMs = s.Integer(i + 1, 0, kMaxReplugMs);
            i += 2;
        } else if (key == "at" && options.at) {
            once(key);
            f.at = static_cast<size_t>(s.Integer(i + 1, 0, kMaxBytes));
            i += 2;
        } else {
            throw "unexpected: " + std::string(key);
        }
    }
    return rule;
}

} // namespace vrxsim
