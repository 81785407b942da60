#pragma once
// What the calculator window tests share: an answering dialog service, an in-memory clipboard, a pause
// that returns at once, the fake main window, and helpers that fill and read the fitting windows' grids.

#include "FakeCalculatorHost.h"

#include "support/ui/AnsweringDialogService.h"
#include "support/ui/MemoryClipboard.h"
#include "support/ui/RecordingPause.h"
#include "support/ui/ScopedService.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

class TFitCalculatorForm;
class QWidget;
class TStringGrid;

class CalculatorTest : public ::testing::Test {
protected:
    // Texts of the message boxes shown so far, and their icons.
    QStringList Boxes() const;
    std::vector<TMsgIcon> BoxIcons() const;

    AnsweringDialogService dialogs;
    ScopedService<DialogService> scopedDialogs{dialogs};
    MemoryClipboard clipboard;
    ScopedService<Clipboard> scopedClipboard{clipboard};
    RecordingPause pause;
    ScopedService<GuiPause> scopedPause{pause};
    FakeCalculatorHost host;
};

// Columns 2 and 3 of rows 1, 2, ... (the rest left as it is).
void SetPoints(TFitCalculatorForm& window, const std::vector<std::pair<QString, QString>>& points);
// Column `col` of rows 1 .. 25.
QStringList Column(const TFitCalculatorForm& window, int col);
// Presses a key on the widget (a grid: its key handler first, then the grid).
void PressKey(QWidget& widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// Clicks (or double-clicks) the middle of a cell.
void ClickCell(TStringGrid& grid, int col, int row, bool doubleClick = false);
// The number in point notation with enough digits to carry a double's value.
QString Exact(double value);
