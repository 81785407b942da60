/*
 * Builds a string grid on QTableView. GridModel stores rows of text cells plus one data value per
 * row, GridDelegate paints each cell, and TStringGrid maps the Windows properties onto the model,
 * the headers and the selection model. Fixed rows and columns are ordinary model cells for which
 * IsFixed holds: flags() makes them unselectable and uneditable, and the delegate paints them
 * differently. Keys from the grid and from its in-place editor go to KeyDown first. Viewport mouse
 * presses are reported through an event filter, and user edits arrive through setData and are
 * announced with SetEditText.
 */
#include "ui/StringGrid.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include <vector>

// Cells in rows; one data value per row.
class GridModel : public QAbstractTableModel {
public:
    explicit GridModel(TStringGrid* grid) : QAbstractTableModel(grid), m_grid(grid) {}

    int rowCount(const QModelIndex& parent = {}) const override
    {
        // The table is flat: any valid parent has no children.
        return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : m_cols; }

    QVariant data(const QModelIndex& index, int role) const override
    {
        // Display and Edit both return the cell text, so the editor opens showing the current
        // text.
        if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
            return {};
        return Cell(index.column(), index.row());
    }

    bool setData(const QModelIndex& index, const QVariant& value, int role) override
    {
        if (!index.isValid() || role != Qt::EditRole)
            return false;
        // Only edits that come through the model raise SetEditText. The program's SetCells calls
        // SetCell directly and raises nothing.
        SetCell(index.column(), index.row(), value.toString());
        emit m_grid->SetEditText(index.column(), index.row(), value.toString());
        return true;
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        if (!index.isValid())
            return Qt::NoItemFlags;
        // Fixed cells are only enabled: they can be neither selected nor edited.
        if (m_grid->IsFixed(index.column(), index.row()))
            return Qt::ItemIsEnabled;
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        // A cell is editable only while Editing is on and CanEditCell allows it.
        if (m_grid->Editing() && m_grid->CanEditCell(index.column(), index.row()))
            f |= Qt::ItemIsEditable;
        return f;
    }

    QString Cell(int col, int row) const
    {
        if (row < 0 || row >= rowCount() || col < 0 || col >= m_cols)
            return {};
        const auto& cells = m_rows[row].cells;
        // A row stores only as many cells as have been written, so missing columns read empty.
        return col < static_cast<int>(cells.size()) ? cells[col] : QString();
    }

    void SetCell(int col, int row, const QString& text)
    {
        if (row < 0 || row >= rowCount() || col < 0 || col >= m_cols)
            return;
        auto& cells = m_rows[row].cells;
        // The row grows on demand. Writing column 4 of a row holding 2 cells resizes it to 5,
        // leaving columns 2 and 3 empty.
        if (col >= static_cast<int>(cells.size()))
            cells.resize(col + 1);
        cells[col] = text;
        const QModelIndex i = index(row, col);
        emit dataChanged(i, i, {Qt::DisplayRole, Qt::EditRole});
    }

    QVariant RowData(int row) const { return row >= 0 && row < rowCount() ? m_rows[row].data : QVariant(); }
    void SetRowData(int row, const QVariant& data)
    {
        if (row >= 0 && row < rowCount())
            m_rows[row].data = data;
    }

    // The begin and end calls bracket the change so attached views stay in step. Shrinking trims
    // stored cells, so going from 5 to 3 and back to 5 columns brings columns 3 and 4 back empty.
    void SetColCount(int count)
    {
        count = std::max(count, 0);
        if (count == m_cols)
            return;
        if (count > m_cols) {
            beginInsertColumns({}, m_cols, count - 1);
            m_cols = count;
            endInsertColumns();
        } else {
            beginRemoveColumns({}, count, m_cols - 1);
            m_cols = count;
            for (auto& row : m_rows) {
                if (static_cast<int>(row.cells.size()) > count)
                    row.cells.resize(count);
            }
            endRemoveColumns();
        }
    }

    void SetRowCount(int count)
    {
        // Negative counts become 0. Rows are added or removed only at the end; new rows are empty
        // with null data, and removed rows lose their data.
        count = std::max(count, 0);
        const int rows = rowCount();
        if (count == rows)
            return;
        if (count > rows) {
            beginInsertRows({}, rows, count - 1);
            m_rows.resize(count);
            endInsertRows();
        } else {
            beginRemoveRows({}, count, rows - 1);
            m_rows.resize(count);
            endRemoveRows();
        }
    }

    // Signals a change over the whole table so the views repaint and read the flags again after
    // the fixed rows or columns change.
    void Refresh() { emit dataChanged(index(0, 0), index(rowCount() - 1, m_cols - 1)); }

private:
    struct GridRow {
        std::vector<QString> cells;
        QVariant data;
    };

