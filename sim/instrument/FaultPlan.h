#pragma once
// Fault knobs: rules that change how the instrument answers the commands matching a pattern, once,
// every n-th time, for the first n times, always, or with a probability.

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace vrxsim {

enum class FaultKind {
    // What the reply says.
    Silence,     // no reply at all
    ErrorReply,  // text (default "!E9 injected fault") instead of the reply
    Refuse,      // "failed" instead of the reply
    Replace,     // text instead of the reply (malformed layouts, empty replies, huge counts)
    Transform,   // transform(reply) instead of the reply
    Garbage,     // count random bytes 14..255 inserted into the text
    HighBytes,   // count random bytes 128..255 inserted into the text
    ControlByte, // byte `count` (TAB, NUL, ...) inserted at offset `at` of the text
    // How the reply travels.
    Terminator,    // text: the bytes that end the reply instead of CR LF ("" = zero padding only)
    TrailingBytes, // text: bytes after the terminator in the same report
    Split,         // the bytes cut into fragments at the offsets `cuts`, delayMs between fragments
    SplitCrLf,     // the CR ends one report, the LF starts the next (delayMs between them)
    ShortReports,  // reports end after their last byte instead of being zero-padded
    // When it travels.
    Delay,       // delayMs more latency
    Duplicate,   // the reply again, delayMs after the first copy
    Unsolicited, // text as an extra reply, delayMs after this reply
    // The bus and the instrument.
    UnplugBefore, // the device leaves instead of answering
    UnplugDuring, // the first `count` bytes of the reply go out, then the device leaves
    UnplugAfter,  // the device leaves right after the reply
    FailWrites,   // the next `count` writes of the program fail: after the reply, or when `at` > 0 as
                  // soon as report number `at` of a matching (multi-report) command has arrived
    PlugSecond,   // a second instrument arrives after the reply
    PowerCycle,   // the instrument restarts (unsaved settings lost) before answering
};

// No knob makes a reply longer than this, however many act on it: twice what the program takes, so
// that its refusal of an over-long reply can be tried, while stacked knobs cannot grow a reply without
// end. What would go beyond is cut off.
inline constexpr size_t kMaxFaultyReplyBytes = 2 * 65536;

struct Fault {
    FaultKind kind = FaultKind::Silence;
    std::string text = {};
    std::vector<size_t> cuts = {};
    int64_t delayMs = 0;
    int count = 0;
    size_t at = 0;
    int64_t replugAfterMs = -1; // unplug faults: the same device returns after this long (-1: never)
    // Transform: the reply it makes of a reply; the parsed knob never makes one longer than
    // kMaxFaultyReplyBytes.
    std::function<std::string(std::string)> transform = {};
};

struct Trigger {
    enum class Mode { Always, Once, FirstN, EveryNth, Probability };
    Mode mode = Mode::Always;
    int n = 1;
    double probability = 1.0;

    static Trigger Always() { return {}; }
    static Trigger Once() { return {Mode::Once, 1, 1.0}; }
    static Trigger FirstN(int n) { return {Mode::FirstN, n, 1.0}; }
    static Trigger EveryNth(int n) { return {Mode::EveryNth, n, 1.0}; }
    static Trigger WithProbability(double p) { return {Mode::Probability, 1, p}; }
};

// A fault for the commands holding `pattern` (a substring of the command line: "msta?", "pass2 '",
// "meas1?"; empty matches every command), when `trigger` says.
struct FaultRule {
    std::string pattern;
    Trigger trigger;
    Fault fault;
};

class FaultPlan {
public:
    explicit FaultPlan(uint64_t seed = 1) : m_random(seed) {}

    void Add(std::string pattern, Trigger trigger, Fault fault);
    void Add(FaultRule rule) { Add(std::move(rule.pattern), rule.trigger, std::move(rule.fault)); }
    void Clear() { m_rules.clear(); }

    // The faults that act on this command, in the order they were added; counts the match.
    std::vector<Fault> Match(std::string_view command);

    // The FailWrites faults with `at` = reports that act on a command received up to that report.
    std::vector<Fault> MatchPartial(std::string_view partialCommand, size_t reports);

private:
    struct Rule {
        std::string pattern;
        Trigger trigger;
        Fault fault;
        int matches = 0;
    };

    bool Fires(Rule& rule);

    std::vector<Rule> m_rules;
    std::mt19937_64 m_random;
};

} // namespace vrxsim
