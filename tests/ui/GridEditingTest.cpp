// The string grids' clipboard and editing keys: copy and paste as tab-separated rows, and the keys of
// the calculators' data grids.

#include "ui/GridEditing.h"
#include "support/ui/MemoryClipboard.h"
#include "support/ui/ScopedService.h"
#include "ui/StringGrid.h"

#include <QMimeData>

#include <gtest/gtest.h>

namespace {

// A grid as the calculators have it: 5 columns, 26 rows, the first row and column fixed.
class GridEditing : public ::testing::Test {
protected:
    // Range selection must be on so that multi-cell selections such as {2, 1, 3, 2} and the
    // whole-grid selection from Ctrl+A can be held at all.
    GridEditing()
    {
        grid.SetColCount(5);
        grid.SetRowCount(26);
        grid.SetFixedCols(1);
        grid.SetFixedRows(1);
        grid.SetRangeSelect(true);
        grid.resize(400, 600);
    }

    // Collects columns 1 to ColCount()-1 and skips fixed column 0, so with 5 columns it yields
    // four cells, the same shape as E and the expected rows.
    QStringList Row(int row) const
    {
        QStringList cells;
        for (int col = 1; col < grid.ColCount(); ++col)
            cells << grid.Cells(col, row);
        return cells;
    }

    // Empties the fixed row and column as well, so each table case starts from a blank grid and
    // any write into row 0 would show.
    void Clear()
    {
        for (int row = 0; row < grid.RowCount(); ++row)
            for (int col = 0; col < grid.ColCount(); ++col)
                grid.SetCells(col, row, QString());
    }

    // Returns the key after GridEditKeyDown has seen it: 0 means the key was consumed, and the key
    // itself means it was left to the grid or editor.
    int Key(int key, Qt::KeyboardModifiers shift = Qt::NoModifier)
    {
        GridEditKeyDown(grid, key, shift);
        return key;
    }

