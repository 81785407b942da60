// Keeping the lists consistent with the component's settings: excluded properties, entries that no
// longer resolve, renamed components; the queries on Strings and the translation statistics.

#include "i18n/TranslationComponent.h"

#include "base/Strings.h"
#include "i18n/EntryFields.h"
#include "i18n/ExtendedItems.h"
#include "i18n/KeyCompare.h"
#include "i18n/TextHelpers.h"
#include "ui/ComponentOwner.h"

namespace {

using rtti::TypeKind;

// The property a key that names only a component stands for.
QString categoryProperty(TStringsType type)
{
    // Only the five one-property categories map to a property name. Every other category yields an
    // empty string, because its keys carry the property after a dot, as ExcludeFromList and
    // purgeInvalid read them.
    switch (type) {
    case TStringsType::stCaptions:
        return QStringLiteral("Caption");
    case TStringsType::stHints:
        return QStringLiteral("Hint");
    case TStringsType::stDisplayLabels:
        return QStringLiteral("DisplayLabel");
    case TStringsType::stFonts:
        return QStringLiteral("Font");
    case TStringsType::stCharSets:
        return QStringLiteral("CharSet");
    default:
        return {};
    }
}

// The property kinds a category's entries may name.
bool acceptedKind(TStringsType type, TypeKind kind)
{
    // Collection entries accept any kind. Font and multi-line entries need an object-valued
    // property. Every other category needs a kind inside the rtti::tkStrings set, tested as a
    // bitmask against the kind's bit.
    switch (type) {
    case TStringsType::stCollections:
        return true;
    case TStringsType::stFonts:
    case TStringsType::stMultiLines:
        return kind == TypeKind::tkClass;
    default:
        return rtti::tkStrings & rtti::kind(kind);
    }
}

// Filled language fields of an entry (the key and its delimiter dropped), at most languages.
int filledFields(QStringView text, QChar delim, int languages)
{
    // Counts maximal runs of non-delimiter characters, so empty fields between two delimiters do
    // not count: "Hello||Bonjour|" gives 2 whichever columns the texts sit in.
    int runs = 0;
    bool inRun = false;
    for (QChar c : text) {
        if (c == delim) {
            inRun = false;
        } else if (!inRun) {
            inRun = true;
            ++runs;
        }
    }
    // The clamp keeps an entry with surplus fields from counting more than one per language:
    // "a|b|c|" with two languages gives 2.
    return std::min(runs, languages);
}

} // namespace

// A property is excluded by any of four rules, tried in order: the whole path is in the excluded
// list; any dotted part of the path is in that list; the path is Name or "component.path" is in
// the smart-exclude list; or "!", the component's class name and the path are in the smart-exclude
// list.
bool TtrCustomLang::IsPropertyExcluded(const QString& component, const QString& path) const
{
    if (m_excludedProperties->IndexOf(path) >= 0)
        return true;
    // Excluding one segment excludes every nested path through it: with "Font" excluded,
    // "Font.Name" and "Font.Size" are both excluded.
    if (path.contains(u'.')) {
        for (const QString& part : path.split(u'.'))
            if (m_excludedProperties->IndexOf(part) >= 0)
                return true;
    }
    // Name is treated as excluded for every component, whatever the lists hold.
    if (path == u"Name" || m_smartExcludeProps->IndexOf(component + u'.' + path) >= 0)
        return true;
    // The class rule needs the live component. Without an owner, or when no component has that
    // name, only the rules above apply.
    const QObject* found = m_owner ? m_owner->FindComponent(component) : nullptr;
    // For a component whose class name is TLabel and the path Hint, the key looked up is
    // "!TLabel.Hint".
    return found && m_smartExcludeProps->IndexOf(u'!' + rtti::delphiClassName(found) + u'.' + path) >= 0;
}

