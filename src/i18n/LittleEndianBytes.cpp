/*
 * Encodes and decodes little-endian integers over memory. The writer appends the low byte first
 * and can later overwrite a 32-bit slot it already wrote, for example a size known only
 * afterwards. The reader walks a byte view with a position and calls Need before every read, so an
 * overrun or a negative count throws ELanguageError that names the value being read, and the
 * position does not move.
 */
#include "i18n/LittleEndianBytes.h"

#include "i18n/LanguageError.h"

namespace i18n {

void LittleEndianWriter::U16(uint16_t v)
{
    // Example: 0x1234 is appended as the bytes 34 12.
    U8(uint8_t(v & 0xFF));
    U8(uint8_t(v >> 8));
}

void LittleEndianWriter::U32(uint32_t v)
{
    U16(uint16_t(v & 0xFFFF));
    U16(uint16_t(v >> 16));
}

void LittleEndianWriter::PatchU32(qsizetype at, uint32_t v)
{
    // The offset must point at four bytes already written. For example, 0x01020304 at offset 0
    // becomes the bytes 04 03 02 01 there.
    for (int i = 0; i < 4; ++i)
        m_bytes[at + i] = char((v >> (8 * i)) & 0xFF);
}

void LittleEndianReader::Fail(const QString& what)
{
    throw ELanguageError(QStringLiteral("Error reading the binary translation data: %1").arg(what));
}

void LittleEndianReader::Need(qsizetype count, const char* what) const
{
    if (count < 0 || count > Remaining())
        Fail(QStringLiteral("%1 runs past the end of the data").arg(QLatin1String(what)));
}

uint8_t LittleEndianReader::U8(const char* what)
{
    Need(1, what);
    return uint8_t(m_bytes[m_pos++]);
}

uint16_t LittleEndianReader::U16(const char* what)
{
    Need(2, what);
    const uint16_t v = uint16_t(uint8_t(m_bytes[m_pos]) | (uint8_t(m_bytes[m_pos + 1]) << 8));
    m_pos += 2;
    return v;
}

uint32_t LittleEndianReader::U32(const char* what)
{
    Need(4, what);
    uint32_t v = 0;
    // The loop goes from the highest byte down, so the bytes 04 03 02 01 give 0x01020304.
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | uint8_t(m_bytes[m_pos + i]);
    m_pos += 4;
    return v;
}

QByteArrayView LittleEndianReader::Bytes(qsizetype count, const char* what)
{
    Need(count, what);
    // The view points into the reader's bytes; it is valid only while they are.
    const QByteArrayView run = m_bytes.sliced(m_pos, count);
    m_pos += count;
    return run;
}

} // namespace i18n
