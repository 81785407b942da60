// Ctrl+A selects the whole text of every single-line edit of the six windows (no window gives the key
// another meaning in an edit), the grids' in-place editors included, so that what is typed next replaces
// the text instead of being added to it.

#include "WindowFixture.h"

#include "calc/CalcForm.h"
#include "calc/CalcPolyForm.h"
#include "calc/CalcRtdForm.h"
#include "calc/CalcTCForm.h"
#include "calc/CalculatorWindows.h"
#include "mainwin/SettingsForm.h"
#include "support/EventLoop.h"
#include "support/PrintQt.h"
#include "ui/Edits.h"
#include "ui/StringGrid.h"

#include <QLineEdit>
#include <QTest>

namespace {

class SelectAllKey : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        Open();
        settingsFrm = new TSettingsFrm(window.get());
        calculators = CreateCalculatorWindows(*window, window.get());
    }

    // Ctrl+A in the edit, its text set first and the cursor at its end: the part it selects.
    static QString SelectedByCtrlA(QLineEdit& edit)
    {
        edit.setText(QStringLiteral("2000"));
        edit.end(false);
        QTest::keyClick(&edit, Qt::Key_A, Qt::ControlModifier);
        return edit.selectedText();
    }

    // The in-place editor of the cell, opened by typing into it.
    static QLineEdit* CellEditor(TStringGrid& grid, int col, int row)
    {
        grid.window()->show();
        grid.setFocus();
        grid.SetSelection({col, row, col, row});
        QTest::keyClick(&grid, Qt::Key_5);
        return grid.EditorMode() ? grid.findChild<QLineEdit*>() : nullptr;
    }

    TSettingsFrm* settingsFrm = nullptr;
    TCalculatorWindows calculators;
};

TEST_F(SelectAllKey, SelectsTheWholeTextOfEverySingleLineEdit)
{
    QWidget* windows[] = {
        window.get(),          settingsFrm, calculators.CalcFrm, calculators.CalcTCFrm, calculators.CalcPolyFrm,
        calculators.CalcRtdFrm};
    int edits = 0;
    for (QWidget* shown : windows) {
        for (QLineEdit* edit : shown->findChildren<QLineEdit*>()) {
            if (edit->window() != shown)
                continue;
            EXPECT_EQ(SelectedByCtrlA(*edit), "2000")
                << shown->objectName().toStdString() << " " << edit->objectName().toStdString() << " "
                << edit->parentWidget()->objectName().toStdString();
            ++edits;
        }
    }
    EXPECT_GE(edits, 20);
}

TEST_F(SelectAllKey, SelectsTheTextOfTheGridsInPlaceEditors)
{
    for (TStringGrid* grid : {calculators.CalcFrm->Grid, calculators.CalcRtdFrm->Grid}) {
        QLineEdit* editor = CellEditor(*grid, grid == calculators.CalcFrm->Grid ? 2 : 1, 1);
        ASSERT_NE(editor, nullptr) << grid->window()->objectName().toStdString();
        QTest::keyClicks(editor, QStringLiteral("12"));
        editor->end(false);
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        EXPECT_EQ(editor->selectedText(), "512") << grid->window()->objectName().toStdString();
        EXPECT_TRUE(grid->EditorMode()) << "the editor stays open";
    }
}

// The poll period typed over the old one, not after it.
TEST_F(SelectAllKey, TypedDigitsReplaceThePollPeriod)
{
    settingsFrm->show();
    TEdit& edit = *settingsFrm->edPollingTime;
    edit.setFocus();
    edit.SetText(QStringLiteral("2000"));
    QTest::keyClick(&edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(&edit, QStringLiteral("153"));
    EXPECT_EQ(edit.Text(), "153");
}

} // namespace
