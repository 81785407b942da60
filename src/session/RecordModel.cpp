/*
 * Each change to the store is followed by its signal: Appended after an append, and Reset after a
 * clear or adoption.
 */
#include "session/RecordModel.h"

#include <utility>

void RecordModel::Append(const QString& line)
{
    m_store.Append(line);
    emit Appended();
}

void RecordModel::Clear()
{
    m_store.Clear();
    emit Reset();
}

void RecordModel::Adopt(RecordStore::Text&& text)
{
    m_store.Adopt(std::move(text));
    emit Reset();
}
