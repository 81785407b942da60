#pragma once
// The translation component of a window: per category a list of entries (key D text-1 D ... D), the
// language settings, the stored data reader and writer, the sorted table of message texts, the lookups by
// key, and the language switch that writes the active language's texts into the window's components.
// TtrLang and TtrLangLinked publish its lists and settings; each window holds one.

#include "i18n/LanguageError.h"
#include "i18n/LanguageEvents.h"
#include "i18n/StringsTable.h"
#include "i18n/StringsType.h"
#include "ui/Published.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <array>
#include <string>
#include <utility>

class QIODevice;
class TComponentOwner;
class TStringList;
class TStrings;
class TtrExtendedItem;
class TtrExtendedItems;
class TtrLangDispatcher;
class TtrLangState;
struct TtrStoredProperties;

namespace i18n {
class ComponentRecord;
}

// Before an extended item's value is written: the handler may replace the value.
using TExtendedItemChangingEvent =
    std::function<void(QObject* sender, int newLanguage, TtrExtendedItem* item, QString& newValue)>;

class TtrCustomLang : public QObject {
    Q_OBJECT
    Q_CLASSINFO("DelphiClass", "TtrCustomLang")

public:
    // Joins the owner (which may be null) under that name and is destroyed with it; loading when the
    // owner is loading. Throws std::runtime_error when the owner already holds a translation component.
    explicit TtrCustomLang(TComponentOwner* owner, const QString& name = QString());
    // Leaves its dispatcher.
    ~TtrCustomLang() override;

    TComponentOwner* Owner() const { return m_owner; }
    // The owner's Windows class name, or OwnerClassName4Loading without an owner.
    QString GetOwnerClassName() const;
    QString OwnerClassName4Loading;

    // Loading: setters store values and apply nothing, until FinishLoading.
    bool Loading() const { return m_loading; }
    void BeginLoading() { m_loading = true; }
    // After the stored values and data are set: dialog captions, delimiter upgrade, older locale
    // layout, the sorted table of Strings, the link to the dispatcher (which applies its language when
    // it differs from the stored one), the charset of the active language.
    virtual void FinishLoading();
    // A component left the owner (removed, or destroyed: only its address and name are used). The
    // dispatcher or fonts holder is left; any other component but a translation component leaves
    // DoNotTranslate, and its extended items (those whose path starts with its name) are freed; while the
    // owner is designed its entries leave the lists too. While the owner is designed with IgnoreRemoval
    // set, a component leaves nothing behind it.
    void HandleComponentNotice(QObject* removed);
    bool IgnoreRemoval = false;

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
    void SetDlgsCaptions(TStrings* v) { assignList(TStringsType::stDlgsCaptions, v); }
    void SetStrings(TStrings* v) { assignList(TStringsType::stStrings, v); }

