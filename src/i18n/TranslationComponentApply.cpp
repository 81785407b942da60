// The language switch: the ActiveLanguage setter, ChangeLanguage, and the applier that writes the
// active language's texts of each list into the owner's components.

#include "i18n/TranslationComponent.h"

#include "base/Charsets.h"
#include "base/LocaleFormats.h"
#include "base/Strings.h"
#include "i18n/CollectionKey.h"
#include "i18n/EntryFields.h"
#include "i18n/KeyCompare.h"
#include "i18n/LangDispatcher.h"
#include "i18n/StringProperties.h"
#include "i18n/TestModeInfo.h"
#include "i18n/UserLocales.h"
#include "ui/Collection.h"
#include "ui/ComponentOwner.h"
#include "ui/Font.h"

#include <QCursor>
#include <QFileInfo>
#include <QGuiApplication>

namespace {

using rtti::TypeKind;

// Shows the changing cursor (a Qt cursor shape) while the language changes, when the screen shows the
// normal one; puts it back on every way out.
class ChangingCursorScope {
public:
    // A negative shape turns the scope off. It also stays off in an application that is not a
    // QGuiApplication, and when an override cursor is already set. In those cases m_shown stays
    // false and the destructor restores nothing.
    explicit ChangingCursorScope(int shape)
    {
        if (shape < 0 || !qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ||
            QGuiApplication::overrideCursor())
            return;
        // setOverrideCursor pushes onto Qt's override stack. m_shown records the push so the
        // destructor pops exactly once.
        QGuiApplication::setOverrideCursor(QCursor(static_cast<Qt::CursorShape>(shape)));
        m_shown = true;
    }
    ~ChangingCursorScope()
    {
        if (m_shown)
            QGuiApplication::restoreOverrideCursor();
    }
    // Copying is deleted so that two objects can never both restore the one cursor they share.
    ChangingCursorScope(const ChangingCursorScope&) = delete;
    ChangingCursorScope& operator=(const ChangingCursorScope&) = delete;

private:
    bool m_shown = false;
};

// Maps each single-property list type to the property its entries set. Any other type yields an
// empty name. parseGeneralKey calls it only for types other than MultiLines and OtherStrings, and
// Locales entries never reach the property lookup.
const char* categoryProperty(TStringsType type)
{
    switch (type) {
    case TStringsType::stCaptions:
        return "Caption";
    case TStringsType::stHints:
        return "Hint";
    case TStringsType::stDisplayLabels:
        return "DisplayLabel";
    case TStringsType::stFonts:
        return "Font";
    default:
        return "";
    }
}

// The key of a general list: the component, its property and an optional property of the property's
// object. Captions, Hints, DisplayLabels and Fonts name only the component.
struct GeneralKey {
    QString component;
    QString property;
    QString subProperty;
};

// For Captions, Hints, DisplayLabels and Fonts the whole key is the component, e.g. "Button1"
// gives {"Button1", "Caption", ""}. For MultiLines and OtherStrings the key is split at the first
// two dots: "Memo1.Lines" gives {"Memo1", "Lines", ""}, and "Edit1.Font.Name" gives {"Edit1",
// "Font", "Name"}. Anything after the second dot stays in subProperty, so "a.b.c.d" gives
// subProperty "c.d".
GeneralKey parseGeneralKey(const QString& key, TStringsType type)
{
    if (type != TStringsType::stMultiLines && type != TStringsType::stOtherStrings)
        return {key, QString::fromLatin1(categoryProperty(type)), {}};
    const qsizetype dot = key.indexOf(u'.');
    if (dot < 0)
        return {key, {}, {}};
    const qsizetype second = key.indexOf(u'.', dot + 1);
    if (second < 0)
        return {key.left(dot), key.mid(dot + 1), {}};
    return {key.left(dot), key.mid(dot + 1, second - dot - 1), key.mid(second + 1)};
}

// The enumeration is read as text, so only the exact value "True" counts as on.
bool parentFontOn(const QObject* target)
{
    return rtti::readEnumeration(target, QStringLiteral("ParentFont")) == QLatin1String("True");
}

// Overwrites the list (the property of holder) line by line from lines, each line as the set-string hook
// leaves it, appends what is missing and deletes from the end what is left over; the list is never
// cleared, so a list control keeps its choice.
void replaceInPlace(TStrings& target, QObject* holder, const QString& property, const QStringList& lines)
{
    // A sorted list would move items as they are written, so sorting is switched off while line k
    // is written to position k, and switched back on afterwards.
    auto* sortable = qobject_cast<TStringList*>(&target);
    const bool wasSorted = sortable && sortable->Sorted();
    if (wasSorted)
        sortable->SetSorted(false);
    for (qsizetype k = 0; k < lines.size(); ++k) {
        // Each line is compared and stored as the hook returns it for this holder and property, so
        // an unchanged hooked line is not rewritten.
        const QString line = HookedString(holder, property, lines[k]);
        if (k < target.Count()) {
            if (target.Get(static_cast<int>(k)) != line)
                target.Put(static_cast<int>(k), line);
        } else {
            target.Add(line);
        }
    }
    // Deleting from the end keeps the indices of the earlier lines stable.
    while (target.Count() > lines.size())
        target.Delete(target.Count() - 1);
    if (wasSorted)
        sortable->SetSorted(true);
}

// Splits comma text through a scratch TStringList, so quoting follows TStringList's comma-text
// rules.
QStringList commaTextLines(const QString& value)
{
    TStringList lines;
    lines.SetCommaText(value);
    return lines.ToStringList();
}

// Splits at line breaks through TStringList's Text, unlike the comma text used by general lists.
QStringList textLines(const QString& value)
{
    TStringList lines;
    lines.SetText(value);
    return lines.ToStringList();
}

// Tests the property's kind against the set of string kinds.
bool isStringKind(const rtti::PropInfo& prop)
{
    return rtti::tkStrings & rtti::kind(prop.kind);
}

// A string list property (or a string list sub-property of the property's object) takes the value's
// comma-text items. A list control keeps its chosen item and a memo its word wrap.
void applyMultiLines(QObject* component, const rtti::PropInfo& prop, const QString& subProperty, const QString& value)
{
    // An empty translation never empties a list.
    if (value.isEmpty())
        return;
    // Only a class-type property can hold the list or the object that owns the sub-property.
    QObject* object = prop.kind == TypeKind::tkClass ? rtti::readObject(component, prop.name) : nullptr;
    if (!subProperty.isEmpty()) {
        auto* lines = qobject_cast<TStrings*>(object ? rtti::readObject(object, subProperty) : nullptr);
        // Comparing comma texts first means an unchanged list is not touched at all.
        if (lines && lines->CommaText() != value)
            replaceInPlace(*lines, object, subProperty, commaTextLines(value));
        return;
    }
    auto* lines = qobject_cast<TStrings*>(object);
    if (!lines || lines->CommaText() == value)
        return;
    // ItemIndex is read before the lines change and written back after, but only when the
    // component has an integer ItemIndex property.
    const auto itemIndex = rtti::findProp(component, QStringLiteral("ItemIndex"), rtti::kind(TypeKind::tkInteger))
                               ? rtti::readInteger(component, QStringLiteral("ItemIndex"))
                               : std::nullopt;
    // For a memo with word wrap on, wrap is switched off before the lines are written and back on
    // after.
    const bool memo = rtti::inheritsFrom(component, QStringLiteral("TMemo"));
    const bool wordWrap = memo && rtti::readEnumeration(component, QStringLiteral("WordWrap")) == u"True";
    if (wordWrap)
        rtti::writeEnumeration(component, QStringLiteral("WordWrap"), QStringLiteral("False"));
    replaceInPlace(*lines, component, prop.name, commaTextLines(value));
    if (itemIndex)
        rtti::writeInteger(component, QStringLiteral("ItemIndex"), *itemIndex);
    if (wordWrap)
        rtti::writeEnumeration(component, QStringLiteral("WordWrap"), QStringLiteral("True"));
}

// A string property (or a string sub-property of the property's object) takes the value when it
// differs. A display label or other string that is a relative file name already expanded stays.
void applyText(QObject* component, const rtti::PropInfo& prop, const QString& subProperty, const QString& value,
               TStringsType type)
{
    // An empty value leaves the property as it is.
    if (value.isEmpty())
        return;
    // Only OtherStrings keys can carry a sub-property. A missing object or sub-property ends the
    // call without a write.
    if (type == TStringsType::stOtherStrings && !subProperty.isEmpty()) {
        QObject* object = prop.kind == TypeKind::tkClass ? rtti::readObject(component, prop.name) : nullptr;
        const auto sub = object ? rtti::findProp(object, subProperty) : std::nullopt;
        if (sub && GetStringPropValue(object, *sub) != value)
            SetStringPropValue(object, *sub, value);
        return;
    }
    // A key naming a non-string property is skipped.
    if (!isStringKind(prop))
        return;
    const QString current = GetStringPropValue(component, prop);
    if (current == value)
        return;
    // When the value is relative (contains ".." or ".\") and QFileInfo's absolute form of it
    // equals the current text, the expanded text is kept.
    if ((type == TStringsType::stDisplayLabels || type == TStringsType::stOtherStrings) &&
        (value.contains(QLatin1String("..")) || value.contains(QLatin1String(".\\"))) &&
        QFileInfo(value).absoluteFilePath() == current)
        return;
    SetStringPropValue(component, prop, value);
}

} // namespace

