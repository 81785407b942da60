#include "mainwin/RecordStore.h"

void RecordStore::Append(const QString& line)
{
    m_offsets.push_back(m_bytes.size());
    m_bytes += line.toUtf8();
}

void RecordStore::Clear()
{
    m_bytes.clear();
    m_offsets.clear();
}

QString RecordStore::Line(int index) const
{
    if (index < 0 || index >= Count())
        return {};
    const int64_t begin = m_offsets[static_cast<size_t>(index)];
    const int64_t end = index + 1 < Count() ? m_offsets[static_cast<size_t>(index) + 1] : m_bytes.size();
    return QString::fromUtf8(m_bytes.constData() + begin, end - begin);
}