    // Settings.
    int NumOfLanguages() const { return m_numLang; }
    // ELanguageError below 1 (nothing changes). Fewer languages cut every entry after the last one kept;
    // LangNames grows with "Language N<n>" or loses its last names; outside loading the message lists are
    // padded to the new number and the sorted table follows.
    void SetNumOfLanguages(int n);
    int ActiveLanguage() const { return m_actLang; }
    // Nothing when unchanged. Outside 1..NumOfLanguages: ignored while loading, ELanguageError otherwise.
    // Asks OnLanguageChanging (unless the dispatcher has asked already), stores the language, takes
    // Language from LangNames and, unless loading, applies it (ChangeLanguage).
    void SetActiveLanguage(int n);
    int LangDelim() const { return m_langDelim; }
    // Outside loading, every list and extended item changes its delimiter characters to the new one.
    // ELanguageError, and nothing changes, for a value outside 1..255 or one of CR and LF.
    void SetLangDelim(int delim);
    QChar Delim() const { return QChar(char16_t(m_langDelim)); }
    TStrings* LangNames() const;
    // Copies the names (the number of languages follows them) and takes Language from them.
    void SetLangNames(TStrings* names);
    QString Language() const { return m_language; }
    // A name of LangNames switches to that language. Another name is appended to LangNames while
    // loading and raises ELanguageError otherwise.
    void SetLanguage(const QString& name);
    QString Version() const { return QStringLiteral("7.8.5.2"); }
    TStrings* StringsTypes() const;
    TStrings* ExcludedProperties() const;
    // Outside loading, the lists lose the entries of the excluded properties at once and are built again
    // (BuildList), as they are after a change of StringsTypes or SmartExcludeProps.
    void SetExcludedProperties(TStrings* v);
    TStrings* DoNotTranslate() const;
    // Outside loading, the listed components' entries are purged at once (ReBuildDoNotList).
    void SetDoNotTranslate(TStrings* v);
    TStrings* SmartExcludeProps() const;
    void SetSmartExcludeProps(TStrings* v);
    // The languages a binary translation file keeps as they are.
    TStrings* FixedLanguages() const;
    void SetFixedLanguages(TStrings* v);
    TtrExtendedItems* ExtendedTranslations() const { return m_extendedTranslations; }
    TTranslateType TranslateType() const { return m_translateType; }
    void SetTranslateType(TTranslateType t) { m_translateType = t; }
    TtrLangOptions Options() const { return m_options; }
    // While the owner is designed, taking the common strings from other components empties DlgsCaptions
    // and Locales.
    void SetOptions(TtrLangOptions o);
    // Outside loading, completes or cuts DlgsCaptions at once.
    void SetNeedAllDlgs(bool on);
    void SetDoRaiseExceptions(bool on) { m_raiseExc = on; }
    void SetIsInheritedOwner(bool on) { m_onInher = on; }
    bool UseDefaultLanguage() const { return m_useDefaultLanguage; }
    void SetUseDefaultLanguage(bool on) { m_useDefaultLanguage = on; }
    int DefaultLanguage() const { return m_defaultLanguage; }
    // Ignored unless 1 <= n <= NumOfLanguages.
    void SetDefaultLanguage(int n);
    bool AutoSkipEmpties() const { return m_autoSkipEmpties; }
    // Switched on outside loading, the lists are built again (BuildList).
    void SetAutoSkipEmpties(bool on);
    bool StoreAsUTF8() const { return m_storeAsUTF8; }
    void SetStoreAsUTF8(bool on) { m_storeAsUTF8 = on; }
    bool DontHandleFonts() const { return m_dontHandleFonts; }
    bool ChangeLocales() const { return m_sysChange; }
    // Switched on with an empty Locales list, fills it with the user's values of the 15 locale keys.
    void SetChangeLocales(bool on);
    bool TranslateExtendedFirst() const { return m_translateExtendedFirst; }
    void SetTranslateExtendedFirst(bool on) { m_translateExtendedFirst = on; }
    bool OverrideActionsValues() const { return m_overrideActionsValues; }
    void SetOverrideActionsValues(bool on) { m_overrideActionsValues = on; }
    // A cursor shape shown while the language changes; -1 shows none.
    int ChangingCursor() const { return m_changingCursor; }
    void SetChangingCursor(int cursor) { m_changingCursor = cursor; }
    // While set, ChangeLanguage does nothing.
    bool BlockLanguageChanging = false;
    // Lookups of Strings undo C escapes.
    bool UsedInCPP = false;

    void SetOnLanguageChanging(TLanguageChangingEvent handler) { m_onLanguageChanging = std::move(handler); }
    void SetOnChangeLanguage(TNotifyEvent handler) { m_onChangeLanguage = std::move(handler); }
    void SetOnExtendedChanging(TExtendedItemChangingEvent handler) { m_onExtendedChanging = std::move(handler); }
    // Told each time BuildList replaces a stored text of the active language by the current value of its
    // property: the window's own caption, hint or font, or, while the owner is designed, a component's.
    void SetOnDFMDataChangedEvent(TDFMDataChangedEvent handler) { m_onDFMDataChanged = std::move(handler); }

    TtrLangDispatcher* LangDispatcher() const;
    // Leaves the current dispatcher. While loading only takes the dispatcher's number of languages and
    // default-language settings (the end of loading links); otherwise, with an owner, links at once.
    void SetLangDispatcher(TtrLangDispatcher* dispatcher);
    // Supplies the charsets when this component's CharSets has no entry for its owner.
    TtrCustomLang* FontsInfoHolder() const { return m_fontsInfoHolder; }
    void SetFontsInfoHolder(TtrCustomLang* holder) { m_fontsInfoHolder = holder; }