    // Declared before scoped, so the memory clipboard exists before ScopedService installs it as
    // the Clipboard and outlives that installation.
    MemoryClipboard clipboard;
    ScopedService<Clipboard> scoped{clipboard};
    TStringGrid grid{nullptr, "Grid"};
};

// The at field is the selection set before pasting, and allowLastColumn is passed to GridPaste
// unchanged.
struct PasteCase {
    const char* what;
    QString text;
    TGridRect at;
    bool allowLastColumn;
    // Columns 1 .. 4 of rows 1 .. 3 afterwards.
    QStringList row1, row2, row3;
};

// Four empty cells: a row that the paste must leave untouched.
const QStringList E{"", "", "", ""};

// Worked case: "a\tb\r\nc\td\r\n" at (2, 1) puts a at (2, 1), b at (3, 1), c at (2, 2) and d at
// (3, 2). For "a\tb\tc" at column 3, a lands in column 3, b in column 4 only when allowed, and c
// lies past the grid.
const PasteCase PasteCases[] = {
    {"two spreadsheet rows at column 2, row 1",
     "a\tb\r\nc\td\r\n",
     {2, 1, 2, 1},
     false,
     {"", "a", "b", ""},
     {"", "c", "d", ""},
     E},
    {"rows ended by LF alone", "a\tb\nc\td\n", {2, 1, 2, 1}, false, {"", "a", "b", ""}, {"", "c", "d", ""}, E},
    {"rows ended by CR alone", "a\rc\r", {3, 1, 3, 1}, false, {"", "", "a", ""}, {"", "", "c", ""}, E},
    {"a last row without its line end", "a\r\nb", {2, 2, 2, 2}, false, E, {"", "a", "", ""}, {"", "b", "", ""}},
    {"mixed line ends", "a\nb\r\nc\rd", {2, 1, 2, 1}, false, {"", "a", "", ""}, {"", "b", "", ""}, {"", "c", "", ""}},
    {"a single value", "20,5", {3, 2, 3, 2}, false, E, {"", "", "20,5", ""}, E},
    {"a single row without a line end", "1\t2", {2, 1, 2, 1}, false, {"", "1", "2", ""}, E, E},
    {"an empty line empties its cell",
     "x\r\n\r\ny\r\n",
     {2, 1, 2, 1},
     false,
     {"", "x", "", ""},
     {"", "", "", ""},
     {"", "y", "", ""}},
    {"the last column is never written", "a\tb\tc", {3, 1, 3, 1}, false, {"", "", "a", ""}, E, E},
    {"the last column when allowed", "a\tb\tc", {3, 1, 3, 1}, true, {"", "", "a", "b"}, E, E},
    {"not at column 1", "a\tb", {1, 1, 1, 1}, false, E, E, E},
    {"not into row 0", "a\tb\r\nc\td", {2, 0, 2, 0}, false, E, E, E},
    {"at column 1 when allowed", "a\tb", {1, 1, 1, 1}, true, {"a", "b", "", ""}, E, E},
    {"from the selection's top-left cell", "a\r\nb", {2, 2, 3, 3}, false, E, {"", "a", "", ""}, {"", "b", "", ""}},
    {"rows beyond the grid are dropped", "1\n2\n3\n4", {2, 24, 2, 24}, false, E, E, E},
    {"an empty clipboard", "", {2, 1, 2, 1}, false, E, E, E},
};

TEST_F(GridEditing, PasteTable)
{
    for (const PasteCase& c : PasteCases) {
        SCOPED_TRACE(c.what);
        Clear();
        clipboard.SetText(c.text);
        grid.SetSelection(c.at);
        GridPaste(grid, c.allowLastColumn);
        // Row 0 is checked every time because the fixed row must never receive pasted text.
        EXPECT_EQ(Row(0), E);
        EXPECT_EQ(Row(1), c.row1);
        EXPECT_EQ(Row(2), c.row2);
        EXPECT_EQ(Row(3), c.row3);
    }
    // The rows-beyond-the-grid case only showed rows 1 to 3 unchanged, so this checks where its
    // text went: with 26 rows, "1" and "2" fill rows 24 and 25, and "3" and "4" fall past the last
    // row.
    Clear();
    clipboard.SetText("1\n2\n3\n4");
    grid.SetSelection({2, 24, 2, 24});
    GridPaste(grid, false);
    EXPECT_EQ(grid.Cells(2, 24), "1");
    EXPECT_EQ(grid.Cells(2, 25), "2");
}

// A paste starts only in the data columns 2 and 3, whatever the grid's width.
TEST_F(GridEditing, PastingStartsOnlyInTheDataColumns)
{
    const std::pair<int, int> cases[] = {{5, 4}, {7, 4}, {7, 5}, {7, 6}}; // columns of the grid, column pasted at
    for (auto [cols, at] : cases) {
        SCOPED_TRACE(std::to_string(cols) + " columns, pasted at column " + std::to_string(at));
        // The column count changes only within this test, because each test gets a fresh fixture.
        grid.SetColCount(cols);
        Clear();
        clipboard.SetText("a\tb\r\nc\td\r\n");
        grid.SetSelection({at, 1, at, 1});
        GridPaste(grid, false);
        // Column 0 is fixed and is not checked; every other column of both rows must stay empty.
        for (int row = 1; row <= 2; ++row)
            for (int col = 1; col < cols; ++col)
                EXPECT_EQ(grid.Cells(col, row), "") << "column " << col << ", row " << row;
    }
}

// The expected text joins cells with tabs and ends every row, the last included, with CR LF.
struct CopyCase {
    const char* what;
    TGridRect selection;
    QString text;
};

// With a to d in (2..3, 1..2): the one-column selection covers rows 1 to 3, and row 3 is empty,
// hence the bare final "\r\n". The one-row selection over columns 1 to 4 gives "", a, b, "".
const CopyCase CopyCases[] = {
    {"a 2 x 2 selection", {2, 1, 3, 2}, "a\tb\r\nc\td\r\n"},
    {"one cell", {3, 2, 3, 2}, "d\r\n"},
    {"one column", {2, 1, 2, 3}, "a\r\nc\r\n\r\n"},
    {"one row with an empty cell", {1, 1, 4, 1}, "\ta\tb\t\r\n"},
};

// A clipboard that holds nothing (the desktop's may, before anything was copied) pastes nothing.
TEST_F(GridEditing, PasteFromAClipboardHoldingNothingChangesNothing)
{
    grid.SetCells(2, 1, "20.5");
    grid.SetSelection({2, 1, 2, 1});
    // The fixture's clipboard has had no text set. Ctrl+V is still consumed, and the cell keeps
    // its value.
    EXPECT_EQ(Key(Qt::Key_V, Qt::ControlModifier), 0);
    EXPECT_EQ(Row(1), (QStringList{"", "20.5", "", ""}));
}

TEST_F(GridEditing, CopyTable)
{
    grid.SetCells(2, 1, "a");
    grid.SetCells(3, 1, "b");
    grid.SetCells(2, 2, "c");
    grid.SetCells(3, 2, "d");
    for (const CopyCase& c : CopyCases) {
        SCOPED_TRACE(c.what);
        grid.SetSelection(c.selection);
        // Each copy replaces the clipboard's contents, so every case is checked against its own
        // selection alone.
        GridCopy(grid);
        EXPECT_EQ(clipboard.Contents()->text(), c.text);
    }
}

TEST_F(GridEditing, KeysOfTheCalculatorGrid)
{
    grid.SetSelection({2, 5, 2, 5});
    // Home and End move within row 5 to the first and last non-fixed columns. The Ctrl forms go to
    // (1, 1) and (4, 25), and Ctrl+A selects every non-fixed cell.
    EXPECT_EQ(Key(Qt::Key_Home), 0);
    EXPECT_EQ(grid.Selection(), (TGridRect{1, 5, 1, 5}));
    EXPECT_EQ(Key(Qt::Key_End), 0);
    EXPECT_EQ(grid.Selection(), (TGridRect{4, 5, 4, 5}));
    EXPECT_EQ(Key(Qt::Key_Home, Qt::ControlModifier), 0);
    EXPECT_EQ(grid.Selection(), (TGridRect{1, 1, 1, 1}));
    EXPECT_EQ(Key(Qt::Key_End, Qt::ControlModifier), 0);
    EXPECT_EQ(grid.Selection(), (TGridRect{4, 25, 4, 25}));
    EXPECT_EQ(Key(Qt::Key_A, Qt::ControlModifier), 0);
    EXPECT_EQ(grid.Selection(), (TGridRect{1, 1, 4, 25}));

    grid.SetCells(2, 3, "x");
    grid.SetCells(3, 4, "y");
    grid.SetCells(3, 6, "z");
    grid.SetSelection({2, 3, 3, 4});
    EXPECT_EQ(Key(Qt::Key_C, Qt::ControlModifier), 0);
    // The 2 x 2 selection holds x at (2, 3), y at (3, 4) and two empty cells, which gives
    // "x\t\r\n\ty\r\n".
    EXPECT_EQ(clipboard.Contents()->text(), "x\t\r\n\ty\r\n");
    // Delete empties only the selected cells, so z in row 6 survives.
    EXPECT_EQ(Key(Qt::Key_Delete), 0);
    EXPECT_EQ(grid.Cells(2, 3), "");
    EXPECT_EQ(grid.Cells(3, 4), "");
    EXPECT_EQ(grid.Cells(3, 6), "z");
    clipboard.SetText("p\tq");
    // The paste starts from the selection's top-left cell (2, 3), so p and q fill row 3.
    EXPECT_EQ(Key(Qt::Key_Insert, Qt::ShiftModifier), 0);
    EXPECT_EQ(Row(3), (QStringList{"", "p", "q", ""}));
}

// The clipboard, selection and clearing keys, from cell (2, 3) with (3, 3) selected too; cells (2, 3) and
// (3, 3) hold "x" and "y", the clipboard "p TAB q".
struct EditingKey {
    const char* name;
    int key;
    // Holds the modifiers pressed with the key.
    Qt::KeyboardModifiers shift;
    // Without a cell editor open, afterwards:
    TGridRect selection;
    QStringList row3; // columns 1 .. 4
    QString clipboard;
};

// Lets gtest print a case by its name instead of its raw bytes.
void PrintTo(const EditingKey& c, std::ostream* os)
{
    *os << c.name;
}

const QStringList XY{"", "x", "y", ""};
// Cells (2, 3) and (3, 3), the ones holding x and y.
const TGridRect Picked{2, 3, 3, 3};

// Copy keys leave the cells alone and overwrite the clipboard with "x\ty\r\n"; movement keys leave
// both the cells and the "p\tq" clipboard as they were.
const EditingKey EditingKeys[] = {
    {"CtrlV", Qt::Key_V, Qt::ControlModifier, Picked, {"", "p", "q", ""}, "p\tq"},
    {"ShiftInsert", Qt::Key_Insert, Qt::ShiftModifier, Picked, {"", "p", "q", ""}, "p\tq"},
    {"CtrlC", Qt::Key_C, Qt::ControlModifier, Picked, XY, "x\ty\r\n"},
    {"CtrlInsert", Qt::Key_Insert, Qt::ControlModifier, Picked, XY, "x\ty\r\n"},
    {"Home", Qt::Key_Home, Qt::NoModifier, {1, 3, 1, 3}, XY, "p\tq"},
    {"CtrlHome", Qt::Key_Home, Qt::ControlModifier, {1, 1, 1, 1}, XY, "p\tq"},
    {"End", Qt::Key_End, Qt::NoModifier, {4, 3, 4, 3}, XY, "p\tq"},
    {"CtrlEnd", Qt::Key_End, Qt::ControlModifier, {4, 25, 4, 25}, XY, "p\tq"},
    {"CtrlA", Qt::Key_A, Qt::ControlModifier, {1, 1, 4, 25}, XY, "p\tq"},
    {"Backspace", Qt::Key_Backspace, Qt::NoModifier, Picked, {"", "", "", ""}, "p\tq"},
    {"Delete", Qt::Key_Delete, Qt::NoModifier, Picked, {"", "", "", ""}, "p\tq"},
};

class GridEditingKeys : public GridEditing, public ::testing::WithParamInterface<EditingKey> {
protected:
    // Sets up the state that every EditingKey case describes.
    GridEditingKeys()
    {
        grid.SetCells(2, 3, "x");
        grid.SetCells(3, 3, "y");
        clipboard.SetText("p\tq");
        grid.SetSelection(Picked);
    }

