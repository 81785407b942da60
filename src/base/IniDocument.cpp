#include "base/IniDocument.h"

#include <QStringDecoder>
#include <QtEndian>

#include <cstring>
#include <stdexcept>
#include <utility>

namespace {

// Editors may put it in front of the first line; it is kept but does not hide a section header there.
constexpr QByteArrayView Utf8Bom("\xEF\xBB\xBF");
constexpr QByteArrayView Utf16LEBom("\xFF\xFE");
constexpr QByteArrayView Utf16BEBom("\xFE\xFF");

// UTF-8 text as it stands: a byte-order mark inside a name or value is a character like any other, and a
// sequence cut short at the end is a replacement character like any other bad byte (not dropped, so that
// a name reads the same with or without the blanks after it).
QString Decode(QByteArrayView bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringDecoder::Flag::ConvertInitialBom | QStringDecoder::Flag::Stateless);
    return decoder.decode(bytes);
}

// UTF-16 code units exactly as the bytes hold them: a mark or a bad unit after the first is not
// dropped or changed, so that what is valid text is written back to the same bytes.
QString DecodeUtf16(QByteArrayView bytes, bool littleEndian)
{
    QString text(bytes.size() / 2, Qt::Uninitialized);
    if (littleEndian)
        qFromLittleEndian<char16_t>(bytes.data(), text.size(), text.data());
    else
        qFromBigEndian<char16_t>(bytes.data(), text.size(), text.data());
    return text;
}

QByteArray EncodeUtf16(const QString& text, bool littleEndian)
{
    const QByteArrayView mark = littleEndian ? Utf16LEBom : Utf16BEBom;
    QByteArray bytes(mark.size() + 2 * text.size(), Qt::Uninitialized);
    std::memcpy(bytes.data(), mark.data(), static_cast<size_t>(mark.size()));
    if (littleEndian)
        qToLittleEndian<char16_t>(text.utf16(), text.size(), bytes.data() + mark.size());
    else
        qToBigEndian<char16_t>(text.utf16(), text.size(), bytes.data() + mark.size());
    return bytes;
}

bool HasLineBreakOrNul(QStringView text)
{
    return text.contains(u'\r') || text.contains(u'\n') || text.contains(QChar(u'\0'));
}

// Windows hands a value enclosed in matching quotes back without them.
QString Unquoted(QString value)
{
    if (value.size() >= 2) {
        const QChar first = value.front();
        if ((first == u'"' || first == u'\'') && value.back() == first)
            return value.mid(1, value.size() - 2);
    }
    return value;
}

} // namespace

IniDocument::Kind IniDocument::Classify(QByteArrayView text, bool firstLine)
{
    QByteArrayView trimmed = text.trimmed();
    if (firstLine && trimmed.startsWith(Utf8Bom))
        trimmed = trimmed.sliced(Utf8Bom.size()).trimmed();
    if (trimmed.isEmpty())
        return Kind::Blank;
    if (trimmed.startsWith(';'))
        return Kind::Comment;
    if (trimmed.startsWith('['))
        return trimmed.indexOf(']') > 0 ? Kind::Section : Kind::Other;
    return trimmed.contains('=') ? Kind::Key : Kind::Other;
}

QString IniDocument::NameOf(QByteArrayView text, Kind kind, bool firstLine)
{
    QByteArrayView trimmed = text.trimmed();
    if (firstLine && trimmed.startsWith(Utf8Bom))
        trimmed = trimmed.sliced(Utf8Bom.size()).trimmed();
    if (kind == Kind::Section)
        return Decode(trimmed.sliced(1, trimmed.indexOf(']') - 1)).trimmed();
    if (kind == Kind::Key)
        return Decode(trimmed.first(trimmed.indexOf('='))).trimmed();
    return {};
}

QString IniDocument::Folded(QStringView name)
{
    // Two names fold to the same text exactly when they compare equal without regard to case.
    return name.trimmed().toString().toCaseFolded();
}

QByteArrayView IniDocument::TextOf(const Line& line) const
{
    return QByteArrayView(m_text).sliced(line.start, line.size);
}

