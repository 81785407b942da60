// The translation lists rebuilt from the owner's components and published properties: an entry for every
// translatable property that has none, the entries of excluded properties deleted, the owner's own
// entries first, and the translations of renamed or re-created components carried over by their text.

#include "i18n/TranslationComponent.h"

#include "base/Charsets.h"
#include "base/Strings.h"
#include "i18n/EntryFields.h"
#include "i18n/LangDispatcher.h"
#include "i18n/StringProperties.h"
#include "ui/Collection.h"
#include "ui/ComponentOwner.h"
#include "ui/Published.h"

#include <functional>

namespace {

using rtti::TypeKind;

// The first entry that begins with prefix; -1 when none.
int EntryWithPrefix(const TStrings& list, const QString& prefix)
{
    // Linear scan. The prefix usually ends with the delimiter, so "Button1" plus the delimiter
    // does not match "Button10".
    for (int i = 0; i < list.Count(); ++i)
        if (list.Get(i).startsWith(prefix))
            return i;
    return -1;
}

// Example with ';' as the delimiter: "Form1;Title;;" gives "Form1". An entry without the delimiter
// gives an empty key.
QString KeyBeforeDelimiter(const QString& entry, QChar d)
{
    const qsizetype at = entry.indexOf(d);
    return at < 0 ? QString() : entry.left(at);
}

// Both the translation component and the dispatcher are left out of translation.
bool IsTranslationComponent(const QObject* component)
{
    return qobject_cast<const TtrCustomLang*>(component) || qobject_cast<const TtrLangDispatcher*>(component);
}

// Only a class property named Font whose type name is TFont counts; anything else gives null.
QObject* FontOf(const QObject* component)
{
    if (!component)
        return nullptr;
    const auto font = rtti::findProp(component, QStringLiteral("Font"), rtti::kind(TypeKind::tkClass));
    return font && font->typeName == QLatin1String("TFont") ? rtti::readObject(component, font->name) : nullptr;
}

} // namespace

// An empty name when the component has no TFont.
QString TtrCustomLang::ComponentFontName(const QObject* component)
{
    const QObject* font = FontOf(component);
    return font ? rtti::readString(font, QStringLiteral("Name")) : QString();
}

// 0 when the component has no TFont or the charset cannot be read.
int TtrCustomLang::ComponentFontCharset(const QObject* component)
{
    const QObject* font = FontOf(component);
    return font ? int(rtti::readInteger(font, QStringLiteral("Charset")).value_or(0)) : 0;
}

// Matches on the text GetTextFromByIndex returns for each removed entry and returns the whole
// entry. Outside BuildList the list is null, so the result is empty.
QString TtrCustomLang::FindRemovedEntry(const QString& text) const
{
    if (!m_removedEntries)
        return {};
    for (int i = 0; i < m_removedEntries->Count(); ++i)
        if (GetTextFromByIndex(m_removedEntries, i, true) == text)
            return m_removedEntries->Get(i);
    return {};
}

bool TtrCustomLang::designing() const
{
    return m_owner && m_owner->Designing();
}

// The DFM-data event fires only when replaceStringValue reports that it changed the stored text.
void TtrCustomLang::replaceStoredText(TStrings* target, const QString& value, const QString& key)
{
    if (replaceStringValue(target, value, key, m_actLang) && m_onDFMDataChanged)
        m_onDFMDataChanged(this);
}

void TtrCustomLang::mergeRule(TStrings* target, const QString& key, const QString& prefix, const QString& value,
                              bool* added, bool listText)
{
    // An entry of the key keeps its texts: outside design time nothing takes them from the property.
    *added = false;
    // listText accepts a stored text that lacks only the trailing line break a list's Text adds,
    // e.g. stored "a\r\nb" and value "a\r\nb\r\n". A differing value is stored when the old text
    // is non-empty or language 1 is active, so an empty later-language text is not filled in.
    if (const int found = EntryWithPrefix(*target, prefix); found >= 0) {
        if (!designing())
            return;
        const QString text = GetTextFromByIndex(target, found, false);
        const bool same = text == value || (listText && text + QStringLiteral("\r\n") == value);
        if (!same && (!text.isEmpty() || m_actLang == 1))
            replaceStoredText(target, value, key);
        return;
    }
    const QChar d = Delim();
    // A removed entry with the same text gives its texts, for all languages, to the new key.
    // Example: "OldBtn;OK;Okay;" becomes "Button1;OK;Okay;".
    const QString removed = FindRemovedEntry(value);
    if (!removed.isEmpty()) {
        target->Add(key + d + removed.mid(removed.indexOf(d) + 1));
        *added = true;
        return;
    }
    if (m_autoSkipEmpties && value.isEmpty())
        return;
    // The value is followed by m_numLang delimiters. With 3 languages, "Button1;OK;;;" with ';' as
    // the delimiter.
    target->Add(key + d + value + QString(m_numLang, d));
    *added = true;
}

