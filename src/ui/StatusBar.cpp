#include "ui/StatusBar.h"

#include <QMouseEvent>

TStatusPanel::TStatusPanel(QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setFrameShape(QFrame::StyledPanel);
    // The bar itself hears every press, with x in its own coordinates.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
}

void TStatusPanel::SetWidth(int width)
{
    m_width = width;
    updateGeometry();
}

QSize TStatusPanel::sizeHint() const
{
    return {m_width, QLabel::sizeHint().height()};
}

QSize TStatusPanel::minimumSizeHint() const
{
    return {0, QLabel::minimumSizeHint().height()};
}

TStatusBar::TStatusBar(TComponentOwner* owner, const QString& name, QWidget* parent) : TControl(owner, name, parent)
{
    setSizeGripEnabled(false);
}

TStatusPanel* TStatusBar::AddPanel(int width)
{
    auto* panel = new TStatusPanel(this);
    panel->SetWidth(width);
    addWidget(panel);
    m_panels.append(panel);
    return panel;
}

void TStatusBar::mousePressEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    emit MouseDown(event->button(), pos.x(), pos.y());
    TControl::mousePressEvent(event);
}

void TStatusBar::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit Click();
    TControl::mouseReleaseEvent(event);
}