    // Stored data: the binary "TranslationData" and the text form.
    QByteArray WriteTranslationData() const;
    // Whether the stored data are written: always without an ancestor (the component of the stored window
    // this one's window derives from); with one, unless UseInheritedData is set, when a list of theirs
    // differs (compared entry by entry, with case).
    bool TranslationDataDiffers(const TtrCustomLang* ancestor) const;
    // A window derived from another stored window stores no translations of its own: neither its lists
    // nor its extended items' values are written against the ancestor's.
    bool UseInheritedData() const { return m_useInheritedData; }
    void SetUseInheritedData(bool on) { m_useInheritedData = on; }
    void ReadTranslationData(const QByteArray& bytes);
    void ReadTextTranslationData(const QString& text);
    void ParseTranslationLines(const QStringList& lines);
    void ClearTranslations();

    // Each language field of the entry brought to the 8-bit text of its language's charset.
    QString ConvertEntryToAnsi(const QString& entry);
    // Pads every entry to NumOfLanguages + 1 delimiters.
    void NormalizeList(TStrings* list) const;

    // Charsets.
    int GetCharsetForLanguage(int language);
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
    // The same lookups in the platform's wide characters.
    std::wstring GetTextFromW(const TStrings* list, const QString& textID, bool getDefault) const;
    std::wstring GetTextW(const QString& textID) const;
    std::wstring GetTextOrDefaultW(const QString& textID) const;
    std::wstring GetTextOrDefinedW(const QString& textID, int defined) const;
    // Null for an empty text; otherwise the text in one buffer that every component's C lookups share,
    // valid until the next of them.
    const wchar_t* GetTextC(const QString& textID) const;
    const wchar_t* GetTextOrDefaultC(const QString& textID) const;
    // Field lang of the entry; when it is empty, with useMemory, the translation memory's text of field 1
    // (when the dispatcher lets components ask it, and the owner is not being designed), then the default
    // language's field.
    QString GetLangValue(const QString& entry, QChar delim, int lang, bool useMemory = true) const;

    // The language switch: every list in its order, the owner's own caption, hint and font; then
    // OnChangeLanguage. Nothing without an owner or while BlockLanguageChanging is set.
    virtual void ChangeLanguage();
    // Takes out of the list the entries that no longer name one of the owner's components (they go to
    // RemovedEntries), trims surplus delimiters and, with AutoSkipEmpties, drops untranslated entries.
    void DelOldNames(TStrings* list, TStringsType type);
    // The entries pruning took out; null until the first pruning.
    TStrings* RemovedEntries() const;

    // Extended items. A path names a published property: its first segment the owner (by class name) or
    // one of its components, each further segment an object property, "Name[i]" item i of a collection.
    // The object holding the path's last property; null when a segment does not resolve.
    QObject* GetObjByPath(const QString& path) const;
    // The kind of the path's property; tkClass only for a string list, tkUnknown when missing.
    rtti::TypeKind GetPropTypeByPath(const QString& path) const;
    // The property's value as text by its kind; empty when missing.
    QString GetPropValueByPath(const QString& path) const;
    // Converts the text by the property's kind and writes it; a text that does not convert, or a path
    // that does not resolve, leaves everything as it was.
    void SetPropValueByPath(const QString& path, const QString& value);
    // Drops items whose path no longer resolves and takes each property's current text as the value of
    // the active language.
    void RefreshExtendedItems();

    // Exclusions. The path (or one of its dotted parts) is in ExcludedProperties, the component's path or "!" + its
    // class and the path is in SmartExcludeProps, or the path is "Name".
    bool IsPropertyExcluded(const QString& component, const QString& path) const;
    // Deletes a component's entry of a property (every matching entry of Collections).
    void DeleteEntry(TStrings* list, const QString& component, TStringsType type, const QString& property);
    // Deletes the entries whose component or property no longer resolves.
    void PurgeInvalidEntries();
    // The keys of a component renamed in every list, DoNotTranslate, SmartExcludeProps and extended item.
    void ComponentRenamed(const QString& oldName, const QString& newName);
    bool IsStringsTypeClass(const QString& className) const;
    // While the owner is designed: the entries of the component (of the owner, keyed by its class name)
    // removed from the list.
    virtual void RemoveComponentEntries(TStrings* list, const QObject* component, TStringsType type);
    // While the owner is designed: the entries of the components DoNotTranslate names removed from the
    // lists; a line "!" + class name names every component of that class, the owner's class name the owner.
    void ReBuildDoNotList();
    // The text without its leading and trailing delimiters.
    QString TrimDelimiters(const QString& text) const;