void TtrCustomLang::SetActiveLanguage(int n)
{
    // Selecting the current language does nothing, and fires neither event.
    if (n == m_actLang)
        return;
    // Out-of-range numbers are dropped silently while loading. Otherwise they go to
    // CheckActiveLanguage, and if that returns, the switch goes on with n.
    if (n < 1 || n > m_numLang) {
        if (m_loading)
            return;
        CheckActiveLanguage(n);
    }
    // -1 selects every category in ChangeLanguage.
    m_propForChange = -1;
    const bool designed = designing();
    // At design time no cursor is shown. The scope lives until the function returns, including on
    // a veto.
    const ChangingCursorScope cursor(designed ? -1 : m_changingCursor);
    // What the designer set in the window is kept as the texts of the language it leaves.
    if (designed && (m_dispatcher || !m_loading))
        BuildList();
    // The handler can veto through allowChange. A veto returns before m_actLang changes, although
    // the design-time BuildList has already run.
    if (!m_loading && !m_dontFireChanging && m_onLanguageChanging) {
        bool allowChange = true;
        m_onLanguageChanging(this, n, allowChange);
        if (!allowChange)
            return;
    }
    // While loading only the number is stored; the texts are applied later by a ChangeLanguage
    // call.
    m_actLang = n;
    if (m_loading)
        return;
    // Languages are numbered from 1, so language n's name sits at index n - 1. m_language is set
    // only when that many names exist.
    if (m_langNames->Count() >= n)
        m_language = m_langNames->Get(n - 1);
    ChangeLanguage();
}

