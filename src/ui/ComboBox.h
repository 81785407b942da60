#pragma once
// The combo box. Its Items are a string list edited in place (the current choice survives a change of an
// item's text). Change is raised only by the user: choosing an item, or typing in an editable box;
// the program's changes of Items, ItemIndex or Text raise nothing, as on Windows. Writing Text of a
// list-only box (csDropDownList) does nothing.

#include "base/Strings.h"
#include "ui/Control.h"

#include <QComboBox>

class TComboBox : public TControl<QComboBox> {
    Q_OBJECT
    Q_CLASSINFO("DelphiClass", "TComboBox")
    VRX_CONTROL_PROPERTIES
    Q_PROPERTY(TStrings* Items READ Items WRITE SetItems)
    Q_PROPERTY(int ItemIndex READ ItemIndex WRITE SetItemIndex)
    Q_PROPERTY(QString Text READ Text WRITE SetText)
    Q_PROPERTY(TComboBoxStyle Style READ Style WRITE SetStyle)

public:
    enum TComboBoxStyle { csDropDown, csDropDownList };
    Q_ENUM(TComboBoxStyle)

    // A list-only box unless the style says otherwise.
    TComboBox(TComponentOwner* owner, const QString& name, QWidget* parent = nullptr,
              TComboBoxStyle style = csDropDownList);

    TStrings* Items() const { return m_items; }
    void SetItems(TStrings* items);
    int ItemIndex() const { return currentIndex(); }
    // -1 clears the choice; an index out of range is ignored.
    void SetItemIndex(int index);
    // The chosen item's text, or what was typed in an editable box.
    QString Text() const { return currentText(); }
    void SetText(const QString& text);
    TComboBoxStyle Style() const { return isEditable() ? csDropDown : csDropDownList; }
    void SetStyle(TComboBoxStyle style);

signals:
    void Change();

private:
    TStrings* m_items;
};
