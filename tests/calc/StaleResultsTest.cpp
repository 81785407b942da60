// Results never stand beside inputs they were not computed from: a calculator's result goes when one of
// its inputs changes and after a calculation that failed, stays when something else changes, and an
// instrument's answer to inputs that have changed since the request is not shown.

#include "CalculatorTestSupport.h"

#include "calc/CalcForm.h"
#include "calc/CalcPolyForm.h"
#include "calc/CalcRtdForm.h"
#include "calc/CalcTCForm.h"
#include "ui/Buttons.h"
#include "ui/ComboBox.h"
#include "ui/Edits.h"
#include "ui/StatusBar.h"
#include "ui/StringGrid.h"

#include <QTemporaryDir>

#include <functional>

namespace {

// Five points of a Pt100 (resistances), which both fits take.
const std::vector<std::pair<QString, QString>> Points = {
    {"-50", "80.31"}, {"0", "100"}, {"50", "119.4"}, {"100", "138.51"}, {"200", "175.86"}};

// One edit of a fit window and whether it must clear the fit: `clears` true means the status bar
// text and every deviation go empty once `change` has run.
struct FitChange {
    const char* name;
    std::function<void(TFitCalculatorForm&, MemoryClipboard&)> change;
    bool clears;
};

// The five Points fill rows 1 to 5, with the reference in column 2 and the reading in column 3.
// Edits at row 6 or below, or edits that type an identical text, leave the points as they were. So
// do edits to another channel.
const FitChange FitChanges[] = {
    {"PastedRows",
     [](TFitCalculatorForm& w, MemoryClipboard& clipboard) {
         // Two tab-separated rows with CR LF ends are pasted at column 2 of row 6, the first row
         // below the points. This adds a sixth and a seventh point.
         clipboard.SetText("300\t212.05\r\n400\t247.09\r\n");
         w.Grid->SetSelection({2, 6, 2, 6});
         PressKey(*w.Grid, Qt::Key_V, Qt::ControlModifier);
     },
     true},
    {"EditedReading", [](TFitCalculatorForm& w, MemoryClipboard&) { w.Grid->SetCells(3, 2, "100.01"); }, true},
    {"ExcludedPoint", [](TFitCalculatorForm& w, MemoryClipboard&) { ClickCell(*w.Grid, 1, 4); }, true},
    {"ClearedCells",
     [](TFitCalculatorForm& w, MemoryClipboard&) {
         // Selects columns 2 and 3 of row 5, the fifth point, so Delete empties both of its texts.
         w.Grid->SetSelection({2, 5, 3, 5});
         PressKey(*w.Grid, Qt::Key_Delete);
     },
     true},
    {"TypedCoefficient", [](TFitCalculatorForm& w, MemoryClipboard&) { w.CoefEdits[1]->SetText("1e-3"); }, true},
    {"OtherChannel", [](TFitCalculatorForm& w, MemoryClipboard&) { w.cbCnl->SetItemIndex(2); }, false},
    {"SameTextAgain", [](TFitCalculatorForm& w, MemoryClipboard&) { w.Grid->SetCells(2, 1, "-50"); }, false},
    {"CellBelowThePoints", [](TFitCalculatorForm& w, MemoryClipboard&) { w.Grid->SetCells(4, 20, "x"); }, false},
};

// Each parameter is applied to both fit windows in turn, each window fitted on its own first.
class FitDeviations : public CalculatorTest, public ::testing::WithParamInterface<FitChange> {
protected:
    // The fit of the points and its deviations; false when they are not shown.
    static bool Fitted(TFitCalculatorForm& window)
    {
        // A window counts as fitted only when both the status panel and the first deviation have
        // text. A fit that left either empty fails the ASSERT instead of making the later
        // expectations trivially true.
        SetPoints(window, Points);
        window.CalcBtnClick();
        return !window.StatusBar->Panels(0)->Text().isEmpty() && !Column(window, 4)[0].isEmpty();
    }

