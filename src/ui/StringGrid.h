#pragma once
// The string grid: a table of texts addressed as Cells(col, row), with fixed (title) rows and columns,
// per-row data, column widths and row heights, owner-drawn cells through a callback, every mouse
// button and every key (the in-place editor's too) reported before any other handling. Qt's own headers
// are hidden: row 0 is an ordinary row, painted as fixed when FixedRows says so.

#include "ui/Control.h"

#include <QTableView>

#include <functional>

class QPainter;
class GridModel;

// A rectangle of cells, inclusive.
struct TGridRect {
    int Left = -1;
    int Top = -1;
    int Right = -1;
    int Bottom = -1;
    bool operator==(const TGridRect&) const = default;
};

enum TGridDrawStateFlag { gdSelected = 1, gdFocused = 2, gdFixed = 4 };
using TGridDrawState = int;
using TDrawCellEvent = std::function<void(QPainter& canvas, int col, int row, const QRect& rect, TGridDrawState state)>;
// A key pressed in the grid or in its in-place editor, before either handles it; setting key to 0
// consumes it.
using TGridKeyEvent = std::function<void(int& key, Qt::KeyboardModifiers shift)>;

class TStringGrid : public TControl<QTableView> {
    Q_OBJECT
    Q_CLASSINFO("DelphiClass", "TStringGrid")
    VRX_CONTROL_PROPERTIES
    Q_PROPERTY(int ColCount READ ColCount WRITE SetColCount)
    Q_PROPERTY(int RowCount READ RowCount WRITE SetRowCount)
    Q_PROPERTY(int FixedCols READ FixedCols WRITE SetFixedCols)
    Q_PROPERTY(int FixedRows READ FixedRows WRITE SetFixedRows)
    Q_PROPERTY(int DefaultColWidth READ DefaultColWidth WRITE SetDefaultColWidth)
    Q_PROPERTY(int DefaultRowHeight READ DefaultRowHeight WRITE SetDefaultRowHeight)
    Q_PROPERTY(int Col READ Col WRITE SetCol)
    Q_PROPERTY(int Row READ Row WRITE SetRow)
    Q_PROPERTY(bool Editing READ Editing WRITE SetEditing)
    Q_PROPERTY(bool RangeSelect READ RangeSelect WRITE SetRangeSelect)

public:
    TStringGrid(TComponentOwner* owner, const QString& name, QWidget* parent = nullptr);

    int ColCount() const;
    void SetColCount(int count);
    int RowCount() const;
    void SetRowCount(int count);
    int FixedCols() const { return m_fixedCols; }
    void SetFixedCols(int count);
    int FixedRows() const { return m_fixedRows; }
    void SetFixedRows(int count);
    int DefaultColWidth() const;
    void SetDefaultColWidth(int width);
    int DefaultRowHeight() const;
    void SetDefaultRowHeight(int height);
    int ColWidths(int col) const { return columnWidth(col); }
    void SetColWidths(int col, int width) { setColumnWidth(col, width); }
    int RowHeights(int row) const { return rowHeight(row); }
    void SetRowHeights(int row, int height) { setRowHeight(row, height); }

    // Empty outside the grid; writes outside it are ignored.
    QString Cells(int col, int row) const;
    void SetCells(int col, int row, const QString& text);
    // Data the program keeps with a row (a series, a colour...); it moves with the row count, not with
    // the texts.
    QVariant RowData(int row) const;
    void SetRowData(int row, const QVariant& data);

    int Col() const;
    void SetCol(int col);
    int Row() const;
    void SetRow(int row);
    TGridRect Selection() const;
    void SetSelection(const TGridRect& cells);

    // The user may edit the cells the callback allows (all but fixed cells when none is set).
    bool Editing() const { return m_editing; }
    void SetEditing(bool on);
    void SetCanEditCell(std::function<bool(int col, int row)> canEdit);
    bool CanEditCell(int col, int row) const;
    bool RangeSelect() const;
    void SetRangeSelect(bool on);
    // True while a cell's in-place editor is open.
    bool EditorMode() const { return state() == QAbstractItemView::EditingState; }

    // Replaces the default painting of every cell; the painter is saved and restored around each call.
    void SetOnDrawCell(TDrawCellEvent onDrawCell);
    const TDrawCellEvent& OnDrawCell() const { return m_onDrawCell; }
    void SetOnKeyDown(TGridKeyEvent onKeyDown) { m_onKeyDown = std::move(onKeyDown); }
    // Runs the key handler; true when it consumed the key.
    bool KeyDown(int key, Qt::KeyboardModifiers shift);
    // The cell under a point of the grid's client area; -1 and -1 outside the cells.
    void MouseToCell(int x, int y, int& col, int& row) const;
    bool IsFixed(int col, int row) const { return col < m_fixedCols || row < m_fixedRows; }

signals:
    // Every button, before selection or context-menu handling; x and y in client coordinates.
    void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    // The second press of a double click, before the grid handles it (it may open the editor).
    void MouseDoubleClick(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    // After the user finished editing a cell.
    void SetEditText(int col, int row, const QString& value);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void UpdateEditTriggers();

    GridModel* m_model;
    TDrawCellEvent m_onDrawCell;
    TGridKeyEvent m_onKeyDown;
    std::function<bool(int, int)> m_canEdit;
    int m_fixedCols = 0;
    int m_fixedRows = 0;
    bool m_editing = false;
};
