// The fitting calculators' grid and input rules: which points are collected, which cell is reported,
// the exclusion signs, the grid's keys and mouse, the module list.

#include "CalculatorTestSupport.h"
#include "DrawnTexts.h"

#include "calc/CalcForm.h"
#include "calc/CalcPolyForm.h"
#include "calc/CalculatorWindows.h"
#include "i18n/TranslationComponents.h"
#include "ui/Buttons.h"
#include "ui/ComboBox.h"
#include "ui/Edits.h"
#include "ui/StatusBar.h"

#include <QMimeData>
#include <QPainter>
#include <QTest>

#include <memory>

namespace {

// Warning texts the tests expect in the window's message boxes.
const QString NotANumber = QStringLiteral("The string entered is not a number");
const QString Insufficient = QStringLiteral("Insufficient data to calc coefficients");
// The exclusion sign as a click or the space key leaves it in column 1; tests type it straight
// into the cell to exclude a row.
const QString Sign = QStringLiteral(" \u00D7");

// Each test builds a fresh CvD window on the fixture's host, so no grid text, sign or selection
// carries over between tests.
class FitInput : public CalculatorTest {
protected:
    FitInput()
    {
        // Resistance readings, so no old coefficient is involved; the temperature case is switched
        // on where a test needs it. The window is shown for the tests of focus, activation and
        // hiding.
        window.rbResist->SetChecked(true);
        window.show();
    }

