// The translation component's face for its translation files: each operation is one call into the
// collaborator that does that work.

#include "i18n/TranslationComponent.h"

#include "i18n/TranslationSaver.h"

int TtrCustomLang::SaveToStream(TStringsType type, QIODevice& stream, const QString& delimiter)
{
    return TtrTranslationSaver(*this).SaveList(type, stream, delimiter);
}

void TtrCustomLang::SaveExtendedToStream(QIODevice& stream, const QString& delimiter)
{
    TtrTranslationSaver(*this).SaveExtended(stream, delimiter);
}

void TtrCustomLang::SaveAllToStream(QIODevice& stream, const QString& delimiter)
{
    TtrTranslationSaver(*this).SaveAll(stream, delimiter);
}

int TtrCustomLang::SaveToFile(TStringsType type, const QString& fileName, const QString& delimiter)
{
    return TtrTranslationSaver(*this).SaveListFile(type, fileName, delimiter);
}

void TtrCustomLang::SaveAllToFile(const QString& fileName, const QString& delimiter)
{
    TtrTranslationSaver(*this).SaveAllFile(fileName, delimiter);
}

int TtrCustomLang::SaveStringsToFile(const QString& fileName, const QString& delimiter)
{
    return SaveToFile(TStringsType::stStrings, fileName, delimiter);
}

void TtrCustomLang::SaveExtendedToFile(const QString& fileName, const QString& delimiter)
{
    TtrTranslationSaver(*this).SaveExtendedFile(fileName, delimiter);
}

void TtrCustomLang::SaveAllToBinaryFile(const QString& fileName)
{
    TtrTranslationSaver(*this).SaveBinaryFile(fileName);
}
