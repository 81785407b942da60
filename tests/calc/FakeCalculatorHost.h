#pragma once
// A main window for the calculator windows in tests: a settable module list, the requests recorded,
// the English message list, an in-memory settings file; optionally the requests handed on to a
// calculator hand-over, as the program's main window does.

#include "base/IniFile.h"
#include "calc/CalculatorHost.h"

#include <QString>
#include <QStringList>

#include <vector>

class CalculatorHandOver;

class FakeCalculatorHost : public TCalculatorHost {
public:
    struct Request {
        QString kind; // "write", "temp", "emf", "rtd"
        unsigned module = 0;
        unsigned number = 0; // channel, thermocouple type or equation
        QStringList texts;
    };

    FakeCalculatorHost();

    std::vector<unsigned> GetKvluModuleNumbers() const override;
    void WriteSensorCoefs(const QStringList& coefs, unsigned module, unsigned channel) override;
    void CalcTemp(unsigned module, unsigned type, const QString& tcold, const QString& emf) override;
    void CalcEmf(unsigned module, unsigned type, const QString& temperature) override;
    void CalcRtd(unsigned module, unsigned equation, const QString& values) override;
    QString AppString(int index) const override;
    TCustomIniFile& SettingsFile() override { return settings; }

    std::vector<unsigned> modules{1, 2};
    std::vector<Request> requests;
    TMemIniFile settings;
    CalculatorHandOver* handOver = nullptr;
};
