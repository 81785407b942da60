#pragma once
// The program's glue between the main window and the calculator windows, until the main window carries
// the calculator menu and the hand-over itself: the host the calculators ask, the hand-over that talks
// to the instrument for them, and the calculator menu items opening them (Ctrl+1 .. Ctrl+4).

#include "calc/CalculatorHost.h"
#include "calc/CalculatorShells.h"
#include "mainwin/CalculatorHandOver.h"

#include <memory>

class TIniFile;
class TMainFrm;

class CalculatorWiring : public TCalculatorHost {
public:
    explicit CalculatorWiring(TMainFrm& mainFrm);
    ~CalculatorWiring() override;

    // Writes the fitting windows' geometry; after the main window has written its settings.
    void SaveGeometry();

    std::vector<unsigned> GetKvluModuleNumbers() const override;
    void WriteSensorCoefs(const QStringList& coefs, unsigned module, unsigned channel) override;
    void CalcTemp(unsigned module, unsigned type, const QString& tcold, const QString& emf) override;
    void CalcEmf(unsigned module, unsigned type, const QString& temperature) override;
    void CalcRtd(unsigned module, unsigned equation, const QString& values) override;
    QString AppString(int index) const override;
    TCustomIniFile& SettingsFile() override;

private:
    TMainFrm& m_mainFrm;
    std::unique_ptr<TIniFile> m_settings;
    CalculatorHandOver m_handOver;
    TCalculatorWindows m_windows;
};