    TCalcFrm window{host};
};

// One grid for CheckInput: points fill columns 2 and 3 from row 1 down, and each row in excluded
// gets the sign. An accepted case names what TRef and Rows must hold; a refused one names the cell
// selected with the warning.
struct ValidationCase {
    const char* what;
    std::vector<std::pair<QString, QString>> points;
    std::vector<int> excluded;
    bool accepted;
    int badCol = -1; // the selected cell after a warning
    int badRow = -1;
    std::vector<double> references = {};
    std::vector<int> rows = {};
};

// The last two cases show the search order: column 2 is checked over all rows before column 3,
// each from the top, so {20, x} then {y, 100} selects (2, 2) and not (3, 1). Rows with both cells
// empty, and excluded rows whatever they hold, are skipped and leave gaps in Rows such as {2, 4}.
const ValidationCase ValidationCases[] = {
    {"an empty grid passes with no points", {}, {}, true, -1, -1, {}, {}},
    {"a reference without a reading stops at the reading", {{"20", ""}}, {}, false, 3, 1},
    {"a reading without a reference stops at the reference", {{"", "100"}}, {}, false, 2, 1},
    {"an excluded row with letters is skipped", {{"abc", "def"}, {"20", "107"}}, {1}, true, -1, -1, {20}, {2}},
    {"empty rows are skipped", {{"", ""}, {"20", "107"}, {"", ""}, {"30", "111"}}, {}, true, -1, -1, {20, 30}, {2, 4}},
    {"a decimal comma and point give the same number",
     {{"20,5", "100"}, {"20.5", "100"}},
     {},
     true,
     -1,
     -1,
     {20.5, 20.5},
     {1, 2}},
    {"an exponent is accepted", {{"1e2", "138"}, {" 1E2 ", "138"}}, {}, true, -1, -1, {100, 100}, {1, 2}},
    {"inf is refused", {{"20", "100"}, {"inf", "100"}}, {}, false, 2, 2},
    {"INF is refused", {{"INF", "100"}}, {}, false, 2, 1},
    {"-Inf is refused", {{"-Inf", "100"}}, {}, false, 2, 1},
    {"nan is refused", {{"nan", "100"}}, {}, false, 2, 1},
    {"a number beyond a double is refused", {{"1e999", "100"}}, {}, false, 2, 1},
    {"errors in both columns: the reference first", {{"20", "x"}, {"y", "100"}}, {}, false, 2, 2},
    {"within a column the topmost row", {{"20", "100"}, {"a", "100"}, {"b", "100"}}, {}, false, 2, 2},
};

// Saves the polynomial window's geometry through a TCalculatorWindows that knows only that window;
// the values end up in host.settings.
void CalculatorWindowsGeometry(TCalcPolyFrm& poly)
{
    TCalculatorWindows windows;
    windows.CalcPolyFrm = &poly;
    windows.SaveGeometry();
}

TEST_F(FitInput, CollectsThePointsOrSelectsTheFirstBadCell)
{
    for (const ValidationCase& c : ValidationCases) {
        SCOPED_TRACE(c.what);
        // Row 0 is the header and column 0 the point numbers, so only columns 1 to 4 of the point
        // rows are emptied, and no sign or text of the case before stays.
        for (int row = 1; row < TFitCalculatorForm::GridRows; ++row)
            for (int col = 1; col <= 4; ++col)
                window.Grid->SetCells(col, row, QString());
        SetPoints(window, c.points);
        for (int row : c.excluded)
            window.Grid->SetCells(1, row, Sign);
        // Boxes of earlier cases are dropped, so Boxes() holds only this check's.
        dialogs.Messages.clear();

        EXPECT_EQ(window.CheckInput(), c.accepted);
        if (c.accepted) {
            EXPECT_TRUE(Boxes().isEmpty());
            // TRef holds the references as numbers, so '20,5' and '20.5', or '1e2' and ' 1E2 ',
            // compare equal; Values is checked only by its size, one reading per collected point.
            EXPECT_EQ(window.TRef, c.references);
            EXPECT_EQ(window.Values.size(), c.references.size());
            EXPECT_EQ(window.Rows, c.rows);
        } else {
            EXPECT_EQ(Boxes(), QStringList{NotANumber});
            EXPECT_EQ(BoxIcons(), std::vector<TMsgIcon>{TMsgIcon::Warning});
            // The warning selects exactly the bad cell, as a one-cell rectangle.
            EXPECT_EQ(window.Grid->Selection(), (TGridRect{c.badCol, c.badRow, c.badCol, c.badRow}));
        }
    }
}

TEST_F(FitInput, TemperatureReadingsNeedNumericOldCoefficients)
{
    // With temperature readings the four old coefficients turn each reading into a resistance, so
    // all of them must be numbers; the edit that is not one, edOldB here, gets the focus.
    window.rbTemp->SetChecked(true);
    SetPoints(window, {{"0", "0"}});
    window.edOldR0->SetText("100");
    // A decimal comma with a lower-case exponent is accepted once edOldB is mended.
    window.edOldA->SetText("3,9083e-3");
    window.edOldB->SetText("x");
    window.edOldC->SetText("-4.183e-12");
    EXPECT_FALSE(window.CheckInput());
    EXPECT_EQ(Boxes(), QStringList{NotANumber});
    EXPECT_EQ(window.focusWidget(), window.edOldB);

    window.edOldB->SetText("-5.775E-7");
    EXPECT_TRUE(window.CheckInput());
    ASSERT_EQ(window.Values.size(), 1u);
    EXPECT_DOUBLE_EQ(window.Values[0], 100); // the temperature 0 °C made into R0
}

TEST_F(FitInput, FewerThanFivePointsAreNotFitted)
{
    window.CalcBtnClick();
    EXPECT_EQ(Boxes(), QStringList{Insufficient});
    SetPoints(window, {{"0", "100"}, {"100", "138.5"}, {"200", "175.8"}, {"300", "212.0"}, {"400", "247.0"}});
    // Five rows with row 3 signed leave four points, still too few.
    window.Grid->SetCells(1, 3, Sign);
    // A marker that a Calculate stopped for want of points must leave in place.
    window.edNewR0->SetText("old");
    window.CalcBtnClick();
    EXPECT_EQ(Boxes(), (QStringList{Insufficient, Insufficient}));
    EXPECT_EQ(window.edNewR0->Text(), "old"); // nothing changed
}

TEST_F(FitInput, MouseAndSpaceToggleTheExclusionSign)
{
    // A click on a sign cell toggles the sign and also turns the grid's editing off.
    window.Grid->SetEditing(true);
    ClickCell(*window.Grid, 1, 4);
    EXPECT_EQ(window.Grid->Cells(1, 4), Sign);
    EXPECT_FALSE(window.Grid->Editing());
    ClickCell(*window.Grid, 1, 4);
    EXPECT_EQ(window.Grid->Cells(1, 4), "");

    // Space toggles the sign of the selected sign cell in the same way.
    window.Grid->SetSelection({1, 6, 1, 6});
    PressKey(*window.Grid, Qt::Key_Space);
    EXPECT_EQ(window.Grid->Cells(1, 6), Sign);
    PressKey(*window.Grid, Qt::Key_Space);
    EXPECT_EQ(window.Grid->Cells(1, 6), "");

    // Space with a data cell of the row selected leaves the sign alone.
    window.Grid->SetSelection({2, 6, 2, 6});
    PressKey(*window.Grid, Qt::Key_Space);
    EXPECT_EQ(window.Grid->Cells(1, 6), "");
}

// The signs are toggled, never typed: a key in the sign column opens no editor, even while editing is on.
TEST_F(FitInput, TheSignColumnIsNeverTyped)
{
    window.Grid->SetEditing(true);
    window.Grid->SetSelection({1, 3, 1, 3});
    PressKey(*window.Grid, Qt::Key_5);
    EXPECT_FALSE(window.Grid->EditorMode());
    EXPECT_EQ(window.Grid->Cells(1, 3), "");
}

// The header of the sign column is no point: a click on it signs nothing.
TEST_F(FitInput, AClickOnTheSignColumnsHeaderSignsNothing)
{
    ClickCell(*window.Grid, 1, 0);
    EXPECT_EQ(window.Grid->Cells(1, 0), "");
    // Column gives the GridRows - 1 point rows of a column, and none of them is signed either.
    EXPECT_EQ(Column(window, 1), QStringList(TFitCalculatorForm::GridRows - 1, QString()));
}

TEST_F(FitInput, ADoubleClickOpensTheEditorAndASingleClickDoesNot)
{
    ClickCell(*window.Grid, 2, 3);
    EXPECT_FALSE(window.Grid->EditorMode());
    EXPECT_FALSE(window.Grid->Editing());
    // The extra true argument makes this a double click, which opens the editor.
    ClickCell(*window.Grid, 2, 3, true);
    EXPECT_TRUE(window.Grid->EditorMode());
    PressKey(*window.Grid->focusWidget(), Qt::Key_Escape);
}

TEST_F(FitInput, PastesASpreadsheetTableIntoTheDataColumns)
{
    // Tabs between cells and a newline between rows, as a spreadsheet copies them; the decimal
    // comma stays as text.
    clipboard.SetText("-100\t60,2558\n0\t100\n100\t138.5055");
    // Pasting starts at the selected cell, so the three rows go to rows 3 to 5; Rows then numbers
    // the points by these grid rows.
    window.Grid->SetSelection({2, 3, 2, 3});
    PressKey(*window.Grid, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Column(window, 2).mid(2, 3), (QStringList{"-100", "0", "100"}));
    EXPECT_EQ(Column(window, 3).mid(2, 3), (QStringList{"60,2558", "100", "138.5055"}));
    EXPECT_TRUE(window.CheckInput());
    EXPECT_EQ(window.Rows, (std::vector<int>{3, 4, 5}));

    // Copying rows 3 and 4 of columns 2 and 3 gives tabs between cells and CR LF after every row,
    // the last one included.
    window.Grid->SetSelection({2, 3, 3, 4});
    PressKey(*window.Grid, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboard.Contents()->text(), "-100\t60,2558\r\n0\t100\r\n");
}

TEST_F(FitInput, ModuleListFollowsEveryActivation)
{
    // Module numbers are listed as roman numerals, here I, II and IV, and the first is chosen.
    host.modules = {1, 2, 4};
    window.FormActivate();
    EXPECT_EQ(window.cbMod->Items()->ToStringList(), (QStringList{"I", "II", "IV"}));
    EXPECT_EQ(window.cbMod->ItemIndex(), 0);
    EXPECT_TRUE(window.WriteCoefBtn->isEnabled());

    // A chosen index survives a new list as long as that list still has it; the one-item list that
    // follows falls back to index 0.
    window.cbMod->SetItemIndex(2);
    host.modules = {2, 3, 4};
    window.FormActivate();
    EXPECT_EQ(window.cbMod->ItemIndex(), 2); // the remembered index
    host.modules = {3};
    window.FormActivate();
    EXPECT_EQ(window.cbMod->Items()->ToStringList(), QStringList{"III"});
    EXPECT_EQ(window.cbMod->ItemIndex(), 0); // beyond the shorter list

    // With no module the list is empty and Write is disabled.
    host.modules = {};
    window.FormActivate();
    EXPECT_EQ(window.cbMod->count(), 0);
    EXPECT_FALSE(window.WriteCoefBtn->isEnabled());
}

TEST_F(FitInput, TheModuleListIsRebuiltWhenTheWindowIsActivated)
{
    host.modules = {2};
    // Activation comes from the window system here, not from a direct FormActivate call.
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_EQ(window.cbMod->Items()->ToStringList(), QStringList{"II"});
}

TEST_F(FitInput, ExcludedRowsAndRangeSelectionsAreDrawnApart)
{
    QImage image(60, 20, QImage::Format_RGB32);
    // Draws one cell into the image and returns the colour at (1, 1), inside the background; the
    // black fill makes a cell that paints no background show black.
    auto background = [&](int col, int row, TGridDrawState state) {
        image.fill(Qt::black);
        QPainter painter(&image);
        window.GridDrawCell(painter, col, row, QRect(0, 0, 60, 20), state);
        painter.end();
        return image.pixelColor(1, 1);
    };
    window.Grid->SetSelection({2, 1, 2, 1});
    // One selected cell is plain white; only a range of several selected cells gets the light
    // blue, and a cell outside the range stays white.
    EXPECT_EQ(background(2, 1, gdSelected), QColor(Qt::white)); // one selected cell
    window.Grid->SetSelection({2, 1, 3, 2});
    EXPECT_EQ(background(2, 1, gdSelected), QColor(216, 228, 248));
    EXPECT_EQ(background(2, 3, 0), QColor(Qt::white));

    // A text of digits, so the drawn text leaves pixels of its colour in the small image.
    window.Grid->SetCells(2, 3, "88888");
    auto hasTextIn = [&](const QColor& color) {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y) == color)
                    return true;
        return false;
    };
    background(2, 3, 0);
    EXPECT_TRUE(hasTextIn(Qt::black));
    // Signing row 3 turns the text of its data cell from black to grey 128.
    window.Grid->SetCells(1, 3, Sign);
    background(2, 3, 0);
    EXPECT_FALSE(hasTextIn(Qt::black));
    EXPECT_TRUE(hasTextIn(QColor(128, 128, 128)));
}

