#pragma once
// Controls over a range of integers: track bar, scroll bar and progress bar. Position is kept within
// Min..Max. The track bar and the scroll bar raise Change on every change of Position, the program's
// included, as Windows does.

#include "ui/Control.h"

#include <QProgressBar>
#include <QScrollBar>
#include <QSlider>

class TTrackBar : public TControl<QSlider> {
    Q_OBJECT
    Q_CLASSINFO("DelphiClass", "TTrackBar")
    VRX_CONTROL_PROPERTIES
    Q_PROPERTY(int Min READ Min WRITE SetMin)
    Q_PROPERTY(int Max READ Max WRITE SetMax)
    Q_PROPERTY(int Position READ Position WRITE SetPosition)

public:
    TTrackBar(TComponentOwner* owner, const QString& name, QWidget* parent = nullptr,
              Qt::Orientation orientation = Qt::Horizontal);

    int Min() const { return minimum(); }
    void SetMin(int v) { setMinimum(v); }
    int Max() const { return maximum(); }
    void SetMax(int v) { setMaximum(v); }
    int Position() const { return value(); }
    void SetPosition(int v) { setValue(v); }

signals:
    void Change();
};

class TScrollBar : public TControl<QScrollBar> {
    Q_OBJECT
    Q_CLASSINFO("DelphiClass", "TScrollBar")
    VRX_CONTROL_PROPERTIES
    Q_PROPERTY(int Min READ Min WRITE SetMin)
    Q_PROPERTY(int Max READ Max WRITE SetMax)
    Q_PROPERTY(int Position READ Position WRITE SetPosition)

public:
    TScrollBar(TComponentOwner* owner, const QString& name, QWidget* parent = nullptr,
               Qt::Orientation orientation = Qt::Horizontal);

    int Min() const { return minimum(); }
    void SetMin(int v) { setMinimum(v); }
    int Max() const { return maximum(); }
    void SetMax(int v) { setMaximum(v); }
    int Position() const { return value(); }
    void SetPosition(int v) { setValue(v); }

signals:
    void Change();
};

class TProgressBar : public TControl<QProgressBar> {
    Q_OBJECT
    Q_CLASSINFO("DelphiClass", "TProgressBar")
    VRX_CONTROL_PROPERTIES
    Q_PROPERTY(int Min READ Min WRITE SetMin)
    Q_PROPERTY(int Max READ Max WRITE SetMax)
    Q_PROPERTY(int Position READ Position WRITE SetPosition)

public:
    TProgressBar(TComponentOwner* owner, const QString& name, QWidget* parent = nullptr);

    int Min() const { return minimum(); }
    void SetMin(int v) { setMinimum(v); }
    int Max() const { return maximum(); }
    void SetMax(int v) { setMaximum(v); }
    // Qt would ignore a value outside the range; Windows clamps it.
    int Position() const { return std::max(value(), minimum()); }
    void SetPosition(int v) { setValue(std::clamp(v, minimum(), maximum())); }
};
