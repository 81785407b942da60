/*
 * Carries one window's language settings to every translation component linked to its dispatcher.
 * Each change to the active language, number of languages, names, default language or its use is
 * passed to the linked components. A switch of the active language is first checked and may be
 * refused by every component. Linking copies the dispatcher's count, names and language to the
 * component; at run time it also loads the dispatcher's file or switches the language, then adds
 * the component to the translation memory. While the owner loads, the active language and name are
 * stored without range checks or switching.
 */
#include "i18n/LangDispatcher.h"

#include "base/Strings.h"
#include "i18n/LanguageError.h"
#include "i18n/TestModeInfo.h"
#include "i18n/TranslationComponent.h"
#include "i18n/TranslationMemory.h"
#include "i18n/TrbFileManager.h"
#include "ui/ComponentOwner.h"

#include <QFile>

namespace {

QString languageName(int n)
{
    return QStringLiteral("Language N%1").arg(n);
}

// Lowers the component's flag on every way out of its switch.
class DontFireChanging {
public:
    // Raised while the guard lives and lowered in its destructor, even when the component's switch
    // throws.
    explicit DontFireChanging(bool& flag) : m_flag(flag) { m_flag = true; }
    ~DontFireChanging() { m_flag = false; }
    DontFireChanging(const DontFireChanging&) = delete;
    DontFireChanging& operator=(const DontFireChanging&) = delete;

private:
    bool& m_flag;
};

} // namespace

TtrLangDispatcher::TtrLangDispatcher(TComponentOwner* owner, const QString& name)
    : QObject(dynamic_cast<QObject*>(owner)),
      m_owner(owner),
      m_memoryOptions(new TtrTranslationMemoryOptions(this)),
      m_memory(std::make_unique<TtrTranslationMemory>()),
      m_langNames(new TStringList(this)),
      m_testModeInfo(new TTestModeInfo(this)),
      m_loading(owner && owner->Loading())
{
    setObjectName(name);
    // One name, "Language N1", to match a single language.
    m_langNames->Add(languageName(1));
    if (!owner)
        return;
    owner->InsertComponent(this);
    // A component destroyed unlinks itself; one only taken out of the window is unlinked here. Compared by
    // address: a component being destroyed is no translation component any more.
    owner->NotifyRemovals(this, [this](QObject* removed) {
        for (TtrCustomLang* component : m_components)
            if (static_cast<QObject*>(component) == removed) {
                UnlinkComponent(component);
                return;
            }
    });
}

bool TtrLangDispatcher::designing() const
{
    return m_owner && m_owner->Designing();
}

TtrLangDispatcher::~TtrLangDispatcher()
{
    // Each pass relies on SetLangDispatcher(nullptr) removing the component from m_components;
    // otherwise the loop would not end.
    while (!m_components.isEmpty())
        m_components.last()->SetLangDispatcher(nullptr);
}

TStrings* TtrLangDispatcher::LangNames() const
{
    return m_langNames;
}

void TtrLangDispatcher::SetActiveLanguage(int language)
{
    if (language == m_activeLanguage)
        return;
    // Every check before anything changes: no window is left in the old language while others switched.
    // A stored language comes before the stored number of languages; the end of loading checks it.
    if (!m_loading && (language < 1 || language > m_numOfLanguages))
        throw ELanguageError(QStringLiteral("%1 - is not a valid property value!\rValue must be within [1..%2]!")
                                 .arg(language)
                                 .arg(m_numOfLanguages));
    // A copy, since the handlers and switches may link or unlink components.
    const QList<TtrCustomLang*> components = m_components;
    for (const TtrCustomLang* component : components)
        component->CheckActiveLanguage(language);
    bool allowChange = true;
    if (m_onLanguageChanging)
        m_onLanguageChanging(this, language, allowChange);
    for (TtrCustomLang* component : components) {
        // A refusal by the dispatcher's handler or by any component stops the asking; nothing has
        // changed yet.
        if (!allowChange)
            return;
        if (const TLanguageChangingEvent& asked = component->OnLanguageChanging())
            asked(component, language, allowChange);
    }
    if (!allowChange)
        return;
    m_activeLanguage = language;
    for (TtrCustomLang* component : components) {
        const DontFireChanging asked(component->m_dontFireChanging);
        component->SetActiveLanguage(language);
    }
    // Example: with names "English" and "German", language 2 sets the name to "German"; a language
    // past the names leaves it as it was.
    if (!m_loading && language <= m_langNames->Count())
        m_language = m_langNames->Get(language - 1);
    if (m_onLanguageChanged)
        m_onLanguageChanged(this);
}

