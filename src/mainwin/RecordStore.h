#pragma once
// The record (the table page's text): an append-only store of lines, held as one block of UTF-8 bytes
// and the offset of each line, so that a month of recording (over a million lines) costs its bytes and
// one offset a line, not a text document.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

class RecordStore {
public:
    void Append(const QString& line);
    void Clear();
    int Count() const { return static_cast<int>(m_offsets.size()); }
    // Empty for an index out of range.
    QString Line(int index) const;

private:
    QByteArray m_bytes;
    std::vector<int64_t> m_offsets; // start of each line in m_bytes
};
