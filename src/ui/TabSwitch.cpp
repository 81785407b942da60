/*
 * Keeps the last settled index and a nesting count of program-made changes. Reported passes on
 * only a user switch, and is guarded against re-entry while askLeave runs. It undoes a refused
 * switch through Programmatic, which also resets the starting point.
 */
#include "ui/TabSwitch.h"

TabSwitch::TabSwitch(std::function<int()> index, std::function<void(int)> setIndex)
    : m_index(std::move(index)), m_setIndex(std::move(setIndex))
{}

void TabSwitch::Programmatic(const std::function<void()>& change)
{
    ++m_programmatic;
    try {
        change();
    } catch (...) {
        // Restores the count and the starting point before rethrowing, so a failed change leaves
        // no switch half-recorded.
        --m_programmatic;
        m_last = m_index();
        throw;
    }
    --m_programmatic;
    m_last = m_index();
}

void TabSwitch::Reported(const std::function<bool()>& askLeave, const std::function<void()>& entered)
{
    const int now = m_index();
    if (m_programmatic > 0 || m_asking || now == m_last)
        return;
    m_asking = true;
    const bool allowed = askLeave();
    m_asking = false;
    if (!allowed) {
        Programmatic([this] { m_setIndex(m_last); });
        return;
    }
    m_last = now;
    entered();
}

int TabSwitch::VisibleIndex() const
{
    return m_asking ? m_last : m_index();
}
