/*
 * Serves the calculators' host requests by forwarding them to the hand-over, which reaches the
 * main window only through the four callbacks given to it here. The constructor creates the
 * calculator windows and gives them to the hand-over. It binds the four menu items and filters the
 * main window's events so that the windows' geometry is saved when it closes.
 */
#include "CalculatorWiring.h"

#include "base/IniFile.h"
#include "mainwin/AppStrings.h"
#include "mainwin/LogPage.h"
#include "mainwin/MainForm.h"
#include "ui/Menus.h"
#include "ui/MessageBoxQueue.h"

#include <QEvent>
#include <QKeySequence>

CalculatorWiring::CalculatorWiring(TMainFrm& mainFrm)
    : m_mainFrm(mainFrm),
      m_handOver(
          mainFrm.Protocol,
          {[&mainFrm]() -> const std::map<unsigned, ModuleKvl>& { return mainFrm.Modules; },
           [&mainFrm](int status, int timeoutMessage, int errorMessage, const QByteArray& reply) {
               // The callbacks capture mainFrm by reference, as m_mainFrm does, so the main window
               // must outlive this object.
               return mainFrm.ReportReplyError(status, timeoutMessage, errorMessage, reply);
           },
           [&mainFrm](int index) { mainFrm.logPage().ShowMessage(index); },
           [&mainFrm](int index) {
               return ShowMessageBox({::AppString(index), {}, TMsgIcon::Confirmation, TMsgButtons::YesNo}, &mainFrm);
           }})
{
    // m_handOver is declared before m_windows, so it is already constructed here and can take the
    // windows.
    m_windows = CreateCalculatorWindows(*this, &mainFrm);
    m_handOver.SetCalculators(m_windows);
    TMenuItem* items[] = {mainFrm.CalcKVDBtn, mainFrm.CalcPolyBtn, mainFrm.CalcTempTC, mainFrm.CalcTempRtd};
    // tag indexes both the menu item and the calculator: tag 0 (CalcKVDBtn) gets Ctrl+1 and opens
    // calculator 0, and tag 3 (CalcTempRtd) gets Ctrl+4.
    for (int tag = 0; tag < 4; ++tag) {
        items[tag]->setShortcut(QKeySequence(Qt::CTRL | static_cast<Qt::Key>(Qt::Key_1 + tag)));
        connect(items[tag], &QAction::triggered, this, [this, tag] { m_handOver.OpenCalculator(tag); });
    }
    mainFrm.installEventFilter(this);
}

bool CalculatorWiring::eventFilter(QObject* watched, QEvent* event)
{
    // The geometry is saved on the close event, then the event is passed on unfiltered, so the
    // main window still handles its own close.
    if (watched == &m_mainFrm && event->type() == QEvent::Close)
        m_windows.SaveGeometry();
    return QObject::eventFilter(watched, event);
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
    return m_mainFrm.IniFile();
}
