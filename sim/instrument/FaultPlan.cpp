/*
 * Keeps fault rules in the order they were added and decides which ones act on a command.
 * FailWrites rules with at > 0 are left to MatchPartial, which runs as reports arrive, and Match
 * takes every other rule on the complete command.
 */
#include "instrument/FaultPlan.h"

namespace vrxsim {

void FaultPlan::Add(std::string pattern, Trigger trigger, Fault fault)
{
    m_rules.push_back({std::move(pattern), trigger, std::move(fault), 0});
}

bool FaultPlan::Fires(Rule& rule)
{
    // Every match is counted, even one the trigger lets pass, so EveryNth(3) fires on the 3rd,
    // 6th, ... matching command.
    const int k = ++rule.matches;
    switch (rule.trigger.mode) {
    case Trigger::Mode::Always:
        return true;
    case Trigger::Mode::Once:
        return k == 1;
    case Trigger::Mode::FirstN:
        return k <= rule.trigger.n;
    case Trigger::Mode::EveryNth:
        // An n of 0 or less never fires instead of dividing by zero.
        return rule.trigger.n > 0 && k % rule.trigger.n == 0;
    case Trigger::Mode::Probability:
        // Draws come from the seeded generator, so the same seed repeats the same pattern of
        // firing.
        return std::uniform_real_distribution<double>(0.0, 1.0)(m_random) < rule.trigger.probability;
    }
    return false;
}

std::vector<Fault> FaultPlan::Match(std::string_view command)
{
    std::vector<Fault> faults;
    for (Rule& rule : m_rules) {
        const bool onPartial = rule.fault.kind == FaultKind::FailWrites && rule.fault.at > 0;
        if (!onPartial && command.find(rule.pattern) != std::string_view::npos && Fires(rule))
            faults.push_back(rule.fault);
    }
    return faults;
}

std::vector<Fault> FaultPlan::MatchPartial(std::string_view partialCommand, size_t reports)
{
    std::vector<Fault> faults;
    for (Rule& rule : m_rules)
        if (rule.fault.kind == FaultKind::FailWrites && rule.fault.at == reports &&
            partialCommand.find(rule.pattern) != std::string_view::npos && Fires(rule))
            faults.push_back(rule.fault);
    return faults;
}

} // namespace vrxsim
