// Pruning a list before it is applied: entries of components the owner no longer has move to the
// removed-entries list, surplus delimiters are trimmed, untranslated entries dropped.

#include "i18n/TranslationComponent.h"

#include "base/Strings.h"
#include "i18n/CollectionKey.h"
#include "i18n/EntryFields.h"
#include "i18n/StringProperties.h"
#include "ui/Collection.h"
#include "ui/ComponentOwner.h"

namespace {

// A published property of that exact name.
std::optional<rtti::PropInfo> propWithCase(const QObject* object, const QString& name)
{
    for (rtti::PropInfo& prop : rtti::publishedProps(object))
        if (prop.name == name)
            return std::move(prop);
    return std::nullopt;
}

} // namespace

TStrings* TtrCustomLang::RemovedEntries() const
{
    return m_removedEntries;
}

void TtrCustomLang::moveToRemoved(TStrings* target, int index)
{
    m_removedEntries->Add(target->Get(index));
    target->Delete(index);
}

void TtrCustomLang::DelOldNames(TStrings* target, TStringsType type)
{
    if (!m_owner || !target || type == TStringsType::stDlgsCaptions || type == TStringsType::stStrings ||
        type == TStringsType::stLocales)
        return;
    const QChar d = Delim();
    target->BeginUpdate();
    for (int i = 0; i < target->Count(); ++i) {
        QString entry = target->Get(i);
        const qsizetype length = entry.size();
        // Surplus delimiters at the end go, counted once.
        for (int delimiters = i18n::CountDelimiters(entry, d); delimiters > m_numLang + 1 && entry.endsWith(d);
             --delimiters)
            entry.chop(1);
        if (entry.size() != length)
            target->Put(i, entry);
    }
    if (!m_removedEntries)
        m_removedEntries = new TStringList(this);
    if (type == TStringsType::stCollections)
        pruneCollections(target);
    else
        pruneComponents(target, type);
    if (m_autoSkipEmpties) {
        // Untranslated: the key followed by nothing but delimiters, one per language and one more. An
        // empty key is no empty text: counting the delimiter in front of the texts too dropped an entry
        // whose key was empty, texts and all.
        for (int i = target->Count() - 1; i >= 0; --i) {
            const QString entry = target->Get(i);
            qsizetype trailing = 0;
            while (trailing < entry.size() && entry[entry.size() - 1 - trailing] == d)
                ++trailing;
            if (trailing >= m_numLang + 1)
                target->Delete(i);
        }
    }
    target->EndUpdate();
}

void TtrCustomLang::pruneCollections(TStrings* target)
{
    const QChar d = Delim();
    for (int i = 0; i < target->Count();) {
        const auto key = i18n::ParseCollectionKey(i18n::ExtractLangField(target->Get(i), d, 0));
        if (!key) {
            ++i; // not a key of a collection item: kept
            continue;
        }
        QObject* component = m_owner->FindComponent(key->component);
        if (!component) {
            moveToRemoved(target, i);
            continue;
        }
        QObject* holder = component;
        if (!key->subObject.isEmpty()) {
            const auto sub = propWithCase(component, key->subObject);
            holder = sub && sub->kind == rtti::TypeKind::tkClass ? rtti::readObject(component, sub->name) : nullptr;
        }
        const auto prop = holder ? propWithCase(holder, key->collection) : std::nullopt;
        const auto* collection = prop && prop->kind == rtti::TypeKind::tkClass
                                     ? qobject_cast<const TCollection*>(rtti::readObject(holder, prop->name))
                                     : nullptr;
        if (collection && key->index >= collection->Count())
            moveToRemoved(target, i);
        else
            ++i;
    }
}

void TtrCustomLang::pruneComponents(TStrings* target, TStringsType type)
{
    const QChar d = Delim();
    const QString ownerClass = GetOwnerClassName();
    const bool texts = type == TStringsType::stCaptions || type == TStringsType::stHints;
    bool ownerEntry = false;
    if (type == TStringsType::stCaptions)
        ownerEntry = HasProperty(m_ownerObject, QStringLiteral("Caption"), rtti::tkStrings);
    else if (type == TStringsType::stHints)
        ownerEntry = HasProperty(m_ownerObject, QStringLiteral("Hint"), rtti::tkStrings);
    else if (type == TStringsType::stFonts || type == TStringsType::stCharSets)
        ownerEntry = HasProperty(m_ownerObject, QStringLiteral("Font"), rtti::kind(rtti::TypeKind::tkClass),
                                 QStringLiteral("TFont"));
    int i = 0;
    // The owner's own entry comes first and is not checked; a first entry of any other name is.
    if (ownerEntry && target->Count() > 0 &&
        i18n::ExtractLangField(target->Get(0), d, 0).compare(ownerClass, Qt::CaseInsensitive) == 0) {
        i = 1;
        if (texts && IsValueFromAction(m_ownerObject, type)) {
            target->Delete(0);
            i = 0;
        }
    }
    const bool dotted = type == TStringsType::stMultiLines || type == TStringsType::stOtherStrings ||
                        type == TStringsType::stListView_TreeView_Items;
    while (i < target->Count()) {
        QString name = i18n::ExtractLangField(target->Get(i), d, 0);
        if (dotted) {
            name = name.section(u'.', 0, 0);
            if (name == ownerClass) {
                ++i;
                continue;
            }
        }
        QObject* component = m_owner->FindComponent(name);
        if (!component)
            moveToRemoved(target, i);
        else if (texts && IsValueFromAction(component, type))
            target->Delete(i);
        else
            ++i;
    }
}
