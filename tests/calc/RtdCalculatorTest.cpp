// The resistance-thermometer calculator: equations and their coefficient rows, the checks before a
// request, the request text, the answer, and its grid keys.

#include "CalculatorTestSupport.h"

#include "calc/CalcRtdForm.h"
#include "i18n/TranslationComponents.h"
#include "ui/Buttons.h"
#include "ui/ComboBox.h"
#include "ui/Edits.h"
#include "ui/StringGrid.h"

#include <QMimeData>

namespace {

// Fixture around a TCalcRtdFrm built on the shared host. The constructor activates the form, so
// every test starts with the default equation's four rows already in the grid.
class RtdCalculator : public CalculatorTest {
protected:
    RtdCalculator() { window.FormActivate(); }

    // Calls cbTFunctionChange itself because setting the index from code runs no change handler
    // (see ActivationAppliesTheChosenEquation).
    void Equation(int index)
    {
        window.cbTFunction->SetItemIndex(index);
        window.cbTFunctionChange();
    }

    // Writes into column 1 from row 0 down. Rows past the end of the list keep their current text.
    void Coefficients(const QStringList& values)
    {
        for (int row = 0; row < values.size(); ++row)
            window.Grid->SetCells(1, row, values[row]);
    }

    // Reads column 0 of every current row, so comparing the result also checks the row count.
    QStringList Names() const
    {
        QStringList names;
        for (int row = 0; row < window.Grid->RowCount(); ++row)
            names << window.Grid->Cells(0, row);
        return names;
    }