bool TtrCustomLang::testModeActive() const
{
    // Test mode needs a dispatcher whose test-mode info is active.
    return m_dispatcher && m_dispatcher->TestModeInfo()->Active();
}

void TtrCustomLang::ChangeLanguage()
{
    // Without an owner, or while the shared BlockLanguageChanging flag is set, nothing is applied
    // and no event fires.
    if (!m_owner || BlockLanguageChanging)
        return;
    UpdateCurrentCharset();
    // m_propForChange is -1 for a full change, or the number of the single list type to apply.
    const auto selected = [this](TStringsType type) {
        return m_propForChange == -1 || m_propForChange == static_cast<int>(type);
    };
    // Extended items are translated either before or after all lists, and only on a full change.
    if (m_translateExtendedFirst && m_propForChange == -1)
        ChangeLangForExtended();
    try {
        applyOwnerText(Captions(), "Caption");
        applyOwnerText(Hints(), "Hint");
    } catch (...) {
        // The owner's own texts never stop the switch.
    }
    // Order matters here: the owner's texts come first, then captions, hints, display labels,
    // fonts, the owner's font, multi-lines, other strings, locales and collections.
    for (TStringsType type : {TStringsType::stCaptions, TStringsType::stHints, TStringsType::stDisplayLabels})
        if (selected(type))
            ApplyList(list(type), type);
    // A charset-only change also runs the font pass, because charsets are applied there together
    // with font names.
    if ((selected(TStringsType::stFonts) || m_propForChange == static_cast<int>(TStringsType::stCharSets)) &&
        !m_dontHandleFonts)
        ApplyList(Fonts(), TStringsType::stFonts);
    // The owner's font is applied whatever category is selected.
    applyOwnerFont();
    for (TStringsType type : {TStringsType::stMultiLines, TStringsType::stOtherStrings})
        if (selected(type))
            ApplyList(list(type), type);
    // Locales are applied only when m_sysChange is set.
    if (m_sysChange && selected(TStringsType::stLocales))
        ApplyList(Locales(), TStringsType::stLocales);
    if (selected(TStringsType::stCollections))
        ApplyList(Collections(), TStringsType::stCollections);
    if (!m_translateExtendedFirst && m_propForChange == -1)
        ChangeLangForExtended();
    // Fires after every list has been written.
    if (m_onChangeLanguage)
        m_onChangeLanguage(this);
}

