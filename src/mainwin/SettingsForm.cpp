#include "mainwin/SettingsForm.h"

#include "i18n/StoredTranslation.h"
#include "i18n/TranslationComponents.h"
#include "ui/ClassRegistry.h"

TSettingsFrm::TSettingsFrm(QWidget* parent) : TDialogForm(QStringLiteral("SettingsFrm"), parent)
{
    ClassRegistry::RegisterClass(&TSettingsFrm::staticMetaObject);
    BeginLoading();
    SetCaption(QStringLiteral("Settings"));
    trLangLinked = new TtrLangLinked(this, QStringLiteral("trLangLinked"));
    LoadStoredTranslation(*trLangLinked, TtrStoredProperties{});
    EndLoading();
}

void TSettingsFrm::Loaded()
{
    trLangLinked->FinishLoading();
}
