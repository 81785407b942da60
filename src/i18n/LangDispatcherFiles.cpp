// The dispatcher's translation files for all linked components, the file a component loads when it is
// linked, and the translation memory it owns.

#include "i18n/LangDispatcher.h"

#include "base/RegularFile.h"
#include "base/Strings.h"
#include "i18n/LanguageError.h"
#include "i18n/TranslationComponent.h"
#include "i18n/TranslationIniFile.h"
#include "i18n/TranslationMemory.h"
#include "i18n/TranslationSaver.h"
#include "i18n/TrbFileManager.h"

void TtrLangDispatcher::FinishLoading()
{
    m_loading = false;
    // A stored language the stored languages lack would stop every component that links.
    if (m_activeLanguage < 1 || m_activeLanguage > m_numOfLanguages) {
        m_activeLanguage = 1;
        m_language = m_langNames->Get(0);
    }
    if (!designing())
        PrepareTranslationMemory();
}

TTRBFileManager& TtrLangDispatcher::TRBManager()
{
    if (!m_trbManager)
        m_trbManager = std::make_unique<TTRBFileManager>();
    return *m_trbManager;
}

bool TtrLangDispatcher::TranslationMemory(const QString& baseValue, const QString& targetLanguageName,
                                          QString& translation) const
{
    return m_memoryOptions->Active() && m_memory->GetTranslation(baseValue, targetLanguageName, translation);
}

void TtrLangDispatcher::PrepareTranslationMemory()
{
    m_memory->Clear();
    m_memory->OtherLanguages.clear();
    m_memory->BaseLanguageName.clear();
    if (m_langNames->Count() == 0)
        return;
    const QStringList names = m_langNames->ToStringList();
    m_memory->BaseLanguageName = names.first();
    m_memory->OtherLanguages = names.mid(1);
}

void TtrLangDispatcher::addToMemory(TtrCustomLang* component)
{
    if (!m_memoryOptions->Active())
        return;
    try {
        m_memory->AddtrLang(*component);
    } catch (const ELanguageError&) {
        // A window of another base language offers nothing to the others; it is still linked.
    }
}

void TtrLangDispatcher::loadLinkedFile(TtrCustomLang* component)
{
    component->m_actLang = m_activeLanguage;
    if (i18n::IsTRBFileName(m_fileName)) {
        try {
            component->LoadAllFromBinaryFile(m_fileName);
        } catch (const std::exception&) {
            // A file that cannot be read leaves the component as it was.
        }
    } else {
        component->LoadAllFromFile(m_fileName, true);
    }
    m_langNames->Assign(*component->LangNames());
    m_numOfLanguages = component->NumOfLanguages();
    if (m_activeLanguage > m_numOfLanguages)
        m_activeLanguage = 1;
    m_language = m_langNames->Count() >= m_activeLanguage ? m_langNames->Get(m_activeLanguage - 1) : QString();
}

void TtrLangDispatcher::takeFirstComponentsLanguages(bool throughProperties)
{
    if (m_components.isEmpty())
        return;
    const TtrCustomLang* first = m_components.first();
    // The active language stays within the languages the file gave.
    if (m_activeLanguage > first->NumOfLanguages())
        m_activeLanguage = 1;
    if (throughProperties) {
        TStringList names(first->LangNames()->ToStringList());
        SetLangNames(&names);
        SetNumOfLanguages(first->NumOfLanguages());
    } else {
        m_numOfLanguages = first->NumOfLanguages();
        m_langNames->Assign(*first->LangNames());
        m_language = m_langNames->Count() >= m_activeLanguage ? m_langNames->Get(m_activeLanguage - 1) : QString();
    }
    PrepareTranslationMemory();
}

bool TtrLangDispatcher::LoadAllFromFile(const QString& fileName)
{
    const QList<TtrCustomLang*> components = m_components;
    bool loaded = true;
    if (i18n::IsTRBFileName(fileName)) {
        for (TtrCustomLang* component : components) {
            try {
                component->LoadAllFromBinaryFile(fileName);
            } catch (const std::exception&) {
                loaded = false;
            }
        }
    } else {
        const TFileBytes source = ReadRegularFile(fileName, i18n::MaxTranslationFileBytes);
        if (!source.ok)
            return false;
        TtrTranslationIniFile file;
        file.LoadTranslationBytes(source.bytes);
        {
            const TSharedIniFileScope shared(file);
            for (TtrCustomLang* component : components)
                loaded = component->LoadAllFromStream(nullptr, true, true) && loaded;
        }
        for (TtrCustomLang* component : components) {
            component->ExcludeProperties();
            component->ChangeLanguage();
        }
    }
    takeFirstComponentsLanguages(true);
    for (TtrCustomLang* component : components) {
        component->FinishLoading();
        addToMemory(component);
    }
    return loaded;
}

void TtrLangDispatcher::SaveAllToFile(const QString& fileName, const QString& delimiter)
{
    // Every window's part into one text, written once.
    TtrTranslationIniFile file;
    file.LoadTranslationBytes(i18n::ReadFileBeforeSave(fileName));
    bool utf8 = !file.EightBit();
    for (TtrCustomLang* component : m_components) {
        TtrTranslationSaver(*component).SaveAllInto(file, delimiter);
        utf8 = component->StoreAsUTF8();
    }
    i18n::WriteTranslationFile(fileName, file.TranslationBytes(utf8));
}

bool TtrLangDispatcher::LoadAllFromStream(QIODevice& stream)
{
    bool loaded = true;
    for (TtrCustomLang* component : QList<TtrCustomLang*>(m_components)) {
        try {
            component->LoadAllFromBinaryStream(stream);
        } catch (const std::exception&) {
            loaded = false;
        }
    }
    takeFirstComponentsLanguages(false);
    for (TtrCustomLang* component : m_components)
        addToMemory(component);
    return loaded;
}

void TtrLangDispatcher::SaveAllToBinaryFile(const QString& fileName)
{
    const std::unique_ptr<TTRBFileManager> manager = TTRBFileManager::CreateByName(fileName);
    for (TtrCustomLang* component : m_components)
        manager->Add(component);
    manager->SaveToFile(fileName);
}