// Looks up the active language's text first, using memory except for fonts, locales and charsets.
// If that is empty, test mode gives a pseudo-translation for languages above 1 (not for fonts or
// locales). If it is still empty, ttGetDefault falls back to field 1, the first language's text.
// Example: with language 2 empty, test mode off and ttGetDefault, the result is field 1's text.
QString TtrCustomLang::entryValue(const QString& entry, TStringsType type) const
{
    const QChar d = Delim();
    const bool useMemory =
        type != TStringsType::stFonts && type != TStringsType::stLocales && type != TStringsType::stCharSets;
    QString value = GetLangValue(entry, d, m_actLang, useMemory);
    if (value.isEmpty() && testModeActive() && m_actLang > 1 && type != TStringsType::stFonts &&
        type != TStringsType::stLocales)
        value = GetPseudoTranslation(entry, d);
    if (value.isEmpty() && m_translateType == TTranslateType::ttGetDefault)
        value = i18n::ExtractLangField(entry, d, 1);
    return value;
}

// Reads only entry 0, and only when that entry's key matches the owner's class name. It skips an
// empty list, an untranslated owner, a smart-excluded owner property, and an owner without that
// string property. An empty final value leaves the property.
void TtrCustomLang::applyOwnerText(TStrings* texts, const char* property)
{
    const QString ownerClass = GetOwnerClassName();
    const QString name = QString::fromLatin1(property);
    if (texts->Count() == 0 || !IsOwnerTranslated() || m_smartExcludeProps->IndexOf(ownerClass + u'.' + name) >= 0 ||
        !HasProperty(m_ownerObject, name, rtti::tkStrings))
        return;
    const QString entry = texts->Get(0);
    const QChar d = Delim();
    if (!i18n::SameKey(i18n::ExtractLangField(entry, d, 0), ownerClass))
        return;
    QString value = GetLangValue(entry, d, m_actLang);
    if (value.isEmpty() && testModeActive() && m_actLang > 1)
        value = GetPseudoTranslation(entry, d);
    if (value.isEmpty() && m_translateType == TTranslateType::ttGetDefault)
        value = i18n::ExtractLangField(entry, d, 1);
    if (!value.isEmpty())
        SetStringPropByName(m_ownerObject, name, value);
}

