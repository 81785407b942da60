/*
 * Writes the test's own settings file, builds window options that point at it, and makes or
 * destroys the window that each test's Open and TearDown rely on.
 */
#include "WindowFixture.h"

#include <QCoreApplication>
#include <QFile>

void MainWindowTest::WriteSettings(const QByteArray& text) const
{
    QFile file(IniPath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(text), text.size());
}

MainFrmOptions MainWindowTest::Options() const
{
    MainFrmOptions options;
    options.iniPath = IniPath();
    return options;
}

void MainWindowTest::Open(MainFrmOptions options)
{
    // Resetting first destroys any earlier window, so the old and new windows never exist
    // together.
    window.reset();
    window = std::make_unique<TMainFrm>(std::move(options));
}

void MainWindowTest::CloseWindow()
{
    if (window)
        QCoreApplication::processEvents();
    window.reset();
}
