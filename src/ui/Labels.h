#pragma once
// Label and static text: a caption beside other controls; the image control showing a picture.
// As on Windows, a label is auto-sized: as wide as its caption in its font, whatever width it was given,
// unless it wraps its words (then its width holds) or a layout places it (then the layout gives the width).

#include "ui/Control.h"

#include <QLabel>

class TLabel : public TControl<QLabel> {
    Q_OBJECT
    Q_CLASSINFO("DelphiClass", "TLabel")
    VRX_CONTROL_PROPERTIES
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)

public:
    TLabel(TComponentOwner* owner, const QString& name, QWidget* parent = nullptr);

    QString Caption() const { return text(); }
    void SetCaption(const QString& caption);
    bool AutoSize() const { return m_autoSize; }
    void SetAutoSize(bool on);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void AdjustBounds();

    bool m_autoSize = true;
};

class TStaticText : public TLabel {
    Q_OBJECT
    Q_CLASSINFO("DelphiClass", "TStaticText")

public:
    using TLabel::TLabel;
};

class TImage : public TControl<QLabel> {
    Q_OBJECT
    Q_CLASSINFO("DelphiClass", "TImage")
    VRX_CONTROL_PROPERTIES

public:
    TImage(TComponentOwner* owner, const QString& name, QWidget* parent = nullptr);
};
