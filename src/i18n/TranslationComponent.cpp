// The translation component's life: creation with its defaults, the settings, and the end of loading.

#include "i18n/TranslationComponent.h"

#include "base/Strings.h"
#include "i18n/DialogCaptions.h"
#include "i18n/EntryFields.h"
#include "i18n/ExtendedItems.h"
#include "i18n/LangDispatcher.h"
#include "i18n/TextHelpers.h"
#include "i18n/UserLocales.h"
#include "ui/ComponentOwner.h"
#include "ui/Published.h"

#include <stdexcept>

namespace {

// The default content of ExcludedProperties, copied into the component's list when the component
// is built.
const QStringList DefaultExcludedProperties{
    "Category",
    "SecondaryShortCuts",
    "HelpKeyword",
    "InitialDir",
    "HelpKeyword",
    "ActivePage",
    "ImeName",
    "DefaultExt",
    "FileName",
    "FieldName",
    "PickList",
    "DisplayFormat",
    "EditMask",
    "KeyList",
    "LookupDisplayFields",
    "DropDownSpecRow",
    "TableName",
    "DatabaseName",
    "IndexName",
    "MasterFields",
    "SQL",
    "DeleteSQL",
    "UpdateSQL",
    "ModifySQL",
    "KeyFields",
    "LookupKeyFields",
    "LookupResultField",
    "DataField",
    "KeyField",
    "ListField",
};

// The default name for language n, e.g. "Language N2" for n = 2. LangNames gets names in this form
// whenever the count grows.
QString languageName(int n)
{
    return QStringLiteral("Language N%1").arg(n);
}

} // namespace

// The owner becomes the QObject parent. A second TtrCustomLang among the owner's components throws
// before anything is set up.
TtrCustomLang::TtrCustomLang(TComponentOwner* owner, const QString& name) : QObject(dynamic_cast<QObject*>(owner))
{
    if (owner) {
        for (QObject* component : owner->Components())
            if (qobject_cast<TtrCustomLang*>(component))
                throw std::runtime_error("Only one TtrCustomLang component per Form/DataModule allowed!");
    }
    setObjectName(name);
    m_owner = owner;
    m_ownerObject = parent();
    // The loading state comes from the owner. While it is set, the setters below only store values
    // and skip their rebuilds.
    m_loading = owner && owner->Loading();

    // Each category gets an owned list except ListView/TreeView items, which get none here. The
    // loops over m_lists skip empty slots.
    for (TStringsType type : AllStringsTypes)
        if (type != TStringsType::stListView_TreeView_Items)
            m_lists[static_cast<size_t>(type)] = new TStringList(this);
    // Any change to Strings marks the key table stale.
    connect(m_lists[static_cast<size_t>(TStringsType::stStrings)], &TStringList::Changed, this,
            [this] { m_tableStale = true; });
    m_langNames = new TStringList(this);
    m_langNames->Add(languageName(1));
    m_language = languageName(1);
    // The message dialog captions are filled in at once. updateDlgsCaptions later adds or trims
    // the extra standard ones.
    for (int n = 0; n < i18n::MessageDialogCaptionCount; ++n)
        DlgsCaptions()->Add(i18n::StandardDialogEntry(n, Delim()));
    // The user's locale values are captured once. SetChangeLocales and FinishLoading take them as
    // the text of new locale entries.
    m_myLocales = i18n::CaptureUserLocales();
    m_stringsTypes = new TStringList(QStringList{"TIB_STRINGLIST", "TSTRINGLIST"}, this);
    m_excludedProperties = new TStringList(DefaultExcludedProperties, this);
    m_doNotTranslate = new TStringList(this);
    m_smartExcludeProps = new TStringList(this);
    m_fixedLanguages = new TStringList(this);
    m_extendedTranslations = new TtrExtendedItems(this);

    if (m_ownerObject) {
        const auto font = rtti::findProp(m_ownerObject, QStringLiteral("Font"));
        // Fonts are handled only when the owner has a Font property whose type is TFont.
        m_dontHandleFonts = !font || font->typeName != QLatin1String("TFont");
    }
    if (owner) {
        owner->InsertComponent(this);
        // Removal notices from the owner reach HandleComponentNotice.
        owner->NotifyRemovals(this, [this](QObject* removed) { HandleComponentNotice(removed); });
    }
}

