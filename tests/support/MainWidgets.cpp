// The GoogleTest main for test programs with windows: widgets need the program's application object for
// the whole run, off screen unless another platform is asked for (also when the build only lists the
// tests, with no display).
#include "ui/Application.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vrx-tests"));
    return RUN_ALL_TESTS();
}
