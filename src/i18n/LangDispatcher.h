#pragma once
// The language dispatcher: one component, on the main window, that keeps every window's translation
// component on the same language. Each component names it in its LangDispatcher property and is linked
// when it finishes loading; from then on the dispatcher gives it its number of languages, their names and
// the active language. A change of the dispatcher's ActiveLanguage asks first (its own OnLanguageChanging,
// then every linked component's), and only when none refuses switches every linked component, in link
// order, and tells OnLanguageChanged.

#include "base/Strings.h"
#include "i18n/LanguageEvents.h"
#include "i18n/TestModeInfo.h"
#include "i18n/TranslationMemory.h"

#include <QList>
#include <QObject>
#include <QString>

#include <memory>

class QIODevice;
class TComponentOwner;
class TTRBFileManager;
class TtrCustomLang;
class TtrLangDispatcher;

using TLinkToDispatcherEvent = std::function<void(TtrLangDispatcher* sender, TtrCustomLang* component)>;

class TtrLangDispatcher : public QObject {
    Q_OBJECT
    Q_CLASSINFO("DelphiClass", "TtrLangDispatcher")
    Q_PROPERTY(int ActiveLanguage READ ActiveLanguage WRITE SetActiveLanguage)
    Q_PROPERTY(int NumOfLanguages READ NumOfLanguages WRITE SetNumOfLanguages)
    Q_PROPERTY(TStrings* LangNames READ LangNames WRITE SetLangNames)
    Q_PROPERTY(QString Language READ Language WRITE SetLanguage)
    Q_PROPERTY(QString FileName READ FileName WRITE SetFileName)
    Q_PROPERTY(TTestModeInfo* TestModeInfo READ TestModeInfo)
    Q_PROPERTY(bool UseDefaultLanguage READ UseDefaultLanguage WRITE SetUseDefaultLanguage)
    Q_PROPERTY(int DefaultLanguage READ DefaultLanguage WRITE SetDefaultLanguage)
    Q_PROPERTY(TtrTranslationMemoryOptions* TranslationMemoryOptions READ TranslationMemoryOptions)

public:
    // Joins the owner (which may be null) under that name; loading while the owner is loading. A
    // translation component that leaves the owner (removed or destroyed) is unlinked.
    explicit TtrLangDispatcher(TComponentOwner* owner, const QString& name = QString());
    // Every component still linked is left without a dispatcher first.
    ~TtrLangDispatcher() override;

    bool Loading() const { return m_loading; }
    void BeginLoading() { m_loading = true; }
    // A stored active language outside the stored languages falls back to the first. Then, unless the
    // owner is designed, the translation memory takes the language names.
    void FinishLoading();

    int ActiveLanguage() const { return m_activeLanguage; }
    // Nothing when unchanged. ELanguageError, and nothing changes, for a language outside
    // 1..NumOfLanguages (not checked while loading: the stored language comes before the stored number)
    // or beyond the languages of a linked component; nothing changes either when a handler refuses.
    // Otherwise every linked component switches, in link order.
    void SetActiveLanguage(int language);
    int NumOfLanguages() const { return m_numOfLanguages; }
    // ELanguageError below 1 (nothing changes). Pads or cuts the names, and gives every linked component
    // the new number.
    void SetNumOfLanguages(int count);
    TStrings* LangNames() const;
    // Copies the names, to every linked component too, and takes their number as NumOfLanguages.
    void SetLangNames(TStrings* names);
    QString Language() const { return m_language; }
    // A name of LangNames (letter case ignored): switches to that language. ELanguageError for another
    // name while LangNames is not empty.
    void SetLanguage(const QString& name);
    bool UseDefaultLanguage() const { return m_useDefaultLanguage; }
    void SetUseDefaultLanguage(bool on);
    int DefaultLanguage() const { return m_defaultLanguage; }
    // Ignored unless 1 <= language <= NumOfLanguages.
    void SetDefaultLanguage(int language);
    TTestModeInfo* TestModeInfo() const { return m_testModeInfo; }
    // Kept for whoever sets them; no operation consults them (the pseudo-translations follow TestModeInfo).
    bool TestMode() const { return m_testMode; }
    void SetTestMode(bool on) { m_testMode = on; }
    int TestPercentage() const { return m_testPercentage; }
    void SetTestPercentage(int percent) { m_testPercentage = percent; }
    // A translation file every component linked later loads (a ".TRB" name: the binary kind).
    QString FileName() const { return m_fileName; }
    void SetFileName(const QString& fileName) { m_fileName = fileName; }

    // The translation memory (filled and asked only while its options are Active).
    TtrTranslationMemoryOptions* TranslationMemoryOptions() const { return m_memoryOptions; }
    TtrTranslationMemory& Memory() const { return *m_memory; }
    // False while the memory is not Active; else the memory's answer.
    bool TranslationMemory(const QString& baseValue, const QString& targetLanguageName, QString& translation) const;
    // Empties the memory and gives it the dispatcher's language names.
    void PrepareTranslationMemory();

    // Translation files for every linked component. A load that fails for a component leaves that
    // component as it was and makes the result false.
    bool LoadAllFromFile(const QString& fileName);
    void SaveAllToFile(const QString& fileName, const QString& delimiter);
    // A binary translation text.
    bool LoadAllFromStream(QIODevice& stream);
    void SaveAllToBinaryFile(const QString& fileName);
    // The binary-file manager used for the dispatcher's own file, made on first use.
    TTRBFileManager& TRBManager();

    void SetOnLanguageChanging(TLanguageChangingEvent handler) { m_onLanguageChanging = std::move(handler); }
    void SetOnLanguageChanged(TNotifyEvent handler) { m_onLanguageChanged = std::move(handler); }
    void SetOnLinkToDispatcher(TLinkToDispatcherEvent handler) { m_onLinkToDispatcher = std::move(handler); }

    // Appends the component (once) and gives it the dispatcher's languages and active language. At run
    // time it is then told to OnLinkToDispatcher, loads the dispatcher's file and joins the translation
    // memory; a component linked while its window or the dispatcher's is designed only takes the active
    // language.
    void LinkComponent(TtrCustomLang* component);
    // Removes it; nothing when it is not linked.
    void UnlinkComponent(TtrCustomLang* component);
    TtrCustomLang* GetLinkedComponent(int index) const { return m_components.value(index); }
    int TrLangsCount() const { return static_cast<int>(m_components.size()); }
    // In link order.
    const QList<TtrCustomLang*>& LinkedComponents() const { return m_components; }

private:
    bool designing() const;
    void loadLinkedFile(TtrCustomLang* component);
    void addToMemory(TtrCustomLang* component);
    void takeFirstComponentsLanguages(bool throughProperties);

    TComponentOwner* m_owner;
    QList<TtrCustomLang*> m_components;
    QString m_fileName;
    std::unique_ptr<TTRBFileManager> m_trbManager;
    TtrTranslationMemoryOptions* m_memoryOptions;
    std::unique_ptr<TtrTranslationMemory> m_memory;
    int m_activeLanguage = 1;
    int m_numOfLanguages = 1;
    QString m_language;
    TStringList* m_langNames;
    TTestModeInfo* m_testModeInfo;
    bool m_testMode = false;
    int m_testPercentage = 0;
    bool m_useDefaultLanguage = false;
    int m_defaultLanguage = 1;
    bool m_loading = false;
    TLanguageChangingEvent m_onLanguageChanging;
    TNotifyEvent m_onLanguageChanged;
    TLinkToDispatcherEvent m_onLinkToDispatcher;
};
