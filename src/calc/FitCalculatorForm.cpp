/*
 * Holds what the fitting calculator windows share: the toolbar, the coefficient write box,
 * calibration files, and a five-column point grid. The grid columns are the row number, the
 * exclusion sign, the temperatures read into TRef, the readings read into Values, and the
 * deviations. Calculate runs CheckInput, which collects the included points and their grid rows
 * into Rows. It then fits with FitCoefficients, puts the formatted coefficients into CoefEdits and
 * the clipboard, and runs CheckErrors, which writes each point's deviation into column 4 and the
 * largest one into the status bar. m_deviations is marked computed after a successful check or a
 * file load, and cleared whenever input is rejected.
 */
#include "calc/FitCalculatorForm.h"

#include "base/AtomicFile.h"
#include "base/RegularFile.h"
#include "calc/CalculatorHost.h"
#include "calc/NumberRules.h"
#include "calibration/Deviations.h"
#include "i18n/TranslationComponents.h"
#include "ui/Action.h"
#include "ui/Buttons.h"
#include "ui/Clipboard.h"
#include "ui/ComboBox.h"
#include "ui/Containers.h"
#include "ui/DialogComponents.h"
#include "ui/Edits.h"
#include "ui/FormGeometry.h"
#include "ui/GridEditing.h"
#include "ui/GuiPause.h"
#include "ui/Labels.h"
#include "ui/StatusBar.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr int HeaderHeight = 48;
constexpr int RowHeight = 20;
constexpr int GridWidth = 400;
// Columns 2 and 3 get 0 here because FormCreate shares the remaining width between them.
constexpr int ColWidths[] = {30, 24, 0, 0, 84};
// After a calculation the window rests this long with its results shown: it paints, and what the user
// types or clicks meanwhile is taken afterwards.
constexpr int ResultPauseMs = 150;
// A calibration file is a few kilobytes; anything beyond this is not one, and is not read.
constexpr int64_t MaxFileSize = 16 << 20;
// Any non-empty text in column 1 counts as an exclusion, both for drawing and for ReadColumn.
const QString Sign = QStringLiteral(" \u00D7");
const QString MaxErrorFormat = QStringLiteral("|\u0394max| = %1.3f in line %d");
const QColor ExcludedColor(128, 128, 128);
const QColor RangeColor(216, 228, 248);

// Text with its top-left corner at (x, y), as the Windows canvas writes it.
void TextOut(QPainter& canvas, int x, int y, const QString& text)
{
    // Qt takes the baseline as y, so the font's ascent is added: with an ascent of 12, a top of 10
    // draws at baseline 22.
    canvas.drawText(x, y + canvas.fontMetrics().ascent(), text);
}

void CentredText(QPainter& canvas, const QRect& rect, int y, const QString& text)
{
    // For a rect 118 pixels wide and a text 30 wide, the text starts at left + 44.
    TextOut(canvas, rect.left() + (rect.width() - canvas.fontMetrics().horizontalAdvance(text)) / 2, y, text);
}

} // namespace

TFitCalculatorForm::TFitCalculatorForm(TCalculatorHost& host, const QString& formName, QWidget* parent)
    : TCalculatorShell(host, formName, parent)
{
    // Room for one entry per calibration point, the most ReadColumn can collect.
    TRef.reserve(CalibrationPoints);
    Values.reserve(CalibrationPoints);
    Rows.reserve(CalibrationPoints);
}