    TStringGrid* m_grid;
    std::vector<GridRow> m_rows;
    int m_cols = 0;
};

namespace {

// Paints through the grid's callback when it has one; fixed cells get the button colour otherwise.
class GridDelegate : public QStyledItemDelegate {
public:
    explicit GridDelegate(TStringGrid* grid) : QStyledItemDelegate(grid), m_grid(grid) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const int col = index.column(), row = index.row();
        // The state comes from the style option plus IsFixed. The callback's painter is saved and
        // restored so its pen or brush changes do not carry over to the next cell.
        TGridDrawState state = 0;
        if (option.state & QStyle::State_Selected)
            state |= gdSelected;
        if (option.state & QStyle::State_HasFocus)
            state |= gdFocused;
        if (m_grid->IsFixed(col, row))
            state |= gdFixed;
        // When a callback is set it draws the whole cell, selection and focus included; the
        // delegate draws nothing more.
        if (const TDrawCellEvent& draw = m_grid->OnDrawCell()) {
            painter->save();
            draw(*painter, col, row, option.rect, state);
            painter->restore();
            return;
        }
        if (state & gdFixed) {
            painter->fillRect(option.rect, option.palette.button());
            painter->setPen(option.palette.color(QPalette::ButtonText));
            // Text in fixed cells is inset 2 pixels on each side.
            painter->drawText(option.rect.adjusted(2, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter,
                              index.data().toString());
            return;
        }
        QStyledItemDelegate::paint(painter, option, index);
    }

protected:
    // The in-place editor's keys reach the grid's key handler first, as the grid's own keys do.
    bool eventFilter(QObject* editor, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            // A key that KeyDown handles is swallowed before the editor sees it. Any other key
            // goes through the usual delegate filtering, such as Enter and Escape.
            if (m_grid->KeyDown(key->key(), key->modifiers()))
                return true;
        }
        return QStyledItemDelegate::eventFilter(editor, event);
    }

private:
    TStringGrid* m_grid;
};

} // namespace

TStringGrid::TStringGrid(TComponentOwner* owner, const QString& name, QWidget* parent)
    : TControl(owner, name, parent), m_model(new GridModel(this))
{
    setModel(m_model);
    setItemDelegate(new GridDelegate(this));
    horizontalHeader()->hide();
    verticalHeader()->hide();
    // A minimum section size of 1 lets DefaultColWidth and DefaultRowHeight go below the header's
    // usual minimum. Fixed mode stops the user from resizing rows.
    verticalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Mouse presses on cells land on the viewport, so the filter reports them in viewport
    // coordinates.
    viewport()->installEventFilter(this);
    UpdateEditTriggers();
}

int TStringGrid::ColCount() const
{
    return m_model->columnCount();
}

void TStringGrid::SetColCount(int count)
{
    m_model->SetColCount(count);
}

int TStringGrid::RowCount() const
{
    return m_model->rowCount();
}

void TStringGrid::SetRowCount(int count)
{
    m_model->SetRowCount(count);
}

void TStringGrid::SetFixedCols(int count)
{
    m_fixedCols = std::max(count, 0);
    m_model->Refresh();
}

void TStringGrid::SetFixedRows(int count)
{
    m_fixedRows = std::max(count, 0);
    m_model->Refresh();
}

int TStringGrid::DefaultColWidth() const
{
    return horizontalHeader()->defaultSectionSize();
}

void TStringGrid::SetDefaultColWidth(int width)
{
    horizontalHeader()->setDefaultSectionSize(width);
}

int TStringGrid::DefaultRowHeight() const
{
    return verticalHeader()->defaultSectionSize();
}

void TStringGrid::SetDefaultRowHeight(int height)
{
    verticalHeader()->setDefaultSectionSize(height);
}

QString TStringGrid::Cells(int col, int row) const
{
    return m_model->Cell(col, row);
}

void TStringGrid::SetCells(int col, int row, const QString& text)
{
    m_model->SetCell(col, row, text);
}

QVariant TStringGrid::RowData(int row) const
{
    return m_model->RowData(row);
}

void TStringGrid::SetRowData(int row, const QVariant& data)
{
    m_model->SetRowData(row, data);
}

int TStringGrid::Col() const
{
    return currentIndex().isValid() ? currentIndex().column() : -1;
}

void TStringGrid::SetCol(int col)
{
    // The current row is kept but moved off the fixed rows. With no current cell, Row() is -1, so
    // with FixedRows 1 the row becomes 1.
    const int row = std::max(Row(), m_fixedRows);
    setCurrentIndex(m_model->index(row, col));
}

int TStringGrid::Row() const
{
    return currentIndex().isValid() ? currentIndex().row() : -1;
}

void TStringGrid::SetRow(int row)
{
    // The current column is kept but moved off the fixed columns, in the same way as SetCol.
    const int col = std::max(Col(), m_fixedCols);
    setCurrentIndex(m_model->index(row, col));
}