void TtrCustomLang::ExcludeFromList(TStringsType type)
{
    TStrings* target = GetPropListByType(type);
    if (!target)
        return;
    const QChar d = Delim();
    // With the separators ".", "[" and the delimiter, an entry keyed "Grid.Columns[2].Title"
    // splits into Grid, Columns, "2]" and Title. Fields 2 and 4 are then the collection property
    // and the item property, and each is tested on its own.
    const QString collectionSeparators = QStringLiteral(".[") + d;
    const QString dottedSeparators = QStringLiteral(".") + d;
    // Walks from the end so that Delete(i) never shifts an entry not yet visited.
    for (int i = target->Count() - 1; i >= 0; --i) {
        const QString entry = target->Get(i);
        bool excluded = false;
        if (type == TStringsType::stCollections) {
            const QString component = i18n::ExtractField(1, entry, collectionSeparators);
            excluded = IsPropertyExcluded(component, i18n::ExtractField(2, entry, collectionSeparators)) ||
                       IsPropertyExcluded(component, i18n::ExtractField(4, entry, collectionSeparators));
        } else if (type == TStringsType::stMultiLines || type == TStringsType::stOtherStrings) {
            excluded = IsPropertyExcluded(i18n::ExtractField(1, entry, dottedSeparators),
                                          i18n::ExtractField(2, entry, dottedSeparators));
        } else {
            // One-property lists key their entries by the component name alone, which is field 0
            // of the entry. The property tested is the one the category stands for.
            excluded = IsPropertyExcluded(i18n::ExtractLangField(entry, d, 0), categoryProperty(type));
        }
        if (excluded)
            target->Delete(i);
    }
}

void TtrCustomLang::ExcludeProperties()
{
    const auto excludes = [this](const char* name) {
        return m_excludedProperties->IndexOf(QString::fromLatin1(name)) >= 0;
    };
    const bool captions = excludes("Caption");
    const bool hints = excludes("Hint");
    const bool labels = excludes("DisplayLabel");
    const bool fonts = excludes("Font");
    // Excluding Font also empties the charset list.
    const bool charsets = fonts || excludes("Charset");
    // Only the five one-property lists can be emptied outright. The dotted lists and the
    // collection list are always pruned entry by entry, because one list holds entries for many
    // different properties.
    const std::pair<TStringsType, bool> lists[] = {
        {TStringsType::stCaptions, captions},    {TStringsType::stHints, hints},
        {TStringsType::stDisplayLabels, labels}, {TStringsType::stFonts, fonts},
        {TStringsType::stMultiLines, false},     {TStringsType::stOtherStrings, false},
        {TStringsType::stCollections, false},    {TStringsType::stCharSets, charsets},
    };
    for (const auto& [type, emptied] : lists) {
        if (emptied) {
            if (TStrings* target = GetPropListByType(type))
                target->Clear();
        } else {
            ExcludeFromList(type);
        }
    }
}

void TtrCustomLang::DeleteEntry(TStrings* target, const QString& component, TStringsType type, const QString& property)
{
    if (!target)
        return;
    const QChar d = Delim();
    const bool dotted = type == TStringsType::stMultiLines || type == TStringsType::stOtherStrings;
    // Prefixes by category. Dotted lists use "Comp.Prop" and the delimiter. Collections use
    // "Comp.Prop" with nothing after it, so item entries such as "Comp.Prop[0]..." match.
    // One-property lists use "Comp" and the delimiter.
    const QString prefix = dotted                                ? component + u'.' + property + d
                           : type == TStringsType::stCollections ? component + u'.' + property
                                                                 : component + d;
    for (int i = target->Count() - 1; i >= 0; --i) {
        if (!target->Get(i).startsWith(prefix))
            continue;
        target->Delete(i);
        // Non-collection lists stop at the first match found from the end. Collection lists keep
        // scanning so that every item entry under the prefix is deleted.
        if (type != TStringsType::stCollections)
            return;
    }
}

