// Calculate and Error of the fitting calculators: where each one stops and what it leaves as it was, and
// the pause once the results are shown.

#include "CalculatorTestSupport.h"

#include "calc/CalcForm.h"
#include "calc/CalcPolyForm.h"
#include "support/PrintQt.h"
#include "ui/Buttons.h"
#include "ui/ComboBox.h"
#include "ui/Edits.h"
#include "ui/StatusBar.h"

#include <QMimeData>

#include <functional>

namespace {

const QString NotANumber = QStringLiteral("The string entered is not a number");
const QString Insufficient = QStringLiteral("Insufficient data to calc coefficients");

// Points of a Pt100 (reference temperatures, resistances) that both windows fit.
const std::vector<std::pair<QString, QString>> Points = {
    {"-50", "80.31"}, {"0", "100"}, {"50", "119.4"}, {"100", "138.51"}, {"200", "175.86"}};
const QStringList CvdCoefficients{"100", "3.9083E-3", "-5.775E-7", "-4.183E-12"};
const QStringList PolyCoefficients{"-245.5", "2.36", "1E-3", "-2E-7", "1.5E-10"};

// What Calculate and Error may change.
struct Shown {
    QStringList coefficients;
    QStringList deviations; // column 4
    QString largest;        // status panel 0
    QString copied;         // status panel 1
    QString clipboard;
    bool operator==(const Shown&) const = default;
};

void PrintTo(const Shown& s, std::ostream* os)
{
    *os << "coefficients ";
    PrintTo(s.coefficients, os);
    *os << ", deviations ";
    PrintTo(s.deviations.mid(0, 6), os);
    *os << ", largest ";
    PrintTo(s.largest, os);
    *os << ", copied ";
    PrintTo(s.copied, os);
    *os << ", clipboard ";
    PrintTo(s.clipboard, os);
}

class FitButtons : public CalculatorTest {
protected:
    FitButtons() { cvd.rbResist->SetChecked(true); }

    std::vector<TFitCalculatorForm*> Windows() { return {&cvd, &poly}; }

    // The points, the window's own coefficients typed and checked by the Error button: deviations shown.
    void Checked(TFitCalculatorForm& window, const std::vector<std::pair<QString, QString>>& points)
    {
        pause.onWait = nullptr;
        for (int row = 1; row < TFitCalculatorForm::GridRows; ++row)
            for (int col = 1; col <= 4; ++col)
                window.Grid->SetCells(col, row, QString());
        SetPoints(window, points);
        const QStringList& typed = &window == &cvd ? CvdCoefficients : PolyCoefficients;
        for (size_t i = 0; i < window.CoefEdits.size(); ++i)
            window.CoefEdits[i]->SetText(typed[static_cast<qsizetype>(i)]);
        window.ErrorBtnClick();
        window.StatusBar->Panels(1)->SetText("copied before");
        clipboard.SetText("before");
        dialogs.Messages.clear();
        pause.waits.clear();
    }

    Shown Now(const TFitCalculatorForm& window) const
    {
        Shown shown;
        for (const TEdit* edit : window.CoefEdits)
            shown.coefficients << edit->Text();
        shown.deviations = Column(window, 4);
        shown.largest = window.StatusBar->Panels(0)->Text();
        shown.copied = window.StatusBar->Panels(1)->Text();
        shown.clipboard = clipboard.Contents() ? clipboard.Contents()->text() : QString();
        return shown;
    }

