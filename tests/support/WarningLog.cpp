/*
 * Installs Keep as Qt's message handler while the object lives. Warnings are appended to a shared
 * list under a mutex; other messages go to the previous handler or, without one, formatted to
 * stderr.
 */
#include "support/WarningLog.h"

#include <QtGlobal>

#include <cstdio>
#include <mutex>

namespace {

std::mutex lock;
QStringList texts;
QtMessageHandler previous = nullptr;

void Keep(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtWarningMsg) {
        const std::lock_guard guard(lock);
        texts.append(text);
    } else if (previous != nullptr) {
        previous(type, context, text);
    } else {
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, text)));
    }
}

} // namespace

WarningLog::WarningLog()
{
    const std::lock_guard guard(lock);
    // Each log starts empty, and the previous handler is saved for the destructor to reinstall.
    texts.clear();
    previous = qInstallMessageHandler(Keep);
}

WarningLog::~WarningLog()
{
    qInstallMessageHandler(previous);
}

QStringList WarningLog::Texts() const
{
    const std::lock_guard guard(lock);
    return texts;
}
