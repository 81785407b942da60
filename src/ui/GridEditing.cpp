/*
 * Implements grid clipboard and editing keys. GridCopy builds tab-separated text from the
 * selection; GridPaste splits the clipboard text into rows with SplitRows and into cells on TAB.
 * GridEditKeyDown sends each key to one of these or to selection and editing changes; all
 * clipboard access goes through Clipboard::Current.
 */
#include "ui/GridEditing.h"

#include "ui/Clipboard.h"
#include "ui/StringGrid.h"

#include <QMimeData>
#include <QStringList>

namespace {

QString ClipboardText()
{
    // Without clipboard contents the text is empty, SplitRows returns no rows, and a paste writes
    // nothing.
    const QMimeData* contents = Clipboard::Current().Contents();
    return contents ? contents->text() : QString();
}

// CR LF, LF and CR each end a row; text after the last line end is a row too.
QStringList SplitRows(const QString& text)
{
    QStringList rows;
    qsizetype start = 0;
    // "a\r\nb\rc\n" gives rows a, b and c with no empty last row, because start then equals the
    // size. "a\n\nb" gives a, an empty row, and b.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n')
            continue;
        rows << text.sliced(start, i - start);
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        rows << text.sliced(start);
    return rows;
}

bool Ctrl(Qt::KeyboardModifiers shift)
{
    // Ctrl counts even when Shift or Alt is held as well.
    return shift & Qt::ControlModifier;
}

} // namespace

void GridCopy(const TStringGrid& grid)
{
    const TGridRect s = grid.Selection();
    QString text;
    // Every row ends with CR LF, the last included: a 2 by 2 selection holding 1, 2, 3 and 4 gives
    // "1\t2\r\n3\t4\r\n".
    for (int row = s.Top; row <= s.Bottom; ++row) {
        for (int col = s.Left; col <= s.Right; ++col) {
            text += grid.Cells(col, row);
            if (col < s.Right)
                text += u'\t';
        }
        text += QStringLiteral("\r\n");
    }
    Clipboard::Current().SetText(text);
}

void GridPaste(TStringGrid& grid, bool allowLastColumn)
{
    const TGridRect s = grid.Selection();
    const int c0 = s.Left, r0 = s.Top;
    // In restricted mode the top-left cell must be in column 2 or 3 and below header row 0;
    // otherwise nothing happens.
    if (!allowLastColumn && (c0 < 2 || c0 > 3 || r0 == 0))
        return;
    // With 5 columns, restricted pasting writes up to column 3 and unrestricted pasting up to
    // column 4.
    const int lastWritable = allowLastColumn ? grid.ColCount() - 1 : grid.ColCount() - 2;
    const QStringList rows = SplitRows(ClipboardText());
    for (qsizetype r = 0; r < rows.size(); ++r) {
        // A row "a\t" gives the cells "a" and an empty string, so the second cell is emptied.
        const QStringList cells = rows[r].split(u'\t');
        for (qsizetype c = 0; c < cells.size(); ++c) {
            const int col = c0 + static_cast<int>(c);
            if (col <= lastWritable)
                grid.SetCells(col, r0 + static_cast<int>(r), cells[c]);
        }
    }
}

void GridClearSelection(TStringGrid& grid)
{
    const TGridRect s = grid.Selection();
    for (int row = s.Top; row <= s.Bottom; ++row)
        for (int col = s.Left; col <= s.Right; ++col)
            grid.SetCells(col, row, QString());
    // The viewport is repainted once, after all cells are cleared.
    grid.viewport()->update();
}

void GridEditKeyDown(TStringGrid& grid, int& key, Qt::KeyboardModifiers shift)
{
    const bool editing = grid.EditorMode();
    const int last = grid.ColCount() - 1;
    // Branches are tested in order: Ctrl+Shift+Insert matches paste here before the copy test.
    // While an editor is open, these keys are not consumed and reach the editor.
    if ((key == Qt::Key_V && Ctrl(shift)) || (key == Qt::Key_Insert && (shift & Qt::ShiftModifier))) {
        if (!editing) {
            GridPaste(grid, false);
            key = 0;
        }
    } else if ((key == Qt::Key_C || key == Qt::Key_Insert) && Ctrl(shift)) {
        if (!editing) {
            GridCopy(grid);
            key = 0;
        }
    } else if (key == Qt::Key_Home || key == Qt::Key_End) {
        if (!editing) {
            // Home goes to column 1 and End to the last column. The row stays the current one
            // unless Ctrl is held.
            const int col = key == Qt::Key_Home ? 1 : last;
            const int row = Ctrl(shift) ? (key == Qt::Key_Home ? 1 : grid.RowCount() - 1) : grid.Row();
            grid.SetSelection({col, row, col, row});
            key = 0;
        }
    } else if (key == Qt::Key_A && Ctrl(shift)) {
        if (!editing) {
            // The selection runs from cell (1, 1) to the last column and last row.
            grid.SetSelection({1, 1, last, grid.RowCount() - 1});
            key = 0;
        }
    } else if (key == Qt::Key_Backspace || key == Qt::Key_Delete) {
        if (!editing) {
            GridClearSelection(grid);
            key = 0;
        }
    } else if (grid.Col() != 1) {
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        grid.SetEditing(!(enter && grid.Editing()));
    }
}
