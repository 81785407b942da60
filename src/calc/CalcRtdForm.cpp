/*
 * Builds the form that asks a connected module for an RTD temperature. The user picks an equation,
 * whose coefficient names fill column 0 of a two-column grid, enters the coefficient values in
 * column 1 with a resistance in edRx, and picks a module. CalcTempBtnClick validates and
 * normalises these numbers, marks the inputs as computed and sends the module, the equation index
 * and the values text through the host. ShowResult shows a reply only while m_temperature still
 * reports the current inputs. Any edit calls InputsChanged, so a late reply to older inputs is
 * dropped.
 */
#include "calc/CalcRtdForm.h"

#include "base/FloatFormat.h"
#include "base/LocaleFormats.h"
#include "calc/CalculatorHost.h"
#include "calc/NumberRules.h"
#include "i18n/TranslationComponents.h"
#include "ui/Buttons.h"
#include "ui/ComboBox.h"
#include "ui/Containers.h"
#include "ui/Edits.h"
#include "ui/GridEditing.h"
#include "ui/Labels.h"
#include "ui/StringGrid.h"

namespace {

constexpr int RowHeight = 20;
constexpr int NameWidth = 70;
constexpr int ValueWidth = 150;
// The fallback when IDS_8 has no translation; %s receives the coefficient's name.
const QString CoefficientFormat = QStringLiteral("The coefficient value in string '%s' is not a number");

// The coefficient names of each equation, top to bottom.
const QStringList& CoefficientNames(int equation)
{
    static const QStringList names[] = {
        {QStringLiteral("R0"), QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")},
        {QStringLiteral("R0.01"), QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d"),
         QStringLiteral("W660"), QStringLiteral("M")},
        {QStringLiteral("a0"), QStringLiteral("a1"), QStringLiteral("a2"), QStringLiteral("a3"), QStringLiteral("a4")},
    };
    // An out-of-range index, such as -1 with nothing chosen, falls back to the CvD names.
    return names[equation >= 0 && equation < 3 ? equation : 0];
}

bool Ctrl(Qt::KeyboardModifiers shift)
{
    return shift & Qt::ControlModifier;
}

} // namespace

TCalcRtdFrm::TCalcRtdFrm(TCalculatorHost& host, QWidget* parent)
    : TCalculatorShell(host, QStringLiteral("CalcRtdFrm"), parent),
      m_temperature([this] { return RequestInputs(); }, [this] { edTemp->SetText(QString()); })
{
    SetCaption(QStringLiteral("RTD temperature calculation by the connected thermometer"));
    setFixedSize(440, 300);

    StaticText4 = new TStaticText(this, QStringLiteral("StaticText4"), this);
    StaticText4->SetCaption(QStringLiteral("Equation"));
    StaticText4->setGeometry(8, 12, 80, 20);
    cbTFunction = new TComboBox(this, QStringLiteral("cbTFunction"), this);
    cbTFunction->Items()->Assign(
        QStringList{QStringLiteral("CvD"), QStringLiteral("ITS-90"), QStringLiteral("Polynomial")});
    cbTFunction->SetItemIndex(0);
    cbTFunction->setGeometry(90, 8, 130, 24);
    connect(cbTFunction, &TComboBox::Change, this, &TCalcRtdFrm::cbTFunctionChange);
    StaticText7 = new TStaticText(this, QStringLiteral("StaticText7"), this);
    StaticText7->SetCaption(QStringLiteral("Module"));
    StaticText7->setGeometry(8, 42, 80, 20);
    cbModule = new TComboBox(this, QStringLiteral("cbModule"), this);
    cbModule->setGeometry(90, 38, 60, 24);

    gbFactors = new TGroupBox(this, QStringLiteral("gbFactors"), this);
    gbFactors->SetCaption(QStringLiteral("Coefficients"));
    gbFactors->setGeometry(8, 70, NameWidth + ValueWidth + 24, 200);
    Grid = new TStringGrid(this, QStringLiteral("Grid"), gbFactors);
    Grid->SetHint(QStringLiteral("Equation coefficients"));
    Grid->SetColCount(2);
    Grid->SetFixedCols(1);
    Grid->SetDefaultRowHeight(RowHeight);
    Grid->SetRangeSelect(true);
    // Tall enough for the four CvD rows; cbTFunctionChange resizes it for each equation.
    Grid->setGeometry(8, 22, NameWidth + ValueWidth + 6, RowHeight * 4 + 10);
    Grid->SetOnKeyDown([this](int& key, Qt::KeyboardModifiers shift) { GridKeyDown(key, shift); });
    connect(Grid, &TStringGrid::MouseDown, this, [this] { GridMouseDown(false); });
    connect(Grid, &TStringGrid::MouseDoubleClick, this, [this] { GridMouseDown(true); });

    edRx = new TLabeledEdit(this, QStringLiteral("edRx"), this);
    edRx->EditLabel()->SetCaption(QStringLiteral("R, Ohm"));
    edRx->SetHint(QStringLiteral("Enter RTD resistance"));
    edRx->setGeometry(280, 96, 140, 24);
    connect(edRx, &QLineEdit::returnPressed, this, [this] { edRxKeyDown(Qt::Key_Return); });
    CalcTempBtn = new TButton(this, QStringLiteral("CalcTempBtn"), this);
    CalcTempBtn->SetCaption(QStringLiteral("Calculate"));
    CalcTempBtn->setGeometry(280, 130, 140, 28);
    connect(CalcTempBtn, &QPushButton::clicked, this, &TCalcRtdFrm::CalcTempBtnClick);
    StaticText8 = new TStaticText(this, QStringLiteral("StaticText8"), this);
    StaticText8->SetCaption(QStringLiteral("Result"));
    StaticText8->setGeometry(280, 172, 140, 20);
    edTemp = new TLabeledEdit(this, QStringLiteral("edTemp"), this);
    edTemp->EditLabel()->SetCaption(QStringLiteral("T, \u00B0C"));
    edTemp->SetHint(QStringLiteral("Calculated RTD temperature"));
    edTemp->SetReadOnly(true);
    edTemp->setGeometry(280, 214, 140, 24);

    LoadTranslation(TtrStoredProperties{});
    // FormCreate
    Grid->SetColWidths(0, NameWidth);
    Grid->SetColWidths(1, ValueWidth);
    // Fills the names for the default equation.
    cbTFunctionChange();

    // Connected last, so the setup above counts as no input change.
    const auto inputChanged = [this] { m_temperature.InputsChanged(); };
    for (TComboBox* list : {cbTFunction, cbModule})
        connect(list, &QComboBox::currentIndexChanged, this, inputChanged);
    connect(Grid->model(), &QAbstractItemModel::dataChanged, this, inputChanged);
    connect(Grid->model(), &QAbstractItemModel::rowsRemoved, this, inputChanged);
    connect(edRx, &TEdit::Change, this, inputChanged);
}

void TCalcRtdFrm::cbTFunctionChange()
{
    // The rows follow the equation: 4 for CvD, 7 for ITS-90, 5 for Polynomial.
    const QStringList& names = CoefficientNames(cbTFunction->ItemIndex());
    const int rows = static_cast<int>(names.size());
    Grid->SetRowCount(rows);
    for (int row = 0; row < rows; ++row)
        Grid->SetCells(0, row, names[row]);
    // ITS-90 gives 20 × 7 + 10 = 150 px.
    Grid->setFixedHeight(Grid->DefaultRowHeight() * rows + 10);
}

void TCalcRtdFrm::FormActivate()
{
    cbTFunctionChange();
    // Refilled on every activation; the button stays disabled while no module is listed.
    Modules = FillModuleList(*cbModule);
    cbModule->SetItemIndex(0);
    CalcTempBtn->setEnabled(!Modules.empty());
    // The list may now offer other modules at the place chosen.
    m_temperature.InputsChanged();
}

void TCalcRtdFrm::GridMouseDown(bool doubleClick)
{
    // A single click leaves edit mode and a double click enters it.
    Grid->SetEditing(doubleClick);
    Grid->viewport()->update();
}

void TCalcRtdFrm::GridKeyDown(int& key, Qt::KeyboardModifiers shift)
{
    const bool editing = Grid->EditorMode();
    const int lastCol = Grid->ColCount() - 1;
    const int lastRow = Grid->RowCount() - 1;
    // A Left of -1 means no selection change.
    TGridRect select{-1, -1, -1, -1};
    // Ctrl+V or Shift+Insert pastes and Ctrl+C or Ctrl+Insert copies, but never while a cell
    // editor is open.
    if ((key == Qt::Key_V && Ctrl(shift)) || (key == Qt::Key_Insert && (shift & Qt::ShiftModifier))) {
        if (!editing)
            GridPaste(*Grid, true);
    } else if ((key == Qt::Key_C || key == Qt::Key_Insert) && Ctrl(shift)) {
        if (!editing)
            GridCopy(*Grid);
    } else if (key == Qt::Key_Home) {
        // Column 0 holds fixed names, so Home, End and Ctrl+A select among value cells only.
        select = {1, 0, 1, 0};
    } else if (key == Qt::Key_End) {
        select = {lastCol, lastRow, lastCol, lastRow};
    } else if (key == Qt::Key_A && Ctrl(shift)) {
        select = {1, 0, lastCol, lastRow};
    } else if (key == Qt::Key_Backspace || key == Qt::Key_Delete) {
        if (!editing)
            GridClearSelection(*Grid);
    } else {
        // Any other key turns editing on, except Enter during editing, which turns it off. The
        // early return leaves the key to the grid.
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        Grid->SetEditing(!(enter && Grid->Editing()));
        return;
    }
    // While the editor is open, the key passes on to it.
    if (editing)
        return;
    if (select.Left >= 0)
        Grid->SetSelection(select);
    // A zero key stops the grid from handling it again.
    key = 0;
}

int TCalcRtdFrm::CheckCoefs()
{
    for (int row = 0; row < Grid->RowCount(); ++row) {
        double value = 0;
        // Stops at the first row that is not a number; rows above it have already been normalised.
        if (!AcceptNumber(Grid->Cells(1, row), value))
            return row;
        Grid->SetCells(1, row, NormalizedNumber(Grid->Cells(1, row)));
    }
    return -1;
}

bool TCalcRtdFrm::CheckResistance()
{
    double value = 0;
    if (!AcceptNumber(edRx->Text(), value))
        return false;
    edRx->SetText(NormalizedNumber(edRx->Text()));
    return true;
}

bool TCalcRtdFrm::CheckInput()
{
    const int bad = CheckCoefs();
    if (bad >= 0) {
        // Clears the result, so no earlier temperature stays beside bad input.
        m_temperature.Clear();
        Grid->SetSelection({1, bad, 1, bad});
        Grid->setFocus();
        // The translated IDS_8 text, or the English default, with the coefficient's name in place
        // of %s.
        const QString text = FormatTranslated(trLangLinked->GetTextOrDefault(QStringLiteral("IDS_8")),
                                              CoefficientFormat, {Grid->Cells(0, bad)});
        ShowMessage(text, TMsgIcon::Warning);
        return false;
    }
    if (!CheckResistance()) {
        m_temperature.Clear();
        edRx->setFocus();
        ShowMessage(trLangLinked->GetTextOrDefault(QStringLiteral("IDS_9")), TMsgIcon::Warning);
        return false;
    }
    edTemp->SetText(QString());
    return true;
}

void TCalcRtdFrm::CalcTempBtnClick()
{
    // Without a module there is nothing to send the request to (Enter in the resistance field too).
    unsigned module = 0;
    // Also reached from Enter in the resistance field.
    if (!ChosenModule(*cbModule, Modules, module))
        return;
    if (!CheckInput())
        return;
    // Marked before sending, so that the reply to these inputs passes the check in ShowResult.
    m_temperature.Computed();
    // The equation goes as its list index: 0 CvD, 1 ITS-90, 2 Polynomial.
    Host().CalcRtd(module, static_cast<unsigned>(cbTFunction->ItemIndex()), ValuesText());
}

QString TCalcRtdFrm::ValuesText() const
{
    QString values;
    for (int row = 0; row < Grid->RowCount(); ++row)
        values += Grid->Cells(1, row) + QStringLiteral(", ");
    return values + edRx->Text();
}

QString TCalcRtdFrm::RequestInputs() const
{
    unsigned module = 0;
    // Fields are joined with NUL, so no field's text can run into the next. With no module chosen,
    // 0 stands in the module's place.
    return QStringList{QString::number(ChosenModule(*cbModule, Modules, module) ? module : 0),
                       QString::number(cbTFunction->ItemIndex()), ValuesText()}
        .join(QChar(0));
}

void TCalcRtdFrm::edRxKeyDown(int key)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        CalcTempBtnClick();
}

void TCalcRtdFrm::ShowResult(const QString& reply)
{
    // An answer to inputs that have changed since is not theirs.
    if (!m_temperature.Current())
        return;
    double value = 0;
    // Shown with three decimals in the display format; a reply that is not a number shows "---".
    edTemp->SetText(ParseNumber(reply, value) ? FloatToStrF(value, TFloatFormat::Fixed, 10, 3, DisplayFormat)
                                              : QStringLiteral("---"));
}
