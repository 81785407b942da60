#pragma once
// Single-line edits: the plain edit, the edit with a bound label above or beside it (its EditLabel is a
// sub-object with a Caption, reachable by the path "EditLabel.Caption" but not an owned component), and
// the spin edit. Change follows every change of the text, the program's included, as on Windows.

#include "ui/Control.h"

#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

class TEdit : public TControl<QLineEdit> {
    Q_OBJECT
    Q_CLASSINFO("DelphiClass", "TEdit")
    VRX_CONTROL_PROPERTIES
    Q_PROPERTY(QString Text READ Text WRITE SetText)
    Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE SetReadOnly)

public:
    TEdit(TComponentOwner* owner, const QString& name, QWidget* parent = nullptr);

    QString Text() const { return text(); }
    void SetText(const QString& text) { setText(text); }
    bool ReadOnly() const { return isReadOnly(); }
    void SetReadOnly(bool on) { setReadOnly(on); }
    // Any character other than NUL hides what is typed.
    void SetPasswordChar(QChar c) { setEchoMode(c.isNull() ? QLineEdit::Normal : QLineEdit::Password); }

signals:
    void Change();
};

// The label of a TLabeledEdit.
class TBoundLabel : public QLabel {
    Q_OBJECT
    Q_CLASSINFO("DelphiClass", "TBoundLabel")
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)

public:
    explicit TBoundLabel(QWidget* parent);

    QString Caption() const { return text(); }
    void SetCaption(const QString& caption);

signals:
    void CaptionChanged();
};

class TLabeledEdit : public TEdit {
    Q_OBJECT
    Q_CLASSINFO("DelphiClass", "TLabeledEdit")
    Q_PROPERTY(TBoundLabel* EditLabel READ EditLabel)
    Q_PROPERTY(TLabelPosition LabelPosition READ LabelPosition WRITE SetLabelPosition)
    Q_PROPERTY(int LabelSpacing READ LabelSpacing WRITE SetLabelSpacing)

public:
    enum TLabelPosition { lpAbove, lpBelow, lpLeft, lpRight };
    Q_ENUM(TLabelPosition)

    // The label is created on the same parent as the edit.
    TLabeledEdit(TComponentOwner* owner, const QString& name, QWidget* parent);
    ~TLabeledEdit() override;

    TBoundLabel* EditLabel() const { return m_label; }
    TLabelPosition LabelPosition() const { return m_position; }
    void SetLabelPosition(TLabelPosition position);
    int LabelSpacing() const { return m_spacing; }
    void SetLabelSpacing(int spacing);

    // The label shows and hides with the edit.
    void setVisible(bool visible) override;

protected:
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void PlaceLabel();

    QPointer<TBoundLabel> m_label;
    TLabelPosition m_position = lpAbove;
    int m_spacing = 3;
};

class TSpinEdit : public TControl<QSpinBox> {
    Q_OBJECT
    Q_CLASSINFO("DelphiClass", "TSpinEdit")
    VRX_CONTROL_PROPERTIES
    Q_PROPERTY(QString Text READ Text WRITE SetText)
    Q_PROPERTY(int Value READ Value WRITE SetValue)
    Q_PROPERTY(int MinValue READ MinValue WRITE SetMinValue)
    Q_PROPERTY(int MaxValue READ MaxValue WRITE SetMaxValue)

public:
    TSpinEdit(TComponentOwner* owner, const QString& name, QWidget* parent = nullptr);

    // The text as typed; the program parses and clamps it itself.
    QString Text() const;
    void SetText(const QString& text);
    int Value() const { return value(); }
    void SetValue(int v) { setValue(v); }
    int MinValue() const { return minimum(); }
    void SetMinValue(int v) { setMinimum(v); }
    int MaxValue() const { return maximum(); }
    void SetMaxValue(int v) { setMaximum(v); }

signals:
    void Change();
};