// A selected data cell is light blue only while the selection spans more cells, across or down; a
// selected sign cell is highlighted as the grid's own.
TEST_F(FitInput, SelectedCellsBackgrounds)
{
    // The blue of a multi-cell range; sign cells take the grid palette's colours instead.
    const QColor range(216, 228, 248);
    const QPalette& palette = window.Grid->palette();
    const struct {
        const char* what;
        TGridRect selection;
        int col;
        TGridDrawState state;
        QColor expected;
    } cases[] = {
        {"one data cell", {3, 2, 3, 2}, 3, gdSelected, Qt::white},
        {"a row of data cells", {2, 2, 3, 2}, 3, gdSelected, range},
        {"a column of data cells", {3, 2, 3, 5}, 3, gdSelected, range},
        {"an unselected cell beside a range", {3, 2, 3, 5}, 2, 0, Qt::white},
        {"a selected sign cell", {1, 2, 1, 2}, 1, gdSelected, palette.color(QPalette::Highlight)},
        {"a sign cell", {2, 2, 2, 2}, 1, 0, palette.color(QPalette::Base)},
    };
    QImage image(60, 20, QImage::Format_RGB32);
    for (const auto& c : cases) {
        window.Grid->SetSelection(c.selection);
        image.fill(Qt::black);
        QPainter painter(&image);
        window.GridDrawCell(painter, c.col, 2, QRect(0, 0, 60, 20), c.state);
        painter.end();
        EXPECT_EQ(image.pixelColor(1, 1), c.expected) << c.what;
    }
}