// Reads the active language's field directly, with no memory lookup and no pseudo-translation,
// falling back to field 1 under ttGetDefault. The charset comes from the owner's CharSets entry,
// matched with case, and is set even when the name is empty.
void TtrCustomLang::applyOwnerFont()
{
    const QString ownerClass = GetOwnerClassName();
    if (Fonts()->Count() == 0 || !IsOwnerTranslated() ||
        m_smartExcludeProps->IndexOf(ownerClass + QStringLiteral(".Font")) >= 0 ||
        !HasProperty(m_ownerObject, QStringLiteral("Font"), rtti::kind(TypeKind::tkClass), QStringLiteral("TFont")))
        return;
    const QString entry = Fonts()->Get(0);
    const QChar d = Delim();
    if (!i18n::SameKey(i18n::ExtractLangField(entry, d, 0), ownerClass))
        return;
    auto* font = qobject_cast<TFont*>(rtti::readObject(m_ownerObject, QStringLiteral("Font")));
    if (!font)
        return;
    QString value = i18n::ExtractLangField(entry, d, m_actLang);
    if (value.isEmpty() && m_translateType == TTranslateType::ttGetDefault)
        value = i18n::ExtractLangField(entry, d, 1);
    if (!value.isEmpty())
        font->SetName(value);
    const auto charset = i18n::CharsetCode(GetStringValue(CharSets(), ownerClass, m_actLang), Qt::CaseSensitive);
    if (charset)
        font->SetCharset(*charset);
}

void TtrCustomLang::ApplyList(TStrings* target, TStringsType type)
{
    // A null list is ignored. DelOldNames prunes the list before it is checked for being empty.
    if (!target)
        return;
    DelOldNames(target, type);
    if (target->Count() == 0)
        return;
    if (type == TStringsType::stCollections)
        applyCollections(target);
    else
        applyGeneralList(target, type);
}

QObject* TtrCustomLang::ownerOrComponent(const QString& name) const
{
    // A component found by name wins. The owner matches its class name, or its object name only
    // when that name is non-empty, so an empty key never selects an unnamed owner.
    if (QObject* component = m_owner->FindComponent(name))
        return component;
    if (name == GetOwnerClassName() || (!name.isEmpty() && name == m_ownerObject->objectName()))
        return m_ownerObject;
    return nullptr;
}

void TtrCustomLang::applyGeneralList(TStrings* target, TStringsType type)
{
    const QChar d = Delim();
    const QString ownerClass = GetOwnerClassName();
    int first = 0;
    // When the owner is a form, is translated, and entry 0 contains the owner's class followed by
    // the delimiter, entry 0 is skipped.
    if ((type == TStringsType::stCaptions || type == TStringsType::stHints || type == TStringsType::stFonts) &&
        rtti::inheritsFrom(m_ownerObject, QStringLiteral("TForm")) && IsOwnerTranslated() &&
        target->Get(0).contains(ownerClass + d))
        first = 1; // the owner's own texts are set by ChangeLanguage
    for (int i = first; i < target->Count(); ++i) {
        const QString entry = target->Get(i);
        const QString key = i18n::ExtractLangField(entry, d, 0);
        const GeneralKey parsed = parseGeneralKey(key, type);
        // Components listed in m_doNotTranslate are skipped by name.
        if (m_doNotTranslate->IndexOf(parsed.component) >= 0)
            continue;
        const QString value = entryValue(entry, type);
        // Locale entries go to the locale formats with the whole key; no component is looked up.
        if (type == TStringsType::stLocales) {
            i18n::ApplyLocaleValue(LocaleFormat, key, value);
            continue;
        }
        QObject* component = ownerOrComponent(parsed.component);
        if (!component)
            continue;
        const auto prop = rtti::findProp(component, parsed.property);
        // The property must be both readable and writable.
        if (!prop || !prop->readable() || !prop->writable())
            continue;
        try {
            switch (type) {
            case TStringsType::stFonts: {
                auto* font = qobject_cast<TFont*>(rtti::readObject(component, prop->name));
                if (!font)
                    break;
                // With ParentFont on, neither the charset nor the name is written, so the
                // component keeps following its parent.
                const bool followsParent = parentFontOn(component);
                const auto charset =
                    i18n::CharsetCode(GetStringValue(CharSets(), parsed.component, m_actLang), Qt::CaseInsensitive);
                if (charset && !followsParent)
                    font->SetCharset(*charset);
                if (!value.isEmpty() && !followsParent) {
                    font->SetName(value);
                    // The font object is written back to the property after its name changes.
                    rtti::writeObject(component, prop->name, font);
                }
                break;
            }
            case TStringsType::stMultiLines:
                applyMultiLines(component, *prop, parsed.subProperty, value);
                break;
            // Captions, hints, display labels and other strings all go through applyText.
            default:
                try {
                    applyText(component, *prop, parsed.subProperty, value, type);
                } catch (...) {
                    // A text that cannot be set leaves the property as it was.
                }
            }
        } catch (const EListError&) {
            // A list index out of range leaves that entry.
        }
    }
}

