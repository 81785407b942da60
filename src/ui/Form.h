#pragma once
// Windows forms: the main window, the dialog and the tool window. A form owns its components (see
// TComponentOwner), has a form name (its objectName, e.g. "MainFrm") and a Windows class name
// (its class's "DelphiClass" information, e.g. "TMainFrm"), and publishes Caption, Hint, Font and its
// geometry. Each window class derives from one of them and declares its own Q_CLASSINFO("DelphiClass").

#include "ui/ComponentOwner.h"
#include "ui/Font.h"
#include "ui/Published.h"

#include <QDialog>
#include <QMainWindow>
#include <QPointer>
#include <QWidget>

#define VRX_FORM_PROPERTIES                                                                                            \
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)                                                          \
    Q_PROPERTY(QString Hint READ Hint WRITE SetHint)                                                                   \
    Q_PROPERTY(TFont* Font READ Font WRITE SetFont)                                                                    \
    Q_PROPERTY(int Left READ Left WRITE SetLeft)                                                                       \
    Q_PROPERTY(int Top READ Top WRITE SetTop)                                                                          \
    Q_PROPERTY(int Width READ Width WRITE SetWidth)                                                                    \
    Q_PROPERTY(int Height READ Height WRITE SetHeight)                                                                 \
    Q_PROPERTY(int Tag READ Tag WRITE SetTag)

template <class W> class TFormBase : public W, public TComponentOwner {
public:
    TFormBase(const QString& formName, QWidget* parent) : W(parent), m_font(new TFont(static_cast<QWidget*>(this)))
    {
        this->setObjectName(formName);
    }

    QString FormName() const { return this->objectName(); }
    QString FormClassName() const { return rtti::delphiClassName(this); }

    QString Caption() const { return this->windowTitle(); }
    void SetCaption(const QString& caption) { this->setWindowTitle(caption); }
    QString Hint() const { return this->toolTip(); }
    void SetHint(const QString& hint) { this->setToolTip(hint); }
    TFont* Font() const { return m_font; }
    void SetFont(TFont* font)
    {
        if (font)
            m_font->Assign(*font);
    }
    int Left() const { return this->x(); }
    void SetLeft(int left) { this->move(left, this->y()); }
    int Top() const { return this->y(); }
    void SetTop(int top) { this->move(this->x(), top); }
    int Width() const { return this->width(); }
    void SetWidth(int width) { this->resize(width, this->height()); }
    int Height() const { return this->height(); }
    void SetHeight(int height) { this->resize(this->width(), height); }
    int Tag() const { return m_tag; }
    void SetTag(int tag) { m_tag = tag; }

private:
    TFont* m_font;
    int m_tag = 0;
};

// The main window: tool bars, a status bar and a central widget with Qt layouts.
class TForm : public TFormBase<QMainWindow> {
    Q_OBJECT
    Q_CLASSINFO("DelphiClass", "TForm")
    VRX_FORM_PROPERTIES

public:
    explicit TForm(const QString& formName, QWidget* parent = nullptr);
};

// A modal dialog; its controls sit at fixed places, so that Left and Width take effect. As on Windows,
// a button with a ModalResult closes it with that result, Enter clicks the Default button, Escape the
// Cancel button (nothing without one) and the close box gives mrCancel.
class TDialogForm : public TFormBase<QDialog> {
    Q_OBJECT
    Q_CLASSINFO("DelphiClass", "TForm")
    VRX_FORM_PROPERTIES

public:
    explicit TDialogForm(const QString& formName, QWidget* parent = nullptr);

    int ModalResult() const { return m_modalResult; }
    // A result other than 0 (mrNone) closes the form while it is shown.
    void SetModalResult(int result);
    // Shown through the dialog service (DialogService::ShowModal); returns ModalResult.
    int ShowModal();
    // The control that has the focus when the form opens.
    void SetActiveControl(QWidget* control) { m_activeControl = control; }

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void reject() override;

private:
    int m_modalResult = 0;
    QPointer<QWidget> m_activeControl;
};

// A separate, non-modal window with controls at fixed places.
class TToolForm : public TFormBase<QWidget> {
    Q_OBJECT
    Q_CLASSINFO("DelphiClass", "TForm")
    VRX_FORM_PROPERTIES

public:
    explicit TToolForm(const QString& formName, QWidget* parent = nullptr);
};

// A stored reference to a component of another window, "FormName.ComponentName", as a window's stored
// values name it: the component of that name owned by the open window of that form name (names compare
// without regard to case); null when either is missing.
QObject* FindGlobalComponent(const QString& reference);
