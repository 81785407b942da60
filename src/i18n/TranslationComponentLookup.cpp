// The translation component's entries by key and its lookups of texts.

#include "i18n/TranslationComponent.h"

#include "base/Strings.h"
#include "i18n/EntryFields.h"
#include "i18n/KeyCompare.h"
#include "i18n/LangDispatcher.h"
#include "i18n/TextHelpers.h"
#include "i18n/TranslationMemory.h"

namespace {

// The first entry that begins with key + delim (compared with case); -1 when none.
int firstEntryWithKey(const TStrings& list, const QString& key, QChar delim)
{
    for (int i = 0; i < list.Count(); ++i)
        if (i18n::StartsWithKey(list.Get(i), key, delim))
            return i;
    return -1;
}

} // namespace

// Returns the index of the entry whose key field (field 0) matches name under SameKey, or -1 for a
// null list or no match. When firstWins holds, the earliest match is returned. Otherwise the scan
// runs to the end, so the last of several duplicate keys is returned.
int TtrCustomLang::valueEntry(const TStrings* target, const QString& name) const
{
    if (!target)
        return -1;
    // The first duplicate wins only for UTF-8 storage, and never for the CharSets() and Fonts()
    // lists. Those two lists, like every list without UTF-8 storage, take the last duplicate.
    const bool firstWins = m_storeAsUTF8 && target != CharSets() && target != Fonts();
    int found = -1;
    for (int i = 0; i < target->Count(); ++i) {
        if (!i18n::SameKey(i18n::ExtractLangField(target->Get(i), Delim(), 0), name))
            continue;
        found = i;
        if (firstWins)
            break;
    }
    return found;
}

QString TtrCustomLang::GetStringValue(const TStrings* target, const QString& name, int lang) const
{
    // A missing list or key gives an empty string rather than an error.
    const int at = valueEntry(target, name);
    return at < 0 ? QString() : i18n::ExtractLangField(target->Get(at), Delim(), lang);
}

void TtrCustomLang::ReplaceStringValue(TStrings* target, const QString& value, const QString& name, int lang)
{
    replaceStringValue(target, value, name, lang);
}

// Replaces field lang of the first entry whose key matches name, and returns whether the list
// changed. Field 0 is the key, so lang below 1 is refused. Trace with delimiter '|', entry
// "K|a|b|" and lang 2: the loop finds open = 1 and then open = 3, close = 5, and the result is
// "K|a" + "|" + value + "|".
bool TtrCustomLang::replaceStringValue(TStrings* target, const QString& value, const QString& name, int lang)
{
    if (!target || lang < 1)
        return false;
    const QChar d = Delim();
    for (int i = 0; i < target->Count(); ++i) {
        const QString entry = target->Get(i);
        const qsizetype keyEnd = entry.indexOf(d);
        // The key is the text before the first delimiter, or the whole entry when it has no
        // delimiter.
        if (!i18n::SameKey(keyEnd < 0 ? QStringView(entry) : QStringView(entry).left(keyEnd), name))
            continue;
        // The delimiter that opens field lang, and the one that closes it.
        qsizetype open = -1;
        for (int n = 0; n < lang; ++n) {
            open = entry.indexOf(d, open + 1);
            if (open < 0)
                return false; // fewer fields: unchanged
        }
        const qsizetype close = entry.indexOf(d, open + 1);
        // A field without its closing delimiter gets one, so that it reads back.
        const QString replaced = entry.left(open) + d + value + (close < 0 ? QString(d) : entry.mid(close));
        // An identical result leaves the list untouched and reports no change.
        if (replaced == entry)
            return false;
        target->Put(i, replaced);
        return true;
    }
    // No matching key: nothing is added.
    return false;
}

bool TtrCustomLang::AddString(const QString& textID, const QStringList& values)
{
    TStrings* strings = Strings();
    const QChar d = Delim();
    // Any earlier entry with this key is removed, and the new one is appended at the end, so a
    // replaced text also moves to the end of the list.
    const int existing = firstEntryWithKey(*strings, textID, d);
    if (existing >= 0)
        strings->Delete(existing);
    QString entry = textID + d;
    // Exactly m_numLang fields are written, each ending in a delimiter. Missing values become
    // empty and surplus values are dropped. For example, textID "T" with two languages and values
    // {"a"} gives "T|a||".
    for (int n = 0; n < m_numLang; ++n)
        entry += values.value(n) + d;
    strings->Add(entry);
    return true;
}

bool TtrCustomLang::DeleteString(const QString& textID)
{
    // Only the first entry with this key is removed; later duplicates stay.
    const int existing = firstEntryWithKey(*Strings(), textID, Delim());
    if (existing < 0)
        return false;
    Strings()->Delete(existing);
    return true;
}

