#include "ui/ComboBox.h"

#include <QLineEdit>
#include <QSignalBlocker>

namespace {

// The items of a combo box as a string list. Changes made through it raise none of the box's signals.
class ComboItems : public TStrings {
public:
    explicit ComboItems(QComboBox* box) : TStrings(box), m_box(box) {}

    int Count() const override { return m_box->count(); }
    QString Get(int index) const override
    {
        CheckIndex(index, Count());
        return m_box->itemText(index);
    }
    void Put(int index, const QString& s) override
    {
        CheckIndex(index, Count());
        const QSignalBlocker block(m_box);
        m_box->setItemText(index, s);
    }
    void Insert(int index, const QString& s) override
    {
        CheckIndex(index, Count() + 1);
        const QSignalBlocker block(m_box);
        const bool noChoice = m_box->currentIndex() < 0;
        m_box->insertItem(index, s);
        // Qt chooses the first item put into an empty box; Windows leaves the box without a choice.
        if (noChoice)
            m_box->setCurrentIndex(-1);
    }
    void Delete(int index) override
    {
        CheckIndex(index, Count());
        const QSignalBlocker block(m_box);
        m_box->removeItem(index);
    }
    void Clear() override
    {
        const QSignalBlocker block(m_box);
        m_box->clear();
    }

private:
    QComboBox* m_box;
};

} // namespace

TComboBox::TComboBox(TComponentOwner* owner, const QString& name, QWidget* parent, TComboBoxStyle style)
    : TControl(owner, name, parent), m_items(new ComboItems(this))
{
    SetStyle(style);
    // Windows shows an item only when one is chosen; Qt would choose the first item added.
    setCurrentIndex(-1);
    connect(this, &QComboBox::activated, this, &TComboBox::Change);
}

void TComboBox::SetItems(TStrings* items)
{
    if (items)
        m_items->Assign(*items);
}

void TComboBox::SetItemIndex(int index)
{
    if (index < -1 || index >= count())
        return;
    const QSignalBlocker block(this);
    setCurrentIndex(index);
}

void TComboBox::SetText(const QString& text)
{
    if (!isEditable())
        return;
    const QSignalBlocker block(this);
    const int index = findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    setCurrentIndex(index);
    setEditText(text);
}

void TComboBox::SetStyle(TComboBoxStyle style)
{
    const bool editable = style == csDropDown;
    if (editable == isEditable())
        return;
    const QSignalBlocker block(this);
    setEditable(editable);
    if (editable)
        connect(lineEdit(), &QLineEdit::textEdited, this, &TComboBox::Change);
}