void TtrCustomLang::purgeInvalid(TStrings* target, TStringsType type)
{
    // Without an owner no component can be looked up, so the list is left as it is instead of
    // being emptied.
    if (!target || !m_owner)
        return;
    const QChar d = Delim();
    for (int i = target->Count() - 1; i >= 0; --i) {
        const QString entry = target->Get(i);
        // An entry without the delimiter is treated as all key.
        const QString key = entry.contains(d) ? entry.left(entry.indexOf(d)) : entry;
        QString name = key;
        QString property = categoryProperty(type);
        if (type == TStringsType::stMultiLines || type == TStringsType::stOtherStrings) {
            // A dotted key "Edit1.Font.Name" gives the name Edit1 and the property "Font.Name".
            name = key.section(u'.', 0, 0);
            property = key.contains(u'.') ? key.mid(key.indexOf(u'.') + 1) : QString();
        } else if (type == TStringsType::stCollections) {
            name = key.section(u'.', 0, 0);
            const QString rest = key.contains(u'.') ? key.mid(key.indexOf(u'.') + 1) : QString();
            // For "Grid.Columns[0].Title" this yields Grid and Columns. When there is no '[',
            // indexOf returns -1 and left(-1) keeps the whole rest.
            property = rest.left(rest.indexOf(u'['));
        }
        // A key equal to the owner's object name or to its class name stands for the owner object.
        // Any other name goes through the owner's component lookup.
        const QObject* object = name.isEmpty() ? nullptr
                                : name == m_ownerObject->objectName() || name == GetOwnerClassName()
                                    ? m_ownerObject
                                    : m_owner->FindComponent(name);
        // Only one level of nesting is followed. "Font.Name" reads the Font object and looks for
        // Name on it; a deeper path keeps its remaining dots in the name that is looked up.
        const qsizetype dot = property.indexOf(u'.');
        if (object && dot >= 0) {
            object = rtti::readObject(object, property.left(dot));
            property = property.mid(dot + 1);
        }
        const auto prop = object ? rtti::findProp(object, property) : std::nullopt;
        // The entry is deleted when the name resolves to no object, when the property is absent,
        // or when its kind is not one the category accepts.
        if (!prop || !acceptedKind(type, prop->kind))
            target->Delete(i);
    }
}

std::array<std::pair<TStrings*, TStringsType>, 8> TtrCustomLang::componentEntryLists() const
{
    // These are the per-component lists, each paired with the category used to read its keys. The
    // Strings list is not among them, so purging and removal never touch it. Null lists are passed
    // on and skipped by the callers.
    return {{
        {Captions(), TStringsType::stCaptions},
        {Hints(), TStringsType::stHints},
        {DisplayLabels(), TStringsType::stDisplayLabels},
        {Fonts(), TStringsType::stFonts},
        {CharSets(), TStringsType::stFonts},
        {MultiLines(), TStringsType::stMultiLines},
        {OtherStrings(), TStringsType::stOtherStrings},
        {Collections(), TStringsType::stCollections},
    }};
}

void TtrCustomLang::PurgeInvalidEntries()
{
    for (const auto& [target, type] : componentEntryLists())
        purgeInvalid(target, type);
}

void TtrCustomLang::ComponentRenamed(const QString& oldName, const QString& newName)
{
    // An empty new name leaves every key as it was.
    if (newName.isEmpty())
        return;
    // The owner's own entries are keyed by its class name, "T" and its name.
    const bool owner = m_ownerObject && oldName == m_ownerObject->objectName();
    const QString oldKey = owner ? u'T' + oldName : oldName;
    const QString newKey = owner ? u'T' + newName : newName;
    // With "." and the delimiter as separators, field 1 is the component part of both dotted keys
    // and delimiter-ended keys.
    const QString separators = QStringLiteral(".") + Delim();
    QList<TStrings*> lists;
    for (TStringsType type : AllStringsTypes)
        if (TStrings* l = GetPropListByType(type))
            lists << l;
    // The do-not-translate and smart-exclude lists are keyed by component name as well, so they
    // are renamed along with the category lists.
    lists << m_doNotTranslate << m_smartExcludeProps;
    for (TStrings* target : lists) {
        for (int i = 0; i < target->Count(); ++i) {
            const QString entry = target->Get(i);
            // Only entries whose first field equals the old key exactly are rewritten.
            if (i18n::ExtractField(1, entry, separators) == oldKey)
                target->Put(i, QString(entry).replace(oldKey, newKey));
        }
    }
    for (int i = 0; i < m_extendedTranslations->Count(); ++i) {
        TtrExtendedItem* item = m_extendedTranslations->ItemAt(i);
        // Extended paths start with the plain name followed by a dot. mid(oldName.size()) keeps
        // the dot and the rest, so renaming Edit1 to Name2 turns "Edit1.Text" into "Name2.Text".
        if (item->Identifier().startsWith(oldName + u'.'))
            item->SetIdentifier(newName + item->Identifier().mid(oldName.size()));
    }
}

