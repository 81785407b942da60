#pragma once
// Actions: a command with a caption, hint, shortcut and enabled state that buttons and menu items show
// and run. A button linked to an action takes the action's caption, hint and enabled state and runs it
// when clicked. Actions are registered with their owner window, which also receives their shortcuts.

#include "ui/ComponentOwner.h"

#include <QAction>

class QAbstractButton;

class TAction : public QAction {
    Q_OBJECT
    Q_CLASSINFO("DelphiClass", "TAction")
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(QString Hint READ Hint WRITE SetHint)
    Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled)
    Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)
    Q_PROPERTY(bool Checked READ Checked WRITE SetChecked)
    Q_PROPERTY(int Tag READ Tag WRITE SetTag)

public:
    // window receives the shortcut (window-wide, as Windows action lists do); it may be null.
    TAction(TComponentOwner* owner, const QString& name, QWidget* window);

    QString Caption() const { return text(); }
    void SetCaption(const QString& caption) { setText(caption); }
    // The hint as set: Qt's tool tip of an action falls back to its text, which is no hint.
    QString Hint() const { return m_hint; }
    void SetHint(const QString& hint);
    bool Enabled() const { return isEnabled(); }
    void SetEnabled(bool on) { setEnabled(on); }
    bool Visible() const { return isVisible(); }
    void SetVisible(bool on) { setVisible(on); }
    bool Checked() const { return isChecked(); }
    void SetChecked(bool on);
    int Tag() const { return m_tag; }
    void SetTag(int tag) { m_tag = tag; }

    // Runs the action (its triggered signal) when it is enabled; returns whether it ran.
    bool Execute();

private:
    QString m_hint;
    int m_tag = 0;
};

// Makes the button show the action's caption, hint and enabled state and run it when clicked; a null
// action unlinks. A tool button uses Qt's own default action.
void LinkButtonToAction(QAbstractButton* button, TAction* action);