TtrCustomLang::~TtrCustomLang()
{
    // Unlinking leaves the dispatcher no pointer to this component.
    if (m_dispatcher)
        m_dispatcher->UnlinkComponent(this);
}

void TtrCustomLang::HandleComponentNotice(QObject* removed)
{
    if (!removed)
        return;
    // The dispatcher and the font holder are only forgotten; no entries are searched for them.
    if (removed == m_dispatcher) {
        SetLangDispatcher(nullptr);
        return;
    }
    if (removed == m_fontsInfoHolder) {
        m_fontsInfoHolder = nullptr;
        return;
    }
    const QString name = removed->objectName();
    // Unnamed components and other translation components own no entries here. With IgnoreRemoval
    // set while designing, entries are kept.
    if (name.isEmpty() || qobject_cast<TtrCustomLang*>(removed) || (IgnoreRemoval && designing()))
        return;
    // IndexOf runs again after each delete, so every copy of the name goes.
    for (int i = m_doNotTranslate->IndexOf(name); i >= 0; i = m_doNotTranslate->IndexOf(name))
        m_doNotTranslate->Delete(i);
    removeEntriesOf(removed);
    RemoveComponentEntries(m_smartExcludeProps, removed, TStringsType::stOtherStrings);
    // Paths find their first component by name without regard to case.
    const QString prefix = name + u'.';
    // The loop runs backward, so Delete never shifts an item that is not yet checked. The prefix
    // ends in a dot, so "Edit1." does not match "Edit10.".
    for (int i = m_extendedTranslations->Count() - 1; i >= 0; --i)
        if (m_extendedTranslations->ItemAt(i)->Identifier().startsWith(prefix, Qt::CaseInsensitive))
            m_extendedTranslations->Delete(i);
}

QString TtrCustomLang::GetOwnerClassName() const
{
    // Without an owner object, the class name stored for loading is used.
    return m_ownerObject ? rtti::delphiClassName(m_ownerObject) : OwnerClassName4Loading;
}

TStrings* TtrCustomLang::list(TStringsType type) const
{
    return m_lists[static_cast<size_t>(type)];
}

void TtrCustomLang::assignList(TStringsType type, TStrings* value)
{
    TStrings* own = list(type);
    if (value == own)
        return;
    // Null clears the list. Dialog captions only need the copy; any other category is applied at
    // once through ChangeLanguage, with m_propForChange naming it.
    value ? own->Assign(*value) : own->Clear();
    if (type == TStringsType::stDlgsCaptions)
        return;
    // The owner's own texts and font, and the new list's entries (none for Strings, which is read by key).
    m_propForChange = static_cast<int>(type);
    ChangeLanguage();
}

TStrings* TtrCustomLang::GetPropListByType(TStringsType type) const
{
    // The property is the category name without "st", e.g. stHints gives Hints.
    return GetPropListByName(StringsTypeName(type).mid(2));
}

TStrings* TtrCustomLang::GetPropListByName(const QString& name) const
{
    const auto prop = rtti::findProp(this, name, rtti::kind(rtti::TypeKind::tkClass));
    // Null when no class-type property has that name or its object is not a TStrings.
    return prop ? qobject_cast<TStrings*>(rtti::readObject(this, prop->name)) : nullptr;
}

TStrings* TtrCustomLang::LangNames() const
{
    return m_langNames;
}
TStrings* TtrCustomLang::StringsTypes() const
{
    return m_stringsTypes;
}
TStrings* TtrCustomLang::ExcludedProperties() const
{
    return m_excludedProperties;
}
TStrings* TtrCustomLang::DoNotTranslate() const
{
    return m_doNotTranslate;
}
TStrings* TtrCustomLang::SmartExcludeProps() const
{
    return m_smartExcludeProps;
}

TStrings* TtrCustomLang::FixedLanguages() const
{
    return m_fixedLanguages;
}
void TtrCustomLang::SetFixedLanguages(TStrings* v)
{
    v ? m_fixedLanguages->Assign(*v) : m_fixedLanguages->Clear();
}