void TtrCustomLang::RemoveComponentEntries(TStrings* target, const QObject* component, TStringsType type)
{
    // Returns early outside design time, for a null list or component, for an empty list, or when
    // the list's first entry is empty.
    if (!designing() || !target || !component || target->Count() == 0 || target->Get(0).isEmpty())
        return;
    // Collection keys start with "Comp." like the dotted lists. One-property keys start with
    // "Comp" followed by the delimiter.
    const bool dotted = type == TStringsType::stMultiLines || type == TStringsType::stOtherStrings ||
                        type == TStringsType::stCollections;
    const QString prefix =
        (component == m_ownerObject ? GetOwnerClassName() : component->objectName()) + (dotted ? QChar(u'.') : Delim());
    // Walks backwards so that deletions never skip an entry that also matches.
    for (int i = target->Count() - 1; i >= 0; --i)
        if (target->Get(i).startsWith(prefix))
            target->Delete(i);
}

void TtrCustomLang::removeEntriesOf(const QObject* component)
{
    for (const auto& [target, type] : componentEntryLists())
        RemoveComponentEntries(target, component, type);
}

void TtrCustomLang::ReBuildDoNotList()
{
    if (!m_owner)
        return;
    const QString ownerClass = GetOwnerClassName();
    // Each line is read as a component name, then as the owner's class name, then as "!T..."
    // naming a class. The first reading that matches wins.
    for (const QString& line : m_doNotTranslate->ToStringList()) {
        if (const QObject* component = m_owner->FindComponent(line)) {
            removeEntriesOf(component);
        } else if (line == ownerClass) {
            removeEntriesOf(m_ownerObject);
        } else if (line.startsWith(QLatin1String("!T"))) {
            for (const QObject* component : m_owner->Components())
                if (rtti::delphiClassName(component) == QStringView(line).mid(1))
                    removeEntriesOf(component);
        }
    }
}

bool TtrCustomLang::IsStringsTypeClass(const QString& className) const
{
    return m_stringsTypes->IndexOf(className) >= 0;
}

QString TtrCustomLang::GetStringID(int index) const
{
    // An out-of-range index throws EListError.
    if (index < 0 || index >= Strings()->Count())
        throw EListError("List index is out of bounds!");
    const QString entry = Strings()->Get(index);
    const qsizetype d = entry.indexOf(Delim());
    // An entry without the delimiter has no ID, so the result is an empty string.
    return d < 0 ? QString() : entry.left(d);
}

int TtrCustomLang::GetIDIndex(const QString& id) const
{
    const QChar d = Delim();
    for (int i = 0; i < Strings()->Count(); ++i) {
        const QString entry = Strings()->Get(i);
        const qsizetype end = entry.indexOf(d);
        // Linear scan returning the first entry whose key i18n::SameKey accepts, or -1. An entry
        // without the delimiter is compared whole.
        if (i18n::SameKey(end < 0 ? QStringView(entry) : QStringView(entry).left(end), id))
            return i;
    }
    return -1;
}

void TtrCustomLang::GetTranslationProgress(int& total, int& translated) const
{
    // total holds one slot per entry per language. translated counts the filled fields after each
    // key. With 3 languages, the entry "Btn|OK||Ok|" adds 3 to total and 2 to translated.
    total = 0;
    translated = 0;
    const QChar d = Delim();
    for (TStringsType type : AllStringsTypes) {
        const TStrings* l = GetPropListByType(type);
        if (!l)
            continue;
        total += l->Count() * m_numLang;
        for (int i = 0; i < l->Count(); ++i) {
            const QString entry = l->Get(i);
            const qsizetype key = entry.indexOf(d);
            // An entry without the delimiter has no language fields, so it adds to total but not
            // to translated.
            translated += key < 0 ? 0 : filledFields(QStringView(entry).mid(key + 1), d, m_numLang);
        }
    }
    total += m_extendedTranslations->Count() * m_numLang;
    for (int i = 0; i < m_extendedTranslations->Count(); ++i)
        translated += filledFields(m_extendedTranslations->ItemAt(i)->Values(), d, m_numLang);
}
