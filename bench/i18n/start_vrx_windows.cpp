// The program's start up to its main window shown, as main() does it: the application, the six windows
// in their order with every window's translation loaded and linked, the main window shown. Writes
// "shown" once the main window is exposed and ends without closing it (so no settings file is written).

#include "calc/CalculatorWindows.h"
#include "mainwin/MainForm.h"
#include "mainwin/SettingsForm.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QWindow>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vrx"));
    QApplication::setOrganizationName(QStringLiteral("vrx"));
    QTemporaryDir dir;
    MainFrmOptions options;
    options.iniPath = dir.filePath(QStringLiteral("vrx.ini"));
    TMainFrm mainFrm(options);
    TSettingsFrm settingsFrm(&mainFrm);
    mainFrm.SetCalculators(CreateCalculatorWindows(mainFrm, &mainFrm));
    mainFrm.show();
    while (!mainFrm.windowHandle() || !mainFrm.windowHandle()->isExposed())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    std::puts("shown");
    std::fflush(stdout);
    return 0;
}