void TtrCustomLang::buildStringsTable() const
{
    // The lookup table is rebuilt from the whole Strings() list with the current number of
    // languages, and the stale mark is cleared.
    m_stringsColl.Build(*Strings(), Delim(), m_numLang, 0);
    m_tableStale = false;
}

void TtrCustomLang::UpdateStrCollections()
{
    // Only marks the table stale; StringsTable() rebuilds it lazily on the next lookup.
    m_tableStale = true;
}

const TtrStringsCollection& TtrCustomLang::StringsTable() const
{
    // While the window is designed its texts change with every edit and nothing running looks them up:
    // the table is built again only once designing ends (lookups meanwhile answer from it as it stood).
    if (m_tableStale && !m_loading && !designing())
        buildStringsTable();
    return m_stringsColl;
}

bool TtrCustomLang::mayAskMemory(int lang) const
{
    // A designer sees only the texts stored in the window.
    return lang > 1 && !designing() && m_dispatcher && m_dispatcher->TranslationMemoryOptions()->Active() &&
           m_dispatcher->TranslationMemoryOptions()->AutoUseForComponents();
}

QString TtrCustomLang::askMemory(const QString& baseText, int lang) const
{
    QString translation;
    // The memory is asked under the language's name. When fewer names than lang exist, the name
    // passed is empty. An unsuccessful lookup yields an empty string. Callers check mayAskMemory
    // first, so m_dispatcher is non-null here.
    if (m_dispatcher->TranslationMemory(baseText, m_langNames->Count() >= lang ? m_langNames->Get(lang - 1) : QString(),
                                        translation))
        return translation;
    return {};
}

// Falls back step by step while the value is still empty. First comes the entry's own field lang,
// then the translation memory fed with the field-1 text, then the default language's field. For
// example, with lang 3 empty, no memory, UseDefaultLanguage on and default 1, the result is field
// 1.
QString TtrCustomLang::GetLangValue(const QString& entry, QChar delim, int lang, bool useMemory) const
{
    QString value = i18n::ExtractLangField(entry, delim, lang);
    // A designed window's texts are the ones to store: none comes from another window.
    if (value.isEmpty() && useMemory && !designing() && mayAskMemory(lang))
        value = askMemory(i18n::ExtractLangField(entry, delim, 1), lang);
    if (value.isEmpty() && m_useDefaultLanguage && lang != m_defaultLanguage)
        value = i18n::ExtractLangField(entry, delim, m_defaultLanguage);
    return value;
}

void TtrCustomLang::missingKey(const QString& textID) const
{
    // Thrown from the lookups only when m_raiseExc is set.
    throw ELanguageError(QStringLiteral("String identifier \"%1\" not found!").arg(textID));
}

// Picks another component's list to read instead of target. Only captions of dialogs and locales
// (with the common-strings option) and Strings() (with the user-defined option) are redirected. It
// returns null when target is not shared. It sets *noDonor only when sharing applies but no
// dispatcher exists, and the caller then answers empty. The first linked component with a
// non-empty list of that type is chosen.
const TStrings* TtrCustomLang::sharedList(const TStrings* target, bool* noDonor) const
{
    *noDonor = false;
    const bool common = m_options.testFlag(TtrLangOption::loUseExtCommonStrings);
    TStringsType type;
    if (common && target == DlgsCaptions())
        type = TStringsType::stDlgsCaptions;
    else if (common && target == Locales())
        type = TStringsType::stLocales;
    else if (m_options.testFlag(TtrLangOption::loUseExtUDStrings) && target == Strings())
        type = TStringsType::stStrings;
    else
        return nullptr;
    if (!m_dispatcher) {
        *noDonor = true;
        return nullptr;
    }
    // Another component's list only: asking this component again would never end.
    for (const TtrCustomLang* other : m_dispatcher->LinkedComponents())
        if (other && other != this && other->list(type)->Count() > 0)
            return other->list(type);
    return nullptr;
}

