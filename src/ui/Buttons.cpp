#include "ui/Buttons.h"

TButton::TButton(TComponentOwner* owner, const QString& name, QWidget* parent) : TControl(owner, name, parent)
{}

void TButton::SetAction(TAction* action)
{
    m_action = action;
    LinkButtonToAction(this, action);
}

TToolButton::TToolButton(TComponentOwner* owner, const QString& name, QWidget* parent) : TControl(owner, name, parent)
{
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
}

void TToolButton::SetAction(TAction* action)
{
    m_action = action;
    LinkButtonToAction(this, action);
}

TCheckBox::TCheckBox(TComponentOwner* owner, const QString& name, QWidget* parent) : TControl(owner, name, parent)
{
    connect(this, &QCheckBox::toggled, this, &TCheckBox::Click);
}

TRadioButton::TRadioButton(TComponentOwner* owner, const QString& name, QWidget* parent) : TControl(owner, name, parent)
{
    connect(this, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            emit Click();
    });
}
