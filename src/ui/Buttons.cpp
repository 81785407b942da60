/*
 * Wraps Qt's buttons as form controls. A push button passes its ModalResult to the dialog form it
 * sits in on each click. A tool button picks its icon from an image list by index, and as a
 * separator it is a fixed gap drawn by the style. Check boxes and radio buttons turn Qt's toggled
 * signal into Click.
 */
#include "ui/Buttons.h"

#include "ui/Form.h"

#include <QPainter>
#include <QStyleOption>

TButton::TButton(TComponentOwner* owner, const QString& name, QWidget* parent) : TControl(owner, name, parent)
{
    connect(this, &QPushButton::clicked, this, [this] {
        // window() is the top-level widget; on a window that is not a TDialogForm a click sets no
        // result. The result is read when the click happens, so a later SetModalResult counts.
        if (auto* form = qobject_cast<TDialogForm*>(window()))
            form->SetModalResult(m_modalResult);
    });
}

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

void TToolButton::SetImages(QList<QIcon> images)
{
    m_images = std::move(images);
    // The current index is applied again to the new list: index 2 shows no icon when the new list
    // has only two images.
    SetImageIndex(m_imageIndex);
}

void TToolButton::SetImageIndex(int index)
{
    m_imageIndex = index;
    setIcon(index >= 0 && index < m_images.size() ? m_images[index] : QIcon());
}

void TToolButton::SetStyle(TToolButtonStyle style)
{
    m_style = style;
    const bool separator = style == tbsSeparator;
    // Disabled, a separator takes no click; its width is fixed at 8 pixels.
    setEnabled(!separator);
    if (separator)
        setFixedWidth(8);
    update();
}

void TToolButton::paintEvent(QPaintEvent* event)
{
    if (m_style != tbsSeparator) {
        TControl::paintEvent(event);
        return;
    }
    QStyleOption option;
    option.initFrom(this);
    // The state marks the tool bar as horizontal, so the style draws the separator that goes
    // between side-by-side buttons.
    option.state |= QStyle::State_Horizontal;
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_IndicatorToolBarSeparator, &option, &painter, this);
}

TCheckBox::TCheckBox(TComponentOwner* owner, const QString& name, QWidget* parent) : TControl(owner, name, parent)
{
    // Qt emits toggled only when the state actually changes, so setting the same Checked value
    // twice raises Click once.
    connect(this, &QCheckBox::toggled, this, &TCheckBox::Click);
}

TRadioButton::TRadioButton(TComponentOwner* owner, const QString& name, QWidget* parent) : TControl(owner, name, parent)
{
    // toggled also fires for the button that loses the check to another in its group; only the
    // button that becomes checked raises Click.
    connect(this, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            emit Click();
    });
}