TGridRect TStringGrid::Selection() const
{
    const QModelIndexList cells = selectionModel()->selectedIndexes();
    // With nothing selected, the current cell is returned as a one-cell rectangle, or all -1 when
    // there is no current cell.
    if (cells.isEmpty()) {
        const int col = Col(), row = Row();
        return {col, row, col, row};
    }
    // Takes the bounding box of the selected cells. For example, cells (col 1, row 2) and (col 3,
    // row 1) give Left 1, Top 1, Right 3, Bottom 2.
    TGridRect r{cells.first().column(), cells.first().row(), cells.first().column(), cells.first().row()};
    for (const QModelIndex& i : cells) {
        r.Left = std::min(r.Left, i.column());
        r.Right = std::max(r.Right, i.column());
        r.Top = std::min(r.Top, i.row());
        r.Bottom = std::max(r.Bottom, i.row());
    }
    return r;
}

void TStringGrid::SetSelection(const TGridRect& cells)
{
    const QModelIndex topLeft = m_model->index(cells.Top, cells.Left);
    const QModelIndex bottomRight = m_model->index(cells.Bottom, cells.Right);
    // If either corner lies outside the grid, the selection is left unchanged.
    if (!topLeft.isValid() || !bottomRight.isValid())
        return;
    // NoUpdate moves the current cell to the top-left without touching the selection;
    // ClearAndSelect then replaces the selection with the rectangle.
    selectionModel()->setCurrentIndex(topLeft, QItemSelectionModel::NoUpdate);
    selectionModel()->select(QItemSelection(topLeft, bottomRight), QItemSelectionModel::ClearAndSelect);
}

void TStringGrid::SetEditing(bool on)
{
    m_editing = on;
    UpdateEditTriggers();
}

void TStringGrid::SetCanEditCell(std::function<bool(int, int)> canEdit)
{
    m_canEdit = std::move(canEdit);
}

bool TStringGrid::CanEditCell(int col, int row) const
{
    if (IsFixed(col, row))
        return false;
    // Fixed cells are never editable, even if the callback allows them. With no callback, every
    // other cell is editable.
    return !m_canEdit || m_canEdit(col, row);
}

bool TStringGrid::RangeSelect() const
{
    // Range selection is Qt's contiguous selection; with it off, only one cell can be selected.
    return selectionMode() == QAbstractItemView::ContiguousSelection;
}

void TStringGrid::SetRangeSelect(bool on)
{
    setSelectionMode(on ? QAbstractItemView::ContiguousSelection : QAbstractItemView::SingleSelection);
}

void TStringGrid::SetOnDrawCell(TDrawCellEvent onDrawCell)
{
    m_onDrawCell = std::move(onDrawCell);
    // The repaint makes a newly set or cleared callback take effect at once.
    viewport()->update();
}

void TStringGrid::MouseToCell(int x, int y, int& col, int& row) const
{
    // columnAt and rowAt take viewport coordinates and give -1 outside the cells. If either one
    // misses, both are set to -1.
    col = columnAt(x);
    row = rowAt(y);
    if (col < 0 || row < 0)
        col = row = -1;
}

bool TStringGrid::KeyDown(int key, Qt::KeyboardModifiers shift)
{
    if (!m_onKeyDown)
        return false;
    m_onKeyDown(key, shift);
    // A key counts as handled only when it is 0 after the handler has run. With no handler,
    // nothing is handled.
    return key == 0;
}

bool TStringGrid::eventFilter(QObject* watched, QEvent* event)
{
    // Only presses and double clicks are reported, each with its modifiers. The event is not
    // consumed, so selection and editing still follow normally.
    if (watched == viewport() &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint pos = mouse->position().toPoint();
        if (event->type() == QEvent::MouseButtonPress)
            emit MouseDown(mouse->button(), mouse->modifiers(), pos.x(), pos.y());
        else
            emit MouseDoubleClick(mouse->button(), mouse->modifiers(), pos.x(), pos.y());
    }
    return TControl::eventFilter(watched, event);
}

void TStringGrid::keyPressEvent(QKeyEvent* event)
{
    // A handled key is accepted and stops here; any other key gets the view's usual navigation.
    if (KeyDown(event->key(), event->modifiers())) {
        event->accept();
        return;
    }
    TControl::keyPressEvent(event);
}

// With Editing off, no trigger opens an editor, and flags() also withholds ItemIsEditable.
void TStringGrid::UpdateEditTriggers()
{
    // Never on a click of the selected cell: Windows grids start editing on a key or a double click.
    setEditTriggers(m_editing ? QAbstractItemView::DoubleClicked | QAbstractItemView::AnyKeyPressed |
                                    QAbstractItemView::EditKeyPressed
                              : QAbstractItemView::NoEditTriggers);
}