void TtrCustomLang::buildOwnerText(TStrings* texts, const QString& property, TStringsType type)
{
    const QString ownerClass = GetOwnerClassName();
    if (!HasProperty(m_ownerObject, property, rtti::tkStrings))
        return;
    // A smart-excluded owner property loses its entry. An excluded one, or an untranslated owner,
    // keeps its entry as it is.
    if (m_smartExcludeProps->IndexOf(ownerClass + u'.' + property) >= 0) {
        DeleteEntry(texts, ownerClass, type, property);
        return;
    }
    if (m_excludedProperties->IndexOf(property) >= 0 || !IsOwnerTranslated())
        return;
    const QString value = GetStringPropByName(m_ownerObject, property);
    if ((m_autoSkipEmpties && value.isEmpty()) || IsValueFromAction(m_ownerObject, type))
        return;
    const QChar d = Delim();
    const QString ownerName = m_ownerObject->objectName();
    // The same layout as mergeRule's new entry: the value, then m_numLang delimiters in total.
    const QString fresh = ownerClass + d + value + d + QString(m_numLang - 1, d);
    if (texts->Count() > 0) {
        const QString first = texts->Get(0);
        const QString key0 = KeyBeforeDelimiter(first, d);
        const bool sameText = !value.isEmpty() && i18n::ExtractLangField(first, d, 1) == value;
        // Entry 0 is given the class name as its key when it is keyed by the owner's object name,
        // or by another key with the same first-language text. Example: "TForm1;Title;;" becomes
        // "TForm2;Title;;" when the owner class is TForm2.
        if (first.contains(d) && ((key0 != ownerClass && key0 != ownerName && sameText) || key0 == ownerName))
            texts->Put(0, ownerClass + first.mid(first.indexOf(d)));
        const QString head = texts->Get(0);
        // The check is by substring. A head naming neither class nor object gets the owner's entry
        // inserted before it, since the apply side reads only entry 0.
        if (!head.contains(ownerClass) && (ownerName.isEmpty() || !head.contains(ownerName)))
            texts->Insert(0, fresh);
    } else {
        texts->Add(fresh);
    }
    // Keeps the active language's field equal to the property's current value.
    if (i18n::ExtractLangField(texts->Get(0), d, m_actLang) != value)
        replaceStoredText(texts, value, ownerClass);
}

void TtrCustomLang::buildOwnerFont()
{
    const QString ownerClass = GetOwnerClassName();
    if (!HasProperty(m_ownerObject, QStringLiteral("Font"), rtti::kind(TypeKind::tkClass), QStringLiteral("TFont")))
        return;
    // Smart exclusion removes both the font entry and the charset entry of the owner.
    if (m_smartExcludeProps->IndexOf(ownerClass + QStringLiteral(".Font")) >= 0) {
        DeleteEntry(Fonts(), ownerClass, TStringsType::stFonts, QStringLiteral("Font"));
        DeleteEntry(CharSets(), ownerClass, TStringsType::stCharSets, QStringLiteral("Charset"));
        return;
    }
    if (m_excludedProperties->IndexOf(QStringLiteral("Font")) >= 0 || !IsOwnerTranslated())
        return;
    const QChar d = Delim();
    const QString ownerName = m_ownerObject->objectName();
    const QString fontName = ComponentFontName(m_ownerObject);
    const QString charsetName = i18n::CharsetName(ComponentFontCharset(m_ownerObject));
    // Charset entries are kept in step with fonts unless Charset is an excluded property.
    const bool withCharset = m_excludedProperties->IndexOf(QStringLiteral("Charset")) < 0;
    // Re-keys entry 0 the same way buildOwnerText does, comparing the first-language text with the
    // owner's current font name or charset name.
    const auto rekey = [&](TStrings* texts, const QString& current) {
        if (texts->Count() == 0)
            return;
        const QString first = texts->Get(0);
        const QString key0 = KeyBeforeDelimiter(first, d);
        const bool sameText = i18n::ExtractLangField(first, d, 1) == current;
        if (first.contains(d) && ((key0 != ownerClass && key0 != ownerName && sameText) || key0 == ownerName))
            texts->Put(0, ownerClass + first.mid(first.indexOf(d)));
    };
    rekey(Fonts(), fontName);
    rekey(CharSets(), charsetName);
    const QString font = ownerClass + d + fontName + d + QString(m_numLang - 1, d);
    const QString charset = ownerClass + d + charsetName + d + QString(m_numLang - 1, d);
    if (Fonts()->Count() > 0) {
        const QString head = Fonts()->Get(0);
        if (!head.contains(ownerClass) && (ownerName.isEmpty() || !head.contains(ownerName))) {
            Fonts()->Insert(0, font);
            if (withCharset)
                CharSets()->Insert(0, charset);
        }
        // A charset entry is added even when the font head already existed but CharSets is empty.
        if (CharSets()->Count() == 0 && withCharset)
            CharSets()->Add(charset);
    } else {
        Fonts()->Add(font);
        if (withCharset)
            CharSets()->Add(charset);
    }
    if (i18n::ExtractLangField(Fonts()->Get(0), d, m_actLang) != fontName)
        replaceStoredText(Fonts(), fontName, ownerClass);
}