// A point row's texts stand 16 pixels into their cells, an excluded row's in italics.
TEST_F(FitInput, PointTextsAndTheItalicsOfExcludedRows)
{
    for (int col = 2; col <= 4; ++col)
        window.Grid->SetCells(col, 3, "1.5");
    for (bool excluded : {false, true}) {
        window.Grid->SetCells(1, 3, excluded ? Sign : QString());
        for (int col = 2; col <= 4; ++col) {
            SCOPED_TRACE(std::to_string(col) + (excluded ? ", excluded" : ""));
            // A new canvas for each draw, so Texts holds only this cell's text.
            DrawnTexts canvas(QSize(60, 20));
            QPainter painter(&canvas);
            window.GridDrawCell(painter, col, 3, QRect(0, 0, 60, 20), 0);
            painter.end();
            ASSERT_EQ(canvas.Strings(), QStringList{"1.5"});
            EXPECT_EQ(canvas.Texts()[0].font.italic(), excluded);
            EXPECT_EQ(canvas.Texts()[0].baseline.x(), 16);
        }
    }
}

// language is the value passed to SetActiveLanguage: the cases use 1 for the English texts and 2
// for the Russian ones.
struct HeaderCase {
    const char* what;
    bool cvd;
    bool temperatures; // the CvD window's readings
    int language;
    QStringList reference; // column 2
    QStringList reading;   // column 3
};

