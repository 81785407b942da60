#pragma once
// The console's command history: the last 10 commands, newest first, and a cursor that Up and Down move
// through them. Each call hands out the entry under the cursor, then moves the cursor, wrapping at both
// ends; a new command puts the cursor back on the newest.

#include <QString>

#include <deque>

class Circle_buf {
public:
    static constexpr size_t Capacity = 10;

    // Inserts the text as the newest entry; the oldest goes when 10 are held.
    void Push(const QString& text);
    // The entry under the cursor (an empty text when the buffer is empty); the cursor moves one step
    // towards the older end, from the oldest to the newest.
    QString Next();
    // The same, the cursor moving towards the newer end, from the newest to the oldest.
    QString Prev();

    size_t Count() const { return m_items.size(); }
    // Entry i, 0 the newest.
    const QString& At(size_t i) const { return m_items.at(i); }
    size_t Position() const { return m_position; }

private:
    size_t m_position = 0;
    std::deque<QString> m_items;
};
