/*
 * Lays out the status bar's panels by hand. Each panel is a QLabel child of the bar, and AddPanel,
 * SetWidth and every resize all end in PlacePanels. The bar itself receives the mouse, turning
 * presses into MouseDown and left releases into Click.
 */
#include "ui/StatusBar.h"

#include <QMouseEvent>

#include <algorithm>

TStatusPanel::TStatusPanel(TStatusBar* bar) : QLabel(bar), m_bar(bar)
{
    setTextFormat(Qt::PlainText);
    setFrameShape(QFrame::StyledPanel);
    // The bar itself hears every press, with x in its own coordinates.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TStatusPanel::SetWidth(int width)
{
    m_width = width;
    // The bar is laid out again at once, so a new width shows without waiting for a resize.
    m_bar->PlacePanels();
}

TStatusBar::TStatusBar(TComponentOwner* owner, const QString& name, QWidget* parent) : TControl(owner, name, parent)
{
    setSizeGripEnabled(false);
}

TStatusPanel* TStatusBar::AddPanel(int width)
{
    auto* panel = new TStatusPanel(this);
    m_panels.append(panel);
    // The panel is appended before SetWidth so that PlacePanels already includes it.
    // updateGeometry follows because the height hint depends on the panels.
    panel->SetWidth(width);
    updateGeometry();
    return panel;
}

void TStatusBar::PlacePanels()
{
    int x = 0;
    for (qsizetype i = 0; i < m_panels.size(); ++i) {
        const int rest = std::max(0, width() - x);
        // Panels take their widths until space runs out, and the last one takes whatever is left.
        // For example, a 300-pixel bar with panels of 100, 250 and 50 gives widths 100, 200 and 0.
        const int panelWidth = i + 1 == m_panels.size() ? rest : std::clamp(m_panels[i]->Width(), 0, rest);
        m_panels[i]->setGeometry(x, 0, panelWidth, height());
        x += panelWidth;
    }
}

int TStatusBar::PanelHeight() const
{
    int height = 0;
    for (const TStatusPanel* panel : m_panels)
        height = std::max(height, panel->sizeHint().height());
    return height;
}

QSize TStatusBar::sizeHint() const
{
    const QSize bar = TControl::sizeHint();
    // The bar is made at least as tall as its tallest panel's hint.
    return {bar.width(), std::max(bar.height(), PanelHeight())};
}

QSize TStatusBar::minimumSizeHint() const
{
    const QSize bar = TControl::minimumSizeHint();
    return {bar.width(), std::max(bar.height(), PanelHeight())};
}

void TStatusBar::resizeEvent(QResizeEvent* event)
{
    TControl::resizeEvent(event);
    PlacePanels();
}

void TStatusBar::mousePressEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    emit MouseDown(event->button(), pos.x(), pos.y());
    TControl::mousePressEvent(event);
}

void TStatusBar::mouseReleaseEvent(QMouseEvent* event)
{
    // Only the release is checked: a left release inside the bar raises Click wherever the press
    // began.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit Click();
    TControl::mouseReleaseEvent(event);
}
