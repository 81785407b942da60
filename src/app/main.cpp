// The program: the application, its six windows in their order (the main window first), the event
// loop. An exception that reaches this level is shown, and the program ends.

#include "CalculatorWiring.h"

#include "mainwin/MainForm.h"
#include "mainwin/SettingsForm.h"
#include "ui/DialogService.h"

#include <QApplication>

#include <exception>

namespace {

void ShowException(const QString& message)
{
    DialogService::Current().MessageBox({message, {}, TMsgIcon::Error, TMsgButtons::OK}, nullptr);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vrx"));
    QApplication::setOrganizationName(QStringLiteral("vrx"));
    try {
        TMainFrm mainFrm;
        TSettingsFrm settingsFrm(&mainFrm);
        CalculatorWiring calculators(mainFrm);
        mainFrm.show();
        QApplication::exec();
    } catch (const std::exception& error) {
        ShowException(QString::fromUtf8(error.what()));
    } catch (...) {
        ShowException(QString());
    }
    return 0;
}
