#pragma once
// The program's application object. An exception that an event handler lets out never crosses Qt's
// event loop: it is caught where Qt delivers the event, shown in a message box once the handler has
// returned, and the loop goes on, as the Windows application object shows an exception of a handler.
// Made, it ignores the signal of a write past the file size limit (SIGXFSZ): such a write fails as on a
// full disk, and the program lives on.

#include <QApplication>

#include <functional>
#include <memory>

class TApplication : public QApplication {
    Q_OBJECT

public:
    TApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};

// The message box of an exception's text (deferred, so that it never opens inside a handler).
void ShowException(const QString& message);

// The program's run: makes its windows with the factory (the windows it gives back live until the event
// loop has ended) and runs the event loop. An exception that leaves the making of the windows (or the
// loop) is shown in a message box at once, and the run ends with exit code 1; otherwise it is 0.
int RunApplication(const std::function<std::shared_ptr<void>()>& makeWindows);
