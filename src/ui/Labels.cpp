#include "ui/Labels.h"

TLabel::TLabel(TComponentOwner* owner, const QString& name, QWidget* parent) : TControl(owner, name, parent)
{
    // Windows labels show "&" literally only when told so; the program's captions never use mnemonics.
    setTextFormat(Qt::PlainText);
}

TImage::TImage(TComponentOwner* owner, const QString& name, QWidget* parent) : TControl(owner, name, parent)
{}
