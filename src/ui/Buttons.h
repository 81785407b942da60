#pragma once
// Push buttons, tool buttons, check boxes and radio buttons.
// A check box raises Click whenever Checked changes, by the user or by the program, as Windows does; a
// radio button raises Click when it becomes checked.

#include "ui/Action.h"
#include "ui/Control.h"

#include <QCheckBox>
#include <QIcon>
#include <QList>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

// A click passes the button's ModalResult to its dialog form (TDialogForm), which closes unless it is 0;
// Default and Cancel make it the button of Enter and of Escape.
class TButton : public TControl<QPushButton> {
    Q_OBJECT
    Q_CLASSINFO("DelphiClass", "TButton")
    VRX_CONTROL_PROPERTIES
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(TAction* Action READ Action WRITE SetAction)
    Q_PROPERTY(int ModalResult READ ModalResult WRITE SetModalResult)
    Q_PROPERTY(bool Default READ Default WRITE SetDefault)
    Q_PROPERTY(bool Cancel READ Cancel WRITE SetCancel)

public:
    TButton(TComponentOwner* owner, const QString& name, QWidget* parent = nullptr);

    QString Caption() const { return text(); }
    void SetCaption(const QString& caption) { setText(caption); }
    TAction* Action() const { return m_action; }
    void SetAction(TAction* action);
    int ModalResult() const { return m_modalResult; }
    void SetModalResult(int result) { m_modalResult = result; }
    // The button's own setting; Qt's default state follows the focus as well.
    bool Default() const { return m_default; }
    void SetDefault(bool on)
    {
        m_default = on;
        setDefault(on);
    }
    bool Cancel() const { return m_cancel; }
    void SetCancel(bool on) { m_cancel = on; }

private:
    QPointer<TAction> m_action;
    int m_modalResult = 0;
    bool m_default = false;
    bool m_cancel = false;
};

class TToolButton : public TControl<QToolButton> {
    Q_OBJECT
    Q_CLASSINFO("DelphiClass", "TToolButton")
    VRX_CONTROL_PROPERTIES
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(TAction* Action READ Action WRITE SetAction)
    Q_PROPERTY(int ImageIndex READ ImageIndex WRITE SetImageIndex)

public:
    // A separator is a gap between the buttons of a tool bar: it shows no caption and takes no click.
    enum TToolButtonStyle { tbsButton, tbsSeparator };

    TToolButton(TComponentOwner* owner, const QString& name, QWidget* parent = nullptr);

    QString Caption() const { return text(); }
    void SetCaption(const QString& caption) { setText(caption); }
    // A linked button's hint is its action's: Qt gives the button the action's text as a tool tip when
    // the action has no hint.
    QString Hint() const { return m_action ? m_action->Hint() : toolTip(); }
    TAction* Action() const { return m_action; }
    void SetAction(TAction* action);
    // The button shows image ImageIndex of its images; an index outside them shows none.
    void SetImages(QList<QIcon> images);
    int ImageIndex() const { return m_imageIndex; }
    void SetImageIndex(int index);
    TToolButtonStyle Style() const { return m_style; }
    void SetStyle(TToolButtonStyle style);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPointer<TAction> m_action;
    QList<QIcon> m_images;
    int m_imageIndex = -1;
    TToolButtonStyle m_style = tbsButton;
};

class TCheckBox : public TControl<QCheckBox> {
    Q_OBJECT
    Q_CLASSINFO("DelphiClass", "TCheckBox")
    VRX_CONTROL_PROPERTIES
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(bool Checked READ Checked WRITE SetChecked)

public:
    TCheckBox(TComponentOwner* owner, const QString& name, QWidget* parent = nullptr);

    QString Caption() const { return text(); }
    void SetCaption(const QString& caption) { setText(caption); }
    bool Checked() const { return isChecked(); }
    void SetChecked(bool on) { setChecked(on); }

signals:
    void Click();
};

class TRadioButton : public TControl<QRadioButton> {
    Q_OBJECT
    Q_CLASSINFO("DelphiClass", "TRadioButton")
    VRX_CONTROL_PROPERTIES
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(bool Checked READ Checked WRITE SetChecked)

public:
    TRadioButton(TComponentOwner* owner, const QString& name, QWidget* parent = nullptr);

    QString Caption() const { return text(); }
    void SetCaption(const QString& caption) { setText(caption); }
    bool Checked() const { return isChecked(); }
    void SetChecked(bool on) { setChecked(on); }

signals:
    void Click();
};
