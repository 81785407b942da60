// The translation component's stored data: writing and reading the lists, the 8-bit conversions
// through each language's charset, and the charsets themselves.

#include "i18n/TranslationComponent.h"

#include "base/Charsets.h"
#include "base/Strings.h"
#include "i18n/EntryFields.h"
#include "i18n/ExtendedItems.h"
#include "i18n/LangDispatcher.h"
#include "i18n/TranslationData.h"

#include <optional>

// The lists are placed in an array indexed by each type's numeric value, so
// i18n::WriteTranslationData receives them in type order.
QByteArray TtrCustomLang::WriteTranslationData() const
{
    i18n::CategoryLists lists{};
    for (TStringsType type : AllStringsTypes)
        lists[static_cast<size_t>(type)] = GetPropListByType(type);
    return i18n::WriteTranslationData(lists);
}

// A missing ancestor always counts as differing, and inherited data never differs; a type whose
// list is missing on either side is skipped rather than counted as a difference.
bool TtrCustomLang::TranslationDataDiffers(const TtrCustomLang* ancestor) const
{
    if (!ancestor)
        return true;
    if (m_useInheritedData)
        return false;
    // Entry by entry: the lists' joined texts could be equal while their entries are not, when a text
    // holds a line break.
    for (TStringsType type : AllStringsTypes) {
        const TStrings* own = GetPropListByType(type);
        const TStrings* inherited = ancestor->GetPropListByType(type);
        if (own && inherited && own->ToStringList() != inherited->ToStringList())
            return true;
    }
    return false;
}

void TtrCustomLang::ReadTranslationData(const QByteArray& bytes)
{
    // Fewer than two bytes are ignored, and every list keeps its current content.
    if (bytes.size() < 2)
        return;
    // 8-bit data keep their bytes (as Latin-1 characters) until each field is decoded with its
    // language's charset, so no byte is lost to the system code page on the way.
    const bool eightBit = bytes[1] != '\0' && !m_storeAsUTF8;
    // Non-8-bit data, or data stored as UTF-8, are decoded at once, and the flag passed on is
    // false, so no Latin-1 carrier is assumed.
    const QString text = eightBit ? QString::fromLatin1(bytes) : i18n::DecodeTranslationData(bytes, m_storeAsUTF8);
    parseLines(i18n::SplitTranslationLines(text), eightBit);
}

void TtrCustomLang::ReadTextTranslationData(const QString& text)
{
    // Text input is already Unicode, so it is parsed without the 8-bit carrier.
    ParseTranslationLines(i18n::SplitTranslationLines(text));
}

void TtrCustomLang::ParseTranslationLines(const QStringList& lines)
{
    parseLines(lines, false);
}

// When merging into inherited data, an entry whose key is already present has its values merged
// into that line. Otherwise an entry keyed by the owner's class name goes to the front, so of
// several such entries the last one placed ends up first.
void TtrCustomLang::placeEntry(TStrings* target, const QString& entry)
{
    const bool merging = m_onInher;
    if (merging && !entry.isEmpty()) {
        const int existing = i18n::FindEntryByKey(*target, entry, Delim());
        if (existing >= 0) {
            target->Put(existing, i18n::MergeEntryValues(target->Get(existing), entry, Delim()));
            return;
        }
    }
    if (m_owner && i18n::StartsWithKey(entry, GetOwnerClassName(), Delim()))
        target->Insert(0, entry);
    else
        target->Add(entry);
}

// Lines before the first header are skipped. A header on the last line is skipped because no
// entries can follow it. The entries of a section whose type has no list are consumed and dropped.
void TtrCustomLang::parseLines(const QStringList& lines, bool eightBitCarrier)
{
    bool unicode = false;
    const qsizetype count = lines.size();
    qsizetype i = 0;
    while (i < count) {
        const auto header = i18n::ParseSectionHeader(lines[i]);
        if (!header || i == count - 1) {
            ++i;
            continue;
        }
        // A single Unicode header marks the whole input as Unicode for the conversion below.
        unicode = unicode || header->unicode;
        ++i;
        TStrings* target = GetPropListByType(header->type);
        if (target) {
            target->BeginUpdate();
            // Merging into what an ancestor's data left belongs to the running window; a designed window's
            // data are the texts to store, and replace what the list held.
            if (!m_onInher || designing())
                target->Clear();
        }
        for (; i < count && !i18n::ParseSectionHeader(lines[i]); ++i)
            if (target)
                placeEntry(target, i18n::UnescapeLineBreaks(lines[i]));
        if (target)
            target->EndUpdate();
    }
    // The carrier flag is only set while the lists are converted, because ConvertEntryToUnicode
    // reads it; it is cleared afterwards so that later single-entry conversions use the system
    // code page.
    m_eightBitCarrier = eightBitCarrier;
    if (eightBitCarrier || (!unicode && !m_storeAsUTF8))
        convertEightBitLists(unicode);
    m_eightBitCarrier = false;
    UpdateCurrentCharset();
}

