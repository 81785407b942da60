/*
 * TLabel keeps its width equal to its caption's size hint after caption, AutoSize, resize and font
 * changes, except when it wraps words or a layout of its parent holds it. TImage adds only a
 * constructor.
 */
#include "ui/Labels.h"

#include <QEvent>
#include <QLayout>

namespace {

bool LayoutHolds(const QLayout& layout, const QWidget& widget)
{
    // Nested layouts are searched recursively, so a label inside a sub-layout also counts as
    // layout-held.
    for (int i = 0; i < layout.count(); ++i) {
        QLayoutItem* item = layout.itemAt(i);
        if (item->widget() == &widget || (item->layout() && LayoutHolds(*item->layout(), widget)))
            return true;
    }
    return false;
}

} // namespace

TLabel::TLabel(TComponentOwner* owner, const QString& name, QWidget* parent) : TControl(owner, name, parent)
{
    // Windows labels show "&" literally only when told so; the program's captions never use mnemonics.
    setTextFormat(Qt::PlainText);
}

void TLabel::SetCaption(const QString& caption)
{
    setText(caption);
    AdjustBounds();
}

void TLabel::SetAutoSize(bool on)
{
    m_autoSize = on;
    AdjustBounds();
}

void TLabel::resizeEvent(QResizeEvent* event)
{
    TControl::resizeEvent(event);
    // Adjusting after each resize sets any width given from outside back to the caption's width;
    // height stays as given.
    AdjustBounds();
}

void TLabel::changeEvent(QEvent* event)
{
    TControl::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        AdjustBounds();
}

void TLabel::AdjustBounds()
{
    if (!m_autoSize || wordWrap())
        return;
    // A label placed by its parent's layout is left alone, so its width does not fight the
    // layout's.
    if (const QWidget* parent = parentWidget(); parent && parent->layout() && LayoutHolds(*parent->layout(), *this))
        return;
    const int width = sizeHint().width();
    // Resizing only when the width differs ends the resizeEvent and AdjustBounds round after one
    // pass.
    if (width != this->width())
        resize(width, height());
}

TImage::TImage(TComponentOwner* owner, const QString& name, QWidget* parent) : TControl(owner, name, parent)
{}
