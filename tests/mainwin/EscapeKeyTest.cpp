// Esc closes only what is open: in every window an open drop-down list, menu or in-place editor takes it
// first, and only then does the window's own Esc rule apply (a calculator hides, the settings dialog is
// cancelled, the main window has none). The key travels as the desktop delivers it: to the open
// drop-down list or menu when there is one, else to the window with the focus.

#include "WindowFixture.h"

#include "calc/CalcForm.h"
#include "calc/CalcPolyForm.h"
#include "calc/CalcRtdForm.h"
#include "calc/CalcTCForm.h"
#include "calc/CalculatorWindows.h"
#include "mainwin/SettingsForm.h"
#include "support/EventLoop.h"
#include "ui/Buttons.h"
#include "ui/ComboBox.h"
#include "ui/Edits.h"
#include "ui/Menus.h"
#include "ui/StringGrid.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QTest>
#include <QWindow>

#include <functional>

namespace {

// Esc goes where the desktop would send it: to an open drop-down list or menu if Qt has an active
// popup, else to the given window.
void PressEscape(QWidget& window)
{
    QWidget* popup = QApplication::activePopupWidget();
    QTest::keyClick(popup ? popup->windowHandle() : window.windowHandle(), Qt::Key_Escape);
}

bool PopupOpen()
{
    // A drop-down list and a menu both count as open while Qt has an active popup widget.
    return QApplication::activePopupWidget() != nullptr;
}

// What a case opens in its window, and whether it is still open.
struct Opened {
    std::function<void()> open;
    std::function<bool()> isOpen;
};

Opened DropDown(TComboBox* combo)
{
    // The list counts as open for as long as any popup is active.
    return {[combo] { combo->showPopup(); }, PopupOpen};
}

Opened ContextMenu(QWidget* edit)
{
    return {[edit] {
                // The edit takes the focus first, as it would have when the menu key opens its
                // menu from the keyboard.
                edit->setFocus();
                const QPoint middle = edit->rect().center();
                // The keyboard-reason event opens the edit's context menu at its middle, as the
                // menu key would.
                QContextMenuEvent menu(QContextMenuEvent::Keyboard, middle, edit->mapToGlobal(middle));
                QApplication::sendEvent(edit, &menu);
            },
            PopupOpen};
}

Opened Menu(QMenu* menu, QWidget* at)
{
    // The menu opens at the top-left corner of `at`, mapped to screen coordinates.
    return {[menu, at] { menu->popup(at->mapToGlobal(QPoint(0, 0))); }, PopupOpen};
}

// Typing into a cell opens its editor.
Opened InPlaceEditor(TStringGrid* grid, int col, int row)
{
    // Selecting a single cell and typing "5" into the grid's window starts the in-place editor. It
    // counts as open while the grid is in editor mode.
    return {[grid, col, row] {
                grid->setFocus();
                grid->SetSelection({col, row, col, row});
                QTest::keyClick(grid->window()->windowHandle(), Qt::Key_5);
            },
            [grid] { return grid->EditorMode(); }};
}

// The windows a case can pick from.
struct Windows {
    TMainFrm* MainFrm;
    TSettingsFrm* SettingsFrm;
    TCalculatorWindows Calculators;
};

struct EscapeCase {
    const char* name;
    std::function<QWidget*(const Windows&)> window;
    std::function<Opened(const Windows&)> what;
    // Only the main window, which has no Esc rule of its own, stays open.
    bool windowCloses; // by the second Esc
};

const EscapeCase Cases[] = {
    {"MainToolsMenu", [](const Windows& w) { return w.MainFrm; },
     [](const Windows& w) { return Menu(w.MainFrm->ToolsPopup, w.MainFrm->ToolsBtn); }, false},
    {"SettingsEditMenu", [](const Windows& w) { return w.SettingsFrm; },
     [](const Windows& w) { return ContextMenu(w.SettingsFrm->edPollingTime); }, true},
    {"TcTypeList", [](const Windows& w) { return w.Calculators.CalcTCFrm; },
     [](const Windows& w) { return DropDown(w.Calculators.CalcTCFrm->cbTCouple); }, true},
    {"TcEditMenu", [](const Windows& w) { return w.Calculators.CalcTCFrm; },
     [](const Windows& w) { return ContextMenu(w.Calculators.CalcTCFrm->edEmf); }, true},
    {"RtdEquationList", [](const Windows& w) { return w.Calculators.CalcRtdFrm; },
     [](const Windows& w) { return DropDown(w.Calculators.CalcRtdFrm->cbTFunction); }, true},
    {"RtdGridEditor", [](const Windows& w) { return w.Calculators.CalcRtdFrm; },
     [](const Windows& w) { return InPlaceEditor(w.Calculators.CalcRtdFrm->Grid, 1, 1); }, true},
    {"RtdEditMenu", [](const Windows& w) { return w.Calculators.CalcRtdFrm; },
     [](const Windows& w) { return ContextMenu(w.Calculators.CalcRtdFrm->edRx); }, true},
    {"CvdChannelList", [](const Windows& w) { return w.Calculators.CalcFrm; },
     [](const Windows& w) { return DropDown(w.Calculators.CalcFrm->cbCnl); }, true},
    {"CvdGridEditor", [](const Windows& w) { return w.Calculators.CalcFrm; },
     [](const Windows& w) { return InPlaceEditor(w.Calculators.CalcFrm->Grid, 2, 3); }, true},
    {"PolyChannelList", [](const Windows& w) { return w.Calculators.CalcPolyFrm; },
     [](const Windows& w) { return DropDown(w.Calculators.CalcPolyFrm->cbCnl); }, true},
    {"PolyGridEditor", [](const Windows& w) { return w.Calculators.CalcPolyFrm; },
     [](const Windows& w) { return InPlaceEditor(w.Calculators.CalcPolyFrm->Grid, 3, 2); }, true},
    {"PolyCoefficientMenu", [](const Windows& w) { return w.Calculators.CalcPolyFrm; },
     [](const Windows& w) { return ContextMenu(w.Calculators.CalcPolyFrm->edNewA2); }, true},
};

class EscapeKey : public MainWindowTest, public ::testing::WithParamInterface<EscapeCase> {};

TEST_P(EscapeKey, ClosesWhatIsOpenBeforeTheWindow)
{
    Open();
    // The settings form is parented to the main window, so Qt deletes it along with the main
    // window.
    Windows windows{window.get(), new TSettingsFrm(window.get()), {}};
    windows.Calculators = CreateCalculatorWindows(*window, window.get());
    QWidget& shown = *GetParam().window(windows);
    shown.show();
    shown.activateWindow();
    // The window must be active before anything opens, or Esc would not reach it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&shown));
    const Opened opened = GetParam().what(windows);
    opened.open();
    ASSERT_TRUE(SpinEventLoopUntil(opened.isOpen));

    PressEscape(shown);
    // The first Esc must close only what was opened.
    EXPECT_TRUE(SpinEventLoopUntil([&] { return !opened.isOpen(); }));
    QApplication::processEvents();
    EXPECT_TRUE(shown.isVisible()) << "the Esc that closed what was open reached the window too";

    // Back in the window, Esc is the window's.
    shown.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&shown));
    // The second Esc, with nothing open, falls to the window's own rule.
    PressEscape(shown);
    QApplication::processEvents();
    EXPECT_EQ(!shown.isVisible(), GetParam().windowCloses);
}