    TCalcRtdFrm window{host};
};

TEST_F(RtdCalculator, EachEquationHasItsCoefficientRows)
{
    EXPECT_EQ(Names(), (QStringList{"R0", "A", "B", "C"}));
    EXPECT_EQ(window.Grid->ColWidths(1), 150);
    Equation(1);
    EXPECT_EQ(Names(), (QStringList{"R0.01", "a", "b", "c", "d", "W660", "M"}));
    // The grid height follows the row count: seven rows times the default row height, plus 10.
    EXPECT_EQ(window.Grid->height(), window.Grid->DefaultRowHeight() * 7 + 10);
    Coefficients({"1", "2", "3", "4", "5", "6", "7"});
    Equation(0);
    EXPECT_EQ(Names(), (QStringList{"R0", "A", "B", "C"}));
    // Going from seven rows to four keeps the values of the rows that remain, so row 3 still holds
    // the "4" typed for the seven-row equation.
    EXPECT_EQ(window.Grid->Cells(1, 3), "4"); // the remaining rows keep their values
    Equation(2);
    EXPECT_EQ(Names(), (QStringList{"a0", "a1", "a2", "a3", "a4"}));
    // Row 4 was dropped by the four-row equation, so growing back to five rows gives it an empty
    // cell, not the earlier "5".
    EXPECT_EQ(window.Grid->Cells(1, 4), "");
}

TEST_F(RtdCalculator, SendsTheNormalisedValuesOfTheEquation)
{
    // With modules {2, 4}, index 1 picks module 4. The request carries the module's number, not
    // the list index.
    host.modules = {2, 4};
    window.FormActivate();
    window.cbModule->SetItemIndex(1);
    // The inputs mix comma decimals and a leading space. The request uses dots and trimmed texts,
    // joined by ", " with Rx last.
    Coefficients({"100", "3,9083E-3", " -5.775E-7", "-4.183E-12"});
    window.edRx->SetText("138,5055");
    window.edTemp->SetText("old");
    window.CalcTempBtnClick();
    ASSERT_EQ(host.requests.size(), 1u);
    EXPECT_EQ(host.requests[0].kind, "rtd");
    EXPECT_EQ(host.requests[0].module, 4u);
    EXPECT_EQ(host.requests[0].number, 0u);
    EXPECT_EQ(host.requests[0].texts[0], "100, 3.9083E-3, -5.775E-7, -4.183E-12, 138.5055");
    EXPECT_EQ(window.Grid->Cells(1, 1), "3.9083E-3"); // the grid shows the normalised texts
    EXPECT_EQ(window.edRx->Text(), "138.5055");
    // A sent request clears the previous answer, so a stale temperature is not left on screen.
    EXPECT_EQ(window.edTemp->Text(), "");

    Equation(1);
    Coefficients({"100.0001", "-1e-4", "2e-5", "0", "0", "1.5", "0"});
    window.edRx->SetText("139");
    window.edRxKeyDown(Qt::Key_Return);
    ASSERT_EQ(host.requests.size(), 2u);
    EXPECT_EQ(host.requests[1].number, 1u);
    // "-1e-4" and "0" stay as typed: only the separator and spaces change, never the exponent form
    // or its case.
    EXPECT_EQ(host.requests[1].texts[0], "100.0001, -1e-4, 2e-5, 0, 0, 1.5, 0, 139");
}

TEST_F(RtdCalculator, RefusesBadCoefficientsAndResistances)
{
    // Row 2 ('B') is left empty, which counts as not a number.
    Coefficients({"100", "3.9e-3", "", "0"});
    window.edRx->SetText("100");
    window.edRx->setFocus();
    window.CalcTempBtnClick();
    EXPECT_EQ(Boxes(), QStringList{"The coefficient value in string 'B' is not a number"});
    // The faulty coefficient's cell (column 1, row 2) is selected and the grid takes focus.
    EXPECT_EQ(window.Grid->Selection(), (TGridRect{1, 2, 1, 2}));
    EXPECT_EQ(window.focusWidget(), window.Grid);

    Coefficients({"100", "3.9e-3", "-5.8e-7", "0"});
    // Empty text, infinity, NaN, the overflowing 1e999 and text with a unit are all refused.
    for (const char* rx : {"", "inf", "NaN", "1e999", "12 Ohm"}) {
        // Focus is moved away first, so the check below proves that the refusal moves it back to
        // edRx.
        window.Grid->setFocus();
        window.edRx->SetText(QString::fromLatin1(rx));
        window.CalcTempBtnClick();
        EXPECT_EQ(Boxes().last(), "Resistance value is not a number") << rx;
        EXPECT_EQ(BoxIcons().back(), TMsgIcon::Warning);
        EXPECT_EQ(window.focusWidget(), window.edRx) << rx;
    }
    EXPECT_TRUE(host.requests.empty());
}

TEST_F(RtdCalculator, ABadlyTranslatedMessageFallsBackToTheOwnOne)
{
    // Puts "%d in %s" in place of the IDS_8 translation. The box expected below keeps the built-in
    // wording with the row name 'A'.
    window.trLangLinked->ReplaceStringValue(window.trLangLinked->Strings(), "%d in %s", "IDS_8", 1);
    Coefficients({"100", "x", "0", "0"});
    window.edRx->SetText("100");
    window.CalcTempBtnClick();
    EXPECT_EQ(Boxes(), QStringList{"The coefficient value in string 'A' is not a number"});
}

TEST_F(RtdCalculator, ShowsTheAnswerWithThreeDecimals)
{
    // Each reply is paired with the text edTemp should show. The reply is rounded to three
    // decimals, so -200.00049 becomes -200.000 and -0.0004 becomes 0.000 without a sign.
    // Surrounding spaces are accepted, while non-numbers, infinities, empty text and comma
    // decimals show "---".
    const std::pair<const char*, const char*> answers[] = {
        {"138.5064", "138.506"},
        {"-200.00049", "-200.000"},
        {"-0.0004", "0.000"}, // no minus sign on a zero
        {"  1e2 ", "100.000"},
        {"abc", "---"},
        {"nan", "---"},
        {"inf", "---"},
        {"", "---"},
        {"12,5", "---"},
    };
    Coefficients({"100", "3.9083E-3", "-5.775E-7", "-4.183E-12"});
    window.edRx->SetText("150");
    for (auto [reply, shown] : answers) {
        // A request goes out before each reply, which also clears edTemp for the case.
        window.CalcTempBtnClick();
        window.ShowResult(QString::fromLatin1(reply));
        EXPECT_EQ(window.edTemp->Text(), shown) << reply;
    }
}

TEST_F(RtdCalculator, WithoutAModuleEnterInTheResistanceDoesNothing)
{
    host.modules = {};
    window.FormActivate();
    // With no modules the button is disabled, and Enter in edRx sends nothing and shows no box,
    // even though every input is valid.
    EXPECT_FALSE(window.CalcTempBtn->isEnabled());
    Coefficients({"100", "3.9e-3", "-5.8e-7", "0"});
    window.edRx->SetText("100");
    window.edRxKeyDown(Qt::Key_Return);
    EXPECT_TRUE(host.requests.empty());
    EXPECT_TRUE(Boxes().isEmpty());
}

TEST_F(RtdCalculator, AnEquationChosenInTheListTakesItsRows)
{
    // The Down key changes the selection through the list itself, so the change handler runs and
    // the rows follow.
    PressKey(*window.cbTFunction, Qt::Key_Down);
    EXPECT_EQ(Names(), (QStringList{"R0.01", "a", "b", "c", "d", "W660", "M"}));
}

// An equation chosen by the program, not in the list (no change handler runs), takes its rows at the
// next activation.
TEST_F(RtdCalculator, ActivationAppliesTheChosenEquation)
{
    window.cbTFunction->SetItemIndex(1);
    window.FormActivate();
    EXPECT_EQ(Names(), (QStringList{"R0.01", "a", "b", "c", "d", "W660", "M"}));
    EXPECT_EQ(window.Grid->height(), window.Grid->DefaultRowHeight() * 7 + 10);
}

TEST_F(RtdCalculator, ActivationChoosesTheFirstModuleAgain)
{
    host.modules = {1, 2, 3};
    window.FormActivate();
    window.cbModule->SetItemIndex(2);
    window.FormActivate();
    // Modules are listed as Roman numerals of their numbers, and each activation resets the choice
    // to the first one.
    EXPECT_EQ(window.cbModule->Items()->ToStringList(), (QStringList{"I", "II", "III"}));
    EXPECT_EQ(window.cbModule->ItemIndex(), 0);
    EXPECT_TRUE(window.CalcTempBtn->isEnabled());
}

TEST_F(RtdCalculator, ADoubleClickStartsEditingAndASingleClickEndsIt)
{
    window.show();
    // A first click selects the cell, and a second click on the selected cell opens no editor. A
    // double click (true) turns editing on and opens the editor. A click on another cell ends
    // both.
    ClickCell(*window.Grid, 1, 2);
    EXPECT_FALSE(window.Grid->Editing());
    ClickCell(*window.Grid, 1, 2);
    EXPECT_FALSE(window.Grid->EditorMode()) << "a click on the selected cell";
    ClickCell(*window.Grid, 1, 2, true);
    EXPECT_TRUE(window.Grid->Editing());
    EXPECT_TRUE(window.Grid->EditorMode());
    ClickCell(*window.Grid, 1, 0);
    EXPECT_FALSE(window.Grid->Editing());
    EXPECT_FALSE(window.Grid->EditorMode());
}

TEST_F(RtdCalculator, GridKeysPasteCopySelectAndClear)
{
    window.show();
    // Four LF-separated lines pasted at row 0 fill rows 0 to 3 of column 1.
    clipboard.SetText("100\n3.9083E-3\n-5.775E-7\n-4.183E-12\n");
    window.Grid->SetSelection({1, 0, 1, 0});
    PressKey(*window.Grid, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(window.Grid->Cells(1, 3), "-4.183E-12");

    PressKey(*window.Grid, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(window.Grid->Selection(), (TGridRect{1, 0, 1, 3}));
    PressKey(*window.Grid, Qt::Key_Insert, Qt::ControlModifier);
    // Copying ends every selected cell with CRLF, the last one included, even though the pasted
    // text used LF.
    EXPECT_EQ(clipboard.Contents()->text(), "100\r\n3.9083E-3\r\n-5.775E-7\r\n-4.183E-12\r\n");
    PressKey(*window.Grid, Qt::Key_End);
    EXPECT_EQ(window.Grid->Selection(), (TGridRect{1, 3, 1, 3}));
    PressKey(*window.Grid, Qt::Key_Delete);
    EXPECT_EQ(window.Grid->Cells(1, 3), "");
    PressKey(*window.Grid, Qt::Key_Home);
    EXPECT_EQ(window.Grid->Selection(), (TGridRect{1, 0, 1, 0}));

    // Enter toggles editing: off becomes on, on becomes off.
    window.Grid->SetEditing(false);
    PressKey(*window.Grid, Qt::Key_Return);
    EXPECT_TRUE(window.Grid->Editing()); // Enter with editing off switches it on
    PressKey(*window.Grid, Qt::Key_Return);
    EXPECT_FALSE(window.Grid->Editing());
}

// Return and the keypad's Enter in the resistance field calculate; other keys do not.
TEST_F(RtdCalculator, OnlyEnterInTheResistanceCalculates)
{
    // Each key is paired with the number of requests it should send.
    const std::pair<int, size_t> keys[] = {
        {Qt::Key_Return, 1}, {Qt::Key_Enter, 1}, {Qt::Key_Tab, 0}, {Qt::Key_Escape, 0}, {Qt::Key_5, 0},
    };
    Coefficients({"100", "3.9083E-3", "-5.775E-7", "-4.183E-12"});
    window.edRx->SetText("138.5");
    for (auto [key, sent] : keys) {
        // Cleared for each key, so each count belongs to one key alone.
        host.requests.clear();
        window.edRxKeyDown(key);
        EXPECT_EQ(host.requests.size(), sent) << key;
    }
}

} // namespace
