// The program: the application, its six windows in their order (the main window first), the event
// loop. An exception that an event handler lets out is shown and the loop goes on (TApplication); one
// that leaves the making of the windows is shown, and the program ends.

#include "calc/CalculatorShells.h"
#include "mainwin/MainForm.h"
#include "mainwin/SettingsForm.h"
#include "ui/Application.h"
#include "ui/DialogService.h"

#include <exception>

namespace {

void ShowFatal(const QString& message)
{
    DialogService::Current().MessageBox({message, {}, TMsgIcon::Error, TMsgButtons::OK}, nullptr);
}

} // namespace

int main(int argc, char** argv)
{
    TApplication application(argc, argv);
    TApplication::setApplicationName(QStringLiteral("vrx"));
    TApplication::setOrganizationName(QStringLiteral("vrx"));
    try {
        TMainFrm mainFrm;
        TSettingsFrm settingsFrm(&mainFrm);
        mainFrm.SetCalculators(CreateCalculatorWindows(mainFrm, &mainFrm));
        mainFrm.show();
        TApplication::exec();
    } catch (const std::exception& error) {
        ShowFatal(QString::fromUtf8(error.what()));
        return 1;
    } catch (...) {
        ShowFatal(QStringLiteral("An unknown error occurred."));
        return 1;
    }
    return 0;
}