// The CvD window's column 3 shows T °C with temperature readings and R with its unit otherwise;
// the polynomial window shows R in both languages.
const HeaderCase HeaderCases[] = {
    {"CvD, temperatures, English", true, true, 1, {"T reference", "°C"}, {"T", "°C"}},
    {"CvD, resistances, English", true, false, 1, {"T reference", "°C"}, {"R", "Ohm"}},
    {"CvD, temperatures, Russian", true, true, 2, {"T эталон", "°C"}, {"T", "°C"}},
    {"CvD, resistances, Russian", true, false, 2, {"T эталон", "°C"}, {"R", "Ом"}},
    {"polynomial, English", false, false, 1, {"T reference", "°C"}, {"R", "Ohm"}},
    {"polynomial, Russian", false, false, 2, {"T эталон", "°C"}, {"R", "Ом"}},
};

// The header row: the point number and sign marks, then two centred lines over each data column; column
// 3's follow the kind of readings. Centred to the pixel: the two margins differ by less than two.
TEST_F(FitInput, HeaderTexts)
{
    TCalcPolyFrm poly(host);
    for (const HeaderCase& c : HeaderCases) {
        SCOPED_TRACE(c.what);
        // The cast gives both branches the base type, so the conditional yields a reference to
        // either window.
        TFitCalculatorForm& drawn = c.cvd ? static_cast<TFitCalculatorForm&>(window) : poly;
        (c.temperatures ? window.rbTemp : window.rbResist)->SetChecked(true);
        drawn.trLangLinked->SetActiveLanguage(c.language);
        const QStringList expected[] = {{"#"}, {"×"}, c.reference, c.reading, {"Δ", "°C"}};
        for (int col = 0; col < TFitCalculatorForm::GridCols; ++col) {
            SCOPED_TRACE(col);
            // The cell has the grid's own column width and header height, so centring is measured
            // against the real cell.
            const QRect cell(0, 0, drawn.Grid->ColWidths(col), drawn.Grid->RowHeights(0));
            DrawnTexts canvas(cell.size());
            QPainter painter(&canvas);
            drawn.GridDrawCell(painter, col, 0, cell, gdFixed);
            painter.end();
            EXPECT_EQ(canvas.Strings(), expected[col]);
            if (col < 2 || canvas.Texts().size() != 2)
                continue;
            EXPECT_LT(canvas.Texts()[0].baseline.y(), canvas.Texts()[1].baseline.y());
            // Left margin against right margin: e.g. in a cell 100 wide, a text 40 wide at x 30
            // has margins of 30 and 30.
            for (const DrawnTexts::Text& line : canvas.Texts())
                EXPECT_NEAR(line.baseline.x(), cell.width() - line.baseline.x() - line.width, 2.0)
                    << line.text.toStdString();
        }
    }
}

