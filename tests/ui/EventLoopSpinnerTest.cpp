// The tests' event loop spinner does what the program's event loop does: objects handed to deleteLater()
// by the test itself go when the loop turns, as under QApplication::exec(). Qt's layouts rely on it: each
// relayout of a main window makes a zero-length geometry animation that deletes itself that way.

#include "support/EventLoop.h"

#include <QObject>
#include <QPointer>

#include <gtest/gtest.h>

TEST(EventLoopSpinner, DeletesWhatTheTestHandedToDeleteLater)
{
    QPointer<QObject> object = new QObject;
    object->deleteLater();
    EXPECT_TRUE(SpinEventLoopUntil([&] { return object.isNull(); }, 1000));
}
