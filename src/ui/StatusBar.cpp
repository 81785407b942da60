#include "ui/StatusBar.h"

#include <QMouseEvent>

TStatusPanel::TStatusPanel(QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setFrameShape(QFrame::StyledPanel);
    // The bar itself hears every press, with x in its own coordinates.
    setAttribute(Qt::WA_TransparentForMouseEvents);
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
