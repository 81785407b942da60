#include "ui/Application.h"

#include "ui/DialogService.h"
#include "ui/MessageBoxQueue.h"

#include <exception>

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv)
{}

bool TApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        ShowException(QString::fromUtf8(error.what()));
    } catch (...) {
        ShowException(QStringLiteral("An unknown error occurred."));
    }
    return false;
}

void ShowException(const QString& message)
{
    ShowMessageBoxDeferred({message, {}, TMsgIcon::Error, TMsgButtons::OK});
}

namespace {

void ShowFatal(const QString& message)
{
    DialogService::Current().MessageBox({message, {}, TMsgIcon::Error, TMsgButtons::OK}, nullptr);
}

} // namespace

int RunApplication(const std::function<std::shared_ptr<void>()>& makeWindows)
{
    try {
        const std::shared_ptr<void> windows = makeWindows();
        QApplication::exec();
    } catch (const std::exception& error) {
        ShowFatal(QString::fromUtf8(error.what()));
        return 1;
    } catch (...) {
        ShowFatal(QStringLiteral("An unknown error occurred."));
        return 1;
    }
    return 0;
}
