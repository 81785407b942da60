#pragma once
// The components of the module settings page ("OptionsTab"), named as the window's translation data
// names them, and the function that builds them.

class QWidget;
class TButton;
class TComboBox;
class TComponentOwner;
class TEdit;
class TGroupBox;
class TPanel;
class TPopupMenu;
class TProgressBar;
class TStaticText;
class TTabControl;
class TTabSheet;
class TValueListEditor;

struct ModulePageControls {
    // The progress bar of a write (QueryProgress) runs from 0 to this.
    static constexpr int ProgressMax = 16;
    // The widths of the coefficient list's name and value columns (SensorView).
    static constexpr int NameColumnWidth = 115;
    static constexpr int ValueColumnWidth = 125;

    TTabSheet* OptionsTab = nullptr;
    TTabControl* TabControl = nullptr; // one tab per module
    TGroupBox* ModuleGroupBox = nullptr;
    TStaticText* StaticText1 = nullptr;
    TComboBox* cbModuleChannel = nullptr;
    TGroupBox* gbChannelSettings = nullptr;
    TStaticText* stMeasMode = nullptr;
    TComboBox* cbMeasMode = nullptr;
    TStaticText* stSensor = nullptr;
    TComboBox* cbSensor = nullptr;
    TButton* ReadOptionsBtn = nullptr;
    TButton* WriteOptionsBtn = nullptr;
    TGroupBox* GroupBox10 = nullptr;
    TStaticText* StaticText13 = nullptr;
    TEdit* edFilterSize = nullptr;
    TStaticText* StaticText14 = nullptr;
    TEdit* edFilterLevel = nullptr;
    TButton* ReadFParamBtn = nullptr;
    TButton* WriteFParamBtn = nullptr;
    TStaticText* StaticText16 = nullptr;
    TValueListEditor* SensorView = nullptr;
    TButton* SetStdCoefBtn = nullptr;
    TPopupMenu* StdCoefPopup = nullptr;
    TPanel* ProgressPnl = nullptr;
    TProgressBar* QueryProgress = nullptr;
};

// Builds the page's components on the sheet `page`, owned by `owner`; `window` receives the nominal
// sensor menu. The texts the translation data holds are left to it; the lists that read the same in
// every language are filled here.
ModulePageControls BuildModulePageControls(TComponentOwner* owner, TTabSheet* page, QWidget* window);
