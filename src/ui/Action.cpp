/*
 * Actions register with their owner and with the window, whose shortcuts they then take.
 * LinkButtonToAction hands a tool button to Qt's default action. A plain button gets a small
 * context object, kept in a dynamic property, that carries all of its connections to the action,
 * so deleting that object unlinks the button.
 */
#include "ui/Action.h"

#include <QAbstractButton>
#include <QToolButton>
#include <QWidget>

TAction::TAction(TComponentOwner* owner, const QString& name, QWidget* window) : QAction(window)
{
    setObjectName(name);
    setShortcutContext(Qt::WindowShortcut);
    // Added to the window, the shortcut works wherever the focus is inside it, as the window-wide
    // context set above requires.
    if (window)
        window->addAction(this);
    if (owner)
        owner->InsertComponent(this);
}

void TAction::SetHint(const QString& hint)
{
    m_hint = hint;
    setToolTip(hint);
}

void TAction::SetChecked(bool on)
{
    // A QAction ignores setChecked while it is not checkable, so checking makes it checkable
    // first; unchecking leaves checkability as it was.
    if (on)
        setCheckable(true);
    setChecked(on);
}

bool TAction::Execute()
{
    if (!isEnabled())
        return false;
    trigger();
    return true;
}

namespace {
const char kLinkProperty[] = "_vrx_action_link";
}

void LinkButtonToAction(QAbstractButton* button, TAction* action)
{
    if (auto* tool = qobject_cast<QToolButton*>(button)) {
        tool->setDefaultAction(action);
        return;
    }
    // A previous link is a small context object; deleting it drops its connections.
    delete button->property(kLinkProperty).value<QObject*>();
    button->setProperty(kLinkProperty, QVariant());
    if (!action)
        return;
    auto* link = new QObject(button);
    button->setProperty(kLinkProperty, QVariant::fromValue(link));
    auto follow = [button, action] {
        button->setText(action->text());
        button->setToolTip(action->Hint());
        button->setEnabled(action->isEnabled());
        button->setVisible(action->isVisible());
    };
    // The button takes the action's state at once, then again on each change signal.
    follow();
    QObject::connect(action, &QAction::changed, link, follow);
    QObject::connect(button, &QAbstractButton::clicked, link, [action] { action->trigger(); });
    // When the action goes, the link goes with it, so a click no longer reaches a deleted action;
    // the button keeps its last caption and state.
    QObject::connect(action, &QObject::destroyed, link, [link] { link->deleteLater(); });
}