void TtrCustomLang::SetStringsTypes(TStrings* v)
{
    v ? m_stringsTypes->Assign(*v) : m_stringsTypes->Clear();
    // While loading, the list is stored without a rebuild.
    if (!m_loading)
        BuildList();
}
void TtrCustomLang::SetExcludedProperties(TStrings* v)
{
    v ? m_excludedProperties->Assign(*v) : m_excludedProperties->Clear();
    if (!m_loading) {
        ExcludeProperties();
        BuildList();
    }
}
void TtrCustomLang::SetDoNotTranslate(TStrings* v)
{
    v ? m_doNotTranslate->Assign(*v) : m_doNotTranslate->Clear();
    if (!m_loading)
        ReBuildDoNotList();
}
void TtrCustomLang::SetSmartExcludeProps(TStrings* v)
{
    v ? m_smartExcludeProps->Assign(*v) : m_smartExcludeProps->Clear();
    if (!m_loading)
        BuildList();
}
void TtrCustomLang::SetAutoSkipEmpties(bool on)
{
    // Only a switch from off to on rebuilds; switching off just stores the flag.
    const bool switchedOn = on && !m_autoSkipEmpties;
    m_autoSkipEmpties = on;
    if (switchedOn && !m_loading)
        BuildList();
}

void TtrCustomLang::SetNumOfLanguages(int n)
{
    if (n == m_numLang)
        return;
    // A count below 1 is refused before any list is cut.
    if (n < 1)
        throw ELanguageError(
            QStringLiteral("%1 - is not a valid property value !\rValue must be more than ZERO !").arg(n));
    if (n < m_numLang) {
        const QString delim(Delim());
        for (TStringsType type : AllStringsTypes) {
            TStrings* l = GetPropListByType(type);
            if (!l)
                continue;
            l->BeginUpdate();
            for (int i = 0; i < l->Count(); ++i) {
                const QString entry = l->Get(i);
                // The key is field 1, so for n = 2 the cut falls where field 4 starts. "k|a|b|c|"
                // becomes "k|a|b|". At -1 the entry has no field to drop and stays.
                const qsizetype cut = i18n::FieldPosition(n + 2, entry, delim);
                if (cut >= 0)
                    l->Put(i, entry.left(cut));
            }
            l->EndUpdate();
        }
    }
    m_numLang = n;
    // LangNames is padded with default names, or cut from the end, to exactly n entries.
    while (m_langNames->Count() < n)
        m_langNames->Add(languageName(m_langNames->Count() + 1));
    while (m_langNames->Count() > n)
        m_langNames->Delete(m_langNames->Count() - 1);
    if (!m_loading) {
        NormalizeStringLists();
        // The table is only marked stale here and is not rebuilt.
        m_tableStale = true;
    }
}

void TtrCustomLang::CheckActiveLanguage(int n) const
{
    // While loading every value passes; otherwise n must lie in 1..NumOfLanguages.
    if (m_loading || (n >= 1 && n <= m_numLang))
        return;
    if (m_ownerObject)
        throw ELanguageError(QStringLiteral("%1: %2 - is not a valid property value!\rValue must be within [1..%3]!")
                                 .arg(GetOwnerClassName())
                                 .arg(n)
                                 .arg(m_numLang));
    throw ELanguageError(
        QStringLiteral("%1 - is not a valid property value!\rValue must be within [1..%2]!").arg(n).arg(m_numLang));
}

void TtrCustomLang::SetLangDelim(int delim)
{
    if (delim == m_langDelim)
        return;
    // A delimiter cuts the stored lines into fields: never nothing, a line break or a character beyond
    // the 8-bit range.
    if (delim < 1 || delim > 255 || delim == u'\r' || delim == u'\n')
        throw ELanguageError(QStringLiteral("%1 - is not a valid delimiter!").arg(delim));
    // The old delimiter is read before m_langDelim changes, so the stored entries can be rewritten
    // from it to the new one.
    const QChar from = Delim();
    const QChar to = QChar(char16_t(delim));
    if (!m_loading)
        ChangeLangDelim(from, to);
    m_langDelim = delim;
}

