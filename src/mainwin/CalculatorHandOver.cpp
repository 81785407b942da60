/*
 * Passes the calculator windows' requests to the instrument and their answers back, using the
 * Services callbacks for every question, message and module lookup. Each request hands the
 * protocol a lambda capturing this, so the object must outlive the replies it awaits. The
 * coefficient write queues seven requests whose replies all reach OnSetCoef and share
 * m_coefWriteOk. The reply of coefficient 1 sets it, any bad reply clears it, and the store reply
 * reports it once. Calculation replies are checked by CalculationAnswered and shown only in a
 * window set through SetCalculators.
 */
#include "mainwin/CalculatorHandOver.h"

#include "calc/CalcRtdForm.h"
#include "calc/CalcTCForm.h"
#include "protocol/Vrx.h"
#include "ui/DialogService.h"

#include <algorithm>

namespace {

// Message numbers of the message list.
constexpr int CalcTimeoutMessage = 34;
constexpr int CalcErrorMessage = 35;
constexpr int WriteTimeoutMessage = 38;
constexpr int WriteErrorMessage = 39;
constexpr int WriteFailedMessage = 40;
constexpr int WriteSucceededMessage = 44;
constexpr int WriteQuestion = 45;
constexpr int NotConnectedMessage = 46;
constexpr unsigned StoreCommand = 3;
constexpr qsizetype MaxCoefficientTexts = 5;

} // namespace

CalculatorHandOver::CalculatorHandOver(Vrx& protocol, Services services)
    : m_protocol(protocol), m_services(std::move(services))
{}

void CalculatorHandOver::SetCalculators(const TCalculatorWindows& windows)
{
    m_windows = windows;
}

bool CalculatorHandOver::OpenCalculator(int tag)
{
    // Null for a tag that has no calculator window.
    TCalculatorShell* window = m_windows.ByTag(tag);
    if (!window)
        return false;
    window->show();
    window->raise();
    window->activateWindow();
    return true;
}

std::vector<unsigned> CalculatorHandOver::GetKvluModuleNumbers() const
{
    std::vector<unsigned> numbers;
    // The map is ordered, so the numbers come out ascending.
    for (const auto& [number, module] : m_services.modules())
        if (module.isKvlu)
            numbers.push_back(number);
    return numbers;
}

void CalculatorHandOver::WriteSensorCoefs(const QStringList& coefs, unsigned module, unsigned channel)
{
    // Taken before the question, so a reconnection during the question is detected afterwards.
    const uint64_t asked = m_protocol.DeviceChanges();
    const int answer = m_services.askYesNo(WriteQuestion);
    // Checked before the answer, so a disconnected instrument is reported even when the user chose
    // No.
    if (!m_protocol.IsConnected()) {
        m_services.showMessage(NotConnectedMessage);
        return;
    }
    if (answer != mrYes)
        return;
    // The question ran a nested event loop: the instrument the coefficients were meant for may have left,
    // and another one (or the same one, its modules found anew) been connected in its place.
    if (m_protocol.DeviceChanges() != asked) {
        m_services.connectionChanged();
        return;
    }
    auto handler = [this](int status, QByteArray& reply, int tag) { OnSetCoef(status, reply, tag); };
    // Example: three texts give coefficients 1 to 3 from the texts, 4 and 5 as "0.0" and
    // coefficient 6 "0.0". Five or more texts use the first five and set coefficient 6 to "1.0".
    const qsizetype n = std::min(coefs.size(), MaxCoefficientTexts);
    for (qsizetype i = 0; i < MaxCoefficientTexts; ++i) {
        const QByteArray text = i < n ? coefs[i].toLatin1() : QByteArrayLiteral("0.0");
        // Coefficient i + 1 is sent with tag i.
        m_protocol.SetCoef(module, channel, static_cast<unsigned>(i + 1), text, handler, static_cast<int>(i));
    }
    // A polynomial (five texts) is marked by 1.0 as coefficient 6.
    m_protocol.SetCoef(module, channel, CoefficientCount,
                       n == MaxCoefficientTexts ? QByteArrayLiteral("1.0") : QByteArrayLiteral("0.0"), handler,
                       CoefficientCount - 1);
    // Only this reply, tagged StoreTag, shows the outcome message.
    m_protocol.MemStore(module, StoreCommand, handler, StoreTag);
}

void CalculatorHandOver::OnSetCoef(int status, QByteArray& reply, int tag)
{
    // The first coefficient's reply starts the outcome as true; later replies can only clear it.
    if (tag == 0)
        m_coefWriteOk = true;
    // A refused or failed write spoils the whole sequence, whatever the other replies say.
    if (status != Vrx::Ok)
        m_coefWriteOk = false;
    // The error is already shown here; a failed store reply therefore shows no success or failure
    // message.
    if (m_services.reportReplyError(status, WriteTimeoutMessage, WriteErrorMessage, reply))
        return;
    // A reply without "ok", in any letter case, counts as a failed write.
    if (!reply.toLower().contains("ok"))
        m_coefWriteOk = false;
    if (tag == StoreTag)
        m_services.showMessage(m_coefWriteOk ? WriteSucceededMessage : WriteFailedMessage);
}

void CalculatorHandOver::CalcTemp(unsigned module, unsigned type, const QString& tcold, const QString& emf)
{
    m_protocol.CalcTemp(module, type, tcold.toLatin1(), emf.toLatin1(),
                        [this](int status, QByteArray& reply, int tag) { OnCalcTemp(status, reply, tag); });
}

void CalculatorHandOver::CalcEmf(unsigned module, unsigned type, const QString& temperature)
{
    m_protocol.CalcEmf(module, type, temperature.toLatin1(),
                       [this](int status, QByteArray& reply, int tag) { OnCalcEmf(status, reply, tag); });
}

void CalculatorHandOver::CalcRtd(unsigned module, unsigned equation, const QString& values)
{
    m_protocol.CalcRtd(module, equation, values.toLatin1(),
                       [this](int status, QByteArray& reply, int tag) { OnCalcRtd(status, reply, tag); });
}

bool CalculatorHandOver::CalculationAnswered(int status, const QByteArray& reply) const
{
    // True only for status 0; any other status has been reported by the main window.
    return !m_services.reportReplyError(status, CalcTimeoutMessage, CalcErrorMessage, reply);
}

void CalculatorHandOver::OnCalcTemp(int status, QByteArray& reply, int)
{
    // The answer is dropped when no thermocouple window was set.
    if (CalculationAnswered(status, reply) && m_windows.CalcTCFrm)
        m_windows.CalcTCFrm->ShowTempResult(QString::fromLatin1(reply));
}

void CalculatorHandOver::OnCalcEmf(int status, QByteArray& reply, int)
{
    if (CalculationAnswered(status, reply) && m_windows.CalcTCFrm)
        m_windows.CalcTCFrm->ShowEmfResult(QString::fromLatin1(reply));
}

void CalculatorHandOver::OnCalcRtd(int status, QByteArray& reply, int)
{
    if (CalculationAnswered(status, reply) && m_windows.CalcRtdFrm)
        m_windows.CalcRtdFrm->ShowResult(QString::fromLatin1(reply));
}
