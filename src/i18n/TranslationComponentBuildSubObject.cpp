// List building for a component's "Properties" sub-object (an object property of that name that holds
// the component's settings): its string lists go to MultiLines, its strings to OtherStrings and the
// string properties of its collections' items to Collections, all keyed Name + ".Properties." + the
// sub-object's property.

#include "i18n/TranslationComponent.h"

#include "base/Strings.h"
#include "i18n/StringProperties.h"
#include "ui/Collection.h"

namespace {

const QString SubObjectName = QStringLiteral("Properties");

// The object of the "Properties" property (looked up without regard to case); null when there is none.
QObject* SubObjectOf(const QObject* component)
{
    const auto prop = rtti::findProp(component, SubObjectName, rtti::kind(rtti::TypeKind::tkClass));
    return prop ? rtti::readObject(component, prop->name) : nullptr;
}

} // namespace

void TtrCustomLang::BuildPropertiesMultiLines()
{
    if (m_excludedProperties->IndexOf(SubObjectName) >= 0)
        return;
    TStrings* target = MultiLines();
    for (QObject* component : translatedComponents()) {
        const QObject* sub = SubObjectOf(component);
        if (!sub)
            continue;
        const QString name = component->objectName();
        for (const rtti::PropInfo& prop : rtti::publishedProps(sub, rtti::kind(rtti::TypeKind::tkClass))) {
            const auto* lines = qobject_cast<const TStrings*>(rtti::readObject(sub, prop.name));
            if (!lines)
                continue;
            const QString path = SubObjectName + u'.' + prop.name;
            if (m_excludedProperties->IndexOf(path) >= 0) {
                DeleteEntry(target, name, TStringsType::stMultiLines, path);
                continue;
            }
            // Smart-excluded: the list is neither listed nor its entry touched.
            if (m_smartExcludeProps->IndexOf(name + u'.' + path) >= 0)
                continue;
            const QString key = name + u'.' + path;
            bool added = false;
            mergeRule(target, key, key, lines->CommaText(), &added);
        }
    }
}

void TtrCustomLang::buildSubObjectStrings(const QObject* object, const QString& keyName)
{
    const QObject* sub = rtti::readObject(object, SubObjectName);
    if (!sub)
        return;
    TStrings* target = OtherStrings();
    for (const rtti::PropInfo& prop : rtti::publishedProps(sub, rtti::tkStrings)) {
        if (!prop.readable() || !prop.writable())
            continue;
        const QString path = SubObjectName + u'.' + prop.name;
        if (IsPropertyExcluded(keyName, path)) {
            DeleteEntry(target, keyName, TStringsType::stOtherStrings, path);
            continue;
        }
        const QString key = keyName + u'.' + path;
        bool added = false;
        mergeRule(target, key, key + Delim(), GetStringPropValue(sub, prop), &added);
    }
}

void TtrCustomLang::buildSubObjectCollections(const QObject* component)
{
    const QObject* sub = SubObjectOf(component);
    if (!sub)
        return;
    const QString name = component->objectName();
    for (const rtti::PropInfo& prop : rtti::publishedProps(sub, rtti::kind(rtti::TypeKind::tkClass))) {
        const auto* collection = qobject_cast<const TCollection*>(rtti::readObject(sub, prop.name));
        const QString path = SubObjectName + u'.' + prop.name;
        if (!collection || IsPropertyExcluded(name, path))
            continue;
        for (int k = 0; k < collection->Count(); ++k) {
            const QObject* item = collection->Item(k);
            const QString itemPath = QStringLiteral("%1.%2[%3]").arg(name, path).arg(k);
            for (const rtti::PropInfo& itemProp : rtti::publishedProps(item, rtti::tkStrings))
                if (itemProp.readable() && itemProp.writable())
                    buildCollectionText(name, path + u'.' + itemProp.name, itemPath, item, itemProp);
        }
    }
}