QList<QObject*> TtrCustomLang::translatedComponents() const
{
    QList<QObject*> components;
    // A component is left out when it is a translation component, or when m_doNotTranslate lists
    // its object name or "!" followed by its class name.
    for (QObject* component : m_owner->Components())
        if (!IsTranslationComponent(component) && m_doNotTranslate->IndexOf(component->objectName()) < 0 &&
            m_doNotTranslate->IndexOf(u'!' + rtti::delphiClassName(component)) < 0)
            components.append(component);
    return components;
}

void TtrCustomLang::BuildOneList(TStrings* target, TStringsType type)
{
    const QChar d = Delim();
    for (QObject* component : translatedComponents()) {
        const QString name = component->objectName();
        const QString className = rtti::delphiClassName(component);
        for (const rtti::PropInfo& prop : rtti::publishedProps(component)) {
            // Apart from the four single-property types, a class property is taken as a list when
            // its type name is TStrings, when IsStringsTypeClass accepts it, or when its current
            // object is a TStrings.
            const bool selected =
                type == TStringsType::stCaptions        ? prop.name == QLatin1String("Caption")
                : type == TStringsType::stHints         ? prop.name == QLatin1String("Hint")
                : type == TStringsType::stDisplayLabels ? prop.name == QLatin1String("DisplayLabel")
                : type == TStringsType::stFonts
                    ? prop.name == QLatin1String("Font") && prop.typeName == QLatin1String("TFont")
                    : prop.kind == TypeKind::tkClass &&
                          (prop.typeName.compare(QLatin1String("TStrings"), Qt::CaseInsensitive) == 0 ||
                           IsStringsTypeClass(prop.typeName) ||
                           qobject_cast<TStrings*>(rtti::readObject(component, prop.name)));
            // Entries are keyed by name, so unnamed components are skipped.
            if (!selected || name.isEmpty())
                continue;
            const bool parentFont =
                type == TStringsType::stFonts &&
                rtti::readEnumeration(component, QStringLiteral("ParentFont")) == QLatin1String("True");
            // An excluded property, or a font following its parent, loses its entry. For fonts the
            // charset entry goes too.
            if (IsPropertyExcluded(name, prop.name) || parentFont) {
                DeleteEntry(target, name, type, prop.name);
                if (type == TStringsType::stFonts)
                    DeleteEntry(CharSets(), name, TStringsType::stCharSets, prop.name);
                continue;
            }
            if (!prop.readable() || !prop.writable())
                continue;
            QString value, charset;
            if (type == TStringsType::stFonts) {
                value = ComponentFontName(component);
                charset = i18n::CharsetName(ComponentFontCharset(component));
                if (!charset.isEmpty())
                    charset += QString(m_numLang, d);
            } else if (type == TStringsType::stMultiLines) {
                // TFormStorage lists are never collected.
                if (className == QLatin1String("TFormStorage"))
                    continue;
                const auto* lines = qobject_cast<const TStrings*>(rtti::readObject(component, prop.name));
                value = lines ? lines->CommaText() : QString();
            } else {
                value = GetStringPropValue(component, prop);
            }
            // A menu separator caption "-" gets no entry.
            if (type == TStringsType::stCaptions && className == QLatin1String("TMenuItem") &&
                value == QLatin1String("-"))
                continue;
            const bool multi = type == TStringsType::stMultiLines;
            // Multi-line keys are "Component.Property" and are matched without a delimiter. Other
            // keys are the component name, matched with the delimiter.
            const QString key = multi ? name + u'.' + prop.name : name;
            const QString prefix = multi ? key : key + d;
            const bool existed = EntryWithPrefix(*target, prefix) >= 0;
            // A value taken from an action gets no new entry, but an existing entry is still
            // merged.
            if (!existed && IsValueFromAction(component, type))
                continue;
            // The removed entry is looked up before mergeRule so that its charsets can follow it.
            const QString removed = existed ? QString() : FindRemovedEntry(value);
            bool added = false;
            mergeRule(target, key, prefix, value, &added);
            if (type != TStringsType::stFonts || IsPropertyExcluded(name, QStringLiteral("Charset")))
                continue;
            // For an existing font entry, a charset entry is added only if the component has none
            // and the charset name is known.
            if (existed) {
                if (EntryWithPrefix(*CharSets(), name + d) < 0 && !charset.isEmpty())
                    CharSets()->Add(name + d + charset);
            } else if (added && !removed.isEmpty()) {
                // The charsets of the component's old key, language by language.
                const QString oldKey = KeyBeforeDelimiter(removed, d);
                QString entry = name + d;
                const int active = m_actLang;
                // GetTextFrom reads the active language, so m_actLang is stepped through every
                // language and then restored. With 2 languages the result is name, d, cs1, d, cs2,
                // d.
                for (int n = 1; n <= m_numLang; ++n) {
                    m_actLang = n;
                    entry += GetTextFrom(CharSets(), oldKey, true) + d;
                }
                m_actLang = active;
                CharSets()->Add(entry);
            } else if (added && !charset.isEmpty()) {
                CharSets()->Add(name + d + charset);
            }
        }
    }
}

