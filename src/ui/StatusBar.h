#pragma once
// The status bar: panels of fixed width from the left, each showing a text. A press anywhere on the bar
// is reported with the button and the point in the bar's coordinates (the program tells the panels
// apart by x).

#include "ui/Control.h"

#include <QLabel>
#include <QStatusBar>

class TStatusPanel : public QLabel {
    Q_OBJECT

public:
    explicit TStatusPanel(QWidget* parent);

    QString Text() const { return text(); }
    void SetText(const QString& text) { setText(text); }
    // The panel's width; a bar too narrow for its panels shrinks them, never the other way round.
    int Width() const { return m_width; }
    void SetWidth(int width);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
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

signals:
    void MouseDown(Qt::MouseButton button, int x, int y);
    void Click();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QList<TStatusPanel*> m_panels;
};