// Fonts and CharSets are only re-decoded when they hold raw bytes. Clearing m_csArray then makes
// the first ConvertEntryToUnicode rebuild it from the freshly decoded charset names, as long as
// m_numLang is above zero.
void TtrCustomLang::convertEightBitLists(bool unicodeHeaders)
{
    // Charset names first: they choose the code pages of the other lists.
    for (TStringsType type : {TStringsType::stFonts, TStringsType::stCharSets}) {
        TStrings* l = GetPropListByType(type);
        if (!l || !m_eightBitCarrier)
            continue;
        l->BeginUpdate();
        for (int i = 0; i < l->Count(); ++i)
            l->Put(i, i18n::AnsiToWide(l->Get(i).toLatin1()));
        l->EndUpdate();
    }
    m_csArray.clear();
    for (TStringsType type : AllStringsTypes) {
        if (type == TStringsType::stFonts || type == TStringsType::stCharSets)
            continue;
        TStrings* l = GetPropListByType(type);
        if (!l)
            continue;
        if (unicodeHeaders) {
            // Marked as Unicode but read as 8-bit bytes: only the system code page applies.
            l->BeginUpdate();
            for (int i = 0; i < l->Count(); ++i)
                l->Put(i, i18n::AnsiToWide(l->Get(i).toLatin1()));
            l->EndUpdate();
        } else {
            ConvertListToUnicode(l);
        }
    }
    if (unicodeHeaders)
        return;
    // The extended items' values, as an entry with a dummy key. Values read as 8-bit bytes are converted
    // from those bytes.
    const QChar d = Delim();
    for (int i = 0; i < m_extendedTranslations->Count(); ++i) {
        TtrExtendedItem* item = m_extendedTranslations->ItemAt(i);
        const bool carrier = m_eightBitCarrier;
        // The flag is switched for each item, following whether that item holds 8-bit values. The
        // outer value is restored afterwards, so the next list conversion is not affected.
        m_eightBitCarrier = !item->EightBitValues().isEmpty();
        const QString values = m_eightBitCarrier ? QString::fromLatin1(item->EightBitValues()) : item->Values();
        // The leading space and delimiter act as a key field, and mid(2) drops them again, leaving
        // one converted field per language, each followed by the delimiter.
        item->SetValues(ConvertEntryToUnicode(QStringLiteral(" ") + d + values, false).mid(2));
        m_eightBitCarrier = carrier;
    }
}

void TtrCustomLang::ClearTranslations()
{
    for (TStringList* l : m_lists)
        if (l)
            l->Clear();
    m_extendedTranslations->Clear();
}

// With noKey, field 0 already belongs to language 1. Otherwise field 0 is the key, which is
// decoded without a charset. Null bytes are removed before the entry is cut into fields. The
// result always holds m_numLang language fields, each ending with the delimiter. A language beyond
// m_csArray falls back to DEFAULT_CHARSET.
QString TtrCustomLang::ConvertEntryToUnicode(const QString& entry, bool noKey)
{
    if (m_csArray.size() < m_numLang)
        BuildCharsetArray();
    QByteArray bytes = m_eightBitCarrier ? entry.toLatin1() : i18n::WideToAnsi(entry);
    bytes.replace('\0', QByteArray());
    const QString carrier = QString::fromLatin1(bytes); // one character per byte, to cut at delimiters
    const QChar d = Delim();
    const i18n::EntryFields fields(carrier, d);
    QString result;
    const auto decodeField = [&](QStringView field, int language) -> QString {
        const QByteArray fieldBytes = field.toLatin1();
        if (m_storeAsUTF8 && !noKey)
            return QString::fromUtf8(fieldBytes);
        return i18n::AnsiToWideByCharset(fieldBytes, m_csArray.value(language - 1, i18n::DEFAULT_CHARSET));
    };
    if (!noKey)
        result =
            (m_eightBitCarrier ? i18n::AnsiToWide(fields.View(0).toLatin1()) : i18n::ExtractLangField(entry, d, 0)) + d;
    for (int n = 1; n <= m_numLang; ++n) {
        result += decodeField(fields.View(noKey ? n - 1 : n), n);
        result += d;
    }
    return result;
}

void TtrCustomLang::ConvertListToUnicode(TStrings* target)
{
    if (!target)
        return;
    target->BeginUpdate();
    for (int i = 0; i < target->Count(); ++i)
        target->Put(i, ConvertEntryToUnicode(target->Get(i), false));
    target->EndUpdate();
}