void TFitCalculatorForm::BuildSharedComponents(const QString& fileExtension)
{
    resize(720, 640);

    ToolBar1 = new TToolBar(this, QStringLiteral("ToolBar1"), this);
    ToolBar1->SetCaption(QStringLiteral("ToolBar1"));
    OpenAction = new TAction(this, QStringLiteral("OpenAction"), this);
    OpenAction->SetCaption(QStringLiteral("Открыть"));
    OpenAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    connect(OpenAction, &QAction::triggered, this, [this] { OpenActionExecute(); });
    SaveAction = new TAction(this, QStringLiteral("SaveAction"), this);
    SaveAction->SetCaption(QStringLiteral("Сохранить"));
    SaveAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    connect(SaveAction, &QAction::triggered, this, [this] { SaveActionExecute(); });

    OpenBtn = new TToolButton(this, QStringLiteral("OpenBtn"), ToolBar1);
    OpenBtn->SetAction(OpenAction);
    SaveBtn = new TToolButton(this, QStringLiteral("SaveBtn"), ToolBar1);
    SaveBtn->SetCaption(QStringLiteral("Сохранить"));
    // SaveBtn has no action and always asks for a name through SaveBtnClick. Ctrl+S goes through
    // SaveAction, which reuses a name it already has.
    connect(SaveBtn, &QToolButton::clicked, this, [this] { SaveBtnClick(); });
    ToolButton1 = new TToolButton(this, QStringLiteral("ToolButton1"), ToolBar1);
    ToolButton1->SetCaption(QStringLiteral("ToolButton1"));
    ToolButton1->SetStyle(TToolButton::tbsSeparator);
    CalcBtn = new TToolButton(this, QStringLiteral("CalcBtn"), ToolBar1);
    CalcBtn->SetCaption(QStringLiteral("Рассчитать"));
    CalcBtn->SetHint(QStringLiteral("Рассчитать коэффициенты и погрешности"));
    connect(CalcBtn, &QToolButton::clicked, this, [this] { CalcBtnClick(); });
    ErrorBtn = new TToolButton(this, QStringLiteral("ErrorBtn"), ToolBar1);
    ErrorBtn->SetCaption(QStringLiteral("Погрешность"));
    ErrorBtn->SetHint(QStringLiteral("Рассчитать только погрешности"));
    connect(ErrorBtn, &QToolButton::clicked, this, [this] { ErrorBtnClick(); });
    // The toolbar order is open, save, separator, calculate, deviations.
    for (QWidget* button :
         {static_cast<QWidget*>(OpenBtn), static_cast<QWidget*>(SaveBtn), static_cast<QWidget*>(ToolButton1),
          static_cast<QWidget*>(CalcBtn), static_cast<QWidget*>(ErrorBtn)})
        ToolBar1->addWidget(button);

    Grid = new TStringGrid(this, QStringLiteral("Grid"), this);
    Grid->SetColCount(GridCols);
    Grid->SetRowCount(GridRows);
    Grid->SetFixedCols(1);
    Grid->SetFixedRows(1);
    Grid->SetDefaultRowHeight(RowHeight);
    Grid->SetRangeSelect(true);
    Grid->setFixedWidth(GridWidth);
    // The exclusion signs are toggled, never typed.
    Grid->SetCanEditCell([](int col, int) { return col != 1; });
    Grid->SetOnDrawCell([this](QPainter& canvas, int col, int row, const QRect& rect, TGridDrawState state) {
        GridDrawCell(canvas, col, row, rect, state);
    });
    Grid->SetOnKeyDown([this](int& key, Qt::KeyboardModifiers shift) { GridKeyDown(key, shift); });
    // A single click passes doubleClick false and a double click passes true; only the double
    // click starts the in-place editor.
    connect(Grid, &TStringGrid::MouseDown, this,
            [this](Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y) {
                GridMouseDown(button, shift, x, y, false);
            });
    connect(Grid, &TStringGrid::MouseDoubleClick, this,
            [this](Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y) {
                GridMouseDown(button, shift, x, y, true);
            });

    GroupBox2 = new TGroupBox(this, QStringLiteral("GroupBox2"), this);

    GroupBox1 = new TGroupBox(this, QStringLiteral("GroupBox1"), this);
    GroupBox1->SetCaption(QStringLiteral("Запись коэффициентов"));
    GroupBox1->setFixedSize(270, 84);
    StaticText1 = new TStaticText(this, QStringLiteral("StaticText1"), GroupBox1);
    StaticText1->SetCaption(QStringLiteral("Модуль.Канал"));
    StaticText1->setGeometry(8, 24, 100, 20);
    cbMod = new TComboBox(this, QStringLiteral("cbMod"), GroupBox1);
    // These four entries hold only until the first FormActivate refills the list from the host.
    cbMod->Items()->Assign(
        QStringList{QStringLiteral("I"), QStringLiteral("II"), QStringLiteral("III"), QStringLiteral("IV")});
    cbMod->SetItemIndex(0);
    cbMod->setGeometry(115, 20, 50, 24);
    stDot = new TStaticText(this, QStringLiteral("stDot"), GroupBox1);
    stDot->SetCaption(QStringLiteral("."));
    stDot->setGeometry(170, 24, 8, 20);
    cbCnl = new TComboBox(this, QStringLiteral("cbCnl"), GroupBox1);
    // Channel indices 0..2 become channels 1..3 in WriteCoefBtnClick.
    cbCnl->Items()->Assign(QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    cbCnl->SetItemIndex(0);
    cbCnl->setGeometry(183, 20, 45, 24);
    WriteCoefBtn = new TButton(this, QStringLiteral("WriteCoefBtn"), GroupBox1);
    WriteCoefBtn->SetCaption(QStringLiteral("Записать"));
    WriteCoefBtn->setGeometry(8, 50, 100, 26);
    connect(WriteCoefBtn, &QPushButton::clicked, this, [this] { WriteCoefBtnClick(); });

    StatusBar = new TStatusBar(this, QStringLiteral("StatusBar"), this);
    StatusBar->AddPanel(180);
    StatusBar->AddPanel(50);

    const QString filter = QStringLiteral("Файлы градуировки (*.%1)|*.%1|Все файлы (*.*)|*.*").arg(fileExtension);
    SaveDlg = new TSaveDialog(this, QStringLiteral("SaveDlg"), this);
    SaveDlg->SetDefaultExt(fileExtension);
    SaveDlg->SetFilter(filter);
    SaveDlg->SetTitle(QStringLiteral("Сохранение градуировки"));
    SaveDlg->SetOptions(ofOverwritePrompt | ofHideReadOnly);
    OpenDlg = new TOpenDialog(this, QStringLiteral("OpenDlg"), this);
    OpenDlg->SetDefaultExt(fileExtension);
    OpenDlg->SetFilter(filter);
    OpenDlg->SetTitle(QStringLiteral("Открытие градуировки"));
    OpenDlg->SetOptions(ofHideReadOnly | ofPathMustExist | ofFileMustExist);

    // The grid keeps its fixed width on the left; the right column takes the extra width, with the
    // group boxes at its top.
    m_right = new QVBoxLayout;
    m_right->addWidget(GroupBox2);
    m_right->addWidget(GroupBox1);
    m_right->addStretch(1);
    auto* middle = new QHBoxLayout;
    middle->addWidget(Grid);
    middle->addLayout(m_right, 1);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(ToolBar1);
    outer->addLayout(middle, 1);
    outer->addWidget(StatusBar);
}

TtrStoredProperties TFitCalculatorForm::DesignedInRussian()
{
    TtrStoredProperties stored;
    stored.ActiveLanguage = 2;
    stored.Language = QStringLiteral("Russian");
    return stored;
}

void TFitCalculatorForm::FormCreate()
{
    // The header row is 48 pixels high so that it holds the two text lines GridDrawCell draws at
    // top + 4 and top + 24.
    Grid->SetRowHeights(0, HeaderHeight);
    for (int col : {0, 1, 4})
        Grid->SetColWidths(col, ColWidths[col]);
    // With the grid at 400 pixels: (400 - 30 - 24 - 84 - 25) / 2 = 237 / 2 = 118 pixels each, one
    // pixel lost to integer division.
    const int dataWidth = (Grid->width() - ColWidths[0] - ColWidths[1] - ColWidths[4] - 25) / 2;
    Grid->SetColWidths(2, dataWidth);
    Grid->SetColWidths(3, dataWidth);
    for (int row = 1; row < GridRows; ++row)
        Grid->SetCells(0, row, QStringLiteral(" %1").arg(row));
    LoadFormGeometry(*this, Host().SettingsFile());
    // Connected after the row labels are written, so those labels do not count as an input change.
    connect(Grid->model(), &QAbstractItemModel::dataChanged, this, [this] { InputChanged(); });
    for (TEdit* edit : CoefEdits)
        connect(edit, &TEdit::Change, this, [this] { InputChanged(); });
}

QString TFitCalculatorForm::DeviationInputs() const
{
    TCalibrationSheet sheet;
    SheetFromControls(sheet);
    // The key starts with "1" or "0", then the old coefficients only in the temperature case, then
    // columns 1..3 column by column, then the coefficient edits. Column 4 is left out because it
    // holds the results.
    QStringList inputs{sheet.TemperatureInput ? QStringLiteral("1") : QStringLiteral("0")};
    if (sheet.TemperatureInput)
        inputs << sheet.OldCoefs;
    for (int col = 1; col <= 3; ++col)
        for (int row = 1; row < GridRows; ++row)
            inputs << Grid->Cells(col, row);
    for (const TEdit* edit : CoefEdits)
        inputs << edit->Text();
    return inputs.join(QChar(0));
}

void TFitCalculatorForm::SaveGeometry()
{
    SaveFormGeometry(*this, Host().SettingsFile());
}

void TFitCalculatorForm::FormActivate()
{
    // The previous choice is kept when it still exists. For example, index 2 with only two modules
    // now falls back to 0.
    const int previous = cbMod->ItemIndex();
    Modules = FillModuleList(*cbMod);
    cbMod->SetItemIndex(previous >= 0 && previous < cbMod->count() ? previous : 0);
    WriteCoefBtn->setEnabled(!Modules.empty());
}

void TFitCalculatorForm::OnLangChange()
{
    // Both status texts were written in the old language, so they are emptied rather than left
    // stale.
    StatusBar->Panels(0)->SetText(QString());
    StatusBar->Panels(1)->SetText(QString());
    // The grid's header takes its texts from the translation only when it is drawn.
    Grid->viewport()->update();
}

QString TFitCalculatorForm::Text(const QString& key) const
{
    return trLangLinked->GetTextOrDefault(key);
}

void TFitCalculatorForm::Warn(int message)
{
    ShowMessage(AppString(message), TMsgIcon::Warning);
}

void TFitCalculatorForm::FocusCell(int col, int row)
{
    // Selects just that cell, so GridDrawCell shows it without the range colour.
    Grid->SetSelection({col, row, col, row});
    Grid->setFocus();
}

// --- grid ---

void TFitCalculatorForm::ToggleSign(int row)
{
    Grid->SetCells(1, row, Grid->Cells(1, row).isEmpty() ? Sign : QString());
    Grid->viewport()->update();
}

void TFitCalculatorForm::GridMouseDown(Qt::MouseButton, Qt::KeyboardModifiers, int x, int y, bool doubleClick)
{
    int col = -1, row = -1;
    Grid->MouseToCell(x, y, col, row);
    // A click on a data row's sign cell toggles the sign instead of editing. The header cell of
    // column 1 does nothing.
    if (col == 1 && row > 0) {
        Grid->SetEditing(false);
        ToggleSign(row);
        return;
    }
    // A single click elsewhere closes any open editor.
    Grid->SetEditing(doubleClick);
}

void TFitCalculatorForm::GridKeyDown(int& key, Qt::KeyboardModifiers shift)
{
    // The shared grid key handling runs first. A Space in the sign column then toggles the sign,
    // and key is set to 0 so the grid ignores it.
    GridEditKeyDown(*Grid, key, shift);
    if (key == Qt::Key_Space && Grid->Col() == 1) {
        GridKeyPress(u' ');
        key = 0;
    }
}

void TFitCalculatorForm::GridKeyPress(QChar key)
{
    // The header row has no sign to toggle.
    if (key == u' ' && Grid->Col() == 1 && Grid->Row() > 0)
        ToggleSign(Grid->Row());
}

QString TFitCalculatorForm::ReadingName() const
{
    return QStringLiteral("R");
}

QString TFitCalculatorForm::ReadingUnit() const
{
    return Text(QStringLiteral("IDS_2"));
}

void TFitCalculatorForm::GridDrawCell(QPainter& canvas, int col, int row, const QRect& rect, TGridDrawState state)
{
    const QPalette& palette = Grid->palette();
    // Header cells ignore their text and draw fixed or translated labels on two lines, so a
    // language change shows up on the next repaint.
    if (row == 0) {
        canvas.fillRect(rect, palette.button());
        canvas.setPen(palette.color(QPalette::ButtonText));
        const int left = rect.left(), top = rect.top();
        switch (col) {
        case 0:
            TextOut(canvas, left + 8, top + 14, QStringLiteral("#"));
            break;
        case 1:
            TextOut(canvas, left + 6, top + 14, QStringLiteral("\u00D7"));
            break;
        case 2:
            CentredText(canvas, rect, top + 4, Text(QStringLiteral("IDS_1")));
            CentredText(canvas, rect, top + 24, QStringLiteral("\u00B0C"));
            break;
        case 3:
            CentredText(canvas, rect, top + 4, ReadingName());
            CentredText(canvas, rect, top + 24, ReadingUnit());
            break;
        default:
            CentredText(canvas, rect, top + 4, QStringLiteral("\u0394"));
            CentredText(canvas, rect, top + 24, QStringLiteral("\u00B0C"));
            break;
        }
        return;
    }
    const QString text = Grid->Cells(col, row);
    if (col == 0) {
        canvas.fillRect(rect, palette.button());
        canvas.setPen(palette.color(QPalette::ButtonText));
        TextOut(canvas, rect.left() + 2, rect.top() + 2, text);
        return;
    }
    // The range colour is used only when more than one cell is selected; a single selected data
    // cell stays white.
    const bool selected = state & gdSelected;
    const TGridRect selection = Grid->Selection();
    const bool range = selection.Left != selection.Right || selection.Top != selection.Bottom;
    if (col == 1) {
        canvas.fillRect(rect, selected ? palette.highlight() : palette.base());
        canvas.setPen(palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        TextOut(canvas, rect.left() + 2, rect.top() + 2, text);
        return;
    }
    // Excluded rows draw their value cells in grey italics, the deviation column included.
    if (!Grid->Cells(1, row).isEmpty()) {
        QFont font = canvas.font();
        font.setItalic(true);
        canvas.setFont(font);
        canvas.setPen(ExcludedColor);
    } else {
        canvas.setPen(Qt::black);
    }
    canvas.fillRect(rect, selected && range ? RangeColor : QColor(Qt::white));
    TextOut(canvas, rect.left() + 16, rect.top() + 2, text);
}

// --- points ---

bool TFitCalculatorForm::IsRowEmpty(int row) const
{
    // A row with only one of its two values filled is not empty; it is read, and its blank cell
    // goes to AcceptNumber.
    return Grid->Cells(2, row).isEmpty() && Grid->Cells(3, row).isEmpty();
}

int TFitCalculatorForm::ReadColumn(int col, std::vector<double>& values, bool clearRows)
{
    values.clear();
    if (clearRows)
        Rows.clear();
    const int rows = Grid->RowCount();
    for (int row = 1; row < rows; ++row) {
        // Empty and excluded rows are skipped. With rows 1..3 filled and row 2 excluded, values
        // come from rows 1 and 3 and Rows gets {1, 3}.
        if (IsRowEmpty(row) || !Grid->Cells(1, row).isEmpty())
            continue;
        double value = 0;
        // Returns the grid row of the first rejected cell; values then hold only the points before
        // it.
        if (!AcceptNumber(Grid->Cells(col, row), value))
            return row;
        values.push_back(value);
        Rows.push_back(row);
    }
    return -1;
}

int TFitCalculatorForm::ReadCoefEdits(const std::vector<TEdit*>& edits, std::vector<double>& values)
{
    values.clear();
    for (size_t i = 0; i < edits.size(); ++i) {
        double value = 0;
        // Returns the index of the first rejected edit, which callers use to focus it.
        if (!AcceptNumber(edits[i]->Text(), value))
            return static_cast<int>(i);
        values.push_back(value);
    }
    return -1;
}

bool TFitCalculatorForm::CheckInput()
{
    // Both passes skip the same rows, so Rows ends up holding the rows of the collected points.
    int col = 2;
    int bad = ReadColumn(col, TRef, false);
    if (bad < 0) {
        col = 3;
        bad = ReadColumn(col, Values, true);
    }
    if (bad >= 0) {
        FocusCell(col, bad);
        Warn(7);
        return false;
    }
    return CheckReadings();
}

void TFitCalculatorForm::ClearCoefs()
{
    for (TEdit* edit : CoefEdits)
        edit->SetText(QString());
    StatusBar->Panels(1)->SetText(QString());
}

void TFitCalculatorForm::ClearErrors()
{
    for (int row = 1; row < GridRows; ++row)
        Grid->SetCells(4, row, QString());
    Grid->viewport()->update();
    StatusBar->Panels(0)->SetText(QString());
}

// --- fit, error check, write ---

void TFitCalculatorForm::CalcBtnClick()
{
    if (!CheckInput()) {
        m_deviations.Clear();
        return;
    }
    // Too few points: the deviations shown still belong to the points and coefficients, which are as
    // they were.
    if (TRef.size() < MinPoints || TRef.size() != Values.size()) {
        Warn(8);
        return;
    }
    // The coefficients are cleared before fitting, so a failed fit leaves the edits and status
    // panel 1 empty.
    ClearCoefs();
    const TFitResult fit = FitCoefficients();
    if (!fit.Ok) {
        m_deviations.Clear();
        ShowMessage(fit.Error, TMsgIcon::Error);
        return;
    }
    Coefs = fit.Coefficients;
    QString clipboard;
    // Only as many coefficients as there are both edits and fitted values are shown and copied.
    for (size_t i = 0; i < CoefEdits.size() && i < Coefs.size(); ++i) {
        const QString text = FormatCoefficient(static_cast<int>(i), Coefs[i]);
        CoefEdits[i]->SetText(text);
        clipboard += text + QStringLiteral("\r\n");
    }
    // Each coefficient goes to the clipboard on its own line ending in CR LF, in edit order.
    Clipboard::Current().SetText(clipboard);
    StatusBar->Panels(1)->SetText(AppString(51));
    // CheckErrors reads the coefficients back from the edits, so the deviations belong to the
    // formatted coefficients shown, which are the ones WriteCoefBtnClick would send.
    CheckErrors();
    GuiPause::Current().Wait(ResultPauseMs);
}

void TFitCalculatorForm::ErrorBtnClick()
{
    if (CheckErrors())
        GuiPause::Current().Wait(ResultPauseMs);
}

bool TFitCalculatorForm::CheckErrors()
{
    if (!CheckInput()) {
        m_deviations.Clear();
        return false;
    }
    // Coefs is overwritten with the values parsed from the edits.
    const int bad = ReadCoefEdits(CoefEdits, Coefs);
    if (bad >= 0) {
        m_deviations.Clear();
        CoefEdits[static_cast<size_t>(bad)]->setFocus();
        Warn(7);
        return false;
    }
    // Column 4 is emptied for every row, so excluded and empty rows show no old deviation.
    ClearErrors();
    std::vector<double> computed;
    computed.reserve(Values.size());
    for (double value : Values)
        computed.push_back(PointTemperature(value));
    const TDeviations deviations = CheckDeviations(TRef, computed);
    for (size_t i = 0; i < deviations.Delta.size(); ++i)
        Grid->SetCells(4, Rows[i], DeviationText(deviations.Delta[i]));
    MaxError = deviations.MaxError;
    // A MaxIndex of -1 (no deviations) reports row 0.
    MaxErrorRow = deviations.MaxIndex >= 0 ? Rows[static_cast<size_t>(deviations.MaxIndex)] : 0;
    StatusBar->Panels(0)->SetText(FormatTranslated(Text(MaxErrorKey()), MaxErrorFormat, {MaxError, MaxErrorRow}));
    m_deviations.Computed();
    return true;
}

void TFitCalculatorForm::WriteCoefBtnClick()
{
    std::vector<double> values;
    // The values only check that every edit parses; the texts themselves are what is sent.
    const int bad = ReadCoefEdits(CoefEdits, values);
    if (bad >= 0) {
        CoefEdits[static_cast<size_t>(bad)]->setFocus();
        Warn(7);
        return;
    }
    const int module = cbMod->ItemIndex();
    const int channel = cbCnl->ItemIndex();
    // Nothing is written while the module list is empty or no channel is chosen.
    if (module < 0 || module >= static_cast<int>(Modules.size()) || channel < 0)
        return;
    // The module gets the texts the validation accepted, with a decimal point.
    QStringList texts;
    for (TEdit* edit : CoefEdits)
        texts << NormalizedNumber(edit->Text());
    // Channel index 0..2 is sent as channel 1..3.
    Host().WriteSensorCoefs(texts, Modules[static_cast<size_t>(module)], static_cast<unsigned>(channel + 1));
}

// --- files ---

void TFitCalculatorForm::ShowFileCaption(const QString& fileName)
{
    // Only the file name without its directory is shown: "/a/b/x.ext" gives IDS_0's text plus "
    // [x.ext]".
    SetCaption(Text(QStringLiteral("IDS_0")) + QStringLiteral(" [") + QFileInfo(fileName).fileName() +
               QStringLiteral("]"));
}

bool TFitCalculatorForm::SaveToFile(const QString& fileName)
{
    TCalibrationSheet sheet;
    SheetFromControls(sheet);
    // The sheet takes columns 1..CalibrationColumns, so the exclusion signs are saved along with
    // the values.
    for (int col = 1; col <= CalibrationColumns; ++col)
        for (int row = 1; row <= CalibrationPoints; ++row)
            sheet.Grid[static_cast<size_t>(col - 1)][static_cast<size_t>(row - 1)] = Grid->Cells(col, row);
    for (TEdit* edit : CoefEdits)
        sheet.NewCoefs << edit->Text();
    QString error;
    // The error text from the atomic write is shown as it is, and the caption keeps its old file
    // name.
    if (!WriteFileAtomically(fileName, WriteCalibrationFile(sheet, FileLayout()), &error)) {
        ShowMessage(error, TMsgIcon::Error);
        return false;
    }
    return true;
}

void TFitCalculatorForm::SaveActionExecute()
{
    // A name chosen before (by Save, Save As or Open) is reused without asking.
    if (SaveDlg->FileName().isEmpty()) {
        const bool chosen = SaveDlg->Execute(this);
        // The window is activated again whether or not a file was chosen.
        activateWindow();
        if (!chosen)
            return;
    }
    if (SaveToFile(SaveDlg->FileName()))
        ShowFileCaption(SaveDlg->FileName());
}

void TFitCalculatorForm::SaveBtnClick()
{
    // Always asks for a name. Once one is chosen, SaveActionExecute finds it set and saves to it.
    const bool chosen = SaveDlg->Execute(this);
    activateWindow();
    if (chosen)
        SaveActionExecute();
}

void TFitCalculatorForm::OpenActionExecute()
{
    const bool chosen = OpenDlg->Execute(this);
    activateWindow();
    if (!chosen)
        return;
    const QString fileName = OpenDlg->FileName();
    // The whole file is read and checked before any control changes.
    const TFileBytes read = ReadRegularFile(fileName, MaxFileSize);
    if (!read.ok) {
        // A read failure shows message 9 followed by the reader's own error text, and no control
        // changes.
        ShowMessage(AppString(9) + QLatin1Char('\n') + read.error, TMsgIcon::Error);
        return;
    }
    const std::optional<TCalibrationSheet> sheet = ReadCalibrationFile(read.bytes, FileLayout());
    if (!sheet) {
        // A file that does not parse as a calibration sheet leaves every control as it was.
        ShowMessage(AppString(9), TMsgIcon::Error);
        return;
    }
    // The deviations last: the file's own belong to its points and coefficients.
    ControlsFromSheet(*sheet);
    for (size_t i = 0; i < CoefEdits.size(); ++i)
        CoefEdits[i]->SetText(sheet->NewCoefs.value(static_cast<qsizetype>(i)));
    for (int col = 1; col <= CalibrationColumns; ++col)
        for (int row = 1; row <= CalibrationPoints; ++row)
            Grid->SetCells(col, row, sheet->Grid[static_cast<size_t>(col - 1)][static_cast<size_t>(row - 1)]);
    // Called after every SetCells and SetText, so the changes made while loading do not leave the
    // deviations marked stale.
    m_deviations.Computed();
    ShowFileCaption(fileName);
    // Later Ctrl+S saves go back into the opened file.
    SaveDlg->SetFileName(fileName);
    Grid->setFocus();
}
