// A window's geometry in the settings file: written, read back, and a maximized window that keeps its
// normal size and position.

#include "ui/FormGeometry.h"
#include "base/IniFile.h"

#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Each test gets a fresh temporary directory, so the settings file starts out absent.
class FormGeometry : public ::testing::Test {
protected:
    QString Path() const { return dir.filePath("vrx.ini"); }

    // A top-level window named like the program's windows.
    static std::unique_ptr<QWidget> Window(const char* name = "CalcFrm")
    {
        auto window = std::make_unique<QWidget>();
        window->setObjectName(QString::fromLatin1(name));
        // Every window starts at 40,50 with size 300x200. This is the baseline that missing or bad
        // values must leave unchanged.
        window->setGeometry(40, 50, 300, 200);
        return window;
    }

    QTemporaryDir dir;
};

TEST_F(FormGeometry, RoundTripThroughTheSettingsFile)
{
    QPoint position; // the frame's, as Windows counts Left and Top
    {
        TMemIniFile ini(Path());
        auto window = Window();
        window->show();
        window->setGeometry(120, 90, 640, 480);
        // Taken after the window is shown and moved, so it is the position the save must store and
        // the load must restore.
        position = window->pos();
        SaveFormGeometry(*window, ini);
        EXPECT_EQ(ini.ReadString("CalcFrm", "maximized", ""), "0");
        EXPECT_EQ(ini.ReadString("CalcFrm", "width", ""), QString::number(window->width()));
        EXPECT_EQ(ini.ReadString("CalcFrm", "left", ""), QString::number(window->x()));
        // UpdateFile writes the file. The block's end then drops this ini, so the read below goes
        // through a fresh one.
        ini.UpdateFile();
    }
    const TMemIniFile ini(Path());
    auto window = Window();
    LoadFormGeometry(*window, ini);
    EXPECT_EQ(window->size(), QSize(640, 480));
    EXPECT_EQ(window->pos(), position);
    EXPECT_FALSE(window->isMaximized());
}

TEST_F(FormGeometry, AMaximizedWindowKeepsItsNormalSizeAndPosition)
{
    TMemIniFile ini(Path());
    auto window = Window();
    window->show();
    window->setGeometry(120, 90, 640, 480);
    const QPoint position = window->pos();
    // The first save stores the normal geometry. The second, made while maximized, must keep those
    // numbers and only set maximized to 1.
    SaveFormGeometry(*window, ini);
    window->showMaximized();
    // showMaximized may take effect only after events are processed, hence the wait.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->isMaximized(); }));
    SaveFormGeometry(*window, ini);
    EXPECT_EQ(ini.ReadString("CalcFrm", "maximized", ""), "1");
    EXPECT_EQ(ini.ReadInteger("CalcFrm", "width", 0), 640);
    EXPECT_EQ(ini.ReadInteger("CalcFrm", "height", 0), 480);
    EXPECT_EQ(ini.ReadInteger("CalcFrm", "left", 0), position.x());
    EXPECT_EQ(ini.ReadInteger("CalcFrm", "top", 0), position.y());

    // Loading into a window never shown must set the maximized state. showNormal must then bring
    // back the stored normal size and position.
    auto next = Window();
    LoadFormGeometry(*next, ini);
    EXPECT_TRUE(next->windowState() & Qt::WindowMaximized);
    next->show();
    next->showNormal();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !next->isMaximized(); }));
    EXPECT_EQ(next->size(), QSize(640, 480));
    EXPECT_EQ(next->pos(), position);
}

TEST_F(FormGeometry, MissingOrBadValuesKeepTheWindowAsItWas)
{
    TMemIniFile ini(Path());
    // width is not a number and left sits under another window's section, so only top 77 applies:
    // the result is 40,77,300,200.
    ini.WriteString("CalcFrm", "width", "wide");
    ini.WriteString("CalcFrm", "top", "77");
    ini.WriteString("MainFrm", "left", "5");
    auto window = Window();
    LoadFormGeometry(*window, ini);
    EXPECT_EQ(window->geometry(), QRect(40, 77, 300, 200));
    EXPECT_FALSE(window->windowState() & Qt::WindowMaximized);

    // A window whose section is absent keeps the baseline geometry.
    auto other = Window("CalcPolyFrm");
    LoadFormGeometry(*other, ini);
    EXPECT_EQ(other->geometry(), QRect(40, 50, 300, 200));
}

} // namespace
