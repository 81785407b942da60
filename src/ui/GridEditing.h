#pragma once
// Clipboard and editing keys of string grids: the selection copied as tab-separated text with CR LF row
// ends (the form spreadsheets put on the clipboard), such text pasted from a cell onwards, and the
// editing keys of the calculators' data grids.

#include <Qt>

class TStringGrid;

// The selection's cells, a TAB between the cells of a row, CR LF after every row, replace the
// clipboard's text.
void GridCopy(const TStringGrid& grid);

// Pastes the clipboard's text from the selection's top-left cell onwards: CR LF, a lone LF and a lone CR
// each end a row (a final row without a line end counts), TAB separates the cells of a row. Cells
// beyond the grid are dropped. Unless allowLastColumn is set, pasting starts only in column 2 or 3
// below row 0 (the calculators' data columns) and the grid's last column is never written.
void GridPaste(TStringGrid& grid, bool allowLastColumn);

// Empties every cell of the selection.
void GridClearSelection(TStringGrid& grid);

// The editing keys of a calculator's data grid, before the grid handles the key. While no cell editor
// is open: Ctrl+V or Shift+Insert pastes, Ctrl+C or Ctrl+Insert copies, Home and End go to the first
// or last column (with Ctrl also the first or last point row), Ctrl+A selects columns and rows 1 to
// last, Backspace and Delete empty the selected cells; these keys are consumed (key set to 0). Any
// other key outside column 1 (the exclusion signs) switches cell editing: Enter off when it is on, any
// other key on; it is left for the grid.
void GridEditKeyDown(TStringGrid& grid, int& key, Qt::KeyboardModifiers shift);