    // The Strings entries by position and by key. EListError for a position out of range; -1 for a
    // missing key.
    QString GetStringID(int index) const;
    int GetIDIndex(const QString& id) const;
    // Language fields in all, and filled ones, over every list and extended item.
    void GetTranslationProgress(int& total, int& translated) const;

    // The component's Caption (stCaptions) or Hint (stHints) is its action's: the texts are equal.
    bool IsValueFromAction(const QObject* component, TStringsType category) const;

    // Raised for a batch of loads: a single-list load then leaves tidying, the sorted table and the
    // language switch to the batch.
    bool FDontChange = false;
    // A single-list save appends its text after the text it read instead of replacing it.
    bool DoNotEmptyStream = false;

    // Translation files: each operation below is a short call into the collaborator that does the work
    // (TranslationComponentFiles.cpp): TtrTranslationLoader and TtrTranslationSaver (TranslationLoader.h,
    // TranslationSaver.h), TtrTranslationMerger (TranslationMerger.h), TtrLanguageColumns
    // (LanguageColumns.h).
    // INI-style files. Loads report failure by -1 or false and leave the component exactly as it was;
    // saves raise ELanguageError (a refused delimiter, a text holding it, a binary file's name, a shared
    // file in another encoding, a failed write).
    // The number of keys in the list's section (of all windows); -1 without such a list or on failure.
    // Without a stream the shared file is read (SharedIniFile).
    virtual int LoadFromStream(TStringsType type, QIODevice* stream, bool canRewrite);
    // Merges the list into the translation text of the stream; the list's entry count, -1 without it.
    virtual int SaveToStream(TStringsType type, QIODevice& stream, const QString& delimiter);
    virtual bool LoadAllFromStream(QIODevice* stream, bool canRewrite, bool dontChangeLang);
    // The whole translation text of this component, written at the stream's position.
    virtual void SaveAllToStream(QIODevice& stream, const QString& delimiter);
    bool LoadExtendedFromStream(QIODevice* stream, bool canRewrite);
    void SaveExtendedToStream(QIODevice& stream, const QString& delimiter);
    // -1 when the file does not exist or cannot be read.
    int LoadFromFile(TStringsType type, const QString& fileName, bool canRewrite);
    // Each save reads the file, changes this window's part and replaces the file atomically.
    int SaveToFile(TStringsType type, const QString& fileName, const QString& delimiter);
    // False when the file does not exist or the load fails; re-applies the language.
    bool LoadAllFromFile(const QString& fileName, bool canRewrite);
    // Every list and the extended items, written once.
    void SaveAllToFile(const QString& fileName, const QString& delimiter);
    int LoadStringsFromFile(const QString& fileName, bool canRewrite);
    int SaveStringsToFile(const QString& fileName, const QString& delimiter);
    // As LoadAllFromFile without re-applying the language.
    bool LoadAllFromFileDNC(const QString& fileName, bool canRewrite);
    bool LoadExtendedFromFile(const QString& fileName, bool canRewrite);
    void SaveExtendedToFile(const QString& fileName, const QString& delimiter);

    // Binary files. Loads raise ELanguageError for a file that cannot be read and leave the component as
    // it was.
    // Rewrites the file with this window's component in it, keeping the other windows'.
    void SaveAllToBinaryFile(const QString& fileName);
    void LoadAllFromBinaryFile(const QString& fileName);
    void LoadPropFromBinaryFile(TStringsType type, const QString& fileName);

