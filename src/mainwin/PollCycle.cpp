/*
 * Start fixes the rows and empties every slot; Set writes a row's slot by its position.
 */
#include "mainwin/PollCycle.h"

#include <algorithm>
#include <limits>

void PollCycle::Start(std::vector<int> rows)
{
    m_rows = std::move(rows);
    Clear();
}

void PollCycle::Clear()
{
    m_values.assign(m_rows.size(), std::numeric_limits<double>::quiet_NaN());
}

void PollCycle::Set(int row, double value)
{
    // A row listed twice has only its first slot written.
    const auto it = std::find(m_rows.begin(), m_rows.end(), row);
    if (it != m_rows.end())
        m_values[static_cast<size_t>(it - m_rows.begin())] = value;
}