void TtrCustomLang::ChangeLangDelim(QChar oldDelim, QChar newDelim)
{
    // Every list the component holds, published or not, so that all of them keep reading their fields.
    for (TStringList* l : m_lists) {
        if (!l)
            continue;
        l->BeginUpdate();
        for (int i = 0; i < l->Count(); ++i) {
            QString entry = l->Get(i);
            // Put runs only for entries that hold the old delimiter.
            if (entry.contains(oldDelim))
                l->Put(i, entry.replace(oldDelim, newDelim));
        }
        l->EndUpdate();
    }
    for (int i = 0; i < m_extendedTranslations->Count(); ++i) {
        TtrExtendedItem* item = m_extendedTranslations->ItemAt(i);
        // Extended items keep all their values in one delimited string and get the same
        // replacement.
        item->SetValues(QString(item->Values()).replace(oldDelim, newDelim));
    }
}

void TtrCustomLang::SetLangNames(TStrings* names)
{
    if (names == m_langNames)
        return;
    names ? m_langNames->Assign(*names) : m_langNames->Clear();
    // The language name follows the new list only when the active index falls inside it.
    if (m_actLang >= 1 && m_actLang <= m_langNames->Count())
        m_language = m_langNames->Get(m_actLang - 1);
    // There is at least one language, even with the names cleared.
    m_numLang = std::max(m_langNames->Count(), 1);
}

void TtrCustomLang::SetLanguage(const QString& name)
{
    if (name == m_language)
        return;
    // Outside loading an unknown name throws; while loading it is appended to LangNames instead.
    if (m_langNames->IndexOf(name) < 0) {
        if (!m_loading)
            throw ELanguageError(QStringLiteral("Language name shall be included in LangNames property!"));
        m_langNames->Add(name);
    }
    m_language = name;
    const int index = m_langNames->IndexOf(name);
    // The active language switches only outside loading.
    if (!m_loading && index >= 0)
        SetActiveLanguage(index + 1);
}

void TtrCustomLang::setLanguageCount(const LanguageCount& languages)
{
    m_numLang = languages.count;
    m_actLang = languages.active;
    m_language = languages.name;
    // m_csArray is emptied with each reset of the language settings, as in
    // keepActiveLanguageInRange.
    m_csArray.clear();
}

void TtrCustomLang::keepActiveLanguageInRange()
{
    // Active and resource indexes out of range fall back to 1. The default language is checked
    // only from above.
    if (m_actLang < 1 || m_actLang > m_numLang)
        m_actLang = 1;
    if (m_resourceLanguageIndex < 1 || m_resourceLanguageIndex > m_numLang)
        m_resourceLanguageIndex = 1;
    if (m_defaultLanguage > m_numLang)
        m_defaultLanguage = 1;
    // Empty when LangNames has fewer names than the active index.
    m_language = m_langNames->Count() >= m_actLang ? m_langNames->Get(m_actLang - 1) : QString();
    m_csArray.clear();
}

void TtrCustomLang::SetOptions(TtrLangOptions o)
{
    if (o == m_options)
        return;
    m_options = o;
    // A designer who takes the common strings from the other components keeps no copy of them here.
    if (o.testFlag(TtrLangOption::loUseExtCommonStrings) && designing()) {
        DlgsCaptions()->Clear();
        Locales()->Clear();
    }
}

void TtrCustomLang::SetNeedAllDlgs(bool on)
{
    if (on == m_needAllDlgs)
        return;
    m_needAllDlgs = on;
    if (!m_loading)
        updateDlgsCaptions();
}

void TtrCustomLang::SetChangeLocales(bool on)
{
    if (on == m_sysChange)
        return;
    m_sysChange = on;
    // Locale entries are added only to an empty list, each as key, delimiter, the user's value,
    // delimiter.
    if (on && Locales()->Count() == 0) {
        for (int k = 0; k < i18n::LocaleKeyCount; ++k)
            Locales()->Add(i18n::LocaleKeys()[k] + Delim() + m_myLocales.value(k) + Delim());
    }
}

TtrLangDispatcher* TtrCustomLang::LangDispatcher() const
{
    return m_dispatcher;
}

void TtrCustomLang::SetLangDispatcher(TtrLangDispatcher* dispatcher)
{
    // The old dispatcher is unlinked only when the dispatcher really changes.
    if (dispatcher != m_dispatcher && m_dispatcher)
        m_dispatcher->UnlinkComponent(this);
    m_dispatcher = dispatcher;
    if (!dispatcher)
        return;
    if (m_loading) {
        // The stored language settings come from the dispatcher; linking waits for the end of loading.
        m_numLang = dispatcher->NumOfLanguages();
        m_defaultLanguage = dispatcher->DefaultLanguage();
        m_useDefaultLanguage = dispatcher->UseDefaultLanguage();
    } else if (m_owner) {
        // Outside loading a link needs an owner; while loading, FinishLoading makes it.
        dispatcher->LinkComponent(this);
    }
}

