/*
 * Draws and handles the channel grid: each appended row shows one channel quantity, and the switch
 * columns are drawn as 16-pixel pictures rather than as their cell texts. DrawCell paints every
 * cell from the channel table's current state, using the stored texts only for the header, the
 * label columns and the result column. MouseDown turns a click into a change of the ChannelTable,
 * and the table's RowChanged signal brings that row's texts back through ShowRow. The start or end
 * of a recording only repaints, since the polling pictures depend on it.
 */
#include "mainwin/ChannelGrid.h"

#include "mainwin/ChartPanel.h"
#include "protocol/Helper.h"
#include "session/ChannelRows.h"
#include "session/ChannelTable.h"
#include "session/Recorder.h"
#include "ui/DialogColor.h"
#include "ui/DialogComponents.h"
#include "ui/StringGrid.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <array>

namespace {

// Side of every cell picture in pixels; DrawCell centres a picture by subtracting 8, half this
// size.
constexpr int ImageSize = 16;

// The cell pictures, by image index: polling off and on (0, 1), visibility off (2, also tracking off),
// visibility on (3), polling off and on while recording (4, 5: the same boxes, greyed and locked),
// tracking on (6).
enum CellImage { PollOff = 0, PollOn = 1, Hidden = 2, Shown = 3, PollOffLocked = 4, PollOnLocked = 5, Tracked = 6 };

// Paints one picture on a transparent 16x16 image; an index outside the enum gives a blank image.
// The 0.5 offsets put the box's 1-pixel outline on pixel centres, so it stays sharp under
// antialiasing.
QImage DrawCellImage(int index)
{
    QImage image(ImageSize, ImageSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The locked pictures are the same box and tick, drawn in grey tones.
    const bool locked = index == PollOffLocked || index == PollOnLocked;
    switch (index) {
    case PollOff:
    case PollOn:
    case PollOffLocked:
    case PollOnLocked: {
        p.setPen(QPen(locked ? QColor(150, 150, 150) : QColor(60, 60, 60), 1));
        p.setBrush(locked ? QColor(225, 225, 225) : Qt::white);
        p.drawRect(QRectF(2.5, 2.5, 11, 11));
        if (index == PollOn || index == PollOnLocked) {
            p.setPen(QPen(locked ? QColor(120, 120, 120) : QColor(0, 140, 0), 2));
            QPainterPath tick;
            tick.moveTo(4.5, 8);
            tick.lineTo(7, 10.5);
            tick.lineTo(11.5, 5);
            p.setBrush(Qt::NoBrush);
            p.drawPath(tick);
        }
        break;
    }
    case Hidden:
        p.setPen(QPen(QColor(170, 170, 170), 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(4, 4, 8, 8));
        break;
    case Shown:
        p.setPen(QPen(QColor(40, 40, 40), 1.2));
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(1, 4, 14, 8));
        p.setBrush(QColor(30, 90, 200));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QRectF(5, 5, 6, 6));
        break;
    // A red circle with crosshair lines through the image centre (8, 8).
    case Tracked:
        p.setPen(QPen(QColor(200, 0, 0), 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(3, 3, 10, 10));
        p.drawLine(QPointF(8, 0.5), QPointF(8, 15.5));
        p.drawLine(QPointF(0.5, 8), QPointF(15.5, 8));
        break;
    default:
        break;
    }
    return image;
}

// The seven pictures are drawn once, on first use, and kept for the program's life; index must be
// 0 to 6, as it is not checked.
const QImage& MiscImage(int index)
{
    static const std::array<QImage, 7> images = [] {
        std::array<QImage, 7> all;
        for (int i = 0; i < 7; ++i)
            all[static_cast<size_t>(i)] = DrawCellImage(i);
        return all;
    }();
    return images[static_cast<size_t>(index)];
}

} // namespace

// The grid draws every cell through DrawCell, ignoring the draw state, and hands each mouse-down
// position to MouseDown whatever the button.
ChannelGrid::ChannelGrid(TStringGrid& grid, TColorDialog& colorDialog, ChannelTable& channels, ChartPanel& chart,
                         const Recorder& recorder)
    : m_grid(grid), m_colorDialog(colorDialog), m_channels(channels), m_chart(chart), m_recorder(recorder)
{
    m_grid.SetOnDrawCell([this](QPainter& canvas, int col, int row, const QRect& rect, TGridDrawState) {
        DrawCell(canvas, col, row, rect);
    });
    connect(&m_grid, &TStringGrid::MouseDown, this,
            [this](Qt::MouseButton, Qt::KeyboardModifiers, int x, int y) { MouseDown(x, y); });
    connect(&m_channels, &ChannelTable::RowChanged, this, &ChannelGrid::ShowRow);
    // The polling boxes are locked while recording.
    connect(&m_recorder, &Recorder::RecordingChanged, this, [this] { m_grid.viewport()->update(); });
}

void ChannelGrid::Prepare()
{
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSize(8);
    font.setBold(true);
    m_grid.setFont(font);
    m_grid.SetEditing(false);
    m_grid.SetRangeSelect(false);
}

// Rows come in pairs, V then T, with three pairs per module. For index 7: module 7/6+1 = 2, and 7
// is odd, so this is a T row with no channel number. Index 8 is a V row of channel 8%6/2+1 = 2.
// The Roman module number is written only on a module's first row (index 0, 6, 12, 18).
void ChannelGrid::AddChannelRow(int index)
{
    // The new row is appended at the end; CellBackground treats row - 1 as the channel index, so
    // rows are meant to be added in index order below the header row.
    const int row = m_grid.RowCount();
    m_grid.SetRowCount(row + 1);
    const int module = index / 6 + 1;
    const bool vRow = index % 2 == 0;
    if (index % 6 == 0)
        m_grid.SetCells(ColModule, row, IntToRoman(module));
    if (vRow)
        m_grid.SetCells(ColChannel, row, QString::number(index % 6 / 2 + 1));
    m_grid.SetCells(ColKind, row, vRow ? QStringLiteral("V") : QStringLiteral("T"));
    ShowRow(row);
}

void ChannelGrid::SetHeaders(const QString& polling, const QString& color, const QString& visibility,
                             const QString& tracking, const QString& result)
{
    m_grid.SetCells(ColPolling, 0, polling);
    m_grid.SetCells(ColColor, 0, color);
    m_grid.SetCells(ColVisibility, 0, visibility);
    m_grid.SetCells(ColTracking, 0, tracking);
    m_grid.SetCells(ColResult, 0, result);
}

void ChannelGrid::ShowRow(int row)
{
    // Rows the table rejects, or rows not yet added to the grid, are skipped, so a table signal
    // arriving before AddChannelRow does no harm.
    if (!ChannelTable::ValidRow(row) || row >= m_grid.RowCount())
        return;
    m_grid.SetCells(ColPolling, row, m_channels.Polled(row) ? CellOn : CellOff);
    m_grid.SetCells(ColColor, row, QString::number(m_channels.Color(row)));
    // Indexed by the visibility value's integer; the value 0 gets an empty cell.
    static const QString visibilityTexts[] = {QString(), CellOff, CellOn};
    m_grid.SetCells(ColVisibility, row, visibilityTexts[static_cast<int>(m_channels.VisibilityOf(row))]);
    m_grid.SetCells(ColTracking, row, m_channels.TrackedRow() == row ? CellOn : CellOff);
    m_grid.SetCells(ColResult, row, m_channels.HasValue(row) ? ResultText(m_channels.Value(row)) : NoValue);
    m_grid.viewport()->update();
}

// The header row takes the button colour. Below it, modules alternate between grey (odd module)
// and blue. The columns before ColKind are darker, and in the rest V rows are lighter than T rows.
// Example: row 8 is index 7, module 7/6 = 1 (odd, grey) and a T row, so a value cell is (230, 230,
// 230).
QColor ChannelGrid::CellBackground(int col, int row) const
{
    if (row < 1)
        return m_grid.palette().color(QPalette::Button);
    const int index = row - 1;
    const bool oddModule = index / 6 % 2 == 1;
    if (col < ColKind)
        return oddModule ? QColor(216, 219, 222) : QColor(206, 217, 242);
    const bool vRow = index % 2 == 0;
    if (vRow)
        return oddModule ? QColor(239, 239, 239) : QColor(234, 239, 250);
    return oddModule ? QColor(230, 230, 230) : QColor(223, 230, 247);
}

void ChannelGrid::DrawCell(QPainter& canvas, int col, int row, const QRect& rect) const
{
    canvas.fillRect(rect, CellBackground(col, row));
    const QString text = m_grid.Cells(col, row);
    QFont bold = m_grid.font();
    bold.setBold(true);
    // In the header only the columns from ColPolling on show text; the other header cells are just
    // filled.
    if (row == 0) {
        if (col >= ColPolling) {
            canvas.setFont(bold);
            canvas.setPen(Qt::black);
            canvas.drawText(rect, Qt::AlignCenter | Qt::TextSingleLine, text);
        }
        return;
    }
    const auto drawImage = [&](int index) {
        // A picture is centred horizontally and placed 1 pixel below the cell top.
        canvas.drawImage(QPoint(rect.left() + rect.width() / 2 - 8, rect.top() + 1), MiscImage(index));
    };
    switch (col) {
    case ColModule:
    case ColChannel:
    case ColKind:
        canvas.setFont(bold);
        canvas.setPen(Qt::black);
        canvas.drawText(rect.adjusted(5, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
        break;
    case ColPolling:
        // Adding PollOffLocked (4) turns pictures 0 and 1 into their locked forms 4 and 5 while
        // recording.
        drawImage((m_channels.Polled(row) ? PollOn : PollOff) + (m_recorder.Recording() ? PollOffLocked : 0));
        break;
    case ColColor:
        canvas.fillRect(rect.adjusted(15, 5, -15, -5), ColorFromTColor(m_channels.Color(row)));
        break;
    case ColVisibility:
        drawImage(m_channels.Visible(row) ? Shown : Hidden);
        break;
    case ColTracking:
        // An untracked row shows the same faint circle as a hidden one.
        drawImage(m_channels.TrackedRow() == row ? Tracked : Hidden);
        break;
    case ColResult:
        canvas.setFont(m_grid.font());
        // Red text marks a result that the table reports as not valid.
        canvas.setPen(m_channels.Valid(row) ? QColor(Qt::black) : QColor(255, 0, 0));
        canvas.drawText(rect, Qt::AlignCenter | Qt::TextSingleLine, text);
        break;
    default:
        break;
    }
}

void ChannelGrid::MouseDown(int x, int y)
{
    int col = -1;
    int row = -1;
    m_grid.MouseToCell(x, y, col, row);
    // col and row start at -1 in case MouseToCell leaves them unset; only rows that ValidRow
    // accepts take any action.
    if (!ChannelTable::ValidRow(row))
        return;
    switch (col) {
    case ColPolling: {
        if (m_recorder.Recording())
            return;
        // Switching polling on also makes the curve visible, and switching it off clears the row's
        // value.
        const bool on = !m_channels.Polled(row);
        m_channels.SetPolled(row, on);
        if (on)
            m_channels.SetVisible(row, true);
        else
            m_channels.ClearValue(row);
        m_chart.AutoScroll();
        break;
    }
    case ColColor:
        m_colorDialog.SetColor(m_channels.Color(row));
        // The colour changes only when the dialog is accepted.
        if (m_colorDialog.Execute(m_grid.window()))
            m_channels.SetColor(row, m_colorDialog.Color());
        break;
    case ColVisibility:
        m_channels.SetVisible(row, !m_channels.Visible(row));
        m_chart.AutoScroll();
        break;
    case ColTracking:
        // Only a visible row can be tracked. Clicking the tracked row again sets the tracked row
        // to 0, which means no row, and any zoom is undone before scrolling to the newest values.
        if (!m_channels.Visible(row))
            return;
        m_channels.SetTrackedRow(m_channels.TrackedRow() == row ? 0 : row);
        m_chart.UndoZoom();
        m_chart.AutoScroll();
        break;
    default:
        break;
    }
}
