// The translation component's binary translation files: saving itself into one shared with other
// windows, and loading its translations, or one list, back.

#include "i18n/TranslationComponent.h"

#include "i18n/LangDispatcher.h"
#include "i18n/TrbFileManager.h"

void TtrCustomLang::LoadAllFromBinaryFile(const QString& fileName)
{
    if (!m_owner)
        return;
    if (m_dispatcher && m_dispatcher->FileName().compare(fileName, Qt::CaseInsensitive) == 0)
        m_dispatcher->TRBManager().LoadFromFile(*this, GetOwnerClassName(), fileName);
    else
        TTRBFileManager().LoadFromFile(*this, GetOwnerClassName(), fileName);
    UpdateStrCollections();
    ChangeLanguage();
}

void TtrCustomLang::LoadPropFromBinaryFile(TStringsType type, const QString& fileName)
{
    TTRBFileManager().LoadPropFromFile(type, fileName, *this, GetOwnerClassName());
    if (type == TStringsType::stStrings)
        UpdateStrCollections();
}

void TtrCustomLang::LoadAllFromBinaryStream(QIODevice& stream)
{
    if (!m_owner)
        return;
    TTRBFileManager().LoadFromStream(*this, GetOwnerClassName(), stream);
    UpdateStrCollections();
    ChangeLanguage();
}