// Each language field keeps only what survives a trip to its language's charset and back; the key
// field and UTF-8 data are kept as they are.
QString TtrCustomLang::ConvertEntryToAnsi(const QString& entry)
{
    if (m_csArray.size() < m_numLang)
        BuildCharsetArray();
    const QChar d = Delim();
    const i18n::EntryFields fields(entry, d);
    QString result = fields[0] + d;
    for (int n = 1; n <= m_numLang; ++n) {
        const QStringView field = fields.View(n);
        if (m_storeAsUTF8)
            result += field;
        else
            result += i18n::AnsiToWide(
                i18n::WideToAnsiByCharset(field.toString(), m_csArray.value(n - 1, i18n::DEFAULT_CHARSET)));
        result += d;
    }
    return result;
}

// With three languages, n = 2, text "x" and ';' as the delimiter, the result is ";x;;". An n
// outside 1..m_numLang gives empty fields only.
QString TtrCustomLang::MakeLangFields(const QString& text, int n) const
{
    QString fields;
    for (int language = 1; language <= m_numLang; ++language)
        fields += (language == n ? text : QString()) + Delim();
    return fields;
}

// Each entry is padded to m_numLang + 1 delimiters. With three languages, "k;a" has one delimiter,
// so three are appended, giving "k;a;;;". Entries that already have more delimiters are left
// unchanged.
void TtrCustomLang::NormalizeList(TStrings* target) const
{
    if (!target)
        return;
    target->BeginUpdate();
    for (int i = 0; i < target->Count(); ++i) {
        const QString entry = target->Get(i);
        const int delimiters = i18n::CountDelimiters(entry, Delim());
        if (m_numLang >= delimiters)
            target->Put(i, entry + QString(m_numLang - delimiters + 1, Delim()));
    }
    target->EndUpdate();
}

void TtrCustomLang::NormalizeStringLists() const
{
    NormalizeList(Strings());
    NormalizeList(DlgsCaptions());
    NormalizeList(Locales());
}

// An empty string means that the source's CharSets has no entry for its owner's class name.
QString TtrCustomLang::charsetEntry(const TtrCustomLang& source)
{
    const int at = source.valueEntry(source.CharSets(), source.GetOwnerClassName());
    return at < 0 ? QString() : source.CharSets()->Get(at);
}

// The result is cached. When nothing is found, it stays null and the search is repeated on the
// next call.
TtrCustomLang* TtrCustomLang::fontsInfoHolder()
{
    if (!m_fontsInfoHolder && m_dispatcher) {
        // The last other component of a window linked to the same dispatcher.
        for (TtrCustomLang* other : m_dispatcher->LinkedComponents())
            if (other != this && other->Owner() && rtti::inheritsFrom(other->m_ownerObject, QStringLiteral("TForm")))
                m_fontsInfoHolder = other;
    }
    return m_fontsInfoHolder;
}

// Without an owner, the first CharSets entry is used; otherwise the entry for the owner class. An
// empty name falls back to the holder's entry for the same language, and that entry is only
// fetched on the first empty name. When last < first, an empty list is returned.
QList<int> TtrCustomLang::charsetsOfLanguages(int first, int last)
{
    // Each entry is cut into its fields once, however many languages are read from it.
    QString own;
    if (!m_owner)
        own = CharSets()->Count() > 0 ? CharSets()->Get(0) : QString();
    else
        own = charsetEntry(*this);
    const i18n::EntryFields names(own, Delim());
    QString held;
    std::optional<i18n::EntryFields> heldNames;
    QList<int> charsets;
    charsets.reserve(std::max(last - first + 1, 0));
    for (int language = first; language <= last; ++language) {
        QStringView name = names.View(language);
        if (name.isEmpty() && !heldNames) {
            const TtrCustomLang* holder = fontsInfoHolder();
            if (holder)
                held = charsetEntry(*holder);
            heldNames.emplace(held, holder ? holder->Delim() : Delim());
        }
        if (name.isEmpty())
            name = heldNames->View(language);
        charsets << i18n::CharsetFromName(name.toString());
    }
    return charsets;
}

int TtrCustomLang::GetCharsetForLanguage(int language)
{
    // The range is a single language, so exactly one charset is returned.
    return charsetsOfLanguages(language, language).constFirst();
}

QList<int> TtrCustomLang::LanguageCharsets()
{
    return charsetsOfLanguages(1, m_numLang);
}

void TtrCustomLang::BuildCharsetArray()
{
    m_csArray = LanguageCharsets();
}

void TtrCustomLang::UpdateCurrentCharset()
{
    BuildCharsetArray();
    // m_actLang counts from 1. A language outside the array gets DEFAULT_CHARSET.
    m_currentCharset = m_csArray.value(m_actLang - 1, i18n::DEFAULT_CHARSET);
}
