// The program: the application, its six windows in their order (the main window first), the event
// loop. An exception that an event handler lets out is shown and the loop goes on (TApplication); one
// that leaves the making of the windows is shown, and the program ends (RunApplication).

#include "calc/CalculatorWindows.h"
#include "mainwin/MainForm.h"
#include "mainwin/SettingsForm.h"
#include "ui/Application.h"

#include <memory>

namespace {

// The windows, destroyed in the reverse order of their making.
struct TProgramWindows {
    TMainFrm mainFrm;
    TSettingsFrm settingsFrm{&mainFrm};

    TProgramWindows()
    {
        mainFrm.SetCalculators(CreateCalculatorWindows(mainFrm, &mainFrm));
        mainFrm.show();
    }
};

} // namespace

int main(int argc, char** argv)
{
    TApplication application(argc, argv);
    TApplication::setApplicationName(QStringLiteral("vrx"));
    TApplication::setOrganizationName(QStringLiteral("vrx"));
    return RunApplication([] { return std::make_shared<TProgramWindows>(); });
}
