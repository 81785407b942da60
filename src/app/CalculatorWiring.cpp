#include "CalculatorWiring.h"

#include "base/IniFile.h"
#include "mainwin/AppStrings.h"
#include "mainwin/MainForm.h"
#include "mainwin/ProgramSettings.h"
#include "ui/Menus.h"
#include "ui/MessageBoxQueue.h"

#include <QKeySequence>

CalculatorWiring::CalculatorWiring(TMainFrm& mainFrm)
    : m_mainFrm(mainFrm),
      m_settings(std::make_unique<TIniFile>(IniPath())),
      m_handOver(
          mainFrm.Protocol,
          {[&mainFrm]() -> const std::map<unsigned, ModuleKvl>& { return mainFrm.Modules; },
           [&mainFrm](int status, int timeoutMessage, int errorMessage, const QByteArray& reply) {
               return mainFrm.ReportReplyError(status, timeoutMessage, errorMessage, reply);
           },
           [&mainFrm](int index) {
               ShowMessageBoxDeferred({::AppString(index), {}, TMsgIcon::None, TMsgButtons::OK}, {}, &mainFrm);
           },
           [&mainFrm](int index) {
               return ShowMessageBox({::AppString(index), {}, TMsgIcon::Confirmation, TMsgButtons::YesNo}, &mainFrm);
           }})
{
    m_windows = CreateCalculatorWindows(*this, &mainFrm);
    m_handOver.SetCalculators(m_windows);
    TMenuItem* items[] = {mainFrm.CalcKVDBtn, mainFrm.CalcPolyBtn, mainFrm.CalcTempTC, mainFrm.CalcTempRtd};
    for (int tag = 0; tag < 4; ++tag) {
        items[tag]->setShortcut(QKeySequence(Qt::CTRL | static_cast<Qt::Key>(Qt::Key_1 + tag)));
        QObject::connect(items[tag], &QAction::triggered, &mainFrm, [this, tag] { m_handOver.OpenCalculator(tag); });
    }
}

CalculatorWiring::~CalculatorWiring() = default;

void CalculatorWiring::SaveGeometry()
{
    m_windows.SaveGeometry();
}

std::vector<unsigned> CalculatorWiring::GetKvluModuleNumbers() const
{
    return m_handOver.GetKvluModuleNumbers();
}

void CalculatorWiring::WriteSensorCoefs(const QStringList& coefs, unsigned module, unsigned channel)
{
    m_handOver.WriteSensorCoefs(coefs, module, channel);
}

void CalculatorWiring::CalcTemp(unsigned module, unsigned type, const QString& tcold, const QString& emf)
{
    m_handOver.CalcTemp(module, type, tcold, emf);
}

void CalculatorWiring::CalcEmf(unsigned module, unsigned type, const QString& temperature)
{
    m_handOver.CalcEmf(module, type, temperature);
}

void CalculatorWiring::CalcRtd(unsigned module, unsigned equation, const QString& values)
{
    m_handOver.CalcRtd(module, equation, values);
}

QString CalculatorWiring::AppString(int index) const
{
    return ::AppString(index);
}

TCustomIniFile& CalculatorWiring::SettingsFile()
{
    return *m_settings;
}