QString TtrCustomLang::textFrom(const TStrings* target, const QString& textID, bool getDefault, int lang) const
{
    if (!target)
        return {};
    bool noDonor = false;
    if (const TStrings* donor = sharedList(target, &noDonor))
        return textFrom(donor, textID, getDefault, lang);
    if (noDonor)
        return {};
    // Strings() is normally answered from the lookup table, in this order: the active field, the
    // translation memory, a pseudo-translation in test mode for lang above 1, and finally language
    // 1 when getDefault is set.
    if (target == Strings() && !designing()) {
        const TtrStringsCollection& table = StringsTable();
        // With m_raiseExc, an unknown key throws before any text is looked up.
        if (m_raiseExc && table.GetIDIndex(textID) < 0)
            missingKey(textID);
        QString result = table.GetTranslationByID(textID, lang);
        if (result.isEmpty() && mayAskMemory(lang))
            result = askMemory(table.GetTranslationByID(textID, 1), lang);
        if (result.isEmpty() && testModeActive() && lang > 1)
            result = pseudoTranslation(table.GetTranslationByID(textID, 1));
        if (result.isEmpty() && getDefault)
            result = table.GetTranslationByID(textID, 1);
        return result;
    }
    // Other lists, and Strings while the owner is designed: the first entry with that key, read within its
    // own bounds.
    const QChar d = Delim();
    for (int i = 0; i < target->Count(); ++i) {
        const QString entry = target->Get(i);
        // The entry must hold the whole key followed directly by the delimiter. With key "AB",
        // "AB|x|" matches, while "ABC|x|" fails because entry[2] is 'C', and "AB" alone is too
        // short.
        if (entry.size() <= textID.size() || entry[textID.size()] != d ||
            !i18n::SameKey(QStringView(entry).left(textID.size()), textID))
            continue;
        QString value = GetLangValue(entry, d, lang);
        if (value.isEmpty() && testModeActive() && lang > 1)
            value = GetPseudoTranslation(entry, d);
        if (value.isEmpty() && getDefault)
            value = i18n::ExtractLangField(entry, d, 1);
        return value;
    }
    // No entry has the key: an exception with m_raiseExc, else an empty text.
    if (m_raiseExc)
        missingKey(textID);
    return {};
}

QString TtrCustomLang::GetTextFrom(const TStrings* target, const QString& textID, bool getDefault) const
{
    return textFrom(target, textID, getDefault, m_actLang);
}

QString TtrCustomLang::textFromByIndex(const TStrings* target, int id, bool getDefault, int lang) const
{
    if (!target)
        return {};
    // Strings() is never redirected to another component here: indexes refer to this list only.
    if (target != Strings()) {
        bool noDonor = false;
        if (const TStrings* donor = sharedList(target, &noDonor))
            return textFromByIndex(donor, id, getDefault, lang);
        if (noDonor)
            return {};
    }
    // An index out of range gives an empty text. This path never asks the memory or builds
    // pseudo-translations.
    if (id < 0 || id >= target->Count())
        return {};
    const QString entry = target->Get(id);
    QString value = i18n::ExtractLangField(entry, Delim(), lang);
    if (value.isEmpty() && getDefault)
        value = i18n::ExtractLangField(entry, Delim(), 1);
    return value;
}

QString TtrCustomLang::GetTextFromByIndex(const TStrings* target, int id, bool getDefault) const
{
    return textFromByIndex(target, id, getDefault, m_actLang);
}

QString TtrCustomLang::textIn(const QString& textID, int lang) const
{
    // The fallback to language 1 follows the translation type. C escapes are undone when
    // UsedInCPP.
    const QString text = textFrom(Strings(), textID, m_translateType == TTranslateType::ttGetDefault, lang);
    return UsedInCPP ? i18n::UnescapeCString(text) : text;
}

QString TtrCustomLang::GetText(const QString& textID) const
{
    return textIn(textID, m_actLang);
}

QString TtrCustomLang::GetTextOrDefault(const QString& textID) const
{
    // With UseDefaultLanguage, a non-empty text of the active language is preferred.
    if (m_useDefaultLanguage) {
        if (QString result = GetText(textID); !result.isEmpty())
            return result;
    }
    // The text of the default language (the active one without UseDefaultLanguage), else language 1's,
    // undone from its C escapes as every other text is.
    const QString result = textFrom(Strings(), textID, true, m_useDefaultLanguage ? m_defaultLanguage : m_actLang);
    return UsedInCPP ? i18n::UnescapeCString(result) : result;
}

QString TtrCustomLang::GetTextbyInt(int id) const
{
    return GetText(QString::number(id));
}

QString TtrCustomLang::GetTextOrDefined(const QString& textID, int defined) const
{
    QString result = GetText(textID);
    // A second language is tried only when defined is a valid language number (1 to m_numLang) and
    // the active text came back empty.
    if (result.isEmpty() && defined >= 1 && defined <= m_numLang)
        result = textIn(textID, defined);
    return result;
}

QString TtrCustomLang::TrimDelimiters(const QString& text) const
{
    const QChar d = Delim();
    qsizetype from = 0;
    qsizetype to = text.size();
    // Strips delimiters only at both ends; inner ones stay. For example, "||a|b||" becomes "a|b",
    // and a text made only of delimiters becomes empty.
    while (from < to && text[from] == d)
        ++from;
    while (to > from && text[to - 1] == d)
        --to;
    return text.mid(from, to - from);
}