    // Merging and single languages. A merge takes the file's entries and keeps the entries the file
    // lacks; a failed merge changes nothing and gives false.
    virtual bool MergeFromStream(TStringsType type, QIODevice& stream);
    // Every list merged, then the language applied again.
    virtual bool MergeAllFromStream(QIODevice& stream);
    // Every list merged, the language left as it is.
    virtual bool MergeAllFromStreamDNC(QIODevice& stream);
    bool MergeFromFile(TStringsType type, const QString& fileName);
    bool MergeAllFromFile(const QString& fileName);
    bool MergeAllFromFileDNC(const QString& fileName);
    // One language of a file, added when the component lacks it; nothing when the file or the language
    // is missing.
    void LoadLanguageByProp(TStringsType type, const QString& fileName, const QString& langName);
    void LoadLanguageByExt(const QString& fileName, const QString& langName);
    void LoadLanguage(const QString& fileName, const QString& langName);
    // The language names stored for this window in a file of either kind.
    void GetLanguageNamesFromFile(const QString& fileName, TStrings& languageList);
    // Language numbers from 1; ELanguageError, and nothing changes, outside 1..NumOfLanguages (Insert:
    // 1..NumOfLanguages + 1) and for deleting the only language. The active language stays the same
    // language (language 1 when it is deleted) and is applied again.
    void MoveLanguage(int fromIndex, int toIndex);
    void DeleteLanguage(int index);
    void InsertLanguage(int index, const QString& language);

    // The lists brought into line with the owner's components and published properties
    // (TranslationComponentBuild.cpp), keeping every translation, carried over by text for renamed
    // components.
    virtual void BuildList();

protected:
    // Settings the published forms publish (TtrLang, TtrLangLinked) and the stored component record
    // (ComponentStream.cpp) reads and writes; no other code uses them.
    void SetDisplayLabels(TStrings* v) { assignList(TStringsType::stDisplayLabels, v); }
    void SetFonts(TStrings* v) { assignList(TStringsType::stFonts, v); }
    void SetMultiLines(TStrings* v) { assignList(TStringsType::stMultiLines, v); }
    void SetOtherStrings(TStrings* v) { assignList(TStringsType::stOtherStrings, v); }
    void SetLocales(TStrings* v) { assignList(TStringsType::stLocales, v); }
    void SetCollections(TStrings* v) { assignList(TStringsType::stCollections, v); }
    void SetCharSets(TStrings* v) { assignList(TStringsType::stCharSets, v); }
    void SetVersion(const QString&) {}
    void SetStringsTypes(TStrings* v);
    bool NeedAllDlgs() const { return m_needAllDlgs; }
    bool DoRaiseExceptions() const { return m_raiseExc; }
    bool IsInheritedOwner() const { return m_onInher; }
    bool HandleResourceStrings() const { return m_handleResourceStrings; }
    void SetHandleResourceStrings(bool on) { m_handleResourceStrings = on; }
    // Whether the component's message dialogs may be shown as the system's task dialogs. Linux has none:
    // the dialogs are form dialogs whatever this says, and the value is only kept and stored.
    bool UseTaskMsgDlg() const { return m_useTaskMsgDlg; }
    void SetUseTaskMsgDlg(bool on) { m_useTaskMsgDlg = on; }
    int ResourceLanguageIndex() const { return m_resourceLanguageIndex; }
    // ELanguageError outside 1..NumOfLanguages (accepted while loading).
    void SetResourceLanguageIndex(int n);

    TStrings* list(TStringsType type) const;

private:
    friend class TtrLangDispatcher;
    friend class TtrLangState;
    friend class TTRBFileManager;
    // The file and column collaborators set the languages as a file or a column operation leaves them
    // (the three members below), and keep the lists, the sorted table and the charsets in step through
    // the upkeep members after them.
    friend class TtrTranslationLoader;
    friend class TtrTranslationSaver;
    friend class TtrTranslationMerger;
    friend class TtrLanguageColumns;
    // The stored component record (ComponentStream.cpp) reads and writes the settings above; the window's
    // stored form sets the "trForceLangUpdate" flag.
    friend class i18n::ComponentRecord;
    friend bool LoadStoredTranslation(TtrCustomLang& lang, const TtrStoredProperties& stored);
    void ReadForceLangUpdate(bool on) { m_forceCurrentLangUpdate = on; }
    // The sorted table of Strings that the lookups search, built again first when it is outdated.
    const TtrStringsCollection& StringsTable() const;

    // The number of languages, the active one and its name, set as they are: no list is padded or
    // applied; the languages' charsets are looked up again.
    struct LanguageCount {
        int count;
        int active;
        QString name;
    };
    LanguageCount languageCount() const { return {m_numLang, m_actLang, m_language}; }
    void setLanguageCount(const LanguageCount& languages);
    // The active language, ResourceLanguageIndex and DefaultLanguage brought back within the languages,
    // Language taken from LangNames.
    void keepActiveLanguageInRange();

