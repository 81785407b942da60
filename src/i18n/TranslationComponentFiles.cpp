// The translation component's face for its translation files and language columns: each operation is a
// short call into the collaborator that does the work. An operation made of others (every list merged,
// then the language applied) calls them on the component, where a derived component may have its own.

#include "i18n/TranslationComponent.h"

#include "base/Strings.h"
#include "i18n/LanguageColumns.h"
#include "i18n/TranslationLoader.h"
#include "i18n/TranslationMerger.h"
#include "i18n/TranslationSaver.h"

int TtrCustomLang::LoadFromStream(TStringsType type, QIODevice* stream, bool canRewrite)
{
    // A loader is built over this component for this one call, and its count is returned.
    return TtrTranslationLoader(*this).LoadList(type, stream, canRewrite);
}

int TtrCustomLang::SaveToStream(TStringsType type, QIODevice& stream, const QString& delimiter)
{
    // The delimiter string is passed to the saver as given, and the return is the saver's count
    // for the list.
    return TtrTranslationSaver(*this).SaveList(type, stream, delimiter);
}

bool TtrCustomLang::LoadExtendedFromStream(QIODevice* stream, bool canRewrite)
{
    return TtrTranslationLoader(*this).LoadExtended(stream, canRewrite);
}

void TtrCustomLang::SaveExtendedToStream(QIODevice& stream, const QString& delimiter)
{
    TtrTranslationSaver(*this).SaveExtended(stream, delimiter);
}

bool TtrCustomLang::LoadAllFromStream(QIODevice* stream, bool canRewrite, bool dontChangeLang)
{
    // dontChangeLang is passed through, so the loader decides whether the language is applied
    // afterwards.
    return TtrTranslationLoader(*this).LoadAll(stream, canRewrite, dontChangeLang);
}

void TtrCustomLang::SaveAllToStream(QIODevice& stream, const QString& delimiter)
{
    TtrTranslationSaver(*this).SaveAll(stream, delimiter);
}

int TtrCustomLang::LoadFromFile(TStringsType type, const QString& fileName, bool canRewrite)
{
    return TtrTranslationLoader(*this).LoadListFile(type, fileName, canRewrite);
}

int TtrCustomLang::SaveToFile(TStringsType type, const QString& fileName, const QString& delimiter)
{
    return TtrTranslationSaver(*this).SaveListFile(type, fileName, delimiter);
}

bool TtrCustomLang::LoadAllFromFile(const QString& fileName, bool canRewrite)
{
    // Passes true as LoadAllFile's last flag. LoadAllFromFileDNC differs only in passing false.
    return TtrTranslationLoader(*this).LoadAllFile(fileName, canRewrite, true);
}

void TtrCustomLang::SaveAllToFile(const QString& fileName, const QString& delimiter)
{
    TtrTranslationSaver(*this).SaveAllFile(fileName, delimiter);
}

int TtrCustomLang::LoadStringsFromFile(const QString& fileName, bool canRewrite)
{
    // Strings are loaded as the stStrings category through LoadFromFile, so both return the same
    // count.
    return LoadFromFile(TStringsType::stStrings, fileName, canRewrite);
}

int TtrCustomLang::SaveStringsToFile(const QString& fileName, const QString& delimiter)
{
    return SaveToFile(TStringsType::stStrings, fileName, delimiter);
}

bool TtrCustomLang::LoadAllFromFileDNC(const QString& fileName, bool canRewrite)
{
    return TtrTranslationLoader(*this).LoadAllFile(fileName, canRewrite, false);
}

bool TtrCustomLang::LoadExtendedFromFile(const QString& fileName, bool canRewrite)
{
    return TtrTranslationLoader(*this).LoadExtendedFile(fileName, canRewrite);
}

void TtrCustomLang::SaveExtendedToFile(const QString& fileName, const QString& delimiter)
{
    TtrTranslationSaver(*this).SaveExtendedFile(fileName, delimiter);
}

void TtrCustomLang::SaveAllToBinaryFile(const QString& fileName)
{
    TtrTranslationSaver(*this).SaveBinaryFile(fileName);
}

void TtrCustomLang::LoadAllFromBinaryFile(const QString& fileName)
{
    TtrTranslationLoader(*this).LoadBinaryFile(fileName);
}

void TtrCustomLang::LoadPropFromBinaryFile(TStringsType type, const QString& fileName)
{
    TtrTranslationLoader(*this).LoadListFromBinaryFile(type, fileName);
}

void TtrCustomLang::LoadAllFromBinaryStream(QIODevice& stream)
{
    TtrTranslationLoader(*this).LoadBinaryStream(stream);
}

bool TtrCustomLang::MergeFromStream(TStringsType type, QIODevice& stream)
{
    // Merging builds a TtrTranslationMerger per call, as the loader and saver are built.
    return TtrTranslationMerger(*this).MergeList(type, stream);
}

bool TtrCustomLang::MergeAllFromStream(QIODevice& stream)
{
    const bool merged = MergeAllFromStreamDNC(stream);
    // ChangeLanguage runs whether or not merged is true, and the merge's result is returned
    // unchanged.
    ChangeLanguage();
    return merged;
}

bool TtrCustomLang::MergeAllFromStreamDNC(QIODevice& stream)
{
    return TtrTranslationMerger(*this).MergeAll(stream);
}

bool TtrCustomLang::MergeFromFile(TStringsType type, const QString& fileName)
{
    return TtrTranslationMerger(*this).MergeListFile(type, fileName);
}

bool TtrCustomLang::MergeAllFromFile(const QString& fileName)
{
    // Same order as for a stream: merge through the DNC variant, then apply the language whatever
    // the merge returned.
    const bool merged = MergeAllFromFileDNC(fileName);
    ChangeLanguage();
    return merged;
}

bool TtrCustomLang::MergeAllFromFileDNC(const QString& fileName)
{
    return TtrTranslationMerger(*this).MergeAllFile(fileName);
}

void TtrCustomLang::LoadLanguageByProp(TStringsType type, const QString& fileName, const QString& langName)
{
    TtrTranslationMerger(*this).LoadListLanguage(type, fileName, langName);
}

void TtrCustomLang::LoadLanguageByExt(const QString& fileName, const QString& langName)
{
    TtrTranslationMerger(*this).LoadExtendedLanguage(fileName, langName);
}

void TtrCustomLang::LoadLanguage(const QString& fileName, const QString& langName)
{
    TtrTranslationMerger(*this).LoadLanguage(fileName, langName);
}

void TtrCustomLang::GetLanguageNamesFromFile(const QString& fileName, TStrings& languageList)
{
    // languageList is overwritten by Assign, not appended to.
    languageList.Assign(TtrTranslationMerger(*this).LanguageNames(fileName));
}

void TtrCustomLang::MoveLanguage(int fromIndex, int toIndex)
{
    // Column moves, deletions and insertions each build a TtrLanguageColumns over this component.
    // Indexes are passed on unchanged.
    TtrLanguageColumns(*this).Move(fromIndex, toIndex);
}

void TtrCustomLang::DeleteLanguage(int index)
{
    TtrLanguageColumns(*this).Delete(index);
}

void TtrCustomLang::InsertLanguage(int index, const QString& language)
{
    TtrLanguageColumns(*this).Insert(index, language);
}
