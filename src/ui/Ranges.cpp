/*
 * Each constructor sets the Windows defaults for its range control. The track bar runs 0..10 with
 * ticks on both sides and the scroll bar 0..100; both forward valueChanged as Change. The progress
 * bar starts at 0 in 0..100 and shows no text.
 */
#include "ui/Ranges.h"

TTrackBar::TTrackBar(TComponentOwner* owner, const QString& name, QWidget* parent, Qt::Orientation orientation)
    : TControl(owner, name, parent)
{
    setOrientation(orientation);
    setMaximum(10);
    setTickPosition(QSlider::TicksBothSides);
    connect(this, &QSlider::valueChanged, this, &TTrackBar::Change);
}

TScrollBar::TScrollBar(TComponentOwner* owner, const QString& name, QWidget* parent, Qt::Orientation orientation)
    : TControl(owner, name, parent)
{
    setOrientation(orientation);
    setMaximum(100);
    connect(this, &QScrollBar::valueChanged, this, &TScrollBar::Change);
}

TProgressBar::TProgressBar(TComponentOwner* owner, const QString& name, QWidget* parent) : TControl(owner, name, parent)
{
    setRange(0, 100);
    setValue(0);
    setTextVisible(false);
}
