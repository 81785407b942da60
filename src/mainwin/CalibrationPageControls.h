#pragma once
// The components of the calibration page ("ClbLogTab"), named as the window's translation data names
// them, and the function that builds them.

class QWidget;
class TButton;
class TComponentOwner;
class TGroupBox;
class TMemo;
class TOpenDialog;
class TSaveDialog;
class TTabSheet;

struct CalibrationPageControls {
    TGroupBox* GroupBox1 = nullptr; // the calibration log
    TButton* ClbLogReadBtn = nullptr;
    TButton* ClbLogDeleteBtn = nullptr;
    TGroupBox* GroupBox2 = nullptr; // the coefficients
    TButton* ClbCoefReadBtn = nullptr;
    TButton* ClbCoefWriteBtn = nullptr;
    TMemo* ClbLogMemo = nullptr; // the page's text
    TSaveDialog* SaveAllCoefDlg = nullptr;
    TOpenDialog* OpenAllCoefDlg = nullptr;
};

// Builds the page's components on the sheet `page`, owned by `owner`; the dialogs belong to `window`.
CalibrationPageControls BuildCalibrationPageControls(TComponentOwner* owner, TTabSheet* page, QWidget* window);
