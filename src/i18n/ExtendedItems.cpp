/*
 * Holds a component's extended items and moves their values between three forms: the delimited
 * text in memory, the binary ValuesEx form, and the tab-separated hex lines a window stores.
 * TtrExtendedItems owns each item both as its QObject parent and through m_items. Each item
 * reaches its component through that parent, to rebuild its path after a rename and to decide
 * whether its values are written. Writing and reading the stored lines round-trip; lines of
 * another shape are skipped when read.
 */
#include "i18n/ExtendedItems.h"

#include "base/Charsets.h"
#include "i18n/EntryFields.h"
#include "i18n/KeyCompare.h"
#include "i18n/TranslationComponent.h"
#include "ui/ComponentOwner.h"

#include <cctype>
#include <optional>

namespace {

std::optional<rtti::TypeKind> kindNamed(QByteArrayView name)
{
    // Tries every kind up to tkUString and compares names byte for byte, so a name in another case
    // is not found.
    for (int k = 0; k <= static_cast<int>(rtti::TypeKind::tkUString); ++k)
        if (rtti::typeKindName(static_cast<rtti::TypeKind>(k)).toLatin1() == name)
            return static_cast<rtti::TypeKind>(k);
    return std::nullopt;
}

bool isHex(QByteArrayView text)
{
    // An empty text counts as hex, so an item stored with no values still reads back.
    if (text.size() % 2)
        return false;
    for (char c : text)
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return false;
    return true;
}

const QByteArray LegacyPrefix("\x4F\x04\x4E\x00", 4);
const QByteArray Utf16Mark("\xFF\xFE", 2);

} // namespace

TtrExtendedItem::TtrExtendedItem(TtrExtendedItems* collection) : QObject(collection)
{}

void TtrExtendedItem::SetValues(const QString& values)
{
    m_values = values;
    // The 8-bit bytes describe only the old values, so any new text drops them.
    m_eightBitValues.clear();
}

const TtrCustomLang* TtrExtendedItem::component() const
{
    const auto* items = qobject_cast<const TtrExtendedItems*>(parent());
    return items ? items->ReportOwner() : nullptr;
}

QString TtrExtendedItem::Identifier() const
{
    // Without a related component the path is returned as set. Otherwise the part before the first
    // point is replaced: "cbMod.Left" whose component is now named "cbMode" gives "cbMode.Left",
    // and a path without a point becomes just the name.
    if (!m_relComponent)
        return m_identifier;
    const TtrCustomLang* lang = component();
    const bool owner = lang && m_relComponent == dynamic_cast<const QObject*>(lang->Owner());
    const qsizetype dot = m_identifier.indexOf(u'.');
    return (owner ? lang->GetOwnerClassName() : m_relComponent->objectName()) +
           (dot < 0 ? QString() : m_identifier.mid(dot));
}

bool TtrExtendedItem::IsRoot() const
{
    const TtrCustomLang* lang = component();
    return lang && Identifier().startsWith(lang->GetOwnerClassName() + u'.');
}

QString TtrExtendedItem::DisplayText() const
{
    return m_identifier.isEmpty() ? rtti::delphiClassName(this) : m_identifier;
}

void TtrExtendedItem::CopyInto(TtrExtendedItem& dest) const
{
    dest.m_identifier = m_identifier;
    dest.m_values = m_values;
    dest.m_eightBitValues = m_eightBitValues;
    dest.m_propertyType = m_propertyType;
}

QString TtrExtendedItem::LanguageValue(int n, QChar delim) const
{
    // Values carry no key, so value n is field n-1.
    return n < 1 ? QString() : i18n::ExtractLangField(m_values, delim, n - 1);
}

void TtrExtendedItem::SetLanguageValue(int n, const QString& value, int languages, QChar delim)
{
    // Example: values "a|b|", n 3 and 3 languages give "a|b|c|"; with 1 language the result is
    // "a|" and the later values are lost.
    const i18n::EntryFields fields(m_values, delim); // read whole before the values are replaced
    QString values;
    for (int language = 1; language <= languages; ++language) {
        if (language == n)
            values += value;
        else
            values += fields.View(language - 1);
        values += delim;
    }
    SetValues(values);
}

