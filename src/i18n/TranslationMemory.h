#pragma once
// The translation memory: for every text of the base language (language 1), its translations into the
// other languages, gathered from the windows' translation components, so that a text translated in one
// window can serve another. The dispatcher owns one and fills and asks it only while its options say
// Active (off by default, as the program keeps it).

#include "i18n/StringsTable.h"

#include <QObject>
#include <QString>
#include <QStringList>

class TStrings;
class TStringList;
class TtrCustomLang;

class TtrTranslationMemoryOptions : public QObject {
    Q_OBJECT
    Q_CLASSINFO("DelphiClass", "TtrTranslationMemoryOptions")
    Q_PROPERTY(bool Active READ Active WRITE SetActive)
    Q_PROPERTY(bool ReturnEmptyForUntranslated READ ReturnEmptyForUntranslated WRITE SetReturnEmptyForUntranslated)
    Q_PROPERTY(bool AutoUseForComponents READ AutoUseForComponents WRITE SetAutoUseForComponents)

public:
    using QObject::QObject;

    // The dispatcher fills the memory and answers from it.
    bool Active() const { return m_active; }
    void SetActive(bool on) { m_active = on; }
    // Kept with the options; the memory's own EmptyForUntranslated decides its answers.
    bool ReturnEmptyForUntranslated() const { return m_returnEmpty; }
    void SetReturnEmptyForUntranslated(bool on) { m_returnEmpty = on; }
    // The components ask the memory, through the dispatcher, for their empty translations.
    bool AutoUseForComponents() const { return m_autoUse; }
    void SetAutoUseForComponents(bool on) { m_autoUse = on; }

private:
    bool m_active = false;
    bool m_returnEmpty = false;
    bool m_autoUse = false;
};

class TtrTranslationMemory {
public:
    TtrTranslationMemory();
    ~TtrTranslationMemory();
    TtrTranslationMemory(const TtrTranslationMemory&) = delete;
    TtrTranslationMemory& operator=(const TtrTranslationMemory&) = delete;

    // One item per base text (letter case of ASCII letters aside), sorted; its Values at the indexes of
    // OtherLanguages.
    const TtrStringsCollection& Translations() const { return m_translations; }
    const QStringList& OwnerNames() const { return m_ownerNames; }
    bool EmptyForUntranslated = false;
    QString BaseLanguageName;
    QStringList OtherLanguages;

    // Empties the translations and the owners.
    void Clear();
    // The translations of one window's component, once per owner class. ELanguageError when its first
    // language is not the memory's base language (the owner stays recorded).
    void AddtrLang(TtrCustomLang& trLang);
    // The translations of one list of the component; every other language of it must be known already.
    void AddtrLangProperty(const TStrings& propertyList, const TtrCustomLang& trLang);
    // False, translation unchanged, for a language that is not one of OtherLanguages. Otherwise the
    // stored translation (the base text when it is empty, unless EmptyForUntranslated) and true when the
    // base text is known; the base text (empty with EmptyForUntranslated) and false when not.
    bool GetTranslation(const QString& baseValue, const QString& targetLanguageName, QString& translation) const;
    // Stores one translation; the item's index, or -1 for an unknown language.
    int UpdateTranslation(const QString& baseValue, const QString& targetLanguageName, const QString& targetValue);
    // Pads the item's values to one per other language.
    void SynchValues(TtrStringsCollectionItem& item) const;

private:
    int languageIndex(const QString& name) const;
    // The index of each name among OtherLanguages, -1 for a name that is not one of them.
    QList<int> languageIndexes(const QStringList& names) const;
    // Under the base text texts[0], texts[n] (from 1) at indexes[n] where that is not -1 and the text is
    // not empty.
    void store(const QList<int>& indexes, const QStringList& texts);

    TtrStringsCollection m_translations;
    QStringList m_ownerNames;
};
