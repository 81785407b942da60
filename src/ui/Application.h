#pragma once
// The program's application object. An exception that an event handler lets out never crosses Qt's
// event loop: it is caught where Qt delivers the event, shown in a message box once the handler has
// returned, and the loop goes on, as the Windows application object shows an exception of a handler.

#include <QApplication>

class TApplication : public QApplication {
    Q_OBJECT

public:
    TApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};

// The message box of an exception's text (deferred, so that it never opens inside a handler).
void ShowException(const QString& message);
