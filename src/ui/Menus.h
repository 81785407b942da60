#pragma once
// Popup menus and their items. Items are registered with their owner window, which also receives their
// shortcuts (a disabled item ignores its shortcut). Radio items of one menu exclude each other, whether
// the user or the program checks them.

#include "ui/ComponentOwner.h"

#include <QAction>
#include <QMenu>
#include <QPointer>

class QActionGroup;
class TMenuItem;

class TPopupMenu : public QMenu {
    Q_OBJECT
    Q_CLASSINFO("DelphiClass", "TPopupMenu")
    Q_PROPERTY(int Tag READ Tag WRITE SetTag)

public:
    TPopupMenu(TComponentOwner* owner, const QString& name, QWidget* parent = nullptr);

    int Tag() const { return m_tag; }
    void SetTag(int tag) { m_tag = tag; }
    // Opens at a point of the screen.
    void Popup(int x, int y) { popup(QPoint(x, y)); }
    QList<TMenuItem*> Items() const;
    QActionGroup* RadioGroup() const { return m_radioGroup; }

private:
    QActionGroup* m_radioGroup;
    int m_tag = 0;
};

class TMenuItem : public QAction {
    Q_OBJECT
    Q_CLASSINFO("DelphiClass", "TMenuItem")
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(QString Hint READ Hint WRITE SetHint)
    Q_PROPERTY(bool Checked READ Checked WRITE SetChecked)
    Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled)
    Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)
    Q_PROPERTY(bool RadioItem READ RadioItem WRITE SetRadioItem)
    Q_PROPERTY(int Tag READ Tag WRITE SetTag)

public:
    // Appended to the menu; window receives the shortcut (it may be null).
    TMenuItem(TComponentOwner* owner, const QString& name, TPopupMenu* menu, QWidget* window = nullptr);

    // "-" makes the item a separator, as on Windows.
    QString Caption() const { return isSeparator() ? QStringLiteral("-") : text(); }
    void SetCaption(const QString& caption);
    // The hint as set: Qt's tool tip of an action falls back to its text, which is no hint.
    QString Hint() const { return m_hint; }
    void SetHint(const QString& hint);
    bool Checked() const { return isChecked(); }
    void SetChecked(bool on);
    bool Enabled() const { return isEnabled(); }
    void SetEnabled(bool on) { setEnabled(on); }
    bool Visible() const { return isVisible(); }
    void SetVisible(bool on) { setVisible(on); }
    bool RadioItem() const;
    void SetRadioItem(bool on);
    int Tag() const { return m_tag; }
    void SetTag(int tag) { m_tag = tag; }

private:
    QPointer<TPopupMenu> m_menu;
    QString m_hint;
    int m_tag = 0;
};