// Each case is named after its `name` field.
INSTANTIATE_TEST_SUITE_P(Cases, EscapeKey, ::testing::ValuesIn(Cases),
                         [](const auto& info) { return std::string(info.param.name); });

// With nothing open, Esc hides a calculator from whichever of its controls has the focus.
TEST_F(MainWindowTest, EscapeHidesACalculatorFromEveryControl)
{
    Open();
    const TCalculatorWindows calculators = CreateCalculatorWindows(*window, window.get());
    // Tags 0 to 3 give the four calculators through ByTag.
    for (int tag = 0; tag < 4; ++tag) {
        TCalculatorShell& calculator = *calculators.ByTag(tag);
        calculator.show();
        QList<QWidget*> controls;
        // Only controls that a user could reach with Tab are collected: visible, enabled and
        // taking Tab focus.
        for (QWidget* control : calculator.findChildren<QWidget*>())
            if (control->isVisible() && control->isEnabled() && (control->focusPolicy() & Qt::TabFocus))
                controls << control;
        // At least four controls are required, so the loop below cannot pass with too few to
        // check.
        EXPECT_GE(controls.size(), 4) << calculator.FormName().toStdString();
        for (QWidget* control : controls) {
            // The calculator is shown again for every control, since the previous Esc has hidden
            // it.
            calculator.show();
            calculator.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&calculator));
            control->setFocus();
            PressEscape(calculator);
            QApplication::processEvents();
            // Each control must pass the Esc on to the calculator, which then hides.
            EXPECT_FALSE(calculator.isVisible())
                << calculator.FormName().toStdString() << " " << control->objectName().toStdString() << " took the Esc";
        }
    }
}

} // namespace