void TtrCustomLang::buildOtherStrings()
{
    TStrings* target = OtherStrings();
    const QChar d = Delim();
    const QString ownerClass = GetOwnerClassName();
    QList<std::pair<QObject*, QString>> visited;
    // The owner is visited under its class name unless m_doNotTranslate lists it; components are
    // visited under their object names.
    if (m_doNotTranslate->IndexOf(ownerClass) < 0)
        visited.append({m_ownerObject, ownerClass});
    for (QObject* component : translatedComponents())
        visited.append({component, component->objectName()});
    static const QStringList ownLists{QStringLiteral("Caption"), QStringLiteral("Hint"),
                                      QStringLiteral("DisplayLabel")};
    for (const auto& [object, keyName] : visited) {
        for (const rtti::PropInfo& prop : rtti::publishedProps(object)) {
            // A class property named Properties is read through buildSubObjectStrings instead of
            // as a single string.
            if (prop.kind == TypeKind::tkClass && prop.name == QLatin1String("Properties")) {
                buildSubObjectStrings(object, keyName);
                continue;
            }
            // Non-string properties, Name, and the properties with their own lists (matched
            // without case) are skipped.
            if (!(rtti::tkStrings & rtti::kind(prop.kind)) || prop.name == QLatin1String("Name") ||
                ownLists.contains(prop.name, Qt::CaseInsensitive))
                continue;
            if (IsPropertyExcluded(keyName, prop.name)) {
                DeleteEntry(target, keyName, TStringsType::stOtherStrings, prop.name);
                continue;
            }
            // Exclusion is applied before this check, so an unnamed key can still lose entries but
            // never gains one.
            if (!prop.readable() || !prop.writable() || keyName.isEmpty())
                continue;
            const QString key = keyName + u'.' + prop.name;
            bool added = false;
            mergeRule(target, key, key + d, GetStringPropValue(object, prop), &added);
        }
    }
}

void TtrCustomLang::buildCollectionText(const QString& component, const QString& excludedPath, const QString& path,
                                        const QObject* object, const rtti::PropInfo& prop)
{
    TStrings* target = Collections();
    // Exclusion is checked against the component name and the item's property name, while the
    // entry is keyed by the full path.
    if (IsPropertyExcluded(component, excludedPath)) {
        DeleteEntry(target, path, TStringsType::stCollections, prop.name);
        return;
    }
    const QString key = path + u'.' + prop.name;
    bool added = false;
    mergeRule(target, key, key, GetStringPropValue(object, prop), &added);
}

