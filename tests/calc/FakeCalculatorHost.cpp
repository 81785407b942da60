/*
 * Stands in for the calculator windows' host: each write or calculation is appended to requests
 * with its kind, module, number and texts, then passed on to handOver when one is set, so requests
 * keeps every call in order either way. The module list comes from handOver when set, otherwise
 * from modules, and texts come from the English message list.
 */
#include "FakeCalculatorHost.h"

#include "mainwin/AppStrings.h"
#include "mainwin/CalculatorHandOver.h"

FakeCalculatorHost::FakeCalculatorHost() : settings(QStringLiteral("/nonexistent/vrx-tests/vrx.ini"))
{}

std::vector<unsigned> FakeCalculatorHost::GetKvluModuleNumbers() const
{
    return handOver ? handOver->GetKvluModuleNumbers() : modules;
}

void FakeCalculatorHost::WriteSensorCoefs(const QStringList& coefs, unsigned module, unsigned channel)
{
    requests.push_back({QStringLiteral("write"), module, channel, coefs});
    if (handOver)
        handOver->WriteSensorCoefs(coefs, module, channel);
}

void FakeCalculatorHost::CalcTemp(unsigned module, unsigned type, const QString& tcold, const QString& emf)
{
    requests.push_back({QStringLiteral("temp"), module, type, {tcold, emf}});
    if (handOver)
        handOver->CalcTemp(module, type, tcold, emf);
}

void FakeCalculatorHost::CalcEmf(unsigned module, unsigned type, const QString& temperature)
{
    requests.push_back({QStringLiteral("emf"), module, type, {temperature}});
    if (handOver)
        handOver->CalcEmf(module, type, temperature);
}

void FakeCalculatorHost::CalcRtd(unsigned module, unsigned equation, const QString& values)
{
    requests.push_back({QStringLiteral("rtd"), module, equation, {values}});
    if (handOver)
        handOver->CalcRtd(module, equation, values);
}

QString FakeCalculatorHost::AppString(int index) const
{
    // An index outside the list gives entry 0's text instead, e.g. index -1 returns the same as
    // index 0.
    return EnglishAppStrings().value(index, EnglishAppStrings().value(0));
}
