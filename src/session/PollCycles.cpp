/*
 * Tracks the poll cycles still open, oldest first, each with a serial, a count of outstanding
 * queries and one result value per tracked row, NaN until Set. Start sets the rows and drops the
 * open cycles, and Open adds a cycle. Outcome counts the replies down and reports when a cycle's
 * last one is in. End closes that cycle together with every older one still open and returns their
 * results oldest first.
 */
#include "session/PollCycles.h"

#include <algorithm>
#include <limits>

void PollCycles::Start(std::vector<int> rows)
{
    m_rows = std::move(rows);
    Abandon();
}

void PollCycles::Abandon()
{
    m_open.clear();
}

uint64_t PollCycles::Open(int queries)
{
    Cycle& cycle = m_open.emplace_back();
    cycle.serial = m_nextSerial++;
    // A negative count becomes 0, and then the first Outcome for that cycle already reports it
    // complete.
    cycle.outstanding = std::max(queries, 0);
    cycle.result.values.assign(m_rows.size(), std::numeric_limits<double>::quiet_NaN());
    return cycle.serial;
}

uint64_t PollCycles::Oldest()
{
    if (m_open.empty()) {
        const uint64_t serial = Open(0);
        // The -1 is never counted down and counts as 0 in Outstanding, so Outcome never reports
        // this cycle complete.
        m_open.back().outstanding = -1;
        return serial;
    }
    return m_open.front().serial;
}

PollCycles::Cycle* PollCycles::Find(uint64_t serial)
{
    const auto it = std::find_if(m_open.begin(), m_open.end(), [&](const Cycle& c) { return c.serial == serial; });
    return it != m_open.end() ? &*it : nullptr;
}

const PollCycles::Cycle* PollCycles::Find(uint64_t serial) const
{
    return const_cast<PollCycles*>(this)->Find(serial);
}

bool PollCycles::IsOpen(uint64_t serial) const
{
    return Find(serial) != nullptr;
}

int PollCycles::Outstanding() const
{
    int count = 0;
    for (const Cycle& cycle : m_open)
        count += std::max(cycle.outstanding, 0);
    return count;
}

void PollCycles::Set(uint64_t serial, int row, double value)
{
    Cycle* cycle = Find(serial);
    // A row that is not tracked is ignored, as is a serial that is not open.
    const auto it = std::find(m_rows.begin(), m_rows.end(), row);
    if (cycle && it != m_rows.end())
        cycle->result.values[static_cast<size_t>(it - m_rows.begin())] = value;
}

bool PollCycles::Outcome(uint64_t serial, bool answered, double time)
{
    Cycle* cycle = Find(serial);
    if (!cycle)
        return false;
    if (answered) {
        cycle->result.answered = true;
        cycle->result.answeredAt = time;
    }
    if (cycle->outstanding > 0)
        --cycle->outstanding;
    return cycle->outstanding == 0;
}

std::vector<PollCycles::Ended> PollCycles::End(uint64_t serial)
{
    std::vector<Ended> ended;
    if (!Find(serial))
        return ended;
    // Find has shown that the serial is open, so the loop stops at it: with cycles 4, 5 and 6
    // open, End(5) returns 4 and 5 and leaves 6.
    while (!m_open.empty()) {
        const bool last = m_open.front().serial == serial;
        ended.push_back(std::move(m_open.front().result));
        m_open.pop_front();
        if (last)
            break;
    }
    return ended;
}
