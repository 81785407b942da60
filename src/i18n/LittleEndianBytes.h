#pragma once
// Little-endian integers and byte runs written to and read from memory. The reader checks every read
// against the bytes that remain and raises ELanguageError (naming what was read) instead of reading past
// the end.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstdint>

namespace i18n {

class LittleEndianWriter {
public:
    void U8(uint8_t v) { m_bytes.append(char(v)); }
    void U16(uint16_t v);
    void U32(uint32_t v);
    void Bytes(QByteArrayView bytes) { m_bytes.append(bytes); }
    // Overwrites 4 bytes written before.
    void PatchU32(qsizetype at, uint32_t v);
    qsizetype Size() const { return m_bytes.size(); }
    const QByteArray& Data() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

class LittleEndianReader {
public:
    explicit LittleEndianReader(QByteArrayView bytes, qsizetype pos = 0) : m_bytes(bytes), m_pos(pos) {}

    uint8_t U8(const char* what);
    uint16_t U16(const char* what);
    uint32_t U32(const char* what);
    QByteArrayView Bytes(qsizetype count, const char* what);
    qsizetype Pos() const { return m_pos; }
    qsizetype Remaining() const { return m_bytes.size() - m_pos; }
    [[noreturn]] static void Fail(const QString& what);

private:
    void Need(qsizetype count, const char* what) const;

    QByteArrayView m_bytes;
    qsizetype m_pos;
};

} // namespace i18n
