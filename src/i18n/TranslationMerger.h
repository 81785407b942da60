#pragma once
// A translation file combined with the translations a component already holds: merged into its lists (the
// file's entries win, the entries the file lacks stay, and the file's columns follow the component's order
// of languages), one language taken out of it (added when the component lacks it), and the language names
// it stores. A ".TRB" name is read as the binary kind. A merge that fails changes nothing and gives false;
// a single language that cannot be taken changes nothing.

#include "i18n/StringsType.h"

#include <QString>
#include <QStringList>

#include <memory>

class QIODevice;
class TtrCustomLang;
class TtrTranslationIniFile;

class TtrTranslationMerger {
public:
    explicit TtrTranslationMerger(TtrCustomLang& lang) : m_lang(lang) {}

    // The list read through the component's LoadFromStream, then its former entries the file lacks.
    bool MergeList(TStringsType type, QIODevice& stream);
    // Every list through the component's MergeFromStream, to the first that fails; nothing applied.
    bool MergeAll(QIODevice& stream);
    // False when the file does not exist.
    bool MergeListFile(TStringsType type, const QString& fileName);
    bool MergeAllFile(const QString& fileName);

    // One language of one list, of the extended items, or of everything (then applied); nothing when the
    // file or the language is missing.
    void LoadListLanguage(TStringsType type, const QString& fileName, const QString& langName);
    void LoadExtendedLanguage(const QString& fileName, const QString& langName);
    void LoadLanguage(const QString& fileName, const QString& langName);
    // The names stored for this window in a file of either kind; "Language N1" when it names none or
    // cannot be read.
    QStringList LanguageNames(const QString& fileName);

private:
    struct Source;
    std::unique_ptr<Source> openSource(const QString& fileName);
    bool mergeFromSource(TStringsType type, const Source& source);
    void loadLanguageFrom(const TtrTranslationIniFile& file, const QString& langName, bool extended, TStringsType type);
    // The same from a file; false, and the component as it was, when the file cannot be read or taken.
    bool loadLanguageFromFile(const QString& fileName, const QString& langName, bool extended, TStringsType type);
    // The component's number of that language, which it gets when it lacks it.
    int languageForLoading(const QString& langName);

    TtrCustomLang& m_lang;
};