    // Checks the status bar and all five deviations together: `shown` false needs every one empty,
    // true needs every one filled.
    static void ExpectDeviations(TFitCalculatorForm& window, bool shown)
    {
        const QStringList deltas = Column(window, 4);
        EXPECT_EQ(window.StatusBar->Panels(0)->Text().isEmpty(), !shown);
        for (int row = 0; row < 5; ++row)
            EXPECT_EQ(deltas[row].isEmpty(), !shown) << "row " << row + 1;
    }
};

TEST_P(FitDeviations, GoWhenAPointOrACoefficientChanges)
{
    TCalcFrm cvd(host);
    // With resistance readings the old coefficients play no part, so the same Points fit both
    // windows.
    cvd.rbResist->SetChecked(true);
    TCalcPolyFrm poly(host);
    for (TFitCalculatorForm* window :
         {static_cast<TFitCalculatorForm*>(&cvd), static_cast<TFitCalculatorForm*>(&poly)}) {
        SCOPED_TRACE(window->FormName().toStdString());
        ASSERT_TRUE(Fitted(*window));
        GetParam().change(*window, clipboard);
        ExpectDeviations(*window, !GetParam().clears);
    }
}

// The test names are FitChange::name, so each name must be unique and a valid test name.
INSTANTIATE_TEST_SUITE_P(Changes, FitDeviations, ::testing::ValuesIn(FitChanges),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CalculatorTest, TheCvdDeviationsGoWithTheKindOfReadings)
{
    TCalcFrm cvd(host);
    cvd.rbResist->SetChecked(true);
    SetPoints(cvd, Points);
    cvd.CalcBtnClick();
    ASSERT_FALSE(Column(cvd, 4)[0].isEmpty());
    cvd.edOldA->SetText("4e-3"); // not used while the readings are resistances
    EXPECT_FALSE(Column(cvd, 4)[0].isEmpty());
    // Taking the readings as temperatures changes what the points mean, so the deviations and the
    // status text go.
    cvd.rbTemp->SetChecked(true);
    EXPECT_TRUE(Column(cvd, 4)[0].isEmpty());
    EXPECT_TRUE(cvd.StatusBar->Panels(0)->Text().isEmpty());

    // And back: the readings taken as temperatures, then as resistances again.
    const QStringList old{"100", "3.9083E-3", "-5.775E-7", "-4.183E-12"};
    // These are the standard Pt100 coefficients. With temperature readings they turn each reading
    // into a resistance before the fit.
    for (int i = 0; i < 4; ++i)
        cvd.OldCoefEdits[static_cast<size_t>(i)]->SetText(old[i]);
    cvd.CalcBtnClick();
    ASSERT_FALSE(Column(cvd, 4)[0].isEmpty());
    // Back to resistances: the deviations computed from temperature readings no longer belong to
    // these points.
    cvd.rbResist->SetChecked(true);
    EXPECT_TRUE(Column(cvd, 4)[0].isEmpty());
    EXPECT_TRUE(cvd.StatusBar->Panels(0)->Text().isEmpty());
}

// With temperature readings the old coefficients turn the readings into resistances: a change of one is
// a change of the points.
TEST_F(CalculatorTest, TheCvdDeviationsOfTemperatureReadingsGoWithAnOldCoefficient)
{
    TCalcFrm cvd(host);
    cvd.rbTemp->SetChecked(true);
    const QStringList old{"100", "3.9083E-3", "-5.775E-7", "-4.183E-12"};
    for (int i = 0; i < 4; ++i)
        cvd.OldCoefEdits[static_cast<size_t>(i)]->SetText(old[i]);
    // Each reading equals its reference, so the old coefficients turn it into the Pt100 resistance
    // at that temperature.
    SetPoints(cvd, {{"-50", "-50"}, {"0", "0"}, {"50", "50"}, {"100", "100"}, {"200", "200"}});
    cvd.CalcBtnClick();
    ASSERT_FALSE(Column(cvd, 4)[0].isEmpty());
    cvd.edOldA->SetText("3.9083E-3"); // the same text again
    EXPECT_FALSE(Column(cvd, 4)[0].isEmpty());
    // A different A changes the converted resistance of every point except the one at 0 °C. The
    // points therefore change and the deviations go.
    cvd.edOldA->SetText("3.85E-3");
    EXPECT_TRUE(Column(cvd, 4)[0].isEmpty());
    EXPECT_TRUE(cvd.StatusBar->Panels(0)->Text().isEmpty());
}

TEST_F(CalculatorTest, AFailedCheckLeavesNoDeviations)
{
    TCalcPolyFrm poly(host);
    SetPoints(poly, Points);
    poly.CalcBtnClick();
    // A check of the same points and coefficients that fails at once: the typed coefficients were
    // checked, then the points lost one.
    poly.ErrorBtnClick();
    ASSERT_FALSE(Column(poly, 4)[0].isEmpty());
    // The fifth point's cells are emptied, then the same texts are typed back.
    poly.Grid->SetCells(2, 5, "");
    poly.Grid->SetCells(3, 5, "");
    poly.Grid->SetCells(2, 5, "200");
    poly.Grid->SetCells(3, 5, "175.86");
    // A reading that is not a number in row 1 makes the next check stop with a message box.
    poly.Grid->SetCells(3, 1, "bad");
    poly.ErrorBtnClick();
    EXPECT_EQ(Boxes(), QStringList{"The string entered is not a number"});
    // The deviation of point 2, whose own texts never changed, must still be empty after the
    // failed check.
    EXPECT_TRUE(Column(poly, 4)[1].isEmpty());
    EXPECT_TRUE(poly.StatusBar->Panels(0)->Text().isEmpty());
}

// A file brings the deviations it was saved with; they go when one of its points changes.
TEST_F(CalculatorTest, AnOpenedFilesDeviationsStayUntilAPointChanges)
{
    // The temporary directory removes the saved file when the test ends.
    QTemporaryDir dir;
    const QString path = dir.filePath("points.clbp");
    TCalcPolyFrm poly(host);
    SetPoints(poly, Points);
    poly.CalcBtnClick();
    const QStringList deltas = Column(poly, 4);
    // Each file dialog takes the next queued answer, so one path is queued for the save and
    // another for the open.
    dialogs.FileAnswers.push_back(AnsweringDialogService::FileAnswer{path});
    poly.SaveBtnClick();
    TCalcPolyFrm opened(host);
    dialogs.FileAnswers.push_back(AnsweringDialogService::FileAnswer{path});
    // A fresh window opens the file, so the deviations it shows can only have come from the file.
    opened.OpenActionExecute();
    EXPECT_EQ(Column(opened, 4), deltas);
    // The reference of point 3 goes from 50 to 51.
    opened.Grid->SetCells(2, 3, "51");
    EXPECT_TRUE(Column(opened, 4)[0].isEmpty());
}

// The resistance thermometer's temperature and the thermocouple's temperature and EMF, each asked of the
// instrument with its inputs.
struct AnswerChange {
    const char* name;
    std::function<void(TCalcRtdFrm&, TCalcTCFrm&)> change;
    bool rtdTemperature; // each result still shown afterwards
    bool tcTemperature;
    bool tcEmf;
};

// Each change says which of the three results must survive it. A change to one window's inputs
// leaves the other window's results alone.
const AnswerChange AnswerChanges[] = {
    {"RtdEquation",
     [](TCalcRtdFrm& rtd, TCalcTCFrm&) {
         // The equation's change handler is run after the new index is set.
         rtd.cbTFunction->SetItemIndex(2);
         rtd.cbTFunctionChange();
     },
     false, true, true},
    {"RtdCoefficient", [](TCalcRtdFrm& rtd, TCalcTCFrm&) { rtd.Grid->SetCells(1, 2, "-5.8e-7"); }, false, true, true},
    {"RtdResistance", [](TCalcRtdFrm& rtd, TCalcTCFrm&) { rtd.edRx->SetText("151"); }, false, true, true},
    {"RtdModule", [](TCalcRtdFrm& rtd, TCalcTCFrm&) { PressKey(*rtd.cbModule, Qt::Key_Down); }, false, true, true},
    {"RtdValidationWarning",
     [](TCalcRtdFrm& rtd, TCalcTCFrm&) {
         // A resistance that is not a number makes Calculate stop with a warning, and the earlier
         // temperature still goes.
         rtd.edRx->SetText("x");
         rtd.CalcTempBtnClick();
     },
     false, true, true},
    {"ActivatedAgain",
     [](TCalcRtdFrm& rtd, TCalcTCFrm& tc) {
         // Activating the windows with nothing changed keeps all three results.
         rtd.FormActivate();
         tc.FormActivate();
     },
     true, true, true},
    {"TcColdJunction", [](TCalcRtdFrm&, TCalcTCFrm& tc) { tc.edTCold->SetText("25"); }, true, false, true},
    {"TcEmf", [](TCalcRtdFrm&, TCalcTCFrm& tc) { tc.edEmf->SetText("5"); }, true, false, true},
    {"TcTemperature", [](TCalcRtdFrm&, TCalcTCFrm& tc) { tc.edTemp->SetText("150"); }, true, true, false},
    {"TcType", [](TCalcRtdFrm&, TCalcTCFrm& tc) { PressKey(*tc.cbTCouple, Qt::Key_Down); }, true, false, false},
    {"TcModule", [](TCalcRtdFrm&, TCalcTCFrm& tc) { PressKey(*tc.cbModule, Qt::Key_Down); }, true, false, false},
    // Module I is gone when the windows are activated again: module II is chosen.
    {"ModuleGone",
     [](TCalcRtdFrm& rtd, TCalcTCFrm& tc) {
         // The host now offers only module 2, so on activation both windows take it and every
         // result goes.
         static_cast<FakeCalculatorHost&>(tc.Host()).modules = {2};
         rtd.FormActivate();
         tc.FormActivate();
     },
     false, false, false},
    {"TcFailedTemperature",
     [](TCalcRtdFrm&, TCalcTCFrm& tc) {
         tc.edEmf->SetText("x");
         tc.CalcTempBtnClick();
     },
     true, false, true},
};

class InstrumentAnswers : public CalculatorTest, public ::testing::WithParamInterface<AnswerChange> {
protected:
    // Activation fills the module lists before the inputs are typed. The RTD coefficients go into
    // rows 0 to 3 of grid column 1.
    InstrumentAnswers()
    {
        rtd.FormActivate();
        tc.FormActivate();
        for (int row = 0; row < 4; ++row)
            rtd.Grid->SetCells(1, row, QStringList{"100", "3.9083E-3", "-5.775E-7", "-4.183E-12"}[row]);
        rtd.edRx->SetText("150");
        tc.edTCold->SetText("20");
        tc.edEmf->SetText("4.096");
        tc.edTemp->SetText("100");
    }

