// The string grid: cells by (col, row), per-row data, fixed cells, owner drawing, editing rights and
// mouse presses of every button.
#include "ui/Published.h"
#include "ui/StringGrid.h"

#include "support/PrintQt.h"

#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

#include <set>

namespace {

// Fixture with a 3-column, 4-row grid of 50×20 cells in a 200×120 widget. With no scrolling, a
// viewport point maps to column x/50 and row y/20; for example (75, 45) gives column 1, row 2.
class Grid : public ::testing::Test {
protected:
    Grid()
    {
        grid.SetColCount(3);
        grid.SetRowCount(4);
        grid.SetDefaultRowHeight(20);
        grid.SetDefaultColWidth(50);
        grid.resize(200, 120);
    }

    TStringGrid grid{nullptr, "GGrid"};
};

TEST_F(Grid, CellsAndRowDataSurviveResizing)
{
    grid.SetCells(2, 3, "I.1.V");
    grid.SetRowData(3, 42);
    EXPECT_EQ(grid.Cells(2, 3), "I.1.V");
    EXPECT_EQ(grid.Cells(0, 0), "");
    grid.SetCells(3, 0, "outside"); // ignored
    grid.SetCells(-1, 0, "outside");
    EXPECT_EQ(grid.Cells(3, 0), "");

    // Growing RowCount to 25 by name keeps both cells and row data; shrinking to two columns drops
    // the text of column 2 for good.
    EXPECT_TRUE(rtti::writeInteger(&grid, "RowCount", 25));
    EXPECT_EQ(grid.Cells(2, 3), "I.1.V");
    EXPECT_EQ(grid.RowData(3), 42);
    grid.SetColCount(2);
    EXPECT_EQ(grid.Cells(2, 3), "");
    grid.SetColCount(3);
    EXPECT_EQ(grid.Cells(2, 3), ""); // a removed column comes back empty
    grid.SetRowCount(1);
    // Shrinking to one row also drops the data of row 3, which reads back as an empty QVariant.
    EXPECT_EQ(grid.RowData(3), QVariant());
    EXPECT_EQ(rtti::readInteger(&grid, "RowCount"), 1);
}

TEST_F(Grid, OwnerDrawingGetsEveryCellWithItsState)
{
    // One fixed row makes the three cells of row 0 the only ones drawn with gdFixed.
    grid.SetFixedRows(1);
    std::set<std::pair<int, int>> drawn, fixed;
    grid.SetOnDrawCell([&](QPainter& canvas, int col, int row, const QRect& rect, TGridDrawState state) {
        drawn.insert({col, row});
        if (state & gdFixed)
            fixed.insert({col, row});
        canvas.fillRect(rect, Qt::yellow);
    });
    grid.show();
    const QImage image = grid.grab().toImage();
    // 3 columns × 4 rows gives 12 cells; the set keeps each cell once even if it is painted more
    // than once.
    EXPECT_EQ(drawn.size(), 12u);
    EXPECT_EQ(fixed, (std::set<std::pair<int, int>>{{0, 0}, {1, 0}, {2, 0}}));
    // Viewport point (10, 30) is column 0, row 1; mapTo turns it into grid coordinates for the
    // grabbed image, and its yellow pixel shows the callback's painting reaches the screen.
    EXPECT_EQ(image.pixelColor(grid.viewport()->mapTo(&grid, QPoint(10, 30))), QColor(Qt::yellow));
}

TEST_F(Grid, EditingRightsFollowTheOptionFixedCellsAndTheCallback)
{
    grid.SetFixedCols(1);
    grid.SetFixedRows(1);
    const auto editable = [this](int col, int row) {
        // Reads the rights from Qt's model flags, where index takes the row first, unlike the
        // grid's (col, row).
        return bool(grid.model()->flags(grid.model()->index(row, col)) & Qt::ItemIsEditable);
    };
    // Before SetEditing no cell is editable, and fixed cells stay read-only afterwards.
    EXPECT_FALSE(editable(1, 1));
    grid.SetEditing(true);
    EXPECT_TRUE(editable(1, 1));
    EXPECT_FALSE(editable(0, 1));
    EXPECT_FALSE(editable(1, 0));
    // The callback only narrows the rights: column 1 is refused, while column 2 stays editable.
    grid.SetCanEditCell([](int col, int) { return col != 1; });
    EXPECT_FALSE(editable(1, 1));
    EXPECT_TRUE(editable(2, 1));

    QStringList edits;
    QObject::connect(&grid, &TStringGrid::SetEditText, [&](int col, int row, const QString& v) {
        edits.append(QString("%1,%2=%3").arg(col).arg(row).arg(v));
    });
    // Writing through the model, as an editor's commit would, stores the cell and emits
    // SetEditText with (col, row) = (2, 2).
    grid.model()->setData(grid.model()->index(2, 2), "1.5", Qt::EditRole);
    EXPECT_EQ(grid.Cells(2, 2), "1.5");
    EXPECT_EQ(edits, QStringList({"2,2=1.5"}));
}

TEST_F(Grid, EveryMouseButtonIsReportedWithItsCell)
{
    grid.show();
    QList<Qt::MouseButton> buttons;
    int col = -1, row = -1;
    QObject::connect(&grid, &TStringGrid::MouseDown, [&](Qt::MouseButton b, Qt::KeyboardModifiers, int x, int y) {
        buttons.append(b);
        grid.MouseToCell(x, y, col, row);
    });
    // All three buttons press the same point, so col and row hold the last answer, column 1 and
    // row 2.
    for (Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton})
        QTest::mousePress(grid.viewport(), b, {}, QPoint(75, 45));
    EXPECT_EQ(buttons, (QList<Qt::MouseButton>{Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}));
    EXPECT_EQ(col, 1);
    EXPECT_EQ(row, 2);
    grid.MouseToCell(195, 115, col, row); // below the last row
    EXPECT_EQ(col, -1);
    EXPECT_EQ(row, -1);
}

TEST_F(Grid, RangeSelection)
{
    grid.SetRangeSelect(true);
    grid.SetSelection({1, 1, 2, 3});
    EXPECT_EQ(grid.Selection(), (TGridRect{1, 1, 2, 3}));
    EXPECT_EQ(grid.Col(), 1);
    EXPECT_EQ(grid.Row(), 1);
    grid.SetSelection({5, 5, 6, 6}); // outside: ignored
    EXPECT_EQ(grid.Selection(), (TGridRect{1, 1, 2, 3}));
}

} // namespace
