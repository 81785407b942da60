#include "ui/Application.h"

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
