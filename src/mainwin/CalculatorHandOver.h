#pragma once
// The calculators' services on the main window's side: which modules can take part, the write of fitted
// sensor coefficients into a module channel (asked first, then six coefficient writes and the module's
// store, reported once at the end; nothing is written when the instrument was disconnected while the
// question was open, even when it is back), and the thermocouple and resistance-thermometer calculations
// the instrument performs, whose answers go back to the window that asked. It knows the main window only
// through the services it is given.

#include "calc/CalculatorWindows.h"
#include "protocol/Kvldef.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <vector>

class Vrx;

class CalculatorHandOver {
public:
    struct Services {
        // The module map of the connection (module number 1 .. 4 to its model).
        std::function<const std::map<unsigned, ModuleKvl>&()> modules;
        // The main window's report of a failed request: false for status 0; otherwise shows the time-out
        // message, the error message with the quoted reply, or message 36, logs it and returns true.
        std::function<bool(int status, int timeoutMessage, int errorMessage, const QByteArray& reply)> reportReplyError;
        // Shows message `index` of the message list (deferred while a reply is being dispatched).
        std::function<void(int index)> showMessage;
        // Asks message `index` with Yes and No; the modal result.
        std::function<int(int index)> askYesNo;
        // Tells that the instrument was disconnected while the question was open and is connected again (or
        // another one in its place), so nothing was written.
        std::function<void()> connectionChanged;
    };

    // Tags of the coefficient write: coefficients 1 .. 6 are tags 0 .. 5, the store tag 6.
    static constexpr int CoefficientCount = 6;
    static constexpr int StoreTag = 6;

    CalculatorHandOver(Vrx& protocol, Services services);

    // The windows whose Show...Result get the calculation answers; the others are opened by tag.
    void SetCalculators(const TCalculatorWindows& windows);
    // Shows the calculator of a calculator menu item's tag (not modally; an open one comes to the
    // front); false for a tag without one.
    bool OpenCalculator(int tag);

    std::vector<unsigned> GetKvluModuleNumbers() const;
    void WriteSensorCoefs(const QStringList& coefs, unsigned module, unsigned channel);
    void OnSetCoef(int status, QByteArray& reply, int tag);
    void CalcTemp(unsigned module, unsigned type, const QString& tcold, const QString& emf);
    void CalcEmf(unsigned module, unsigned type, const QString& temperature);
    void CalcRtd(unsigned module, unsigned equation, const QString& values);
    void OnCalcTemp(int status, QByteArray& reply, int tag);
    void OnCalcEmf(int status, QByteArray& reply, int tag);
    void OnCalcRtd(int status, QByteArray& reply, int tag);

private:
    // True when the calculation reply may be shown.
    bool CalculationAnswered(int status, const QByteArray& reply) const;

    Vrx& m_protocol;
    Services m_services;
    TCalculatorWindows m_windows;
    // The outcome of the coefficient write in progress (CoefWriteOk).
    bool m_coefWriteOk = false;
};