    QString Clipboard() const { return clipboard.Contents()->text(); }
};

TEST_P(GridEditingKeys, ActAndAreConsumedWithoutACellEditor)
{
    const EditingKey& c = GetParam();
    // Every key in the table is consumed, and none opens a cell editor.
    EXPECT_EQ(Key(c.key, c.shift), 0);
    EXPECT_EQ(grid.Selection(), c.selection);
    EXPECT_EQ(Row(3), c.row3);
    EXPECT_EQ(Clipboard(), c.clipboard);
    EXPECT_FALSE(grid.Editing());
}

// With the editor open the key belongs to the editor.
TEST_P(GridEditingKeys, DoNothingWhileACellEditorIsOpen)
{
    const EditingKey& c = GetParam();
    grid.SetEditing(true);
    // QModelIndex takes the row first, so index(3, 2) is Cells(2, 3), the cell holding x.
    grid.edit(grid.model()->index(3, 2));
    // Stops the case if no editor opened, since the checks below would then test the editor-less
    // path.
    ASSERT_TRUE(grid.EditorMode());
    const TGridRect selection = grid.Selection();
    // The key comes back unchanged, meaning it is left for the editor.
    EXPECT_EQ(Key(c.key, c.shift), c.key);
    EXPECT_EQ(grid.Selection(), selection);
    EXPECT_EQ(Row(3), XY);
    EXPECT_EQ(Clipboard(), "p\tq");
    EXPECT_TRUE(grid.EditorMode());
}

INSTANTIATE_TEST_SUITE_P(Keys, GridEditingKeys, ::testing::ValuesIn(EditingKeys),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GridEditing, OtherKeysSwitchCellEditingOutsideTheSignColumn)
{
    grid.SetSelection({2, 1, 2, 1});
    // A digit in column 2 is not consumed and switches editing on. Return then switches it off,
    // and Enter switches it back on.
    EXPECT_EQ(Key(Qt::Key_5), Qt::Key_5);
    EXPECT_TRUE(grid.Editing());
    EXPECT_EQ(Key(Qt::Key_Return), Qt::Key_Return);
    EXPECT_FALSE(grid.Editing());
    EXPECT_EQ(Key(Qt::Key_Enter), Qt::Key_Enter);
    EXPECT_TRUE(grid.Editing()); // Enter while editing is off switches it on
    grid.SetSelection({1, 1, 1, 1});
    grid.SetEditing(false);
    // In column 1, with editing off, the same digit leaves editing off.
    Key(Qt::Key_5);
    EXPECT_FALSE(grid.Editing());
}

} // namespace
