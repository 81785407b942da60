#pragma once
// The channel grid on the plot page draws the channel table and turns clicks on its cells into changes
// of it: Polling (locked while recording), the curve colour through the colour dialog, Visibility and
// Tracking. The cell texts are the table shown; nothing reads them back. It draws the grid's cells and
// takes its clicks itself, and follows the table's changes and the start and end of recording.

#include <QObject>
#include <Qt>

class ChannelTable;
class ChartPanel;
class QColor;
class QPainter;
class QRect;
class QString;
class Recorder;
class TColorDialog;
class TStringGrid;

class ChannelGrid : public QObject {
    Q_OBJECT

public:
    ChannelGrid(TStringGrid& grid, TColorDialog& colorDialog, ChannelTable& channels, ChartPanel& chart,
                const Recorder& recorder);

    // Sets the grid's look and appends the row of one quantity (index 0 to 23).
    void Prepare();
    void AddChannelRow(int index);
    // The header texts of the switch and value columns.
    void SetHeaders(const QString& polling, const QString& color, const QString& visibility, const QString& tracking,
                    const QString& result);
    // The cells of a row from the table.
    void ShowRow(int row);
    void DrawCell(QPainter& canvas, int col, int row, const QRect& rect) const;
    // Any button acts on the cell under the pointer (grid client coordinates).
    void MouseDown(int x, int y);

private:
    QColor CellBackground(int col, int row) const;

    TStringGrid& m_grid;
    TColorDialog& m_colorDialog;
    ChannelTable& m_channels;
    ChartPanel& m_chart;
    const Recorder& m_recorder;
};