TEST_F(FitInput, GeometryComesFromAndGoesToTheSettingsFile)
{
    // Width and left are read from the CalcPolyFrm section when the window is built, so they must
    // be written before it.
    host.settings.WriteInteger("CalcPolyFrm", "width", 777);
    host.settings.WriteInteger("CalcPolyFrm", "left", 33);
    TCalcPolyFrm poly(host);
    EXPECT_EQ(poly.width(), 777);
    EXPECT_EQ(poly.x(), 33);
    poly.resize(701, poly.height());
    // Saving writes the new width, and maximized as the text 0 for a window that is not maximized.
    CalculatorWindowsGeometry(poly);
    EXPECT_EQ(host.settings.ReadInteger("CalcPolyFrm", "width", 0), 701);
    EXPECT_EQ(host.settings.ReadString("CalcPolyFrm", "maximized", ""), "0");
}

TEST_F(FitInput, ALanguageSwitchEmptiesTheStatusPanels)
{
    window.StatusBar->Panels(0)->SetText("max");
    window.StatusBar->Panels(1)->SetText("copied");
    window.OnLangChange();
    EXPECT_EQ(window.StatusBar->Panels(0)->Text(), "");
    EXPECT_EQ(window.StatusBar->Panels(1)->Text(), "");
}

TEST_F(FitInput, EscapeHidesTheWindowAndItKeepsItsData)
{
    window.Grid->SetCells(2, 1, "20");
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // Escape only hides the window: showing it again brings back the cell typed before.
    PressKey(*window.Grid, Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
    window.show();
    EXPECT_EQ(window.Grid->Cells(2, 1), "20");
}

TEST_F(FitInput, PointNumbersAndColumnWidths)
{
    TCalcPolyFrm poly(host);
    for (TFitCalculatorForm* w : {static_cast<TFitCalculatorForm*>(&window), static_cast<TFitCalculatorForm*>(&poly)}) {
        EXPECT_EQ(w->Grid->Cells(0, 1), " 1");
        EXPECT_EQ(w->Grid->Cells(0, 25), " 25");
        EXPECT_EQ(w->Grid->RowHeights(0), 48);
        EXPECT_EQ(w->Grid->ColWidths(0), 30);
        EXPECT_EQ(w->Grid->ColWidths(1), 24);
        EXPECT_EQ(w->Grid->ColWidths(4), 84);
        // Columns 2 and 3 share what is left after the fixed widths and 25 more pixels: a grid 400
        // wide gives (400 - 30 - 24 - 84 - 25) / 2 = 118, with the integer division dropping the
        // half.
        EXPECT_EQ(w->Grid->ColWidths(2), (w->Grid->width() - 30 - 24 - 84 - 25) / 2);
        EXPECT_EQ(w->Grid->ColWidths(3), w->Grid->ColWidths(2));
    }
}

} // namespace