    // Upkeep after lists change. The sorted table of Strings follows the list again at the next lookup.
    void UpdateStrCollections();
    // The value fields of an entry holding text as language n only.
    QString MakeLangFields(const QString& text, int n) const;
    // NormalizeList for the message lists; stored 8-bit entries converted by each language's charset.
    void NormalizeStringLists() const;
    QString ConvertEntryToUnicode(const QString& entry, bool noKey);
    void ConvertListToUnicode(TStrings* list);
    // The languages' charsets, and the active language's.
    void BuildCharsetArray();
    // The charset of every language, each as GetCharsetForLanguage gives it.
    QList<int> LanguageCharsets();
    void UpdateCurrentCharset();
    // This component's record of a binary translation file (the dispatcher reads the file).
    void LoadAllFromBinaryStream(QIODevice& stream);

    // The language switch's steps. The ELanguageError SetActiveLanguage raises for n, if any.
    void CheckActiveLanguage(int n) const;
    const TLanguageChangingEvent& OnLanguageChanging() const { return m_onLanguageChanging; }
    // Every oldDelim character of every list and extended item becomes newDelim.
    void ChangeLangDelim(QChar oldDelim, QChar newDelim);
    // Prunes the list, then writes the active language's texts of its entries.
    void ApplyList(TStrings* list, TStringsType type);
    // Writes each item's value of the active language (with the test-mode and default-language fallbacks).
    void ChangeLangForExtended();
    // The owner's class name is not in DoNotTranslate.
    bool IsOwnerTranslated() const;
    // The pseudo-translation of the entry's first-language text (the dispatcher's test mode).
    QString GetPseudoTranslation(const QString& entry, QChar delim) const;
    QString pseudoTranslation(const QString& firstLanguageText) const;
    // Empties or purges every list by ExcludedProperties and SmartExcludeProps.
    void ExcludeProperties();
    void ExcludeFromList(TStringsType type);
    // BuildList's lookups: the first removed entry whose active-language text (language 1's when empty) is
    // text, empty when none; a component's font.
    QString FindRemovedEntry(const QString& text) const;
    static QString ComponentFontName(const QObject* component);
    static int ComponentFontCharset(const QObject* component);
    // Raised while a binary translation file is read into this component.
    void setTRBLoading(bool on) { m_trbLoading = on; }
    // The translation memory may answer for an empty text of language lang.
    bool mayAskMemory(int lang) const;
    QString askMemory(const QString& baseText, int lang) const;
    // BuildList's passes (TranslationComponentBuild.cpp; what a component's "Properties" sub-object adds, in
    // TranslationComponentBuildSubObject.cpp).
    void buildOwnerText(TStrings* texts, const QString& property, TStringsType type);
    void buildOwnerFont();
    void BuildOneList(TStrings* target, TStringsType type);
    void BuildPropertiesMultiLines();
    void buildOtherStrings();
    void buildSubObjectStrings(const QObject* object, const QString& keyName);
    void buildCollections();
    void buildSubObjectCollections(const QObject* component);
    // A string property of a collection item (or of an object an item holds) under path: its entry deleted
    // when the component's excludedPath is excluded, else merged.
    void buildCollectionText(const QString& component, const QString& excludedPath, const QString& path,
                             const QObject* object, const rtti::PropInfo& prop);
    // The owner's components the passes visit: no translation component, none DoNotTranslate names by its
    // Name or by "!" + its class.
    QList<QObject*> translatedComponents() const;
    // An entry for the value when the list has none of the prefix; while the owner is designed, an entry
    // that has one takes the value as its active language's text (not into an untranslated text of a
    // language after the first). With listText the value is a string list's text, which a stored text
    // equals also without its last line break.
    void mergeRule(TStrings* target, const QString& key, const QString& prefix, const QString& value, bool* added,
                   bool listText = false);
    // ReplaceStringValue in the active language, and OnDFMDataChangedEvent when the entry changed.
    void replaceStoredText(TStrings* target, const QString& value, const QString& key);
    // ReplaceStringValue; whether the entry changed.
    bool replaceStringValue(TStrings* target, const QString& value, const QString& name, int lang);
    // The owner is being designed.
    bool designing() const;

