/*
 * Implements the edit controls. TEdit and TSpinEdit forward Qt's textChanged to Change.
 * TLabeledEdit keeps a TBoundLabel on its own parent rather than as a child, so it moves the label
 * after every move, resize, position or spacing change and after each caption change. It also
 * passes its visibility and enabled state on to the label and deletes the label when it is
 * destroyed.
 */
#include "ui/Edits.h"

#include <QEvent>

TEdit::TEdit(TComponentOwner* owner, const QString& name, QWidget* parent) : TControl(owner, name, parent)
{
    connect(this, &QLineEdit::textChanged, this, &TEdit::Change);
}

TBoundLabel::TBoundLabel(QWidget* parent) : QLabel(parent)
{
    // Plain text keeps a caption from ever being read as rich-text markup.
    setTextFormat(Qt::PlainText);
}

void TBoundLabel::SetCaption(const QString& caption)
{
    setText(caption);
    adjustSize();
    emit CaptionChanged();
}

TLabeledEdit::TLabeledEdit(TComponentOwner* owner, const QString& name, QWidget* parent)
    : TEdit(owner, name, parent), m_label(new TBoundLabel(parent))
{
    m_label->setObjectName("SubLabel");
    m_label->setBuddy(this);
    connect(m_label, &TBoundLabel::CaptionChanged, this, &TLabeledEdit::PlaceLabel);
    PlaceLabel();
}

TLabeledEdit::~TLabeledEdit()
{
    // The label belongs to the parent, not to the edit, so it is deleted here; if the parent has
    // already destroyed it, the QPointer is null and the delete does nothing.
    delete m_label;
}

void TLabeledEdit::setVisible(bool visible)
{
    TEdit::setVisible(visible);
    // m_label is null once the label has been destroyed elsewhere, for example with its parent.
    if (m_label)
        m_label->setVisible(visible);
}

void TLabeledEdit::SetLabelPosition(TLabelPosition position)
{
    m_position = position;
    PlaceLabel();
}

void TLabeledEdit::SetLabelSpacing(int spacing)
{
    m_spacing = spacing;
    PlaceLabel();
}

void TLabeledEdit::moveEvent(QMoveEvent* event)
{
    TEdit::moveEvent(event);
    PlaceLabel();
}

void TLabeledEdit::resizeEvent(QResizeEvent* event)
{
    TEdit::resizeEvent(event);
    PlaceLabel();
}

void TLabeledEdit::changeEvent(QEvent* event)
{
    TEdit::changeEvent(event);
    // Only enabling and disabling are mirrored, so a disabled edit also greys its label.
    if (event->type() == QEvent::EnabledChange && m_label)
        m_label->setEnabled(isEnabled());
}

void TLabeledEdit::PlaceLabel()
{
    if (!m_label)
        return;
    const QSize size = m_label->sizeHint();
    m_label->resize(size);
    switch (m_position) {
    case lpAbove:
        // Example: with the edit at y 40, a label 15 pixels high and spacing 3, the label's top
        // goes to 40 - 15 - 3 = 22, left-aligned with the edit.
        m_label->move(x(), y() - size.height() - m_spacing);
        break;
    case lpBelow:
        m_label->move(x(), y() + height() + m_spacing);
        break;
    case lpLeft:
        // Left and right placements centre the label vertically on the edit.
        m_label->move(x() - size.width() - m_spacing, y() + (height() - size.height()) / 2);
        break;
    case lpRight:
        m_label->move(x() + width() + m_spacing, y() + (height() - size.height()) / 2);
        break;
    }
}

TSpinEdit::TSpinEdit(TComponentOwner* owner, const QString& name, QWidget* parent) : TControl(owner, name, parent)
{
    connect(this, &QSpinBox::textChanged, this, &TSpinEdit::Change);
}

QString TSpinEdit::Text() const
{
    // Reads the line edit directly, so a partly typed or out-of-range entry comes back as typed
    // rather than as the clamped value.
    return lineEdit()->text();
}

void TSpinEdit::SetText(const QString& text)
{
    bool ok = false;
    // Text that parses as a whole number also sets the value; any other text leaves the previous
    // value in place.
    const int v = text.trimmed().toInt(&ok);
    if (ok)
        setValue(v);
    // Setting the line edit after setValue restores the exact text given, e.g. " 7" keeps its
    // space instead of the spin box's own "7".
    lineEdit()->setText(text);
}
