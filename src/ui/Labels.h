#pragma once
// Label and static text: a caption beside other controls; the image control showing a picture.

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
    void SetCaption(const QString& caption) { setText(caption); }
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