    void Ask()
    {
        rtd.CalcTempBtnClick();
        tc.CalcTempBtnClick();
        tc.CalcEmfBtnClick();
    }

    // Delivers the instrument's three answers. Each window shows an answer only while its inputs
    // are unchanged since its request.
    void Answer()
    {
        rtd.ShowResult("128.4");
        tc.ShowTempResult("119.8635");
        tc.ShowEmfResult("4.0962");
    }

    void ExpectShown(bool rtdTemperature, bool tcTemperature, bool tcEmf) const
    {
        // On failure the message carries the text actually shown.
        EXPECT_EQ(rtd.edTemp->Text().isEmpty(), !rtdTemperature) << rtd.edTemp->Text().toStdString();
        EXPECT_EQ(tc.edCalcTemp->Text().isEmpty(), !tcTemperature) << tc.edCalcTemp->Text().toStdString();
        EXPECT_EQ(tc.edCalcEmf->Text().isEmpty(), !tcEmf) << tc.edCalcEmf->Text().toStdString();
    }

    TCalcRtdFrm rtd{host};
    TCalcTCFrm tc{host};
};

TEST_P(InstrumentAnswers, GoWhenTheirInputsChange)
{
    const AnswerChange& c = GetParam();
    Ask();
    Answer();
    ExpectShown(true, true, true);
    c.change(rtd, tc);
    ExpectShown(c.rtdTemperature, c.tcTemperature, c.tcEmf);
}

// The change comes between the request and the answer. An answer to changed inputs must stay
// unshown, so a false flag means the field is still empty afterwards.
TEST_P(InstrumentAnswers, ThatComeAfterTheirInputsChangedAreNotShown)
{
    const AnswerChange& c = GetParam();
    Ask();
    c.change(rtd, tc);
    Answer();
    ExpectShown(c.rtdTemperature, c.tcTemperature, c.tcEmf);
}

INSTANTIATE_TEST_SUITE_P(Changes, InstrumentAnswers, ::testing::ValuesIn(AnswerChanges),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
