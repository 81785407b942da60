#include "mainwin/SettingsForm.h"

#include "ui/ClassRegistry.h"

TSettingsFrm::TSettingsFrm(QWidget* parent) : TDialogForm(QStringLiteral("SettingsFrm"), parent)
{
    ClassRegistry::RegisterClass(&TSettingsFrm::staticMetaObject);
    SetCaption(QStringLiteral("Settings"));
}