// i moves on only when an entry is kept. After a deletion the next entry slides into i. Entries
// with an unparseable key, or with a component in m_doNotTranslate, are kept untouched.
void TtrCustomLang::applyCollections(TStrings* target)
{
    const QChar d = Delim();
    for (int i = 0; i < target->Count();) {
        const QString entry = target->Get(i);
        const auto key = i18n::ParseCollectionKey(i18n::ExtractLangField(entry, d, 0));
        if (!key || m_doNotTranslate->IndexOf(key->component) >= 0) {
            ++i;
            continue;
        }
        const QString value = entryValue(entry, TStringsType::stCollections);
        // Resolves the entry's property step by step: false deletes the entry, true keeps it (when a
        // step holds no object yet, or the value is applied).
        const auto apply = [&]() -> bool {
            QObject* component = m_owner->FindComponent(key->component);
            // The path is component.collection[index].property, or
            // component.subObject.collection[index].property when a sub-object is named.
            const QString first = key->subObject.isEmpty() ? key->collection : key->subObject;
            if (!component || !rtti::findProp(component, first))
                return false;
            QObject* holder = rtti::readObject(component, first);
            if (!key->subObject.isEmpty()) {
                if (!holder)
                    return true;
                holder = rtti::readObject(holder, key->collection);
            }
            auto* collection = qobject_cast<TCollection*>(holder);
            // A missing collection, item or property deletes the entry.
            QObject* item = collection ? collection->Item(key->index) : nullptr;
            auto prop = item ? rtti::findProp(item, key->property) : std::nullopt;
            if (!prop)
                return false;
            if (!key->subProperty.isEmpty()) {
                // A sub-property is followed only through a readable, writable class property. The
                // sub-property's object then takes the item's place.
                QObject* object = prop->kind == TypeKind::tkClass && prop->readable() && prop->writable()
                                      ? rtti::readObject(item, prop->name)
                                      : nullptr;
                prop = object ? rtti::findProp(object, key->subProperty) : std::nullopt;
                if (!prop)
                    return false;
                item = object;
            }
            // A class-type property is written only when it is a string list and the value is
            // non-empty. Its lines come from line breaks, and any other object is kept unchanged.
            if (prop->kind == TypeKind::tkClass) {
                QObject* object = rtti::readObject(item, prop->name);
                if (!object)
                    return false;
                auto* lines = qobject_cast<TStrings*>(object);
                if (lines && !value.isEmpty() && lines->Text() != value)
                    replaceInPlace(*lines, item, prop->name, textLines(value));
                return true;
            }
            if (!prop->readable() || !prop->writable())
                return false;
            // The current value is read through the meta-property and compared as text before the
            // write.
            if (!value.isEmpty() && prop->meta.read(item).toString() != value)
                SetStringPropValue(item, *prop, value);
            return true;
        };
        if (apply())
            ++i;
        else
            target->Delete(i);
    }
}
