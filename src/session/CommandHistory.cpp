/*
 * Keeps recent commands newest first in a deque; Next and Prev each return the entry under the
 * cursor, then step the cursor, wrapping at both ends.
 */
#include "session/CommandHistory.h"

void Circle_buf::Push(const QString& text)
{
    if (m_items.size() >= Capacity)
        m_items.pop_back();
    m_items.push_front(text);
    m_position = 0;
}

QString Circle_buf::Next()
{
    if (m_items.empty())
        return {};
    const QString text = m_items[m_position];
    m_position = m_position + 1 < m_items.size() ? m_position + 1 : 0;
    return text;
}

QString Circle_buf::Prev()
{
    if (m_items.empty())
        return {};
    const QString text = m_items[m_position];
    // From the newest entry, at position 0, the cursor wraps to the oldest.
    m_position = m_position > 0 ? m_position - 1 : m_items.size() - 1;
    return text;
}
