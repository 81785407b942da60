#pragma once
// The plot page's chart: one curve per channel row, the Y scale (a step of the track bar, or automatic
// over the shown curves or the tracked one), the time frame (a length from the frame menu, or the whole
// record), scrolling back in time, following the newest values, undoing a zoom, the statistics of a
// clicked curve, printing and copying.
//
// It drives the page's chart controls and its two timers, which the window makes and hands over, and
// handles their events; it follows the channel table: shown, tracked and coloured curves are the
// table's rows.

#include "base/DateTime.h"
#include "mainwin/PlotPageControls.h"
#include "mainwin/RecordFilesChart.h"
#include "session/ChannelRows.h"
#include "session/RecordChart.h"

#include <QObject>
#include <QString>

#include <array>
#include <limits>

class ChannelTable;
class Reporter;
class TChartSeries;
class TMenuItem;
class TStatusBar;
class TTimer;

class ChartPanel : public QObject, public RecordChart, public RecordFilesChart {
    Q_OBJECT

public:
    // Y scale steps of the track bar.
    static constexpr int ScaleSteps = 12;
    // Time frames of the frame menu: 5, 15, 30, 60 and 120 minutes.
    static constexpr int FrameCount = 5;

    // The mean and RMS deviation of a curve over the time range in view, and the times of the first and
    // last point counted; NaN when fewer than three points count.
    struct StatisticsResult {
        double Mean = std::numeric_limits<double>::quiet_NaN();
        double Rms = std::numeric_limits<double>::quiet_NaN();
        double Left = 0;
        double Right = 0;
    };

    // Takes the plot page's chart controls, the two timers and the status bar (whose statistics panel it
    // writes).
    ChartPanel(const PlotPageControls& page, TTimer& yAutoTimer, TTimer& statisticTimer, TStatusBar& statusBar,
               ChannelTable& channels, Reporter& reporter, QObject* parent = nullptr);

    // Length in days of a frame of the frame menu.
    static double FrameLengthOf(int frameIndex);

    // The curves, one per channel row (index = row - 1), made once.
    void CreateSeries(int index);
    TChartSeries* Series(int index) const { return m_series[static_cast<size_t>(index)]; }
    // The curve of the tracked row; null when no row is tracked.
    TChartSeries* TrackedSeries() const;

    // The start state from the settings file's "Chart" values.
    void Start(int maxY, int scaleStep, int frameIndex);
    int MaxY() const;
    int ScaleStep() const;
    int FrameIndex() const { return m_frameIndex; }
    double FrameLength() const { return m_frameLength; }
    double FrameXMax() const { return m_frameXMax; }
    double FrameXMin() const { return m_frameXMin; }
    int ScrollPos() const { return m_scrollPos; }
    double YLimit() const { return m_yLimit; }
    const QString& StatusText() const { return m_statusText; }

    void TrackBarChange();
    // The scale label names the track bar's step (a language switch puts the designed text back).
    void ShowScaleCaption();
    // Automatic Y switched on or off (starts or stops the automatic-Y timer).
    void cbYAutoClick();
    void YAutoTimerTimer();
    void FramePopupItemClick(TMenuItem* item);
    void cbXAutoClick();
    void ScrollBarChange();
    void ChartUndoZoom();
    // A zoomed chart is un-zoomed (its undo-zoom event follows).
    void UndoZoom();
    void ChartClick();
    void UpdateTimeFormat() override;
    // The largest X of the shown curves; 0 when they hold no point.
    double LastX() const;
    void SeriesClick(TChartSeries* series, int valueIndex, Qt::MouseButton button);
    void StatisticTimerTimer();
    StatisticsResult CalcStatistics(const TChartSeries& series) const;
    // The index of the first point whose X is not below x; -1 when every X is below it.
    static int FindXIndex(const TChartSeries& series, double x);
    void AutoScroll();
    void PrintActionExecute(QWidget* window);
    void CopyActionExecute();
    // A change of the channel table's row: its curve's colour and visibility, and the view when the
    // tracked row changed.
    void ShowRow(int row);

    // RecordChart
    bool Empty() const override;
    double LastPointX() const override;
    void StartAt(TDateTime origin) override;
    void AddCycle(TDateTime t, const std::vector<int>& rows, const std::vector<double>& values) override;

    // RecordFilesChart
    void ClearCurves() override;
    int CurveCount() const override { return ChannelRowCount; }
    void TakePoints(TChartStore&& points) override;
    void ShowOpenedRecord() override;

private:
    void ApplyAutomaticY();
    // Sets the bottom axis to the frame of the chosen length.
    void ApplyFrame();

    PlotPageControls m_ui;
    TTimer& m_yAutoTimer;
    TTimer& m_statisticTimer;
    TStatusBar& m_statusBar;
    ChannelTable& m_channels;
    Reporter& m_reporter;
    std::array<TChartSeries*, ChannelRowCount> m_series{};
    double m_yLimit = 15000;
    int m_frameIndex = 0;
    double m_frameLength = 0;
    double m_frameXMax = 1.0;
    double m_frameXMin = 0.0;
    int m_scrollPos = 0;
    QString m_statusText;
};