QByteArray TtrExtendedItem::WriteValuesEx() const
{
    if (m_values.isEmpty())
        return {};
    QByteArray bytes = Utf16Mark;
    bytes.reserve(2 + 2 * m_values.size());
    for (QChar c : m_values) {
        // Low byte first, one pair per UTF-16 code unit.
        bytes.append(static_cast<char>(c.unicode() & 0xFF));
        bytes.append(static_cast<char>(c.unicode() >> 8));
    }
    return bytes;
}

bool TtrExtendedItem::HasValuesExData(const TtrExtendedItem* ancestor) const
{
    // Without an ancestor only emptiness counts; the inherited-data setting is consulted only when
    // there is one.
    if (!ancestor)
        return !m_values.isEmpty();
    if (const TtrCustomLang* lang = component(); lang && lang->UseInheritedData())
        return false;
    return !m_values.isEmpty() && m_values != ancestor->m_values;
}

void TtrExtendedItem::ReadValuesEx(const QByteArray& stored)
{
    QByteArray bytes = stored.startsWith(LegacyPrefix) ? stored.mid(LegacyPrefix.size()) : stored;
    if (bytes.startsWith(Utf16Mark)) {
        // An odd last byte is a code unit of its own, with a zero high byte.
        if (bytes.size() % 2)
            bytes.append('\0');
        // Example: FF FE 41 00 42 is padded to six bytes and reads as two units, "A" and U+0042;
        // FF FE alone gives empty values.
        QString values(bytes.size() / 2 - 1, Qt::Uninitialized);
        for (qsizetype i = 0; i < values.size(); ++i)
            values[i] = QChar(static_cast<char16_t>(static_cast<unsigned char>(bytes[2 + 2 * i]) |
                                                    static_cast<unsigned char>(bytes[3 + 2 * i]) << 8));
        SetValues(values);
        return;
    }
    SetValues(i18n::AnsiToWide(bytes));
    // Must follow SetValues, which clears these bytes.
    m_eightBitValues = bytes;
}

TtrExtendedItems::TtrExtendedItems(TtrCustomLang* owner) : TCollection(owner), m_owner(owner)
{}

TtrExtendedItem* TtrExtendedItems::Add()
{
    auto* item = new TtrExtendedItem(this);
    m_items.append(item);
    return item;
}

void TtrExtendedItems::Delete(int index)
{
    if (index >= 0 && index < Count())
        delete m_items.takeAt(index);
}

void TtrExtendedItems::Clear()
{
    qDeleteAll(m_items);
    m_items.clear();
}

TtrExtendedItem* TtrExtendedItems::Find(const QString& identifier) const
{
    for (TtrExtendedItem* item : m_items)
        if (i18n::SameKey(item->Identifier(), identifier))
            return item;
    return nullptr;
}

void ReadStoredExtendedItems(TtrExtendedItems& items, const QByteArray& text)
{
    for (QByteArray line : text.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        const QList<QByteArray> fields = line.split('\t');
        const auto kind = fields.size() == 3 ? kindNamed(fields[1]) : std::nullopt;
        // A trailing CR was removed above, so CRLF text reads the same.
        if (!kind || fields[0].isEmpty() || !isHex(fields[2]))
            continue;
        TtrExtendedItem* item = items.Add();
        item->SetIdentifier(QString::fromUtf8(fields[0]));
        item->SetPropertyType(*kind);
        item->ReadValuesEx(QByteArray::fromHex(fields[2]));
    }
}

QByteArray WriteStoredExtendedItems(const TtrExtendedItems& items)
{
    QByteArray text;
    for (int i = 0; i < items.Count(); ++i) {
        const TtrExtendedItem* item = items.ItemAt(i);
        // Writes Identifier(), so the related component's current name is stored; empty values
        // give an empty hex field, which reading accepts.
        text += item->Identifier().toUtf8() + '\t' + rtti::typeKindName(item->PropertyType()).toLatin1() + '\t' +
                item->WriteValuesEx().toHex().toUpper() + '\n';
    }
    return text;
}
