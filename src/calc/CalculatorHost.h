#pragma once
// What the calculator windows ask of the main window: the modules that can take part, the coefficient
// write into a module channel, the calculations the instrument performs (their results come back through
// the thermocouple and resistance-thermometer windows' Show...Result), the message list, and the
// settings file in which the fitting windows keep their geometry.

#include <QString>
#include <QStringList>

#include <vector>

class TCustomIniFile;

class TCalculatorHost {
public:
    virtual ~TCalculatorHost() = default;

    // Module numbers of the connected instrument's voltage and resistance modules, ascending.
    virtual std::vector<unsigned> GetKvluModuleNumbers() const = 0;
    // Asks, then writes the coefficient texts into channel 1..3 of the module and stores them there.
    virtual void WriteSensorCoefs(const QStringList& coefs, unsigned module, unsigned channel) = 0;
    // The module converts a thermocouple EMF (mV) at a cold-junction temperature into a temperature;
    // type is 1 .. 15. The texts carry a decimal point.
    virtual void CalcTemp(unsigned module, unsigned type, const QString& tcold, const QString& emf) = 0;
    // The module converts a thermocouple temperature into its EMF.
    virtual void CalcEmf(unsigned module, unsigned type, const QString& temperature) = 0;
    // The module converts a resistance into a temperature with equation 0 (Callendar–Van Dusen),
    // 1 (ITS-90) or 2 (polynomial); values: the coefficients, then the resistance, joined by ", ".
    virtual void CalcRtd(unsigned module, unsigned equation, const QString& values) = 0;

    // Message `index` of the message list in the interface language.
    virtual QString AppString(int index) const = 0;
    // The program's settings file, read at start and committed by the main window when it closes.
    virtual TCustomIniFile& SettingsFile() = 0;
};
