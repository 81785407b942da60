#pragma once
// Controls that hold others: group box (a titled frame), panel (a frame whose caption is shown centred
// behind its children) and tool bar (a bar of buttons whose caption is its window title).

#include "ui/Control.h"

#include <QFrame>
#include <QGroupBox>
#include <QToolBar>

class QLabel;

class TGroupBox : public TControl<QGroupBox> {
    Q_OBJECT
    Q_CLASSINFO("DelphiClass", "TGroupBox")
    VRX_CONTROL_PROPERTIES
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)

public:
    TGroupBox(TComponentOwner* owner, const QString& name, QWidget* parent = nullptr);

    QString Caption() const { return title(); }
    void SetCaption(const QString& caption) { setTitle(caption); }
};

class TPanel : public TControl<QFrame> {
    Q_OBJECT
    Q_CLASSINFO("DelphiClass", "TPanel")
    VRX_CONTROL_PROPERTIES
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)

public:
    TPanel(TComponentOwner* owner, const QString& name, QWidget* parent = nullptr);

    QString Caption() const;
    void SetCaption(const QString& caption);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* m_caption;
};

class TToolBar : public TControl<QToolBar> {
    Q_OBJECT
    Q_CLASSINFO("DelphiClass", "TToolBar")
    VRX_CONTROL_PROPERTIES
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)

public:
    TToolBar(TComponentOwner* owner, const QString& name, QWidget* parent = nullptr);

    QString Caption() const { return windowTitle(); }
    void SetCaption(const QString& caption) { setWindowTitle(caption); }
};
