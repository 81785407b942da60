/*
 * Wraps Qt actions and menus as popup menus and their items. Each item is appended to its menu,
 * added to an optional window so that its shortcut works there, and registered with its owner.
 * Radio items of a menu share that menu's exclusive action group.
 */
#include "ui/Menus.h"

#include <QActionGroup>
#include <QWidget>

TMenuItem::TMenuItem(TComponentOwner* owner, const QString& name, TPopupMenu* menu, QWidget* window)
    : QAction(menu), m_menu(menu)
{
    setObjectName(name);
    setShortcutContext(Qt::WindowShortcut);
    if (menu)
        menu->addAction(this);
    if (window)
        window->addAction(this);
    if (owner)
        owner->InsertComponent(this);
}

void TMenuItem::SetCaption(const QString& caption)
{
    // A caption of exactly "-" makes the item a separator, and the text is then left as it was.
    setSeparator(caption == u"-");
    if (!isSeparator())
        setText(caption);
}

void TMenuItem::SetHint(const QString& hint)
{
    m_hint = hint;
    setToolTip(hint);
}

void TMenuItem::SetChecked(bool on)
{
    // Only checking makes the item checkable; unchecking leaves it as checkable as it was.
    if (on)
        setCheckable(true);
    setChecked(on);
}

bool TMenuItem::RadioItem() const
{
    return actionGroup() != nullptr;
}

void TMenuItem::SetRadioItem(bool on)
{
    // An item whose menu is null or already destroyed (m_menu is a QPointer) has no group to join,
    // so it stays as it is.
    if (on == RadioItem() || !m_menu)
        return;
    setCheckable(true);
    // Leaving the group keeps the item checkable.
    setActionGroup(on ? m_menu->RadioGroup() : nullptr);
}

TPopupMenu::TPopupMenu(TComponentOwner* owner, const QString& name, QWidget* parent)
    : QMenu(parent), m_radioGroup(new QActionGroup(this))
{
    setObjectName(name);
    // Checking one member unchecks the others, whether the user or the program checks it.
    m_radioGroup->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
    if (owner)
        owner->InsertComponent(this);
}

QList<TMenuItem*> TPopupMenu::Items() const
{
    QList<TMenuItem*> items;
    for (QAction* action : actions()) {
        if (auto* item = qobject_cast<TMenuItem*>(action))
            items.append(item);
    }
    return items;
}
