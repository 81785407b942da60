/*
 * Constructors of the three containers. The panel's caption is a child label fitted to the frame's
 * interior; it ignores the mouse and lies beneath its siblings, so children cover it and clicks
 * pass through it.
 */
#include "ui/Containers.h"

#include <QLabel>

TGroupBox::TGroupBox(TComponentOwner* owner, const QString& name, QWidget* parent) : TControl(owner, name, parent)
{}

TPanel::TPanel(TComponentOwner* owner, const QString& name, QWidget* parent)
    : TControl(owner, name, parent), m_caption(new QLabel(this))
{
    setFrameShape(QFrame::StyledPanel);
    m_caption->setAlignment(Qt::AlignCenter);
    m_caption->setTextFormat(Qt::PlainText);
    m_caption->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Puts the label at the bottom of the sibling stack.
    m_caption->lower();
}

QString TPanel::Caption() const
{
    return m_caption->text();
}

void TPanel::SetCaption(const QString& caption)
{
    m_caption->setText(caption);
}

void TPanel::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    // Refitted on every resize so the caption stays centred in the frame's interior.
    m_caption->setGeometry(contentsRect());
}

TToolBar::TToolBar(TComponentOwner* owner, const QString& name, QWidget* parent) : TControl(owner, name, parent)
{
    // The bar stays where the window places it.
    setMovable(false);
    setFloatable(false);
}