QString IniDocument::FoldedNameAt(size_t block, qsizetype line) const
{
    // Only the first block can be empty: every other one starts with its header.
    const bool firstLine = line == 0 && (block == 0 || (block == 1 && m_blocks.front().lines.empty()));
    const Line& at = m_blocks[block].lines[line];
    return Folded(NameOf(TextOf(at), at.kind, firstLine));
}

void IniDocument::Append(size_t block, Line line)
{
    std::vector<Line>& lines = m_blocks[block].lines;
    if (line.kind == Kind::Key) {
        const qsizetype index = qsizetype(lines.size());
        m_blocks[block].lastKey = index;
        const bool firstLine = Empty();
        m_keys.Add(block, Folded(NameOf(TextOf(line), line.kind, firstLine)), index,
                   [this](size_t scope, qsizetype place) { return FoldedNameAt(scope, place); });
    }
    lines.push_back(line);
}

void IniDocument::StartSection(Line header)
{
    const size_t block = m_blocks.size();
    m_sections.Add(0, Folded(NameOf(TextOf(header), header.kind, Empty())), qsizetype(block),
                   [this](size_t, qsizetype place) { return FoldedNameAt(size_t(place), 0); });
    m_blocks.push_back(Block{{header}, 0});
}

void IniDocument::ParseLines(QByteArrayView text)
{
    m_text = text.toByteArray();
    const char* bytes = m_text.constData();
    const qsizetype size = m_text.size();
    qsizetype start = 0;
    while (start < size) {
        qsizetype stop = start;
        while (stop < size && bytes[stop] != '\n' && bytes[stop] != '\r')
            ++stop;
        Line line{start, stop - start, End::None, Kind::Other};
        qsizetype next = stop;
        if (next < size && bytes[next] == '\r') {
            ++next;
            line.end = End::Cr;
        }
        if (next < size && bytes[next] == '\n') {
            ++next;
            line.end = line.end == End::Cr ? End::CrLf : End::Lf;
        }
        line.kind = Classify(TextOf(line), Empty());
        if (line.kind == Kind::Section)
            StartSection(line);
        else
            Append(m_blocks.size() - 1, line);
        start = next;
    }
}

IniDocument IniDocument::Parse(QByteArrayView bytes)
{
    IniDocument doc;
    const bool littleEndian = bytes.startsWith(Utf16LEBom);
    if (littleEndian || bytes.startsWith(Utf16BEBom)) {
        doc.m_encoding = littleEndian ? Encoding::Utf16LE : Encoding::Utf16BE;
        const QByteArrayView body = bytes.sliced(Utf16LEBom.size());
        const QString text = DecodeUtf16(body, littleEndian);
        if (body.size() % 2 != 0 || !text.isValidUtf16())
            doc.m_unreadable = QStringLiteral("it is UTF-16 text with bytes of another encoding in it");
        else if (text.contains(QChar(u'\0')))
            doc.m_unreadable = QStringLiteral("it holds NUL characters, which no settings text holds");
        else
            doc.ParseLines(text.toUtf8());
    } else if (bytes.contains('\0')) {
        // UTF-16 text without its mark looks so, as do bytes that are no text at all.
        doc.m_unreadable = QStringLiteral("it holds NUL characters, which no settings text holds");
    } else {
        doc.ParseLines(bytes);
    }
    if (!doc.m_unreadable.isEmpty())
        doc.m_text = bytes.toByteArray();
    return doc;
}

QByteArray IniDocument::Serialize() const
{
    if (!m_unreadable.isEmpty())
        return m_text;
    QByteArray out;
    out.reserve(m_text.size());
    for (const Block& block : m_blocks) {
        for (const Line& line : block.lines) {
            out += TextOf(line);
            if (line.end == End::CrLf || line.end == End::Cr)
                out += '\r';
            if (line.end == End::CrLf || line.end == End::Lf)
                out += '\n';
        }
    }
    if (m_encoding == Encoding::Utf8)
        return out;
    // Decoded as it was encoded: a mark in front of the first line is a character of it (fromUtf8 would
    // drop it).
    return EncodeUtf16(Decode(out), m_encoding == Encoding::Utf16LE);
}

bool IniDocument::Empty() const
{
    // Every block after the first starts with its header.
    return m_blocks.size() == 1 && m_blocks.front().lines.empty();
}