    void assignList(TStringsType type, TStrings* value);
    void buildStringsTable() const;
    void parseLines(const QStringList& lines, bool eightBitCarrier);
    void placeEntry(TStrings* list, const QString& entry);
    void convertEightBitLists(bool unicodeHeaders);
    QString textFrom(const TStrings* list, const QString& textID, bool getDefault, int lang) const;
    QString textFromByIndex(const TStrings* list, int id, bool getDefault, int lang) const;
    const TStrings* sharedList(const TStrings* list, bool* noDonor) const;
    [[noreturn]] void missingKey(const QString& textID) const;
    // GetText in language lang.
    QString textIn(const QString& textID, int lang) const;
    // The lists whose entries are keyed by a component, each with the category its keys are read as
    // (CharSets as Fonts).
    std::array<std::pair<TStrings*, TStringsType>, 8> componentEntryLists() const;
    // RemoveComponentEntries on every list the component's entries may be in.
    void removeEntriesOf(const QObject* component);
    // While the owner is designed, each extended item follows the component its path starts with; an item
    // whose component the owner lacks is freed.
    void relateExtendedItems();
    void updateDlgsCaptions();
    bool listsUseTab() const;
    // The charsets of languages first to last: this window's CharSets entry (the first entry without an
    // owner), and for the names it leaves empty the fonts holder's.
    QList<int> charsetsOfLanguages(int first, int last);
    // The source's CharSets entry of its window; empty when none.
    static QString charsetEntry(const TtrCustomLang& source);
    // The fonts holder; when none is set, the last other window's component linked to the dispatcher.
    TtrCustomLang* fontsInfoHolder();
    // The entry GetStringValue reads: the last with that key, or the first when StoreAsUTF8 is on (for
    // lists other than CharSets and Fonts); -1 when none.
    int valueEntry(const TStrings* target, const QString& name) const;

    // The language switch (TranslationComponentApply.cpp, TranslationComponentPrune.cpp).
    bool testModeActive() const;
    void applyOwnerText(TStrings* list, const char* property);
    void applyOwnerFont();
    void applyGeneralList(TStrings* list, TStringsType type);
    void applyCollections(TStrings* list);
    QString entryValue(const QString& entry, TStringsType type) const;
    QObject* ownerOrComponent(const QString& name) const;
    void moveToRemoved(TStrings* list, int index);
    void purgeInvalid(TStrings* list, TStringsType type);
    void pruneCollections(TStrings* list);
    void pruneComponents(TStrings* list, TStringsType type);

    TComponentOwner* m_owner = nullptr;
    QObject* m_ownerObject = nullptr;
    bool m_loading = false;

    std::array<TStringList*, StringsTypeCount> m_lists{};
    TStringList* m_langNames;
    TStringList* m_stringsTypes;
    TStringList* m_excludedProperties;
    TStringList* m_doNotTranslate;
    TStringList* m_smartExcludeProps;
    TStringList* m_fixedLanguages;
    TStringList* m_removedEntries = nullptr;
    TtrExtendedItems* m_extendedTranslations;

    int m_propForChange = -1; // the list the next ChangeLanguage applies; -1 all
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
    bool m_useTaskMsgDlg = true;
    bool m_useInheritedData = false;
    int m_resourceLanguageIndex = 1;
    bool m_dontHandleFonts = false;
    bool m_forceCurrentLangUpdate = false;
    bool m_trbLoading = false;
    bool m_eightBitCarrier = false;
    bool m_sysChange = false;
    bool m_translateExtendedFirst = false;
    bool m_overrideActionsValues = false;
    bool m_dontFireChanging = false; // raised by the dispatcher while it switches this component
    int m_changingCursor = -1;
    QStringList m_myLocales;
    TLanguageChangingEvent m_onLanguageChanging;
    TNotifyEvent m_onChangeLanguage;
    TExtendedItemChangingEvent m_onExtendedChanging;
    TDFMDataChangedEvent m_onDFMDataChanged;

    QPointer<TtrLangDispatcher> m_dispatcher;
    QPointer<TtrCustomLang> m_fontsInfoHolder;
    QList<int> m_csArray;
    int m_currentCharset = 1;

    // Built at the end of loading, and again at the first lookup after any change of Strings (a new
    // list, an added or deleted entry, another delimiter or number of languages), so that no lookup
    // answers from an outdated table. Empty while loading.
    mutable TtrStringsCollection m_stringsColl;
    mutable bool m_tableStale = true;
};
