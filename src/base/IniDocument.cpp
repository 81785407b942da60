#include "base/IniDocument.h"

#include <QStringDecoder>

#include <stdexcept>
#include <utility>

namespace {

// Editors may put it in front of the first line; it is kept but does not hide a section header there.
constexpr QByteArrayView Utf8Bom("\xEF\xBB\xBF");

// UTF-8 text as it stands: a byte-order mark inside a name or value is a character like any other, and a
// sequence cut short at the end is a replacement character like any other bad byte (not dropped, so that
// a name reads the same with or without the blanks after it).
QString Decode(QByteArrayView bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringDecoder::Flag::ConvertInitialBom | QStringDecoder::Flag::Stateless);
    return decoder.decode(bytes);
}

bool HasLineBreak(QStringView text)
{
    return text.contains(u'\r') || text.contains(u'\n');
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

IniDocument::Line IniDocument::Classify(QByteArray text, QByteArray end, bool firstLine)
{
    Line line{std::move(text), std::move(end), Kind::Other, {}};
    QByteArray trimmed = line.text.trimmed();
    if (firstLine && trimmed.startsWith(Utf8Bom))
        trimmed = trimmed.sliced(Utf8Bom.size()).trimmed();
    if (trimmed.isEmpty()) {
        line.kind = Kind::Blank;
    } else if (trimmed.startsWith(';')) {
        line.kind = Kind::Comment;
    } else if (trimmed.startsWith('[')) {
        const qsizetype close = trimmed.indexOf(']');
        if (close > 0) {
            line.kind = Kind::Section;
            line.name = Decode(trimmed.mid(1, close - 1)).trimmed();
        }
    } else if (const qsizetype eq = trimmed.indexOf('='); eq >= 0) {
        line.kind = Kind::Key;
        line.name = Decode(trimmed.left(eq)).trimmed();
    }
    return line;
}

QString IniDocument::Folded(QStringView name)
{
    // Two names fold to the same text exactly when they compare equal without regard to case.
    return name.trimmed().toString().toCaseFolded();
}

void IniDocument::Block::Append(Line line)
{
    if (line.kind == Kind::Key) {
        lastKey = qsizetype(lines.size());
        const QString folded = Folded(line.name);
        if (!keys.contains(folded))
            keys.insert(folded, lastKey);
    }
    lines.push_back(std::move(line));
}

void IniDocument::StartSection(Line header)
{
    const QString folded = Folded(header.name);
    if (!m_sections.contains(folded))
        m_sections.insert(folded, m_blocks.size());
    Block block;
    block.lines.push_back(std::move(header));
    m_blocks.push_back(std::move(block));
}

IniDocument IniDocument::Parse(QByteArrayView bytes)
{
    IniDocument doc;
    qsizetype start = 0;
    const qsizetype size = bytes.size();
    while (start < size) {
        qsizetype stop = start;
        while (stop < size && bytes[stop] != '\n' && bytes[stop] != '\r')
            ++stop;
        qsizetype next = stop;
        if (next < size && bytes[next] == '\r')
            ++next;
        if (next < size && bytes[next] == '\n')
            ++next;
        Line line = Classify(bytes.sliced(start, stop - start).toByteArray(),
                             bytes.sliced(stop, next - stop).toByteArray(), doc.Empty());
        if (line.kind == Kind::Section)
            doc.StartSection(std::move(line));
        else
            doc.m_blocks.back().Append(std::move(line));
        start = next;
    }
    return doc;
}

QByteArray IniDocument::Serialize() const
{
    QByteArray out;
    for (const Block& block : m_blocks)
        for (const Line& line : block.lines)
            out += line.text + line.end;
    return out;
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

const IniDocument::Block* IniDocument::FindSection(QStringView section) const
{
    const auto found = m_sections.constFind(Folded(section));
    return found == m_sections.cend() ? nullptr : &m_blocks[*found];
}

IniDocument::Block* IniDocument::FindSection(QStringView section)
{
    return const_cast<Block*>(std::as_const(*this).FindSection(section));
}

qsizetype IniDocument::FindKey(const Block& block, QStringView key)
{
    return block.keys.value(Folded(key), -1);
}

std::optional<QString> IniDocument::Value(QStringView section, QStringView key) const
{
    const Block* block = FindSection(section);
    if (!block)
        return std::nullopt;
    const qsizetype index = FindKey(*block, key);
    if (index < 0)
        return std::nullopt;
    const QByteArray& text = block->lines[index].text;
    return Unquoted(Decode(text.mid(text.indexOf('=') + 1).trimmed()));
}

QByteArray IniDocument::LineEnd() const
{
    for (const Block& block : m_blocks)
        for (const Line& line : block.lines)
            if (!line.end.isEmpty())
                return line.end;
    return QByteArrayLiteral("\n");
}

IniDocument::Line IniDocument::NewLine(const QByteArray& text, Line* before)
{
    const QByteArray end = LineEnd();
    if (before && before->end.isEmpty())
        before->end = end;
    return Classify(text, end, Empty());
}

void IniDocument::SetValue(QStringView section, QStringView key, QStringView value)
{
    const QStringView sectionName = section.trimmed();
    const QStringView keyName = key.trimmed();
    if (HasLineBreak(section) || HasLineBreak(key) || HasLineBreak(value) || keyName.isEmpty() ||
        keyName.contains(u'=') || keyName.startsWith(u'[') || keyName.startsWith(u';') || sectionName.contains(u']'))
        throw std::invalid_argument("INI section, key or value cannot be written");

    const QByteArray keyLine = keyName.toUtf8() + '=' + value.toUtf8();
    if (Block* block = FindSection(sectionName)) {
        if (const qsizetype index = FindKey(*block, keyName); index >= 0) {
            Line& line = block->lines[index];
            const QByteArray trimmed = line.text.trimmed();
            line.text = trimmed.left(trimmed.indexOf('=')).trimmed() + '=' + value.toUtf8();
            return;
        }
        // After the section's last key: only lines that are no keys move, so the key index stays right.
        const qsizetype at = block->lastKey + 1;
        Line line = NewLine(keyLine, &block->lines[at - 1]);
        block->keys.insert(Folded(line.name), at);
        block->lastKey = at;
        block->lines.insert(block->lines.begin() + at, std::move(line));
        return;
    }
    if (!Empty() && LastLine().kind != Kind::Blank)
        m_blocks.back().Append(NewLine(QByteArray(), &LastLine()));
    StartSection(NewLine('[' + sectionName.toUtf8() + ']', Empty() ? nullptr : &LastLine()));
    m_blocks.back().Append(NewLine(keyLine, &LastLine()));
}
