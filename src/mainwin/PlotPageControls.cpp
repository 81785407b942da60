/*
 * Builds the plot page's widgets on the given sheet and lays them out, returning pointers to them.
 * A fixed-width left panel holds the grid over a notes memo. To its right is the chart, with a
 * vertical track bar between a scale label and an auto checkbox, and below it a row with a scroll
 * bar, a frame button and an x-auto checkbox. The frame button opens a popup of radio items tagged
 * with their position.
 */
#include "mainwin/PlotPageControls.h"

#include "mainwin/ChartPanel.h"
#include "session/ChannelRows.h"
#include "ui/Buttons.h"
#include "ui/Chart.h"
#include "ui/Containers.h"
#include "ui/DialogComponents.h"
#include "ui/Labels.h"
#include "ui/Memo.h"
#include "ui/Menus.h"
#include "ui/PageControl.h"
#include "ui/Ranges.h"
#include "ui/StringGrid.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <array>

PlotPageControls BuildPlotPageControls(TComponentOwner* owner, TTabSheet* page, QWidget* window)
{
    PlotPageControls c;
    c.LeftPanel = new TPanel(owner, QStringLiteral("LeftPanel"), page);
    c.GGrid = new TStringGrid(owner, QStringLiteral("GGrid"), c.LeftPanel);
    c.GGrid->SetColCount(GridColumnCount);
    c.GGrid->SetRowCount(1);
    c.GGrid->SetDefaultRowHeight(20);
    // Visibility and Tracking wide enough for their header in either language.
    const int widths[GridColumnCount] = {20, 20, 20, 50, 60, 76, 58, 85};
    // The width starts at 4 and adds each column; with the eight widths listed that is 4 + 389 =
    // 393.
    int gridWidth = 4;
    for (int col = 0; col < GridColumnCount; ++col) {
        c.GGrid->SetColWidths(col, widths[col]);
        gridWidth += widths[col];
    }
    // Fixes the grid at 393 + 20 = 413, so it never widens with the window and the plot area takes
    // the rest.
    c.GGrid->setFixedWidth(gridWidth + 20);
    c.NotesMemo = new TMemo(owner, QStringLiteral("NotesMemo"), c.LeftPanel);
    auto* left = new QVBoxLayout(c.LeftPanel);
    left->setContentsMargins(0, 0, 0, 0);
    // The grid and the memo share the panel's height 3 to 1.
    left->addWidget(c.GGrid, 3);
    left->addWidget(c.NotesMemo, 1);
    c.ColorDialog = new TColorDialog(owner, QStringLiteral("ColorDialog"), window);
    // Unlike the other components, the chart gets no owner, so its object name is set directly.
    c.Chart = new TChart(page);
    c.Chart->setObjectName(QStringLiteral("Chart"));
    // Parented to the chart and added to no layout, so the button sits on the chart itself.
    c.ExpanderBtn = new TToolButton(owner, QStringLiteral("ExpanderBtn"), c.Chart);
    c.TrackBar = new TTrackBar(owner, QStringLiteral("TrackBar"), page, Qt::Vertical);
    c.stYScale = new TStaticText(owner, QStringLiteral("stYScale"), page);
    c.cbYAuto = new TCheckBox(owner, QStringLiteral("cbYAuto"), page);
    c.ScrollBar = new TScrollBar(owner, QStringLiteral("ScrollBar"), page);
    c.ScrollBar->SetMin(0);
    c.ScrollBar->SetMax(100);
    // Range 0 to 100 with the position at 100, so the bar starts at its end.
    c.ScrollBar->SetPosition(100);
    c.FrameBtn = new TToolButton(owner, QStringLiteral("FrameBtn"), page);
    c.FramePopup = new TPopupMenu(owner, QStringLiteral("FramePopup"), window);
    const std::array<const char*, ChartPanel::FrameCount> frameItems = {"FramePopupItem", "N151", "N301", "N11", "N21"};
    // Each item takes its object name from the array, in order, and its tag equals its position, 0
    // to FrameCount - 1.
    for (int i = 0; i < ChartPanel::FrameCount; ++i) {
        auto* item =
            new TMenuItem(owner, QString::fromLatin1(frameItems[static_cast<size_t>(i)]), c.FramePopup, window);
        item->SetRadioItem(true);
        item->SetTag(i);
    }
    c.FrameBtn->setMenu(c.FramePopup);
    // A click opens the menu at once instead of needing the button's arrow.
    c.FrameBtn->setPopupMode(QToolButton::InstantPopup);
    c.cbXAuto = new TCheckBox(owner, QStringLiteral("cbXAuto"), page);

    auto* scale = new QVBoxLayout;
    scale->addWidget(c.stYScale);
    scale->addWidget(c.TrackBar, 1);
    scale->addWidget(c.cbYAuto);
    auto* chartRow = new QHBoxLayout;
    chartRow->addWidget(c.Chart, 1);
    chartRow->addLayout(scale);
    auto* frameRow = new QHBoxLayout;
    frameRow->addWidget(c.ScrollBar, 1);
    frameRow->addWidget(c.FrameBtn);
    frameRow->addWidget(c.cbXAuto);
    auto* right = new QVBoxLayout;
    right->addLayout(chartRow, 1);
    right->addLayout(frameRow);
    // The left panel keeps its fixed width, and the chart column takes all spare width through its
    // stretch factor of 1.
    auto* plot = new QHBoxLayout(page);
    plot->addWidget(c.LeftPanel);
    plot->addLayout(right, 1);
    return c;
}
