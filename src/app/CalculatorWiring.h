#pragma once
// The program's glue between the main window and the calculator windows, until the main window carries
// the calculator menu and the hand-over itself: the host the calculators ask, the hand-over that talks
// to the instrument for them, the calculator menu items opening them (Ctrl+1 .. Ctrl+4), and the fitting
// windows' geometry written into the settings file before the main window commits it at close.

#include "calc/CalculatorHost.h"
#include "calc/CalculatorShells.h"
#include "mainwin/CalculatorHandOver.h"

#include <QObject>

class TMainFrm;

class CalculatorWiring : public QObject, public TCalculatorHost {
public:
    explicit CalculatorWiring(TMainFrm& mainFrm);

    std::vector<unsigned> GetKvluModuleNumbers() const override;
    void WriteSensorCoefs(const QStringList& coefs, unsigned module, unsigned channel) override;
    void CalcTemp(unsigned module, unsigned type, const QString& tcold, const QString& emf) override;
    void CalcEmf(unsigned module, unsigned type, const QString& temperature) override;
    void CalcRtd(unsigned module, unsigned equation, const QString& values) override;
    QString AppString(int index) const override;
    TCustomIniFile& SettingsFile() override;

protected:
    // The main window's close, before the window itself handles it.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TMainFrm& m_mainFrm;
    CalculatorHandOver m_handOver;
    TCalculatorWindows m_windows;
};
