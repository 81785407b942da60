#pragma once
// What every main window test starts from: a settings file of its own in a temporary directory, a
// dialog service that answers only what the test scripted, and the window made from both.

#include "mainwin/MainForm.h"
#include "support/ui/AnsweringDialogService.h"
#include "support/ui/ScopedService.h"

#include <QByteArray>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

class MainWindowTest : public ::testing::Test {
public:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    void TearDown() override { CloseWindow(); }

    // The window's settings file.
    QString IniPath() const { return dir.filePath(QStringLiteral("vrx.ini")); }
    void WriteSettings(const QByteArray& text) const;
    // The options of a window on that settings file.
    MainFrmOptions Options() const;
    // Makes `window` (a window made before is destroyed first, closing nothing).
    void Open(MainFrmOptions options);
    void Open() { Open(Options()); }
    // Destroys `window` (closing nothing), once the message boxes it queued are shown to this test's
    // dialog service: left queued, they would be shown in the next test of the same program.
    void CloseWindow();

    QTemporaryDir dir;
    AnsweringDialogService dialogs;
    ScopedService<DialogService> scopedDialogs{dialogs};
    std::unique_ptr<TMainFrm> window;
};
