#pragma once
// What the two fitting calculators (Callendar–Van Dusen and polynomial) have in common: the grid of 25
// calibration points (column 1 the exclusion sign, 2 the reference temperature, 3 the reading, 4 the
// deviation of the last error check), its drawing, mouse and keys, the collection and validation of the
// points, the fit and the error check around the window's own curve, the coefficient write into a module
// channel, and the calibration file's save and open. Each window builds its own coefficient controls and
// says how it fits, formats and evaluates its curve.

#include "calc/CalculatorShells.h"
#include "calc/ResultInputs.h"
#include "calibration/CalibrationFile.h"
#include "calibration/CurveFits.h"
#include "ui/StringGrid.h"

#include <vector>

class QPainter;
class TAction;
class TButton;
class TComboBox;
class TEdit;
class TGroupBox;
class TOpenDialog;
class TSaveDialog;
class TStaticText;
class TStatusBar;
class TToolBar;
class TToolButton;
class QVBoxLayout;

class TFitCalculatorForm : public TCalculatorShell {
    Q_OBJECT

public:
    static constexpr int GridCols = 5;
    static constexpr int GridRows = CalibrationPoints + 1;
    static constexpr int MinPoints = 5;

    // --- handlers ---
    // Rebuilds the module list (the previous choice kept when it still exists).
    void FormActivate() override;
    void SaveGeometry() override;
    void GridMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y, bool doubleClick);
    void GridKeyDown(int& key, Qt::KeyboardModifiers shift);
    void GridKeyPress(QChar key);
    void GridDrawCell(QPainter& canvas, int col, int row, const QRect& rect, TGridDrawState state);
    // Fits the coefficients, then checks the deviations and pauses.
    void CalcBtnClick();
    // The Error button: checks the deviations of the coefficients in the edits, and pauses once they are
    // shown.
    void ErrorBtnClick();
    void SaveBtnClick();
    void SaveActionExecute();
    void OpenActionExecute();
    void WriteCoefBtnClick();
    // After every language switch.
    void OnLangChange();

    // --- points ---
    bool IsRowEmpty(int row) const;
    // Collects the column's accepted numbers of the rows that are neither empty nor excluded, and their
    // rows into Rows (emptied first when clearRows is set); the first row whose cell is not a number, or -1.
    int ReadColumn(int col, std::vector<double>& values, bool clearRows);
    // The index of the first edit that is not a number, or -1.
    static int ReadCoefEdits(const std::vector<TEdit*>& edits, std::vector<double>& values);
    // Fills TRef, Values and Rows; false after a warning.
    bool CheckInput();
    void ClearCoefs();
    void ClearErrors();
    // The deviation of every point from the coefficients in the edits into column 4, the largest into
    // status panel 0; false after a warning.
    bool CheckErrors();

    // --- components ---
    TToolBar* ToolBar1;
    TToolButton* OpenBtn;
    TToolButton* SaveBtn;
    TToolButton* ToolButton1;
    TToolButton* CalcBtn;
    TToolButton* ErrorBtn;
    TStringGrid* Grid;
    TGroupBox* GroupBox2;
    TGroupBox* GroupBox1;
    TStaticText* StaticText1;
    TComboBox* cbMod;
    TStaticText* stDot;
    TComboBox* cbCnl;
    TButton* WriteCoefBtn;
    TStatusBar* StatusBar;
    TAction* SaveAction;
    TAction* OpenAction;
    TSaveDialog* SaveDlg;
    TOpenDialog* OpenDlg;

    // --- members ---
    std::vector<double> TRef;
    std::vector<double> Values;
    std::vector<int> Rows;
    // The fitted (new) coefficients' edits and values.
    std::vector<TEdit*> CoefEdits;
    std::vector<double> Coefs;
    double MaxError = 0;
    int MaxErrorRow = 0;
    std::vector<unsigned> Modules;

protected:
    TFitCalculatorForm(TCalculatorHost& host, const QString& formName, QWidget* parent);

    // The designed values of the shared components (both windows are designed in Russian).
    void BuildSharedComponents(const QString& fileExtension);
    // What the stored form gives the translation component of a window designed in Russian.
    static TtrStoredProperties DesignedInRussian();
    // The right-hand column between the grid and the status bar, for the window's own group boxes.
    QVBoxLayout* RightColumn() const { return m_right; }
    // After loading: column widths, point numbers, geometry.
    void FormCreate();

    // The readings of column 3 made into resistances; false after a warning.
    virtual bool CheckReadings() { return true; }
    virtual TFitResult FitCoefficients() const = 0;
    virtual QString FormatCoefficient(int index, double value) const = 0;
    // The temperature of a reading with Coefs.
    virtual double PointTemperature(double value) const = 0;
    // The key of the largest deviation's text ("IDS_3" / "IDS_4").
    virtual QString MaxErrorKey() const = 0;
    virtual TCalibrationLayout FileLayout() const = 0;
    // Column 3's header lines.
    virtual QString ReadingName() const;
    virtual QString ReadingUnit() const;
    // What the window keeps in a file beyond the grid and the new coefficients.
    virtual void SheetFromControls(TCalibrationSheet&) const {}
    virtual void ControlsFromSheet(const TCalibrationSheet&) {}

    // After any change of what the deviations are computed from: they go when it differs from what they
    // were computed from.
    void InputChanged() { m_deviations.InputsChanged(); }

    // The text of the window's translation component by key.
    QString Text(const QString& key) const;
    void Warn(int message);
    void FocusCell(int col, int row);

private:
    // The deviations' inputs as one text: the grid's signs, references and readings, the coefficients and
    // what the window keeps in a file beyond them.
    QString DeviationInputs() const;
    void ToggleSign(int row);
    // Whole file written, or an error box; true when written.
    bool SaveToFile(const QString& fileName);
    void ShowFileCaption(const QString& fileName);

    QVBoxLayout* m_right = nullptr;
    // Column 4 and status panel 0.
    ResultInputs m_deviations{[this] { return DeviationInputs(); }, [this] { ClearErrors(); }};
};
