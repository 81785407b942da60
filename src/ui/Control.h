#pragma once
// The common part of the layer's controls: a Qt widget W with the Windows control properties (Hint,
// Font, ParentFont, Left, Top, Width, Height, Visible, Enabled, Tag), registered with its owner window.
// Each control class publishes them with VRX_CONTROL_PROPERTIES beside its own Q_PROPERTY lines.

#include "ui/ComponentOwner.h"
#include "ui/Font.h"

#include <QWidget>

#define VRX_CONTROL_PROPERTIES                                                                                         \
    Q_PROPERTY(QString Hint READ Hint WRITE SetHint)                                                                   \
    Q_PROPERTY(TFont* Font READ Font WRITE SetFont)                                                                    \
    Q_PROPERTY(bool ParentFont READ ParentFont WRITE SetParentFont)                                                    \
    Q_PROPERTY(int Left READ Left WRITE SetLeft)                                                                       \
    Q_PROPERTY(int Top READ Top WRITE SetTop)                                                                          \
    Q_PROPERTY(int Width READ Width WRITE SetWidth)                                                                    \
    Q_PROPERTY(int Height READ Height WRITE SetHeight)                                                                 \
    Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)                                                             \
    Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled)                                                             \
    Q_PROPERTY(int Tag READ Tag WRITE SetTag)

template <class W> class TControl : public W {
public:
    // Created with its owner window (which may be null for a stand-alone control) and name; parent is the
    // widget it sits on.
    TControl(TComponentOwner* owner, const QString& name, QWidget* parent = nullptr)
        : W(parent), m_font(new TFont(static_cast<QWidget*>(this)))
    {
        this->setObjectName(name);
        if (owner)
            owner->InsertComponent(this);
    }

    QString Hint() const { return this->toolTip(); }
    void SetHint(const QString& hint) { this->setToolTip(hint); }

    TFont* Font() const { return m_font; }
    // Copies the values, as a Windows font assignment does.
    void SetFont(TFont* font)
    {
        if (font)
            m_font->Assign(*font);
    }
    // True while the control follows its parent's font; setting the font ends that.
    bool ParentFont() const { return !this->testAttribute(Qt::WA_SetFont); }
    void SetParentFont(bool on)
    {
        if (on == ParentFont())
            return;
        if (on) {
            this->setFont(QFont());
        } else {
            QFont own = this->font();
            own.setResolveMask(QFont::AllPropertiesResolved);
            this->setFont(own);
        }
    }

    int Left() const { return this->x(); }
    void SetLeft(int left) { this->move(left, this->y()); }
    int Top() const { return this->y(); }
    void SetTop(int top) { this->move(this->x(), top); }
    int Width() const { return this->width(); }
    void SetWidth(int width) { this->resize(width, this->height()); }
    int Height() const { return this->height(); }
    void SetHeight(int height) { this->resize(this->width(), height); }

    // The control's own flags, whatever its parent's state is.
    bool Visible() const { return !this->testAttribute(Qt::WA_WState_ExplicitShowHide) || !this->isHidden(); }
    void SetVisible(bool on) { this->setVisible(on); }
    bool Enabled() const { return !this->testAttribute(Qt::WA_ForceDisabled); }
    void SetEnabled(bool on) { this->setEnabled(on); }

    int Tag() const { return m_tag; }
    void SetTag(int tag) { m_tag = tag; }

private:
    TFont* m_font;
    int m_tag = 0;
};
