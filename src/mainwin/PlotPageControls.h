#pragma once
// The components of the plot page ("GraphTab"), named as the window's translation data names them, and
// the function that builds them: the channel grid with the notes under it on the left, the chart with
// its scale and frame controls on the right.

class QWidget;
class TChart;
class TCheckBox;
class TColorDialog;
class TComponentOwner;
class TMemo;
class TPanel;
class TPopupMenu;
class TScrollBar;
class TStaticText;
class TStringGrid;
class TTabSheet;
class TToolButton;
class TTrackBar;

struct PlotPageControls {
    TPanel* LeftPanel = nullptr; // the grid and the notes
    TStringGrid* GGrid = nullptr;
    TMemo* NotesMemo = nullptr;
    TColorDialog* ColorDialog = nullptr;
    TChart* Chart = nullptr;
    TToolButton* ExpanderBtn = nullptr; // on the chart: shows or hides the left panel
    TTrackBar* TrackBar = nullptr;
    TStaticText* stYScale = nullptr;
    TCheckBox* cbYAuto = nullptr;
    TScrollBar* ScrollBar = nullptr;
    TToolButton* FrameBtn = nullptr;
    TPopupMenu* FramePopup = nullptr; // one item per frame of ChartPanel, tagged with its index
    TCheckBox* cbXAuto = nullptr;
};

// Builds the page's components on the sheet `page`, owned by `owner`; the colour dialog and the frame
// menu belong to `window`. The texts the translation data holds are left to it.
PlotPageControls BuildPlotPageControls(TComponentOwner* owner, TTabSheet* page, QWidget* window);
