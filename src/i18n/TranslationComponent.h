#pragma once
// The translation component of a window: per category a list of entries (key D text-1 D ... D), the
// language settings, the stored data reader and writer, the sorted table of message texts and the
// lookups by key. TtrLang and TtrLangLinked publish its lists and settings; each window holds one.

#include "i18n/LanguageError.h"
#include "i18n/StringsTable.h"
#include "i18n/StringsType.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <array>

class TComponentOwner;
class TStringList;
class TStrings;
class TtrLinkedComponents;

class TtrCustomLang : public QObject {
    Q_OBJECT
    Q_CLASSINFO("DelphiClass", "TtrCustomLang")

public:
    static constexpr const char* VersionText = "7.8.5.2";

    // Joins the owner (which may be null) under that name and is destroyed with it; loading when the
    // owner is loading. Throws std::runtime_error when the owner already holds a translation component.
    explicit TtrCustomLang(TComponentOwner* owner, const QString& name = QString());
    ~TtrCustomLang() override;

    TComponentOwner* Owner() const { return m_owner; }
    // The owner's Windows class name, or OwnerClassName4Loading without an owner.
    QString GetOwnerClassName() const;
    QString OwnerClassName4Loading;

    // Loading: setters store values and apply nothing, until FinishLoading.
    bool Loading() const { return m_loading; }
    void BeginLoading() { m_loading = true; }
    // After the stored values and data are set: dialog captions, delimiter upgrade, older locale
    // layout, the sorted table of Strings, the charset of the active language.
    virtual void FinishLoading();

    // The lists; none for a category the class does not publish.
    virtual TStrings* GetPropListByType(TStringsType type) const;
    TStrings* GetPropListByName(const QString& name) const;

    TStrings* Captions() const { return list(TStringsType::stCaptions); }
    TStrings* Hints() const { return list(TStringsType::stHints); }
    TStrings* DisplayLabels() const { return list(TStringsType::stDisplayLabels); }
    TStrings* Fonts() const { return list(TStringsType::stFonts); }
    TStrings* MultiLines() const { return list(TStringsType::stMultiLines); }
    TStrings* DlgsCaptions() const { return list(TStringsType::stDlgsCaptions); }
    TStrings* Strings() const { return list(TStringsType::stStrings); }
    TStrings* OtherStrings() const { return list(TStringsType::stOtherStrings); }
    TStrings* Locales() const { return list(TStringsType::stLocales); }
    TStrings* Collections() const { return list(TStringsType::stCollections); }
    TStrings* CharSets() const { return list(TStringsType::stCharSets); }
    void SetCaptions(TStrings* v) { assignList(TStringsType::stCaptions, v); }
    void SetHints(TStrings* v) { assignList(TStringsType::stHints, v); }
    void SetDisplayLabels(TStrings* v) { assignList(TStringsType::stDisplayLabels, v); }
    void SetFonts(TStrings* v) { assignList(TStringsType::stFonts, v); }
    void SetMultiLines(TStrings* v) { assignList(TStringsType::stMultiLines, v); }
    void SetDlgsCaptions(TStrings* v) { assignList(TStringsType::stDlgsCaptions, v); }
    void SetStrings(TStrings* v) { assignList(TStringsType::stStrings, v); }
    void SetOtherStrings(TStrings* v) { assignList(TStringsType::stOtherStrings, v); }
    void SetLocales(TStrings* v) { assignList(TStringsType::stLocales, v); }
    void SetCollections(TStrings* v) { assignList(TStringsType::stCollections, v); }
    void SetCharSets(TStrings* v) { assignList(TStringsType::stCharSets, v); }

    // Settings.
    int NumOfLanguages() const { return m_numLang; }
    void SetNumOfLanguages(int n);
    int ActiveLanguage() const { return m_actLang; }
    void SetActiveLanguage(int n);
    int LangDelim() const { return m_langDelim; }
    // Outside loading, every list changes its delimiter characters to the new one.
    void SetLangDelim(int delim);
    QChar Delim() const { return QChar(char16_t(m_langDelim)); }
    TStrings* LangNames() const;
    void SetLangNames(TStrings* names);
    QString Language() const { return m_language; }
    void SetLanguage(const QString& name);
    QString Version() const { return QString::fromLatin1(VersionText); }
    void SetVersion(const QString&) {}
    TStrings* StringsTypes() const;
    void SetStringsTypes(TStrings* v);
    TStrings* ExcludedProperties() const;
    void SetExcludedProperties(TStrings* v);
    TStrings* DoNotTranslate() const;
    void SetDoNotTranslate(TStrings* v);
    TStrings* SmartExcludeProps() const;
    void SetSmartExcludeProps(TStrings* v);
    TTranslateType TranslateType() const { return m_translateType; }
    void SetTranslateType(TTranslateType t) { m_translateType = t; }
    TtrLangOptions Options() const { return m_options; }
    void SetOptions(TtrLangOptions o) { m_options = o; }
    bool NeedAllDlgs() const { return m_needAllDlgs; }
    void SetNeedAllDlgs(bool on) { m_needAllDlgs = on; }
    bool DoRaiseExceptions() const { return m_raiseExc; }
    void SetDoRaiseExceptions(bool on) { m_raiseExc = on; }
    bool IsInheritedOwner() const { return m_onInher; }
    void SetIsInheritedOwner(bool on) { m_onInher = on; }
    bool UseDefaultLanguage() const { return m_useDefaultLanguage; }
    void SetUseDefaultLanguage(bool on) { m_useDefaultLanguage = on; }
    int DefaultLanguage() const { return m_defaultLanguage; }
    // Ignored unless 1 <= n <= NumOfLanguages.
    void SetDefaultLanguage(int n);
    bool AutoSkipEmpties() const { return m_autoSkipEmpties; }
    void SetAutoSkipEmpties(bool on) { m_autoSkipEmpties = on; }
    bool StoreAsUTF8() const { return m_storeAsUTF8; }
    void SetStoreAsUTF8(bool on) { m_storeAsUTF8 = on; }
    bool HandleResourceStrings() const { return m_handleResourceStrings; }
    void SetHandleResourceStrings(bool on) { m_handleResourceStrings = on; }
    int ResourceLanguageIndex() const { return m_resourceLanguageIndex; }
    // ELanguageError outside 1..NumOfLanguages (accepted while loading).
    void SetResourceLanguageIndex(int n);
    bool DontHandleFonts() const { return m_dontHandleFonts; }

