#pragma once
// A translation component's translations read from translation files: the INI-style text (one list,
// every list with the extended items, or the extended items alone; from a stream, a file, or the file a
// batch of loads shares, SharedIniFile) and the binary kind. A load of the INI-style text reports failure
// by -1 or false and leaves the component exactly as it was; a binary file that cannot be read raises
// ELanguageError and leaves the component as it was. A load takes the file's language names, UTF-8 flag and
// fixed languages as they are, and keeps the active language within the languages.

#include "i18n/StringsType.h"

#include <QList>
#include <QString>

class QIODevice;
class TStrings;
class TtrCustomLang;
class TtrTranslationIniFile;

class TtrTranslationLoader {
public:
    explicit TtrTranslationLoader(TtrCustomLang& lang) : m_lang(lang) {}

    // The number of keys in the list's section (of all windows); -1 without such a list or on failure.
    // Without a stream only the shared file is read.
    int LoadList(TStringsType type, QIODevice* stream, bool canRewrite);
    bool LoadAll(QIODevice* stream, bool canRewrite, bool dontChangeLang);
    bool LoadExtended(QIODevice* stream, bool canRewrite);
    // As the stream loads; -1 or false when the file does not exist or cannot be read. The list is read
    // through the component's LoadFromStream.
    int LoadListFile(TStringsType type, const QString& fileName, bool canRewrite);
    // Every list tidied, the extended items; the language applied again when asked.
    bool LoadAllFile(const QString& fileName, bool canRewrite, bool changeLanguage);
    bool LoadExtendedFile(const QString& fileName, bool canRewrite);

    // Binary translation files: the dispatcher's manager reads its own file. Nothing without an owner window.
    void LoadBinaryFile(const QString& fileName);
    // One list, without applying it.
    void LoadListFromBinaryFile(TStringsType type, const QString& fileName);
    void LoadBinaryStream(QIODevice& stream);

    // The steps a merge shares: the list's entries of this window in a parsed file (the number of keys in
    // its section), and, unless a batch runs (FDontChange), the list tidied, the sorted table of Strings
    // and the language applied.
    int ReadList(TStringsType type, const TtrTranslationIniFile& file, bool canRewrite);
    void TidyList(TStrings* target, TStringsType type);

private:
    QList<int> fileCharsets(const TtrTranslationIniFile& file);
    void takeFileSettings(const TtrTranslationIniFile& file);
    void readExtended(const TtrTranslationIniFile& file, bool canRewrite);
    // False without a file; a load that fails leaves the component as it was.
    bool loadExtended(const TtrTranslationIniFile* file, bool canRewrite);
    // Every list (each tidied when it read keys, or always with tidyEveryList) and the extended items.
    bool loadAll(const TtrTranslationIniFile* file, bool canRewrite, bool tidyEveryList, bool changeLanguage);

    TtrCustomLang& m_lang;
};