void TtrLangDispatcher::SetNumOfLanguages(int count)
{
    if (count < 1)
        throw ELanguageError(
            QStringLiteral("%1 - is not a valid property value !\rValue must be more than ZERO !").arg(count));
    m_numOfLanguages = count;
    // From 2 names, a count of 4 adds "Language N3" and "Language N4"; a count of 1 drops every
    // name after the first.
    while (m_langNames->Count() < count)
        m_langNames->Add(languageName(m_langNames->Count() + 1));
    while (m_langNames->Count() > count)
        m_langNames->Delete(m_langNames->Count() - 1);
    for (TtrCustomLang* component : QList<TtrCustomLang*>(m_components))
        component->SetNumOfLanguages(count);
}

void TtrLangDispatcher::SetLangNames(TStrings* names)
{
    if (names == m_langNames)
        return;
    // A null list empties the names; the SetNumOfLanguages call at the end then adds "Language N1"
    // back.
    names ? m_langNames->Assign(*names) : m_langNames->Clear();
    if (m_activeLanguage - 1 < m_langNames->Count())
        m_language = m_langNames->Get(m_activeLanguage - 1);
    for (TtrCustomLang* component : QList<TtrCustomLang*>(m_components)) {
        component->LangNames()->Assign(*m_langNames);
        component->SetLanguage(m_language);
    }
    SetNumOfLanguages(std::max(m_langNames->Count(), 1));
}

void TtrLangDispatcher::SetLanguage(const QString& name)
{
    if (name == m_language)
        return;
    const int index = m_langNames->IndexOf(name);
    // A name is accepted and only stored when the list is empty.
    if (index < 0 && m_langNames->Count() > 0)
        throw ELanguageError(QStringLiteral("Language name shall be included in LangNames property!"));
    m_language = name;
    if (!m_loading && index >= 0)
        SetActiveLanguage(index + 1);
}

void TtrLangDispatcher::SetUseDefaultLanguage(bool on)
{
    if (on == m_useDefaultLanguage)
        return;
    m_useDefaultLanguage = on;
    for (TtrCustomLang* component : m_components)
        component->SetUseDefaultLanguage(on);
}

void TtrLangDispatcher::SetDefaultLanguage(int language)
{
    // Values out of range or unchanged are ignored without an error, unlike in SetActiveLanguage.
    if (language < 1 || language > m_numOfLanguages || language == m_defaultLanguage)
        return;
    m_defaultLanguage = language;
    for (TtrCustomLang* component : m_components)
        component->SetDefaultLanguage(language);
}

void TtrLangDispatcher::LinkComponent(TtrCustomLang* component)
{
    // Null or an already linked component is ignored, so linking twice repeats none of the setup.
    if (!component || m_components.contains(component))
        return;
    m_components.append(component);
    component->SetNumOfLanguages(m_numOfLanguages);
    component->LangNames()->Assign(*m_langNames);
    component->m_language = m_language;
    const bool atRunTime = !designing() && !component->designing();
    if (atRunTime && m_onLinkToDispatcher)
        m_onLinkToDispatcher(this, component);
    if (atRunTime && !m_fileName.isEmpty() && QFile::exists(m_fileName)) {
        loadLinkedFile(component);
    } else {
        // A component stored with another language switches now; one stored with this language stays as
        // its window was designed.
        component->SetActiveLanguage(m_activeLanguage);
    }
    if (atRunTime)
        addToMemory(component);
    // Done on every path, after any load or language switch.
    component->UpdateCurrentCharset();
}

void TtrLangDispatcher::UnlinkComponent(TtrCustomLang* component)
{
    // Removes only the first occurrence; a component that is not linked is left alone.
    m_components.removeOne(component);
}