void TtrCustomLang::SetDefaultLanguage(int n)
{
    // Values out of range are ignored, where the other index setters throw.
    if (n >= 1 && n <= m_numLang)
        m_defaultLanguage = n;
}

void TtrCustomLang::SetResourceLanguageIndex(int n)
{
    if (n == m_resourceLanguageIndex)
        return;
    // The range is checked only outside loading.
    if (!m_loading && (n < 1 || n > m_numLang))
        throw ELanguageError(
            QStringLiteral("%1 - is not a valid property value!\rValue must be within [1..%2]!").arg(n).arg(m_numLang));
    m_resourceLanguageIndex = n;
}
void TtrCustomLang::FinishLoading()
{
    // Loading ends first, so the setters called below, such as SetLangDelim, apply their effects.
    m_loading = false;
    if (!m_owner)
        return;
    updateDlgsCaptions();
    if (m_options.testFlag(TtrLangOption::loUseExtCommonStrings)) {
        DlgsCaptions()->Clear();
        Locales()->Clear();
    }
    // A stored tab delimiter becomes 1, and SetLangDelim rewrites every list from tab to it.
    if (m_langDelim == 9)
        SetLangDelim(1);
    if (listsUseTab()) {
        // First each current delimiter becomes a tab, then each tab becomes the current delimiter.
        // Old tab and current delimiters thus end up the same character.
        ChangeLangDelim(Delim(), QChar(u'\t'));
        ChangeLangDelim(QChar(u'\t'), Delim());
    }
    // A list of exactly 11 locale entries gets the keys from 11 up, with the user's values.
    if (Locales()->Count() == 11) {
        for (int k = 11; k < i18n::LocaleKeyCount; ++k)
            Locales()->Add(i18n::LocaleKeys()[k] + Delim() + m_myLocales.value(k) + Delim());
    }
    ExcludeProperties();
    // A designed window's lookups read the lists themselves, which the designer edits.
    if (designing())
        NormalizeStringLists();
    else
        buildStringsTable();
    if (m_dispatcher)
        m_dispatcher->LinkComponent(this);
    // With m_onInher the language is applied in full; otherwise only the charset, plus a language
    // change when one was asked for during loading.
    if (m_onInher) {
        ChangeLanguage();
    } else {
        UpdateCurrentCharset();
        if (m_forceCurrentLangUpdate) {
            m_forceCurrentLangUpdate = false;
            ChangeLanguage();
        }
    }
    if (designing())
        relateExtendedItems();
}

void TtrCustomLang::updateDlgsCaptions()
{
    TStrings* dialogs = DlgsCaptions();
    const int count = dialogs->Count();
    // When all dialogs are wanted, the missing standard captions are added. Otherwise only a full
    // list is trimmed, from the end, of the extra captions, found by their key in field 0.
    if (m_needAllDlgs && count < i18n::StandardDialogCaptionCount) {
        for (int n = count; n < i18n::StandardDialogCaptionCount; ++n)
            dialogs->Add(i18n::StandardDialogEntry(n, Delim()));
    } else if (!m_needAllDlgs && count == i18n::StandardDialogCaptionCount) {
        for (int i = count - 1; i >= 0; --i)
            if (i18n::IsExtraDialogCaption(i18n::ExtractLangField(dialogs->Get(i), Delim(), 0)))
                dialogs->Delete(i);
    }
}

bool TtrCustomLang::listsUseTab() const
{
    const QChar tab(u'\t');
    // With tab as the delimiter, tabs are fields and nothing needs converting.
    if (Delim() == tab)
        return false;
    if (DlgsCaptions()->Count() > 0 && DlgsCaptions()->Get(0).contains(tab))
        return true;
    if (Locales()->Count() > 0 && Locales()->Get(0).contains(tab))
        return true;
    for (const TStrings* l : {Captions(), Locales(), Hints()})
        if (l->Count() > 0 && l->Get(0).count(tab) == m_numLang + 1)
            return true;
    return false;
}
