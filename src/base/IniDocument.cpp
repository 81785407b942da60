#include "base/IniDocument.h"

#include <QStringDecoder>

#include <stdexcept>

namespace {

// Editors may put it in front of the first line; it is kept but does not hide a section header there.
constexpr QByteArrayView Utf8Bom("\xEF\xBB\xBF");

// UTF-8 text as it stands: a byte-order mark inside a name or value is a character like any other.
QString Decode(QByteArrayView bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    return decoder.decode(bytes);
}

bool SameName(QStringView a, QStringView b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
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
        doc.m_lines.push_back(Classify(bytes.sliced(start, stop - start).toByteArray(),
                                       bytes.sliced(stop, next - stop).toByteArray(), doc.m_lines.empty()));
        start = next;
    }
    return doc;
}

QByteArray IniDocument::Serialize() const
{
    QByteArray out;
    for (const Line& line : m_lines)
        out += line.text + line.end;
    return out;
}

qsizetype IniDocument::FindSection(QStringView section) const
{
    const QStringView wanted = section.trimmed();
    for (qsizetype i = 0; i < qsizetype(m_lines.size()); ++i) {
        if (m_lines[i].kind == Kind::Section && SameName(m_lines[i].name, wanted))
            return i;
    }
    return -1;
}

qsizetype IniDocument::FindKey(qsizetype header, QStringView key) const
{
    const QStringView wanted = key.trimmed();
    for (qsizetype i = header + 1; i < qsizetype(m_lines.size()); ++i) {
        const Line& line = m_lines[i];
        if (line.kind == Kind::Section)
            break;
        if (line.kind == Kind::Key && SameName(line.name, wanted))
            return i;
    }
    return -1;
}

std::optional<QString> IniDocument::Value(QStringView section, QStringView key) const
{
    const qsizetype header = FindSection(section);
    if (header < 0)
        return std::nullopt;
    const qsizetype index = FindKey(header, key);
    if (index < 0)
        return std::nullopt;
    const QByteArray& text = m_lines[index].text;
    return Unquoted(Decode(text.mid(text.indexOf('=') + 1).trimmed()));
}

QByteArray IniDocument::LineEnd() const
{
    for (const Line& line : m_lines) {
        if (!line.end.isEmpty())
            return line.end;
    }
    return QByteArrayLiteral("\n");
}

void IniDocument::InsertLine(qsizetype index, const QByteArray& text)
{
    const QByteArray end = LineEnd();
    if (index > 0 && m_lines[index - 1].end.isEmpty())
        m_lines[index - 1].end = end;
    m_lines.insert(m_lines.begin() + index, Classify(text, end, index == 0));
}

void IniDocument::SetValue(QStringView section, QStringView key, QStringView value)
{
    const QStringView sectionName = section.trimmed();
    const QStringView keyName = key.trimmed();
    if (HasLineBreak(section) || HasLineBreak(key) || HasLineBreak(value) || keyName.isEmpty() ||
        keyName.contains(u'=') || keyName.startsWith(u'[') || keyName.startsWith(u';') || sectionName.contains(u']'))
        throw std::invalid_argument("INI section, key or value cannot be written");

    qsizetype header = FindSection(sectionName);
    if (header >= 0) {
        if (const qsizetype index = FindKey(header, keyName); index >= 0) {
            Line& line = m_lines[index];
            const QByteArray trimmed = line.text.trimmed();
            line.text = trimmed.left(trimmed.indexOf('=')).trimmed() + '=' + value.toUtf8();
            return;
        }
        qsizetype after = header;
        for (qsizetype i = header + 1; i < qsizetype(m_lines.size()); ++i) {
            if (m_lines[i].kind == Kind::Section)
                break;
            if (m_lines[i].kind == Kind::Key)
                after = i;
        }
        InsertLine(after + 1, keyName.toUtf8() + '=' + value.toUtf8());
        return;
    }
    if (!m_lines.empty() && m_lines.back().kind != Kind::Blank)
        InsertLine(qsizetype(m_lines.size()), QByteArray());
    header = qsizetype(m_lines.size());
    InsertLine(header, '[' + sectionName.toUtf8() + ']');
    InsertLine(header + 1, keyName.toUtf8() + '=' + value.toUtf8());
}