    TCalcFrm cvd{host};
    TCalcPolyFrm poly{host};
};

TEST_F(FitButtons, TooFewPointsChangeNothingButTheMessage)
{
    const std::vector<std::vector<std::pair<QString, QString>>> tooFew = {
        {Points.begin(), Points.begin() + 4}, // four points
        {},                                   // none
    };
    for (TFitCalculatorForm* window : Windows()) {
        for (const auto& points : tooFew) {
            SCOPED_TRACE(window->FormName().toStdString() + ", points: " + std::to_string(points.size()));
            Checked(*window, points);
            const Shown before = Now(*window);
            ASSERT_FALSE(before.largest.isEmpty());
            ASSERT_EQ(before.deviations[0].isEmpty(), points.empty());
            window->CalcBtnClick();
            EXPECT_EQ(Boxes(), QStringList{Insufficient});
            EXPECT_EQ(BoxIcons(), std::vector<TMsgIcon>{TMsgIcon::Warning});
            EXPECT_EQ(Now(*window), before);
        }
    }
}

// Five points, one of them excluded: too few as well.
TEST_F(FitButtons, AnExcludedPointDoesNotCount)
{
    Checked(cvd, Points);
    cvd.Grid->SetCells(1, 2, QStringLiteral(" \u00D7"));
    cvd.ErrorBtnClick();
    dialogs.Messages.clear();
    const Shown before = Now(cvd);
    cvd.CalcBtnClick();
    EXPECT_EQ(Boxes(), QStringList{Insufficient});
    EXPECT_EQ(Now(cvd), before);
}

struct Stop {
    const char* what;
    // Makes Calculate stop: the points it is given.
    std::function<void(TFitCalculatorForm&)> change;
    // The message box, and whether it is the fitting library's reason (an error box of its own text).
    QString message;
    bool refusedByTheFit;
};

const Stop Stops[] = {
    {"a reference that is not a number", [](TFitCalculatorForm& w) { w.Grid->SetCells(2, 3, "5O"); }, NotANumber,
     false},
    {"a reading that is not a number", [](TFitCalculatorForm& w) { w.Grid->SetCells(3, 5, "inf"); }, NotANumber, false},
    // Far beyond any thermometer: the fits cannot take these points.
    {"points the fit cannot take",
     [](TFitCalculatorForm& w) {
         w.Grid->SetCells(2, 1, "-1e80");
         w.Grid->SetCells(3, 1, "1e308");
         w.Grid->SetCells(3, 2, "-1e308");
     },
     {},
     true},
};

TEST_F(FitButtons, CalculateStopsAtAFailedCheckOrAFitRefused)
{
    for (const Stop& stop : Stops) {
        for (TFitCalculatorForm* window : Windows()) {
            SCOPED_TRACE(window->FormName().toStdString() + ": " + stop.what);
            Checked(*window, Points);
            stop.change(*window);
            const Shown before = Now(*window);
            window->CalcBtnClick();
            ASSERT_EQ(dialogs.Messages.size(), 1u) << Boxes().join(" | ").toStdString();
            const Shown after = Now(*window);
            if (stop.refusedByTheFit) {
                EXPECT_EQ(BoxIcons(), std::vector<TMsgIcon>{TMsgIcon::Error});
                EXPECT_NE(Boxes()[0], Insufficient);
                // The coefficient edits and the note that they were copied are emptied, and no deviation
                // stays beside them.
                EXPECT_EQ(after.coefficients, QStringList(QList<QString>(window->CoefEdits.size())));
                EXPECT_EQ(after.copied, "");
                EXPECT_EQ(after.deviations, QStringList(QList<QString>(TFitCalculatorForm::GridRows - 1)));
                EXPECT_EQ(after.largest, "");
            } else {
                EXPECT_EQ(Boxes(), QStringList{stop.message});
                EXPECT_EQ(after.coefficients, before.coefficients);
                EXPECT_EQ(after.copied, before.copied);
            }
            EXPECT_EQ(after.clipboard, before.clipboard);
        }
    }
}

struct PauseCase {
    const char* what;
    // Brings the window, checked with the points and its coefficients, to the moment before the press.
    std::function<void(TFitCalculatorForm&)> prepare;
    // The button pressed: Calculate or Error.
    bool calculate;
    bool paused;
};

const PauseCase PauseCases[] = {
    {"Calculate", [](TFitCalculatorForm&) {}, true, true},
    {"Error", [](TFitCalculatorForm&) {}, false, true},
    {"Calculate with a reading that is not a number", [](TFitCalculatorForm& w) { w.Grid->SetCells(3, 2, "x"); }, true,
     false},
    {"Error with a reading that is not a number", [](TFitCalculatorForm& w) { w.Grid->SetCells(3, 2, "x"); }, false,
     false},
    {"Error with a coefficient that is not a number", [](TFitCalculatorForm& w) { w.CoefEdits[2]->SetText("nan"); },
     false, false},
    {"Calculate with too few points",
     [](TFitCalculatorForm& w) {
         w.Grid->SetCells(2, 5, "");
         w.Grid->SetCells(3, 5, "");
     },
     true, false},
    {"Calculate with points the fit cannot take",
     [](TFitCalculatorForm& w) {
         w.Grid->SetCells(2, 1, "-1e80");
         w.Grid->SetCells(3, 1, "1e308");
         w.Grid->SetCells(3, 2, "-1e308");
     },
     true, false},
};

// The pause comes once, after the deviations are shown, and only after a calculation that showed them.
TEST_F(FitButtons, PauseOnceTheResultsAreShown)
{
    for (const PauseCase& c : PauseCases) {
        for (TFitCalculatorForm* window : Windows()) {
            SCOPED_TRACE(window->FormName().toStdString() + ": " + c.what);
            Checked(*window, Points);
            c.prepare(*window);
            window->ClearErrors(); // so that deviations shown at the pause are the new ones
            Shown atThePause;
            pause.onWait = [&] { atThePause = Now(*window); };
            (c.calculate ? window->CalcBtn : window->ErrorBtn)->click();
            EXPECT_EQ(pause.waits, c.paused ? std::vector<int>{150} : std::vector<int>{});
            if (c.paused) {
                EXPECT_EQ(atThePause, Now(*window));
                EXPECT_FALSE(atThePause.deviations.value(0).isEmpty());
                EXPECT_FALSE(atThePause.largest.isEmpty());
            }
        }
    }
}

struct Mend {
    const char* what;
    // Makes an input wrong.
    std::function<void(TFitCalculatorForm&)> spoil;
    // The button pressed.
    void (TFitCalculatorForm::*press)();
    // Where the user mends it: the coefficient edit of this index, or (-1) the grid's cell.
    int coefficient;
    TGridRect cell = {};
};

const Mend Mends[] = {
    {"Calculate, a reading that is not a number",
     [](TFitCalculatorForm& w) { w.Grid->SetCells(3, 4, "x"); },
     &TFitCalculatorForm::CalcBtnClick,
     -1,
     {3, 4, 3, 4}},
    {"Error, a reference that is not a number",
     [](TFitCalculatorForm& w) { w.Grid->SetCells(2, 2, "y"); },
     &TFitCalculatorForm::ErrorBtnClick,
     -1,
     {2, 2, 2, 2}},
    {"Error, a coefficient that is not a number", [](TFitCalculatorForm& w) { w.CoefEdits[2]->SetText("nan"); },
     &TFitCalculatorForm::ErrorBtnClick, 2},
    {"Write, a coefficient that is not a number", [](TFitCalculatorForm& w) { w.CoefEdits[3]->SetText("c"); },
     &TFitCalculatorForm::WriteCoefBtnClick, 3},
};

// After the warning the input to mend has the focus, and a bad cell is the one selected.
TEST_F(FitButtons, AWarningFocusesTheInputToMend)
{
    host.modules = {1};
    for (const Mend& c : Mends) {
        for (TFitCalculatorForm* window : Windows()) {
            SCOPED_TRACE(window->FormName().toStdString() + ": " + c.what);
            window->FormActivate();
            Checked(*window, Points);
            c.spoil(*window);
            window->cbCnl->setFocus();
            window->Grid->SetSelection({1, 1, 1, 1});
            (window->*c.press)();
            EXPECT_EQ(Boxes(), QStringList{NotANumber});
            if (c.coefficient >= 0) {
                EXPECT_EQ(window->focusWidget(), window->CoefEdits[static_cast<size_t>(c.coefficient)]);
            } else {
                EXPECT_EQ(window->focusWidget(), window->Grid);
                EXPECT_EQ(window->Grid->Selection(), c.cell);
            }
        }
    }
    EXPECT_TRUE(host.requests.empty());
}

} // namespace
