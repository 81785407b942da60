// The resistance-thermometer calculator's own grid keys: each clipboard, selection and clearing key acts
// on the coefficient column without a cell editor, and leaves everything to the editor while one is open.

#include "CalculatorTestSupport.h"

#include "calc/CalcRtdForm.h"
#include "ui/StringGrid.h"

#include <QMimeData>

#include <ostream>

namespace {

// From cell (1, 1) with (1, 2) selected too; the cells hold "x" and "y", the clipboard "p LF q".
struct RtdKey {
    const char* name;
    int key;
    Qt::KeyboardModifiers shift;
    // Without a cell editor open, afterwards:
    TGridRect selection;
    QStringList values; // column 1, rows 0 .. 3
    QString clipboard;
};

void PrintTo(const RtdKey& c, std::ostream* os)
{
    *os << c.name;
}

const TGridRect Picked{1, 1, 1, 2};
const QStringList XY{"", "x", "y", ""};
const QString Clip = QStringLiteral("p\nq");

const RtdKey RtdKeys[] = {
    {"CtrlV", Qt::Key_V, Qt::ControlModifier, Picked, {"", "p", "q", ""}, Clip},
    {"ShiftInsert", Qt::Key_Insert, Qt::ShiftModifier, Picked, {"", "p", "q", ""}, Clip},
    {"CtrlC", Qt::Key_C, Qt::ControlModifier, Picked, XY, "x\r\ny\r\n"},
    {"CtrlInsert", Qt::Key_Insert, Qt::ControlModifier, Picked, XY, "x\r\ny\r\n"},
    {"Home", Qt::Key_Home, Qt::NoModifier, {1, 0, 1, 0}, XY, Clip},
    {"End", Qt::Key_End, Qt::NoModifier, {1, 3, 1, 3}, XY, Clip},
    {"CtrlA", Qt::Key_A, Qt::ControlModifier, {1, 0, 1, 3}, XY, Clip},
    {"Backspace", Qt::Key_Backspace, Qt::NoModifier, Picked, {"", "", "", ""}, Clip},
    {"Delete", Qt::Key_Delete, Qt::NoModifier, Picked, {"", "", "", ""}, Clip},
};

class RtdGridKeys : public CalculatorTest, public ::testing::WithParamInterface<RtdKey> {
protected:
    RtdGridKeys()
    {
        window.FormActivate();
        window.Grid->SetCells(1, 1, "x");
        window.Grid->SetCells(1, 2, "y");
        clipboard.SetText(Clip);
        window.Grid->SetSelection(Picked);
    }

    int Key(int key, Qt::KeyboardModifiers shift)
    {
        window.GridKeyDown(key, shift);
        return key;
    }

    QStringList Values() const
    {
        QStringList values;
        for (int row = 0; row < window.Grid->RowCount(); ++row)
            values << window.Grid->Cells(1, row);
        return values;
    }

    QString Clipboard() const { return clipboard.Contents()->text(); }

    TCalcRtdFrm window{host};
};

TEST_P(RtdGridKeys, ActAndAreConsumedWithoutACellEditor)
{
    const RtdKey& c = GetParam();
    EXPECT_EQ(Key(c.key, c.shift), 0);
    EXPECT_EQ(window.Grid->Selection(), c.selection);
    EXPECT_EQ(Values(), c.values);
    EXPECT_EQ(Clipboard(), c.clipboard);
    EXPECT_FALSE(window.Grid->Editing());
}

// With the editor open the key belongs to the editor: the cells, the selection and the clipboard stay.
TEST_P(RtdGridKeys, DoNothingWhileACellEditorIsOpen)
{
    const RtdKey& c = GetParam();
    window.Grid->SetEditing(true);
    window.Grid->edit(window.Grid->model()->index(1, 1));
    ASSERT_TRUE(window.Grid->EditorMode());
    EXPECT_EQ(Key(c.key, c.shift), c.key);
    EXPECT_EQ(window.Grid->Selection(), Picked);
    EXPECT_EQ(Values(), XY);
    EXPECT_EQ(Clipboard(), Clip);
    EXPECT_TRUE(window.Grid->EditorMode());
}

INSTANTIATE_TEST_SUITE_P(Keys, RtdGridKeys, ::testing::ValuesIn(RtdKeys),
                         [](const auto& info) { return std::string(info.param.name); });

// Any other key, plain C and Insert included, opens editing; Enter closes it when it is on.
TEST_F(CalculatorTest, RtdGridOtherKeysSwitchEditing)
{
    TCalcRtdFrm window{host};
    const std::pair<int, Qt::KeyboardModifiers> openers[] = {
        {Qt::Key_C, Qt::NoModifier}, {Qt::Key_Insert, Qt::NoModifier}, {Qt::Key_V, Qt::NoModifier},
        {Qt::Key_A, Qt::NoModifier}, {Qt::Key_5, Qt::NoModifier},      {Qt::Key_Enter, Qt::NoModifier},
    };
    for (auto [key, shift] : openers) {
        window.Grid->SetEditing(false);
        int pressed = key;
        window.GridKeyDown(pressed, shift);
        EXPECT_TRUE(window.Grid->Editing()) << key;
        EXPECT_EQ(pressed, key) << "the grid still gets the key";
    }
    for (int enter : {Qt::Key_Return, Qt::Key_Enter}) {
        window.Grid->SetEditing(true);
        window.GridKeyDown(enter, Qt::NoModifier);
        EXPECT_FALSE(window.Grid->Editing()) << enter;
    }
}

} // namespace
