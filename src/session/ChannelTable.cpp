/*
 * Holds the rows in a fixed array indexed by row − 1, and every accessor goes through Find, so
 * numbers outside 1 to 24 are ignored. Setters emit RowChanged only on a real change, plus
 * SettingChanged for polling and colour. SetValue is the exception and emits for every reading.
 */
#include "session/ChannelTable.h"

ChannelTable::ChannelTable(QObject* parent) : QObject(parent)
{
    for (int i = 0; i < ChannelRowCount; ++i)
        m_rows[static_cast<size_t>(i)].color = DefaultColors[static_cast<size_t>(i)];
}

const ChannelTable::Row* ChannelTable::Find(int row) const
{
    // Row 1 is element 0; any other number gives null.
    return ValidRow(row) ? &m_rows[static_cast<size_t>(row - 1)] : nullptr;
}

ChannelTable::Row* ChannelTable::Find(int row)
{
    return ValidRow(row) ? &m_rows[static_cast<size_t>(row - 1)] : nullptr;
}

bool ChannelTable::Polled(int row) const
{
    const Row* r = Find(row);
    return r && r->polled;
}

void ChannelTable::SetPolled(int row, bool polled)
{
    Row* r = Find(row);
    if (!r || r->polled == polled)
        return;
    r->polled = polled;
    emit RowChanged(row);
    emit SettingChanged(row);
}

enum ChannelTable::Visibility ChannelTable::VisibilityOf(int row) const
{
    const Row* r = Find(row);
    return r ? r->visibility : Visibility::Off;
}

void ChannelTable::SetVisible(int row, bool visible)
{
    Row* r = Find(row);
    if (!r)
        return;
    // Setting an Unset row to On still emits, though Visible() was already true.
    const auto visibility = visible ? Visibility::On : Visibility::Off;
    const bool wasTracked = m_trackedRow == row;
    if (r->visibility == visibility)
        return;
    r->visibility = visibility;
    // Hiding the tracked row ends the tracking; the row's own RowChanged is the only signal for
    // it.
    if (!visible && wasTracked)
        m_trackedRow = 0;
    emit RowChanged(row);
}

void ChannelTable::SetTrackedRow(int row)
{
    // Visible counts Unset rows, so a never-touched row can be tracked.
    if (row != 0 && !Visible(row))
        return;
    if (row == m_trackedRow)
        return;
    const int previous = m_trackedRow;
    m_trackedRow = row;
    // Switching from row 2 to row 5 emits RowChanged(2), then RowChanged(5).
    if (previous != 0)
        emit RowChanged(previous);
    if (row != 0)
        emit RowChanged(row);
}

int ChannelTable::Color(int row) const
{
    const Row* r = Find(row);
    return r ? r->color : 0;
}

void ChannelTable::SetColor(int row, int color)
{
    Row* r = Find(row);
    if (!r || r->color == color)
        return;
    r->color = color;
    emit RowChanged(row);
    emit SettingChanged(row);
}

bool ChannelTable::HasValue(int row) const
{
    const Row* r = Find(row);
    return r && r->hasValue;
}

double ChannelTable::Value(int row) const
{
    const Row* r = Find(row);
    return r ? r->value : 0;
}

bool ChannelTable::Valid(int row) const
{
    const Row* r = Find(row);
    // Out-of-range rows and cleared rows read as valid.
    return !r || r->valid;
}

void ChannelTable::SetValue(int row, double value, bool valid)
{
    Row* r = Find(row);
    if (!r)
        return;
    r->hasValue = true;
    r->value = value;
    r->valid = valid;
    emit RowChanged(row);
}

void ChannelTable::ClearValue(int row)
{
    Row* r = Find(row);
    // Nothing to do when there is no value and the flag is already valid.
    if (!r || (!r->hasValue && r->valid))
        return;
    r->hasValue = false;
    r->valid = true;
    emit RowChanged(row);
}

void ChannelTable::ClearValues()
{
    for (int row = 1; row <= ChannelRowCount; ++row)
        ClearValue(row);
}
