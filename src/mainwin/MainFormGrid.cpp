// The channel grid: painting its cells and what a click on each column does (which quantities are
// polled, the curve colours, which curves are shown and which one the chart follows).

#include "mainwin/MainForm.h"

#include "mainwin/ChannelRows.h"
#include "ui/Chart.h"
#include "ui/DialogColor.h"
#include "ui/DialogComponents.h"
#include "ui/StringGrid.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <array>

namespace {

// This is the side of each square cell picture in pixels; GGridDrawCell centres a picture by
// subtracting half of it, 8.
constexpr int ImageSize = 16;

// The cell pictures, by image index: polling off and on (0, 1), visibility off (2, also tracking off),
// visibility on (3), polling off and on while recording (4, 5: the same boxes, greyed and locked),
// tracking on (6).
enum CellImage { PollOff = 0, PollOn = 1, Hidden = 2, Shown = 3, PollOffLocked = 4, PollOnLocked = 5, Tracked = 6 };

// Each picture is painted on a transparent square. The locked poll boxes use grey pen and fill,
// and an index outside the enum gives an empty image.
QImage DrawCellImage(int index)
{
    QImage image(ImageSize, ImageSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const bool locked = index == PollOffLocked || index == PollOnLocked;
    switch (index) {
    case PollOff:
    case PollOn:
    case PollOffLocked:
    case PollOnLocked: {
        p.setPen(QPen(locked ? QColor(150, 150, 150) : QColor(60, 60, 60), 1));
        p.setBrush(locked ? QColor(225, 225, 225) : Qt::white);
        // Coordinates ending in .5 put the one-pixel border on pixel centres, so the antialiased
        // box edges stay sharp.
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

// The seven pictures are drawn once, on the first call, through the static initialiser; index must
// be 0 to 6, because std::array's operator[] does no range check.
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

bool CellIsOn(const QString& text)
{
    // Any text other than CellOff counts as on, including text that was never set to CellOn.
    return text != CellOff;
}

} // namespace

// The grid is read-only and single-cell; painting and clicks are sent to GGridDrawCell and
// GGridMouseDown.
void TMainFrm::WireChannelGrid()
{
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSize(8);
    font.setBold(true);
    GGrid->setFont(font);
    GGrid->SetEditing(false);
    GGrid->SetRangeSelect(false);
    GGrid->SetOnDrawCell([this](QPainter& canvas, int col, int row, const QRect& rect, TGridDrawState state) {
        GGridDrawCell(canvas, col, row, rect, state);
    });
    connect(GGrid, &TStringGrid::MouseDown, this,
            [this](Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y) {
                GGridMouseDown(button, shift, x, y);
            });
    ColorDialog = new TColorDialog(this, QStringLiteral("ColorDialog"), this);
}

// Data rows come in blocks of six that alternate between a blue and a grey set. Label columns
// (before ColKind) get the darker shade, and the other columns alternate by row. For example, row
// 1 has index 0 and is blue, while row 7 has index 6, 6/6 = 1, and is grey.
QColor TMainFrm::CellBackground(int col, int row) const
{
    if (row < 1)
        return GGrid->palette().color(QPalette::Button);
    const int index = row - 1;
    const bool oddModule = index / 6 % 2 == 1;
    if (col < ColKind)
        return oddModule ? QColor(216, 219, 222) : QColor(206, 217, 242);
    // Rows at even index (rows 1, 3, 5 and so on) get the lighter shade of their set.
    const bool vRow = index % 2 == 0;
    if (vRow)
        return oddModule ? QColor(239, 239, 239) : QColor(234, 239, 250);
    return oddModule ? QColor(230, 230, 230) : QColor(223, 230, 247);
}

void TMainFrm::GGridDrawCell(QPainter& canvas, int col, int row, const QRect& rect, int /*state*/)
{
    canvas.fillRect(rect, CellBackground(col, row));
    const QString text = GGrid->Cells(col, row);
    QFont bold = GGrid->font();
    bold.setBold(true);
    // In the header row, only columns from ColPolling on draw their text.
    if (row == 0) {
        if (col >= ColPolling) {
            canvas.setFont(bold);
            canvas.setPen(Qt::black);
            canvas.drawText(rect, Qt::AlignCenter | Qt::TextSingleLine, text);
        }
        return;
    }
    const auto drawImage = [&](int index) {
        // The picture is centred across the cell and placed 1 pixel below its top.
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
        // Each locked picture is its unlocked picture plus 4. For example, PollOn (1) + 4 = 5 =
        // PollOnLocked while recording.
        drawImage((CellIsOn(text) ? PollOn : PollOff) + (Recording ? PollOffLocked : 0));
        break;
    case ColColor: {
        // A cell that is not a number paints black.
        bool ok = false;
        const int color = text.toInt(&ok);
        // The swatch is inset 15 pixels left and right and 5 pixels top and bottom.
        canvas.fillRect(rect.adjusted(15, 5, -15, -5), ColorFromTColor(ok ? color : 0));
        break;
    }
    case ColVisibility:
        drawImage(CellIsOn(text) ? Shown : Hidden);
        break;
    case ColTracking:
        drawImage(CellIsOn(text) ? Tracked : Hidden);
        break;
    case ColResult:
        canvas.setFont(GGrid->font());
        // ResultColors is indexed by grid row, and SetResult stores 0 for a valid value and 255
        // for an invalid one; rows it does not cover draw with colour 0.
        canvas.setPen(ColorFromTColor(row < static_cast<int>(ResultColors.size()) ? ResultColors[row] : 0));
        canvas.drawText(rect, Qt::AlignCenter | Qt::TextSingleLine, text);
        break;
    default:
        break;
    }
}

// The click is mapped to a cell, and clicks on the header or past the last channel row are
// ignored. Series[row - 1] is the curve of that row, since grid rows start at 1.
void TMainFrm::GGridMouseDown(Qt::MouseButton /*button*/, Qt::KeyboardModifiers /*shift*/, int x, int y)
{
    int col = -1;
    int row = -1;
    GGrid->MouseToCell(x, y, col, row);
    if (row < 1 || row > ChannelRowCount)
        return;
    TChartSeries* series = Series[row - 1];
    switch (col) {
    case ColPolling: {
        // The polled set stays fixed while recording, because StartRecordTable built the record's
        // columns from it.
        if (Recording)
            return;
        const bool on = !CellIsOn(GGrid->Cells(ColPolling, row));
        GGrid->SetCells(ColPolling, row, on ? CellOn : CellOff);
        if (on) {
            // Turning polling on also shows the curve; turning it off clears the row's result.
            series->SetActive(true);
            GGrid->SetCells(ColVisibility, row, CellOn);
        } else {
            GGrid->SetCells(ColResult, row, NoValue);
        }
        AutoScroll();
        break;
    }
    case ColColor: {
        bool ok = false;
        const int color = GGrid->Cells(ColColor, row).toInt(&ok);
        ColorDialog->SetColor(ok ? color : 0);
        // The colour is changed only if the dialog is confirmed.
        if (ColorDialog->Execute(this)) {
            GGrid->SetCells(ColColor, row, QString::number(ColorDialog->Color()));
            series->SetColor(ColorFromTColor(ColorDialog->Color()));
        }
        break;
    }
    case ColVisibility: {
        const bool shown = !CellIsOn(GGrid->Cells(ColVisibility, row));
        GGrid->SetCells(ColVisibility, row, shown ? CellOn : CellOff);
        series->SetActive(shown);
        // Tracking requires a visible curve, so hiding the tracked curve also ends tracking.
        if (!shown && CellIsOn(GGrid->Cells(ColTracking, row))) {
            GGrid->SetCells(ColTracking, row, CellOff);
            SetTrackedRow(0);
        }
        AutoScroll();
        break;
    }
    case ColTracking: {
        // Clicking the tracking cell of a hidden curve does nothing.
        if (!CellIsOn(GGrid->Cells(ColVisibility, row)))
            return;
        int tracked = 0;
        // GetTrackedRow leaves tracked at 0 when nothing is tracked, so the check below skips
        // clearing an old mark in that case.
        if (GetTrackedRow(tracked) && tracked == row) {
            GGrid->SetCells(ColTracking, row, CellOff);
            SetTrackedRow(0);
        } else {
            if (tracked > 0)
                GGrid->SetCells(ColTracking, tracked, CellOff);
            GGrid->SetCells(ColTracking, row, CellOn);
            SetTrackedRow(row);
        }
        // Any zoom is undone, so that the chart can follow the newly tracked curve.
        if (Chart->Zoomed())
            Chart->UndoZoom();
        AutoScroll();
        break;
    }
    default:
        break;
    }
}

bool TMainFrm::GetTrackedRow(int& row) const
{
    // A TrackedRow of 0 means nothing is tracked, since grid rows start at 1.
    if (TrackedRow == 0)
        return false;
    row = TrackedRow;
    return true;
}

void TMainFrm::SetTrackedRow(int row)
{
    TrackedRow = row;
}

TChartSeries* TMainFrm::TrackedSeries() const
{
    int row = 0;
    // Rows start at 1 and Series starts at 0, hence row - 1.
    return GetTrackedRow(row) ? Series[static_cast<size_t>(row - 1)] : nullptr;
}

void TMainFrm::ClearTracking()
{
    TrackedRow = 0;
    // Only rows 1 to ChannelRowCount are cleared; the header row keeps its text.
    for (int row = 1; row <= ChannelRowCount; ++row)
        GGrid->SetCells(ColTracking, row, CellOff);
}