IniDocument::Line& IniDocument::LastLine()
{
    return m_blocks.back().lines.back();
}

std::optional<qsizetype> IniDocument::FindSection(QStringView section) const
{
    return m_sections.Find(0, Folded(section),
                           [this](size_t, qsizetype place) { return FoldedNameAt(size_t(place), 0); });
}

std::optional<qsizetype> IniDocument::FindKey(size_t block, QStringView key) const
{
    return m_keys.Find(block, Folded(key),
                       [this](size_t scope, qsizetype place) { return FoldedNameAt(scope, place); });
}

std::optional<QString> IniDocument::Value(QStringView section, QStringView key) const
{
    const std::optional<qsizetype> block = FindSection(section);
    if (!block)
        return std::nullopt;
    const std::optional<qsizetype> index = FindKey(size_t(*block), key);
    if (!index)
        return std::nullopt;
    const QByteArrayView text = TextOf(m_blocks[size_t(*block)].lines[size_t(*index)]);
    return Unquoted(Decode(text.sliced(text.indexOf('=') + 1).trimmed()));
}

IniDocument::End IniDocument::LineEnd() const
{
    // Every line but the document's last has an end: this looks at one or two lines.
    for (const Block& block : m_blocks)
        for (const Line& line : block.lines)
            if (line.end != End::None)
                return line.end;
    return End::Lf;
}

IniDocument::Line IniDocument::NewLine(QByteArrayView text, Line* before)
{
    const End end = LineEnd();
    if (before && before->end == End::None)
        before->end = end;
    const Line line{m_text.size(), text.size(), end, Classify(text, Empty())};
    m_text += text;
    return line;
}

void IniDocument::SetText(Line& line, QByteArrayView text)
{
    // A value of the same length or shorter (the usual "1" for "0") takes the old text's place, so that
    // writing the same keys over and over does not grow the document.
    if (text.size() <= line.size) {
        std::memcpy(m_text.data() + line.start, text.data(), static_cast<size_t>(text.size()));
    } else {
        line.start = m_text.size();
        m_text += text;
    }
    line.size = text.size();
}

void IniDocument::SetValue(QStringView section, QStringView key, QStringView value)
{
    if (!m_unreadable.isEmpty())
        throw std::invalid_argument("INI text that cannot be read cannot be written");
    const QStringView sectionName = section.trimmed();
    const QStringView keyName = key.trimmed();
    if (HasLineBreakOrNul(section) || HasLineBreakOrNul(key) || HasLineBreakOrNul(value) || keyName.isEmpty() ||
        keyName.contains(u'=') || keyName.startsWith(u'[') || keyName.startsWith(u';') || sectionName.contains(u']'))
        throw std::invalid_argument("INI section, key or value cannot be written");

    const QByteArray keyLine = keyName.toUtf8() + '=' + value.toUtf8();
    if (const std::optional<qsizetype> found = FindSection(sectionName)) {
        const size_t block = size_t(*found);
        if (const std::optional<qsizetype> index = FindKey(block, keyName)) {
            Line& line = m_blocks[block].lines[size_t(*index)];
            const QByteArrayView trimmed = TextOf(line).trimmed();
            SetText(line, trimmed.first(trimmed.indexOf('=')).trimmed().toByteArray() + '=' + value.toUtf8());
            return;
        }
        // After the section's last key: only lines that are no keys move, so the key index stays right.
        std::vector<Line>& lines = m_blocks[block].lines;
        const qsizetype at = m_blocks[block].lastKey + 1;
        const Line line = NewLine(keyLine, &lines[size_t(at) - 1]);
        lines.insert(lines.begin() + at, line);
        m_blocks[block].lastKey = at;
        m_keys.Add(block, Folded(NameOf(TextOf(line), line.kind, false)), at,
                   [this](size_t scope, qsizetype place) { return FoldedNameAt(scope, place); });
        return;
    }
    if (!Empty() && LastLine().kind != Kind::Blank)
        Append(m_blocks.size() - 1, NewLine(QByteArray(), &LastLine()));
    StartSection(NewLine('[' + sectionName.toUtf8() + ']', Empty() ? nullptr : &LastLine()));
    Append(m_blocks.size() - 1, NewLine(keyLine, &LastLine()));
}
