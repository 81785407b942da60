/*
 * Writes and reads a translation component as a binary record. The record holds a mark, the class
 * name, the object name, then a counted list of named, typed properties, all little-endian.
 * Writing goes through PropertyWriter, which buffers the properties and counts them so that the
 * count can precede their bytes. Reading first loads every property into a map of Value. It then
 * applies them in ApplyOrder's order between BeginLoading and FinishLoading. Malformed input is
 * reported through LittleEndianReader::Fail, and every count is checked against the bytes
 * remaining so a damaged count cannot drive huge loops or allocations.
 */
#include "i18n/ComponentStream.h"

#include "base/Strings.h"
#include "i18n/ExtendedItems.h"
#include "i18n/LanguageError.h"
#include "i18n/LittleEndianBytes.h"
#include "i18n/TranslationComponents.h"
#include "ui/Published.h"

#include <functional>
#include <limits>
#include <map>

namespace i18n {
namespace {

// Every record starts with these four bytes; ReadClassName refuses a record without them.
const QByteArray Magic("TRC1");
// Far above any real number of languages, low enough that no count in a file can exhaust memory.
constexpr int MaxLanguages = 1000;

// These numbers are stored in the files, so changing one makes existing files unreadable.
enum class ValueType : uint8_t { Integer = 1, Boolean = 2, String = 3, StringList = 4, Bytes = 5, Collection = 6 };

[[noreturn]] void TooLong(const QString& what)
{
    throw ELanguageError(QStringLiteral("%1 is too long for a binary translation file").arg(what));
}

// Sizes are stored in 32-bit fields; a size that does not fit is refused instead of being
// truncated.
uint32_t Count32(qsizetype n, const QString& what)
{
    if (n < 0 || quint64(n) > std::numeric_limits<uint32_t>::max())
        TooLong(what);
    return uint32_t(n);
}

// Each UTF-16 code unit is written low byte first, so "A" becomes 0x41 0x00. A surrogate pair is
// written as two units and read back as the same two.
QByteArray Utf16(const QString& text)
{
    QByteArray bytes;
    bytes.reserve(text.size() * 2);
    for (const QChar c : text)
        bytes.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
    return bytes;
}

QString FromUtf16(QByteArrayView bytes)
{
    // Reads size / 2 units; ReadString refuses odd sizes before calling this.
    QString text(bytes.size() / 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        text[i] = QChar(char16_t(uint8_t(bytes[2 * i]) | (uint8_t(bytes[2 * i + 1]) << 8)));
    return text;
}

// The properties of one record, counted as they are written.
class PropertyWriter {
public:
    void Integer(const char* name, int v)
    {
        Head(name, ValueType::Integer);
        // A negative value is stored as its two's-complement bits: -1 becomes 0xFFFFFFFF, and
        // ReadValue turns it back through int32_t.
        m_w.U32(uint32_t(v));
    }
    void Boolean(const char* name, bool v)
    {
        Head(name, ValueType::Boolean);
        m_w.U8(v ? 1 : 0);
    }
    void String(const char* name, const QString& v)
    {
        Head(name, ValueType::String);
        StringValue(v, QLatin1String(name));
    }
    void StringList(const char* name, const TStrings& v)
    {
        Head(name, ValueType::StringList);
        m_w.U32(Count32(v.Count(), QLatin1String(name)));
        for (int i = 0; i < v.Count(); ++i)
            StringValue(v.Get(i), QLatin1String(name));
    }
    void Bytes(const char* name, const QByteArray& v)
    {
        Head(name, ValueType::Bytes);
        m_w.U32(Count32(v.size(), QLatin1String(name)));
        m_w.Bytes(v);
    }
    // Each item is a PropertyWriter of its own, written as its own property count followed by its
    // bytes.
    void Collection(const char* name, const std::vector<PropertyWriter>& items)
    {
        Head(name, ValueType::Collection);
        m_w.U32(Count32(qsizetype(items.size()), QLatin1String(name)));
        for (const PropertyWriter& item : items)
            item.WriteTo(m_w);
    }
    // The count goes before the buffered bytes, which is why properties are buffered rather than
    // written straight to the output.
    void WriteTo(LittleEndianWriter& w) const
    {
        w.U32(m_count);
        w.Bytes(m_w.Data());
    }

private:
    // Each property starts with one length byte, the name's bytes, then the type byte; each call
    // counts one property.
    void Head(const char* name, ValueType type)
    {
        const QByteArray n(name);
        m_w.U8(uint8_t(n.size()));
        m_w.Bytes(n);
        m_w.U8(uint8_t(type));
        ++m_count;
    }
    void StringValue(const QString& v, const QString& what)
    {
        const QByteArray bytes = Utf16(v);
        m_w.U32(Count32(bytes.size(), what));
        m_w.Bytes(bytes);
    }

    LittleEndianWriter m_w;
    uint32_t m_count = 0;
};

// One property as read. Only the member matching type is filled; for a collection, items holds
// each item's own property map.
struct Value {
    ValueType type{};
    int integer = 0;
    bool boolean = false;
    QString string;
    QStringList list;
    QByteArray bytes;
    std::vector<std::map<QString, Value>> items;
};

// The stored length is in bytes, two per UTF-16 unit, so it must be even.
QString ReadString(LittleEndianReader& r)
{
    const uint32_t size = r.U32("a text's length");
    if (size % 2 != 0)
        LittleEndianReader::Fail(QStringLiteral("a text of an odd number of bytes"));
    return FromUtf16(r.Bytes(qsizetype(size), "a text"));
}

std::map<QString, Value> ReadProperties(LittleEndianReader& r, int depth);

// Depth is 0 for the record's own properties and 1 inside a collection item. A collection is
// refused at depth 1, so nesting never goes deeper.
Value ReadValue(LittleEndianReader& r, int depth)
{
    Value v;
    v.type = ValueType(r.U8("a value type"));
    switch (v.type) {
    case ValueType::Integer:
        v.integer = int32_t(r.U32("an integer"));
        break;
    case ValueType::Boolean: {
        const uint8_t b = r.U8("a Boolean");
        // Only 0 and 1 are accepted as Boolean values.
        if (b > 1)
            LittleEndianReader::Fail(QStringLiteral("a Boolean of value %1").arg(b));
        v.boolean = b == 1;
        break;
    }
    case ValueType::String:
        v.string = ReadString(r);
        break;
    case ValueType::StringList: {
        const uint32_t count = r.U32("a list's count");
        // Each string needs at least its 4-byte length field, so with 10 bytes left at most 2
        // strings can follow.
        if (count > uint32_t(r.Remaining() / 4))
            LittleEndianReader::Fail(QStringLiteral("a list of %1 strings in %2 bytes").arg(count).arg(r.Remaining()));
        for (uint32_t i = 0; i < count; ++i)
            v.list << ReadString(r);
        break;
    }
    case ValueType::Bytes:
        // toByteArray copies the bytes, so the Value does not depend on the input view.
        v.bytes = r.Bytes(qsizetype(r.U32("a byte count")), "binary data").toByteArray();
        break;
    case ValueType::Collection: {
        if (depth > 0)
            LittleEndianReader::Fail(QStringLiteral("a collection inside a collection item"));
        const uint32_t count = r.U32("a collection's count");
        // Each item needs at least its 4-byte property count, which bounds the count as for lists.
        if (count > uint32_t(r.Remaining() / 4))
            LittleEndianReader::Fail(
                QStringLiteral("a collection of %1 items in %2 bytes").arg(count).arg(r.Remaining()));
        for (uint32_t i = 0; i < count; ++i)
            v.items.push_back(ReadProperties(r, depth + 1));
        break;
    }
    default:
        LittleEndianReader::Fail(QStringLiteral("an unknown value type %1").arg(int(v.type)));
    }
    return v;
}

std::map<QString, Value> ReadProperties(LittleEndianReader& r, int depth)
{
    std::map<QString, Value> properties;
    const uint32_t count = r.U32("a property count");
    // Each property takes at least three bytes.
    if (count > uint32_t(r.Remaining() / 3))
        LittleEndianReader::Fail(QStringLiteral("%1 properties in %2 bytes").arg(count).arg(r.Remaining()));
    for (uint32_t i = 0; i < count; ++i) {
        // A name is one length byte followed by that many Latin-1 bytes.
        const QString name = QString::fromLatin1(r.Bytes(r.U8("a property name's length"), "a property name"));
        Value value = ReadValue(r, depth);
        // A duplicate name fails. The map also sorts properties by name, so the order in the file
        // never decides the order in which they are applied.
        if (!properties.emplace(name, std::move(value)).second)
            LittleEndianReader::Fail(QStringLiteral("property %1 stored twice").arg(name));
    }
    return properties;
}

// Checks that the stored type matches what the setter needs, and returns the value.
const Value& Expect(const std::pair<const QString, Value>& property, ValueType type)
{
    if (property.second.type != type)
        LittleEndianReader::Fail(QStringLiteral("property %1 of another type").arg(property.first));
    return property.second;
}

int LanguageCount(int n, const QString& what)
{
    // Only counts from 1 to MaxLanguages are accepted.
    if (n < 1 || n > MaxLanguages)
        LittleEndianReader::Fail(QStringLiteral("%1 languages in %2").arg(n).arg(what));
    return n;
}

// Adds one item per stored item. Identifier and Values are the only item properties allowed, and
// Values may be absent, because the writer leaves it out when it matches the ancestor's item.
void ApplyExtendedItems(TtrCustomLang& lang, const Value& value)
{
    TtrExtendedItems& items = *lang.ExtendedTranslations();
    for (const auto& stored : value.items) {
        TtrExtendedItem* item = items.Add();
        for (const auto& property : stored) {
            if (property.first == QLatin1String("Identifier"))
                item->SetIdentifier(Expect(property, ValueType::String).string);
            else if (property.first == QLatin1String("Values"))
                item->ReadValuesEx(Expect(property, ValueType::Bytes).bytes);
            else
                LittleEndianReader::Fail(QStringLiteral("an unknown item property %1").arg(property.first));
        }
    }
}

} // namespace

// The record's properties: the component's stored settings, the stored translation data and the extended
// items. The component grants it the settings that no other code uses.
class ComponentRecord {
public:
    // ELanguageError for an unknown property, one of another type or a value out of range.
    static void ApplyProperty(TtrCustomLang& lang, const std::pair<const QString, Value>& property);
    // With no ancestor, the translation data and each item's values are judged against null, and
    // the component's own HasValuesExData and TranslationDataDiffers decide whether they are
    // written.
    static void WriteProperties(const TtrCustomLang& lang, const TtrCustomLang* ancestor, PropertyWriter& p);
};

// Finds the property's name in a table of setters and calls the matching one, which type-checks
// the value through Expect first.
void ComponentRecord::ApplyProperty(TtrCustomLang& lang, const std::pair<const QString, Value>& property)
{
    using Apply = std::function<void(TtrCustomLang&, const std::pair<const QString, Value>&)>;
    // The integer, boolean and list helpers wrap a member setter in the type check, so most table
    // entries are one line.
    const auto integer = [](void (TtrCustomLang::*set)(int)) -> Apply {
        return [set](TtrCustomLang& l, const auto& p) { (l.*set)(Expect(p, ValueType::Integer).integer); };
    };
    const auto boolean = [](void (TtrCustomLang::*set)(bool)) -> Apply {
        return [set](TtrCustomLang& l, const auto& p) { (l.*set)(Expect(p, ValueType::Boolean).boolean); };
    };
    const auto list = [](void (TtrCustomLang::*set)(TStrings*)) -> Apply {
        return [set](TtrCustomLang& l, const auto& p) {
            // The setter receives a pointer to this local list, which exists only during the call.
            TStringList lines(Expect(p, ValueType::StringList).list);
            (l.*set)(&lines);
        };
    };
    // Built on the first call and shared by later calls; the entries capture only member-function
    // pointers.
    static const std::map<QString, Apply> known{
        {"NumOfLanguages",
         [](TtrCustomLang& l, const auto& p) {
             l.SetNumOfLanguages(
                 LanguageCount(Expect(p, ValueType::Integer).integer, QStringLiteral("NumOfLanguages")));
         }},
        {"LangDelim", integer(&TtrCustomLang::SetLangDelim)},
        {"LangNames",
         [](TtrCustomLang& l, const auto& p) {
             TStringList names(Expect(p, ValueType::StringList).list);
             // An empty list counts as one language and passes; more than MaxLanguages names fail.
             LanguageCount(std::max(names.Count(), 1), QStringLiteral("LangNames"));
             l.SetLangNames(&names);
         }},
        {"ActiveLanguage", integer(&TtrCustomLang::SetActiveLanguage)},
        {"Language",
         [](TtrCustomLang& l, const auto& p) {
             // Fails once the component already holds MaxLanguages names.
             if (l.LangNames()->Count() >= MaxLanguages)
                 LittleEndianReader::Fail(QStringLiteral("too many languages"));
             l.SetLanguage(Expect(p, ValueType::String).string);
         }},
        {"StringsTypes", list(&TtrCustomLang::SetStringsTypes)},
        {"ExcludedProperties", list(&TtrCustomLang::SetExcludedProperties)},
        {"DoNotTranslate", list(&TtrCustomLang::SetDoNotTranslate)},
        {"SmartExcludeProps", list(&TtrCustomLang::SetSmartExcludeProps)},
        {"FixedLanguages", list(&TtrCustomLang::SetFixedLanguages)},
        {"DoRaiseExceptions", boolean(&TtrCustomLang::SetDoRaiseExceptions)},
        {"UseDefaultLanguage", boolean(&TtrCustomLang::SetUseDefaultLanguage)},
        {"DefaultLanguage", integer(&TtrCustomLang::SetDefaultLanguage)},
        {"AutoSkipEmpties", boolean(&TtrCustomLang::SetAutoSkipEmpties)},
        {"StoreAsUTF8", boolean(&TtrCustomLang::SetStoreAsUTF8)},
        {"HandleResourceStrings", boolean(&TtrCustomLang::SetHandleResourceStrings)},
        {"UseTaskMsgDlg", boolean(&TtrCustomLang::SetUseTaskMsgDlg)},
        {"ResourceLanguageIndex", integer(&TtrCustomLang::SetResourceLanguageIndex)},
        {"NeedAllDlgs", boolean(&TtrCustomLang::SetNeedAllDlgs)},
        {"IsInheritedOwner", boolean(&TtrCustomLang::SetIsInheritedOwner)},
        {"ChangeLocales", boolean(&TtrCustomLang::SetChangeLocales)},
        {"TranslateExtendedFirst", boolean(&TtrCustomLang::SetTranslateExtendedFirst)},
        {"ChangingCursor", integer(&TtrCustomLang::SetChangingCursor)},
        {"TranslateType",
         [](TtrCustomLang& l, const auto& p) {
             const int type = Expect(p, ValueType::Integer).integer;
             // Only the two known translate types are accepted; any other number fails.
             if (type != int(TTranslateType::ttNoChange) && type != int(TTranslateType::ttGetDefault))
                 LittleEndianReader::Fail(QStringLiteral("TranslateType of value %1").arg(type));
             l.SetTranslateType(TTranslateType(type));
         }},
        {"Options",
         [](TtrCustomLang& l, const auto& p) {
             const int options = Expect(p, ValueType::Integer).integer;
             const TtrLangOptions known = TtrLangOption::loUseExtUDStrings | TtrLangOption::loUseExtCommonStrings;
             // Any bit outside the two known option flags fails; either flag, both or neither
             // pass.
             if ((options & ~int(known)) != 0)
                 LittleEndianReader::Fail(QStringLiteral("Options of value %1").arg(options));
             l.SetOptions(TtrLangOptions::fromInt(options));
         }},
        {"TranslationData",
         [](TtrCustomLang& l, const auto& p) { l.ReadTranslationData(Expect(p, ValueType::Bytes).bytes); }},
        {"ExtendedTranslations",
         [](TtrCustomLang& l, const auto& p) { ApplyExtendedItems(l, Expect(p, ValueType::Collection)); }},
    };
    const auto found = known.find(property.first);
    // NeedAllDlgs is refused for a component that does not cast to TtrLang, because the writer
    // writes it only for such a component.
    if (found == known.end() || (property.first == QLatin1String("NeedAllDlgs") && !qobject_cast<TtrLang*>(&lang)))
        LittleEndianReader::Fail(QStringLiteral("an unknown property %1").arg(property.first));
    found->second(lang, property);
}

void ComponentRecord::WriteProperties(const TtrCustomLang& lang, const TtrCustomLang* ancestor, PropertyWriter& p)
{
    // The order written here does not matter to the reader, which sorts by name and then by
    // ApplyOrder.
    p.Integer("NumOfLanguages", lang.NumOfLanguages());
    p.Integer("LangDelim", lang.LangDelim());
    p.StringList("LangNames", *lang.LangNames());
    p.Boolean("StoreAsUTF8", lang.StoreAsUTF8());
    p.Integer("ActiveLanguage", lang.ActiveLanguage());
    p.String("Language", lang.Language());
    p.StringList("StringsTypes", *lang.StringsTypes());
    p.StringList("ExcludedProperties", *lang.ExcludedProperties());
    p.StringList("DoNotTranslate", *lang.DoNotTranslate());
    p.StringList("SmartExcludeProps", *lang.SmartExcludeProps());
    p.StringList("FixedLanguages", *lang.FixedLanguages());
    p.Boolean("DoRaiseExceptions", lang.DoRaiseExceptions());
    p.Boolean("UseDefaultLanguage", lang.UseDefaultLanguage());
    p.Integer("DefaultLanguage", lang.DefaultLanguage());
    p.Boolean("AutoSkipEmpties", lang.AutoSkipEmpties());
    p.Boolean("HandleResourceStrings", lang.HandleResourceStrings());
    p.Boolean("UseTaskMsgDlg", lang.UseTaskMsgDlg());
    p.Integer("ResourceLanguageIndex", lang.ResourceLanguageIndex());
    if (qobject_cast<const TtrLang*>(&lang))
        p.Boolean("NeedAllDlgs", lang.NeedAllDlgs());
    // Left out at their defaults, as the window's stored form leaves them out.
    if (lang.ChangeLocales())
        p.Boolean("ChangeLocales", true);
    if (lang.TranslateType() != TTranslateType::ttNoChange)
        p.Integer("TranslateType", int(lang.TranslateType()));
    if (lang.Options().toInt() != 0)
        p.Integer("Options", int(lang.Options().toInt()));
    if (lang.ChangingCursor() != -1)
        p.Integer("ChangingCursor", lang.ChangingCursor());
    if (lang.TranslateExtendedFirst())
        p.Boolean("TranslateExtendedFirst", true);
    // Translation data goes in only when it differs from the ancestor's.
    if (lang.TranslationDataDiffers(ancestor))
        p.Bytes("TranslationData", lang.WriteTranslationData());
    std::vector<PropertyWriter> items;
    const TtrExtendedItems& extended = *lang.ExtendedTranslations();
    // Each item always gets its Identifier. Values is written only when HasValuesExData, given the
    // ancestor's item at the same index (or null without an ancestor), says it has data to write.
    for (int i = 0; i < extended.Count(); ++i) {
        const TtrExtendedItem* own = extended.ItemAt(i);
        PropertyWriter& item = items.emplace_back();
        item.String("Identifier", own->Identifier());
        if (own->HasValuesExData(ancestor ? ancestor->ExtendedTranslations()->ItemAt(i) : nullptr))
            item.Bytes("Values", own->WriteValuesEx());
    }
    // Written even when empty, as a collection of 0 items.
    p.Collection("ExtendedTranslations", items);
    p.Boolean("IsInheritedOwner", lang.IsInheritedOwner());
}

namespace {

// The order in which stored properties take effect: the languages before the other settings, the texts
// after the UTF-8 flag, the merge flag last.
int ApplyOrder(const QString& name)
{
    // Ranks: NumOfLanguages 0, LangDelim 1, LangNames 2, every other name 5, StoreAsUTF8 10,
    // TranslationData 11, ExtendedTranslations 12, IsInheritedOwner 13.
    static const QStringList first{"NumOfLanguages", "LangDelim", "LangNames"};
    static const QStringList last{"StoreAsUTF8", "TranslationData", "ExtendedTranslations", "IsInheritedOwner"};
    if (const qsizetype at = first.indexOf(name); at >= 0)
        return int(at);
    if (const qsizetype at = last.indexOf(name); at >= 0)
        return 10 + int(at);
    return 5;
}

QString ReadClassName(LittleEndianReader& r)
{
    // The mark must come first, followed by a 16-bit length and the Latin-1 class name.
    if (r.Bytes(Magic.size(), "the record's mark") != Magic)
        LittleEndianReader::Fail(QStringLiteral("no component record"));
    return QString::fromLatin1(r.Bytes(r.U16("a class name's length"), "a class name"));
}

} // namespace

// Only these two class names make a component; any other gives null, which ReadComponentStream
// reports as a failure.
std::unique_ptr<TtrCustomLang> CreateTranslationComponent(const QString& className)
{
    if (className == QLatin1String("TtrLang"))
        return std::make_unique<TtrLang>(nullptr);
    if (className == QLatin1String("TtrLangLinked"))
        return std::make_unique<TtrLangLinked>(nullptr);
    return nullptr;
}

QByteArray WriteComponentStream(const TtrCustomLang& lang, const TtrCustomLang* ancestor)
{
    LittleEndianWriter w;
    w.Bytes(Magic);
    // The class name written here is what CreateTranslationComponent matches on reading.
    const QByteArray className = rtti::delphiClassName(&lang).toLatin1();
    const QByteArray name = lang.objectName().toUtf8();
    // The name's length is stored in 16 bits, so a longer name is refused.
    if (name.size() > 0xFFFF)
        TooLong(QStringLiteral("The component's name"));
    w.U16(uint16_t(className.size()));
    w.Bytes(className);
    w.U16(uint16_t(name.size()));
    w.Bytes(name);

    PropertyWriter p;
    ComponentRecord::WriteProperties(lang, ancestor, p);
    p.WriteTo(w);
    return w.Data();
}

// Reading starts at offset. When end is given, it receives the position just after the record,
// where a following record would begin.
std::unique_ptr<TtrCustomLang> ReadComponentStream(QByteArrayView bytes, qsizetype offset, qsizetype* end)
{
    LittleEndianReader r(bytes, offset);
    const QString className = ReadClassName(r);
    std::unique_ptr<TtrCustomLang> lang = CreateTranslationComponent(className);
    if (!lang)
        LittleEndianReader::Fail(QStringLiteral("a component of class %1").arg(className));
    lang->setObjectName(QString::fromUtf8(r.Bytes(r.U16("a component name's length"), "a component name")));
    const std::map<QString, Value> properties = ReadProperties(r, 0);
    std::vector<const std::pair<const QString, Value>*> ordered;
    for (const auto& property : properties)
        ordered.push_back(&property);
    // The stable sort keeps the map's alphabetical order among names of equal rank.
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](auto* a, auto* b) { return ApplyOrder(a->first) < ApplyOrder(b->first); });
    // All settings are applied between BeginLoading and FinishLoading.
    lang->BeginLoading();
    for (const auto* property : ordered)
        ComponentRecord::ApplyProperty(*lang, *property);
    lang->FinishLoading();
    // One name per language, and the active language among them, whatever the record said.
    lang->SetNumOfLanguages(std::max(lang->LangNames()->Count(), 1));
    // Only an active language above the count is reset: with 3 names and active language 5 it
    // becomes 1, while values of 3 or below are kept.
    if (lang->ActiveLanguage() > lang->NumOfLanguages())
        lang->SetActiveLanguage(1);
    if (end)
        *end = r.Pos();
    return lang;
}

} // namespace i18n
