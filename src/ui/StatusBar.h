#pragma once
// The status bar: panels of fixed width side by side from the left, each showing a text; as on Windows,
// the last panel reaches to the bar's right end, however wide it was made. A press anywhere on the bar is
// reported with the button and the point in the bar's coordinates (the program tells the panels apart
// by x).

#include "ui/Control.h"

#include <QLabel>
#include <QStatusBar>

class TStatusBar;

class TStatusPanel : public QLabel {
    Q_OBJECT

public:
    explicit TStatusPanel(TStatusBar* bar);

    QString Text() const { return text(); }
    void SetText(const QString& text) { setText(text); }
    // The panel's width; a bar too narrow for its panels cuts them at its right end.
    int Width() const { return m_width; }
    void SetWidth(int width);

private:
    TStatusBar* m_bar;
    int m_width = 0;
};

class TStatusBar : public TControl<QStatusBar> {
    Q_OBJECT
    Q_CLASSINFO("DelphiClass", "TStatusBar")
    VRX_CONTROL_PROPERTIES

public:
    TStatusBar(TComponentOwner* owner, const QString& name, QWidget* parent = nullptr);

    TStatusPanel* AddPanel(int width);
    int PanelCount() const { return static_cast<int>(m_panels.size()); }
    TStatusPanel* Panels(int index) const { return m_panels.value(index); }
    // Puts the panels in their places, after a change of the bar's or a panel's width.
    void PlacePanels();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void MouseDown(Qt::MouseButton button, int x, int y);
    void Click();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The bar's height: a panel's text in its frame.
    int PanelHeight() const;

    QList<TStatusPanel*> m_panels;
};
