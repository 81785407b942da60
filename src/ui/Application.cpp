#include "ui/Application.h"

#include "ui/DialogService.h"
#include "ui/MessageBoxQueue.h"

#include <csignal>
#include <exception>

namespace {

// The text of an exception: its own for a std::exception, a general one for anything else.
QString ExceptionText(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("An unknown error occurred.");
    }
}

void ShowFatal(const QString& message)
{
    DialogService::Current().MessageBox({message, {}, TMsgIcon::Error, TMsgButtons::OK}, nullptr);
}

} // namespace

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    // A write past the file size limit (ulimit -f) would otherwise end the program, and the recording not
    // yet saved with it. Ignored, the write fails with EFBIG, and the save says "File too large" as it
    // says "No space left on device" on a full disk.
    std::signal(SIGXFSZ, SIG_IGN);
}

bool TApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ShowException(ExceptionText(std::current_exception()));
    }
    return false;
}

void ShowException(const QString& message)
{
    ShowMessageBoxDeferred({message, {}, TMsgIcon::Error, TMsgButtons::OK});
}

int RunApplication(const std::function<std::shared_ptr<void>()>& makeWindows)
{
    try {
        const std::shared_ptr<void> windows = makeWindows();
        QApplication::exec();
    } catch (...) {
        ShowFatal(ExceptionText(std::current_exception()));
        return 1;
    }
    return 0;
}