void TtrCustomLang::buildCollections()
{
    TStrings* target = Collections();
    for (QObject* component : translatedComponents()) {
        const QString name = component->objectName();
        for (const rtti::PropInfo& prop : rtti::publishedProps(component, rtti::kind(TypeKind::tkClass))) {
            const auto* collection = qobject_cast<const TCollection*>(rtti::readObject(component, prop.name));
            if (!collection)
                continue;
            if (IsPropertyExcluded(name, prop.name)) {
                DeleteEntry(target, name, TStringsType::stCollections, prop.name + u'[');
                continue;
            }
            for (int k = 0; k < collection->Count(); ++k) {
                QObject* item = collection->Item(k);
                if (!item)
                    continue;
                // Example: "ListView1.Columns[0]", whose caption key becomes
                // "ListView1.Columns[0].Caption".
                const QString itemPath = QStringLiteral("%1.%2[%3]").arg(name, prop.name).arg(k);
                for (const rtti::PropInfo& itemProp : rtti::publishedProps(item)) {
                    if ((rtti::tkStrings & rtti::kind(itemProp.kind)) && itemProp.readable() && itemProp.writable()) {
                        buildCollectionText(name, itemProp.name, itemPath, item, itemProp);
                        continue;
                    }
                    if (itemProp.kind != TypeKind::tkClass)
                        continue;
                    // A component of the window is translated under its own name.
                    QObject* object = rtti::readObject(item, itemProp.name);
                    // Objects that are components of the window are skipped here.
                    if (!object || IsPropertyExcluded(name, itemProp.name) || m_owner->Components().contains(object))
                        continue;
                    const QString path = itemPath + u'.' + itemProp.name;
                    if (const auto* lines = qobject_cast<const TStrings*>(object)) {
                        bool added = false;
                        // A string list is stored as its Text, and listText tolerates the trailing
                        // line break on compare.
                        mergeRule(target, path, path, lines->Text(), &added, true);
                        continue;
                    }
                    for (const rtti::PropInfo& sub : rtti::publishedProps(object, rtti::tkStrings))
                        if (sub.readable() && sub.writable())
                            buildCollectionText(name, sub.name, path, object, sub);
                }
            }
        }
        // Runs after the component's own collections.
        buildSubObjectCollections(component);
    }
}

void TtrCustomLang::BuildList()
{
    // Nothing is built while a binary file is loading or without an owner.
    if (m_trbLoading || !m_owner)
        return;
    // m_raiseExc is off for the whole build and restored after the try, so also after a failure.
    const bool raise = m_raiseExc;
    m_raiseExc = false;
    try {
        buildOwnerText(Captions(), QStringLiteral("Caption"), TStringsType::stCaptions);
        buildOwnerText(Hints(), QStringLiteral("Hint"), TStringsType::stHints);
        buildOwnerFont();
        // A fresh removed-entries list lives only during this run.
        delete m_removedEntries;
        m_removedEntries = new TStringList(this);
        // One category: its pruning, its pass (whose failure ends only that category), the removed
        // entries dropped.
        const auto category = [this](TStrings* target, TStringsType type, const std::function<void()>& pass) {
            DelOldNames(target, type);
            try {
                pass();
            } catch (const std::exception&) {}
            if (type == TStringsType::stFonts)
                DelOldNames(CharSets(), TStringsType::stCharSets);
            // Removed entries are cleared after each category, so one can be reused only within
            // its own category.
            m_removedEntries->Clear();
        };
        const auto excluded = [this](const char* property) {
            return m_excludedProperties->IndexOf(QLatin1String(property)) >= 0;
        };
        for (const auto& [type, property] :
             {std::pair{TStringsType::stCaptions, "Caption"}, std::pair{TStringsType::stHints, "Hint"},
              std::pair{TStringsType::stDisplayLabels, "DisplayLabel"}})
            if (!excluded(property))
                category(GetPropListByType(type), type,
                         [&, type = type] { BuildOneList(GetPropListByType(type), type); });
        // Fonts are skipped when Font is excluded or fonts are not handled; charsets are pruned
        // only with the font pass.
        if (!excluded("Font") && !m_dontHandleFonts)
            category(Fonts(), TStringsType::stFonts, [this] { BuildOneList(Fonts(), TStringsType::stFonts); });
        category(MultiLines(), TStringsType::stMultiLines, [this] {
            BuildOneList(MultiLines(), TStringsType::stMultiLines);
            BuildPropertiesMultiLines();
        });
        category(OtherStrings(), TStringsType::stOtherStrings, [this] { buildOtherStrings(); });
        category(Collections(), TStringsType::stCollections, [this] { buildCollections(); });
        // Invalid entries are purged after all categories, then extended items are refreshed.
        PurgeInvalidEntries();
        RefreshExtendedItems();
    } catch (const std::exception&) {
        // The run ends quietly.
    }
    m_raiseExc = raise;
    // Deleting and nulling the list makes FindRemovedEntry return empty outside BuildList.
    delete m_removedEntries;
    m_removedEntries = nullptr;
}
