/*
 * Both classes derive from TtrCustomLang, so every lookup and pruning routine is shared between
 * them. They differ only in the Qt properties they publish. The common set is written once in a
 * macro and expanded inside each class, so a property added there appears in both. TtrLangLinked
 * publishes no DlgsCaptions or Locales of its own and instead refills those lists from its
 * CommonContainer when loading finishes.
 */
#pragma once
// The two published forms of the translation component: TtrLang (the main window's, all lists) and
// TtrLangLinked (the secondary windows', without DlgsCaptions, Locales and NeedAllDlgs).

#include "base/Strings.h"
#include "i18n/ExtendedItems.h"
#include "i18n/TranslationComponent.h"

// Each Q_PROPERTY exposes a TtrCustomLang getter and setter to Qt's meta-object system, which lets
// code read and write them by name. ExtendedTranslations has no WRITE, so through the property it
// can only be read and its contents changed, never replaced.
#define VRX_TRLANG_COMMON_PROPERTIES                                                                                   \
    Q_PROPERTY(TStrings* Captions READ Captions WRITE SetCaptions)                                                     \
    Q_PROPERTY(TStrings* Hints READ Hints WRITE SetHints)                                                              \
    Q_PROPERTY(TStrings* DisplayLabels READ DisplayLabels WRITE SetDisplayLabels)                                      \
    Q_PROPERTY(TStrings* Fonts READ Fonts WRITE SetFonts)                                                              \
    Q_PROPERTY(TStrings* MultiLines READ MultiLines WRITE SetMultiLines)                                               \
    Q_PROPERTY(TStrings* Strings READ Strings WRITE SetStrings)                                                        \
    Q_PROPERTY(TStrings* OtherStrings READ OtherStrings WRITE SetOtherStrings)                                         \
    Q_PROPERTY(TStrings* Collections READ Collections WRITE SetCollections)                                            \
    Q_PROPERTY(TStrings* CharSets READ CharSets WRITE SetCharSets)                                                     \
    Q_PROPERTY(int NumOfLanguages READ NumOfLanguages WRITE SetNumOfLanguages)                                         \
    Q_PROPERTY(int ActiveLanguage READ ActiveLanguage WRITE SetActiveLanguage)                                         \
    Q_PROPERTY(int LangDelim READ LangDelim WRITE SetLangDelim)                                                        \
    Q_PROPERTY(TStrings* LangNames READ LangNames WRITE SetLangNames)                                                  \
    Q_PROPERTY(QString Language READ Language WRITE SetLanguage)                                                       \
    Q_PROPERTY(QString Version READ Version WRITE SetVersion)                                                          \
    Q_PROPERTY(TStrings* StringsTypes READ StringsTypes WRITE SetStringsTypes)                                         \
    Q_PROPERTY(TStrings* ExcludedProperties READ ExcludedProperties WRITE SetExcludedProperties)                       \
    Q_PROPERTY(TStrings* DoNotTranslate READ DoNotTranslate WRITE SetDoNotTranslate)                                   \
    Q_PROPERTY(TStrings* SmartExcludeProps READ SmartExcludeProps WRITE SetSmartExcludeProps)                          \
    Q_PROPERTY(bool DoRaiseExceptions READ DoRaiseExceptions WRITE SetDoRaiseExceptions)                               \
    Q_PROPERTY(bool IsInheritedOwner READ IsInheritedOwner WRITE SetIsInheritedOwner)                                  \
    Q_PROPERTY(bool UseDefaultLanguage READ UseDefaultLanguage WRITE SetUseDefaultLanguage)                            \
    Q_PROPERTY(int DefaultLanguage READ DefaultLanguage WRITE SetDefaultLanguage)                                      \
    Q_PROPERTY(bool AutoSkipEmpties READ AutoSkipEmpties WRITE SetAutoSkipEmpties)                                     \
    Q_PROPERTY(bool StoreAsUTF8 READ StoreAsUTF8 WRITE SetStoreAsUTF8)                                                 \
    Q_PROPERTY(bool HandleResourceStrings READ HandleResourceStrings WRITE SetHandleResourceStrings)                   \
    Q_PROPERTY(int ResourceLanguageIndex READ ResourceLanguageIndex WRITE SetResourceLanguageIndex)                    \
    Q_PROPERTY(bool UseTaskMsgDlg READ UseTaskMsgDlg WRITE SetUseTaskMsgDlg)                                           \
    Q_PROPERTY(TtrExtendedItems* ExtendedTranslations READ ExtendedTranslations)

// Because this form publishes DlgsCaptions, Locales and NeedAllDlgs itself, its dialog captions
// and locales are set through its own properties rather than copied from a container.
class TtrLang : public TtrCustomLang {
    Q_OBJECT
    Q_CLASSINFO("DelphiClass", "TtrLang")
    VRX_TRLANG_COMMON_PROPERTIES
    Q_PROPERTY(TStrings* DlgsCaptions READ DlgsCaptions WRITE SetDlgsCaptions)
    Q_PROPERTY(TStrings* Locales READ Locales WRITE SetLocales)
    Q_PROPERTY(bool NeedAllDlgs READ NeedAllDlgs WRITE SetNeedAllDlgs)

public:
    // Registers this class's meta-object with ClassRegistry; the name defaults to empty.
    explicit TtrLang(TComponentOwner* owner, const QString& name = QString());
};

// Takes the dialog words and locales from a common container (another translation component) at the end
// of loading.
class TtrLangLinked : public TtrCustomLang {
    Q_OBJECT
    Q_CLASSINFO("DelphiClass", "TtrLangLinked")
    VRX_TRLANG_COMMON_PROPERTIES
    Q_PROPERTY(TtrCustomLang* CommonContainer READ CommonContainer WRITE SetCommonContainer)

public:
    // m_container starts null, so FinishLoading copies nothing until a container is set.
    explicit TtrLangLinked(TComponentOwner* owner, const QString& name = QString());

    // Reads null once the container has been destroyed.
    TtrCustomLang* CommonContainer() const { return m_container; }
    // Outside loading, the end of loading runs again with the new container.
    void SetCommonContainer(TtrCustomLang* container);
    // Then, with a container, copies its DlgsCaptions and Locales in this component's delimiter; while the
    // owner is designed, empties them instead.
    void FinishLoading() override;

private:
    // A QPointer clears itself when the container is deleted, so FinishLoading's null test also
    // covers a container that has gone away instead of following a dangling pointer.
    QPointer<TtrCustomLang> m_container;
};