    TtrLinkedComponents* LangDispatcher() const { return m_dispatcher; }
    // While loading only stored; the dispatcher links the component when it finishes loading.
    void SetLangDispatcher(TtrLinkedComponents* dispatcher) { m_dispatcher = dispatcher; }

    // Stored data: the binary "TranslationData" and the text form; the "trForceLangUpdate" flag.
    QByteArray WriteTranslationData() const;
    void ReadTranslationData(const QByteArray& bytes);
    void ReadTextTranslationData(const QString& text);
    void ReadForceLangUpdate(bool on) { m_forceCurrentLangUpdate = on; }
    bool ForceCurrentLangUpdate() const { return m_forceCurrentLangUpdate; }
    void ParseTranslationLines(const QStringList& lines);
    void ClearTranslations();

    // 8-bit conversions of an entry through each language's charset.
    QString ConvertEntryToUnicode(const QString& entry, bool noKey);
    void ConvertListToUnicode(TStrings* list);
    QString ConvertEntryToAnsi(const QString& entry);
    // The value fields of an entry holding text as language n only.
    QString MakeLangFields(const QString& text, int n) const;
    // Pads every entry to NumOfLanguages + 1 delimiters.
    void NormalizeList(TStrings* list) const;
    void NormalizeStringLists() const;

    // Charsets.
    int GetCharsetForLanguage(int language);
    void BuildCharsetArray();
    void UpdateCurrentCharset();
    int CurrentCharset() const { return m_currentCharset; }
    const QList<int>& CharsetArray() const { return m_csArray; }

    // Entries by key.
    QString GetStringValue(const TStrings* list, const QString& name, int lang) const;
    void ReplaceStringValue(TStrings* list, const QString& value, const QString& name, int lang);
    bool AddString(const QString& textID, const QStringList& values);
    bool DeleteString(const QString& textID);

    // Lookups.
    QString GetTextFrom(const TStrings* list, const QString& textID, bool getDefault) const;
    QString GetTextFromByIndex(const TStrings* list, int id, bool getDefault) const;
    QString GetText(const QString& textID) const;
    QString GetTextOrDefault(const QString& textID) const;
    QString GetTextbyInt(int id) const;
    QString GetTextOrDefined(const QString& textID, int defined) const;
    QString GetLangValue(const QString& entry, QChar delim, int lang) const;
    const TtrStringsCollection& StringsTable() const;

protected:
    TStrings* list(TStringsType type) const;

private:
    void assignList(TStringsType type, TStrings* value);
    void buildStringsTable() const;
    void parseLines(const QStringList& lines, bool eightBitCarrier);
    void placeEntry(TStrings* list, const QString& entry);
    void convertEightBitLists(bool unicodeHeaders);
    QString textFrom(const TStrings* list, const QString& textID, bool getDefault, int lang) const;
    QString textFromByIndex(const TStrings* list, int id, bool getDefault, int lang) const;
    const TStrings* sharedList(const TStrings* list, bool* noDonor) const;
    [[noreturn]] void missingKey(const QString& textID) const;
    void updateDlgsCaptions();
    bool listsUseTab() const;
    void replaceDelimiter(QChar from, QChar to);
    QString charsetName(const TtrCustomLang& source, int language) const;

    TComponentOwner* m_owner = nullptr;
    QObject* m_ownerObject = nullptr;
    bool m_loading = false;

    std::array<TStringList*, StringsTypeCount> m_lists{};
    TStringList* m_langNames;
    TStringList* m_stringsTypes;
    TStringList* m_excludedProperties;
    TStringList* m_doNotTranslate;
    TStringList* m_smartExcludeProps;

    int m_actLang = 1;
    int m_numLang = 1;
    int m_langDelim = 1;
    QString m_language;
    TTranslateType m_translateType = TTranslateType::ttNoChange;
    TtrLangOptions m_options;
    bool m_needAllDlgs = false;
    bool m_raiseExc = false;
    bool m_onInher = false;
    bool m_useDefaultLanguage = false;
    int m_defaultLanguage = 1;
    bool m_autoSkipEmpties = true;
    bool m_storeAsUTF8 = false;
    bool m_handleResourceStrings = false;
    int m_resourceLanguageIndex = 1;
    bool m_dontHandleFonts = false;
    bool m_forceCurrentLangUpdate = false;
    bool m_eightBitCarrier = false;
    QStringList m_myLocales;

    TtrLinkedComponents* m_dispatcher = nullptr;
    QPointer<TtrCustomLang> m_fontsInfoHolder;
    QList<int> m_csArray;
    int m_currentCharset = 1;

    // Built at the end of loading, and again at the first lookup after any change of Strings (a new
    // list, an added or deleted entry, another delimiter or number of languages), so that no lookup
    // answers from an outdated table. Empty while loading.
    mutable TtrStringsCollection m_stringsColl;
    mutable bool m_tableStale = true;
};
