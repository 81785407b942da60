// The fitting calculators' results: the fitted coefficients with the clipboard and status panels, the
// error check, the coefficient write, and the faults they must not have.

#include "CalculatorTestSupport.h"

#include "calc/CalcForm.h"
#include "calc/CalcPolyForm.h"
#include "calibration/CallendarVanDusen.h"
#include "calibration/TemperaturePolynomial.h"
#include "i18n/TranslationComponents.h"
#include "support/ExactLeastSquares.h"
#include "ui/Buttons.h"
#include "ui/ComboBox.h"
#include "ui/Edits.h"
#include "ui/StatusBar.h"

#include <QMimeData>

#include <cmath>
#include <random>

namespace {

// The standard Pt100 coefficients: points made from them must fit back to them, and typed into the
// edits they give the true curve for the error checks.
const CvdCoefficients Pt100{100, 3.9083e-3, -5.775e-7, -4.183e-12};
// A curve of temperature against resistance, for the polynomial window's noisy points.
const PolynomialCoefficients Polynomial{-245.12, 2.3581, 1.0012e-3, -2.07e-7, 1.3e-10};
// Status panel 1's text once the coefficients are on the clipboard.
const QString Copied = QStringLiteral("Coefficients copied to clipboard");

class FitResults : public CalculatorTest {
protected:
    // Resistance readings for the CvD window; the test with temperature readings switches over
    // itself.
    FitResults() { cvd.rbResist->SetChecked(true); }

    // Rows of the temperatures with their Pt100 resistances.
    void Pt100Points(const std::vector<double>& temperatures)
    {
        // Each temperature with its resistance on the Pt100 curve, both as Exact texts, in rows
        // from 1 down.
        std::vector<std::pair<QString, QString>> points;
        for (double t : temperatures)
            points.push_back({Exact(t), Exact(CvdResistance(t, Pt100))});
        SetPoints(cvd, points);
    }

    void TypeCvd(const QStringList& texts)
    {
        // CoefEdits[1] is edNewA, as ErrorCheckOfTypedCoefficients shows; the four are filled in
        // order.
        for (size_t i = 0; i < 4; ++i)
            cvd.CoefEdits[i]->SetText(texts[static_cast<qsizetype>(i)]);
    }

    // Empty when the clipboard holds no data at all.
    QString Clipboard() const { return clipboard.Contents() ? clipboard.Contents()->text() : QString(); }

    TCalcFrm cvd{host};
};

TEST_F(FitResults, FivePointsOfTheStandardPt100GiveItsCoefficientsBack)
{
    Pt100Points({-100, 0, 100, 200, 400});
    cvd.CalcBtnClick();
    EXPECT_TRUE(Boxes().isEmpty());
    // R0 with four decimals, and A, B and C with five decimals in exponent form.
    const QStringList expected{"100.0000", "3.90830E-03", "-5.77500E-07", "-4.18300E-12"};
    EXPECT_EQ(cvd.edNewR0->Text(), expected[0]);
    EXPECT_EQ(cvd.edNewA->Text(), expected[1]);
    EXPECT_EQ(cvd.edNewB->Text(), expected[2]);
    EXPECT_EQ(cvd.edNewC->Text(), expected[3]);
    // One coefficient per line, with CR LF after each, the last included.
    EXPECT_EQ(Clipboard(), expected.join("\r\n") + "\r\n");
    EXPECT_EQ(cvd.StatusBar->Panels(1)->Text(), Copied);
    for (const QString& delta : Column(cvd, 4).mid(0, 5))
        EXPECT_EQ(delta, " 0.000");
    // Panel 0 is in the window's default language here;
    // TheLargestDeviationIsNamedByItsRowInTheGrid sets language 1 for the English form.
    EXPECT_TRUE(cvd.StatusBar->Panels(0)->Text().startsWith(
        "|\u0394max| = 0.000 \u0432 \u0441\u0442\u0440\u043e\u043a\u0435 "));
}

TEST_F(FitResults, TemperatureReadingsWithTheTrueOldCoefficientsFitAsResistances)
{
    // Six temperatures fitted twice, as resistances and then as temperatures read through the true
    // old coefficients; deviations and coefficient texts must match as one list.
    const std::vector<double> t{-150, -50, 20, 150, 300, 600};
    Pt100Points(t);
    cvd.CalcBtnClick();
    const QStringList fromResistances = Column(cvd, 4) << cvd.edNewR0->Text() << cvd.edNewA->Text()
                                                       << cvd.edNewB->Text() << cvd.edNewC->Text();
    std::vector<std::pair<QString, QString>> points;
    for (double x : t)
        points.push_back({Exact(x), Exact(x)});
    SetPoints(cvd, points);
    cvd.rbTemp->SetChecked(true);
    cvd.edOldR0->SetText("100");
    cvd.edOldA->SetText("3.9083E-3");
    cvd.edOldB->SetText("-5,775E-7");
    cvd.edOldC->SetText("-4.183E-12");
    cvd.CalcBtnClick();
    EXPECT_EQ(Column(cvd, 4) << cvd.edNewR0->Text() << cvd.edNewA->Text() << cvd.edNewB->Text() << cvd.edNewC->Text(),
              fromResistances);
}

TEST_F(FitResults, ExcludedRowsStayOutOfTheFit)
{
    const CvdCoefficients individual{99.9876, 3.9101e-3, -5.79e-7, -4.2e-12};
    const double t[] = {-190, -80, 0, 160, 420};
    std::vector<std::pair<QString, QString>> points;
    for (double x : t)
        points.push_back({Exact(x), Exact(CvdResistance(x, individual))});
    // Rows far off the curve, which would pull the fit if they were counted; after both inserts
    // they are rows 3 and 5. Row 3 gets the sign and row 5 just 'x', and both stay out.
    points.insert(points.begin() + 2, {"50", "500"});   // far off the curve
    points.insert(points.begin() + 4, {"300", "9999"}); // far off the curve
    SetPoints(cvd, points);
    cvd.Grid->SetCells(1, 3, " \u00D7");
    cvd.Grid->SetCells(1, 5, "x");
    cvd.CalcBtnClick();
    EXPECT_EQ(cvd.edNewR0->Text(), "99.9876");
    EXPECT_EQ(cvd.edNewA->Text(), "3.91010E-03");
    EXPECT_EQ(cvd.edNewB->Text(), "-5.79000E-07");
    EXPECT_EQ(cvd.edNewC->Text(), "-4.20000E-12");
    // The five points on the curve keep their grid rows, so Rows skips 3 and 5.
    EXPECT_EQ(cvd.Rows, (std::vector<int>{1, 2, 4, 6, 7}));
    EXPECT_EQ(cvd.Grid->Cells(4, 3), ""); // no deviation for an excluded row
    EXPECT_EQ(cvd.Grid->Cells(4, 5), "");
    EXPECT_NE(cvd.Grid->Cells(4, 4), "");
}

// Noisy calibration points, some rows excluded: those far off the curve and some that lie on it.
struct ExcludedNoisyCase {
    const char* what;
    bool cvd;        // the CvD window (temperatures, resistances) or the polynomial one (resistances, temperatures)
    double from, to; // the abscissae of rows 1 .. count, evenly spaced
    int count;
    double sigma;              // the noise added to the ordinates
    std::vector<int> off;      // excluded rows whose ordinate is far off the curve
    std::vector<int> excluded; // excluded rows on the noisy curve
};

const ExcludedNoisyCase ExcludedNoisy[] = {
    {"CvD", true, -190, 660, 15, 0.02, {4, 9}, {1, 7, 12}},
    {"polynomial", false, 20, 350, 14, 0.05, {3, 10}, {1, 6, 14}},
};

// The number a coefficient text shows is the exact value rounded to its last digit: within half a unit
// of that digit (and the fitting library's last bits).
void ExpectShownRounded(const QString& shown, long double exact)
{
    const qsizetype e = shown.indexOf(u'E');
    const QString mantissa = e < 0 ? shown : shown.left(e);
    const qsizetype point = mantissa.indexOf(u'.');
    const int decimals = point < 0 ? 0 : static_cast<int>(mantissa.size() - point - 1);
    const int exponent = e < 0 ? 0 : shown.mid(e + 1).toInt();
    // The unit of the last digit shown: '3.91010E-03' has 5 decimals and exponent -3, so the unit
    // is 1e-8; '100.0000' has 4 decimals and no exponent, so the unit is 1e-4.
    const double unit = std::pow(10.0, exponent - decimals);
    bool ok = false;
    const double value = shown.toDouble(&ok);
    ASSERT_TRUE(ok) << shown.toStdString();
    EXPECT_NEAR(value, static_cast<double>(exact), unit / 2 + 1e-8 * std::fabs(static_cast<double>(exact)))
        << shown.toStdString();
}

TEST_F(FitResults, ExcludedRowsOfNoisyDataStayOutOfTheExactFit)
{
    TCalcPolyFrm poly(host);
    for (const ExcludedNoisyCase& c : ExcludedNoisy) {
        SCOPED_TRACE(c.what);
        TFitCalculatorForm& window = c.cvd ? static_cast<TFitCalculatorForm&>(cvd) : poly;
        // A fixed seed, restarted for each case, so every run draws the same noise.
        std::mt19937 random(5);
        std::normal_distribution<double> noise(0, c.sigma);
        std::vector<double> xIn, yIn; // the abscissae and ordinates of the included rows
        std::vector<std::pair<QString, QString>> points;
        std::vector<int> included;
        for (int row = 1; row <= c.count; ++row) {
            // Row 1 lies at from and the last row at to: e.g. the CvD case's row 2 is at -190 +
            // 850 / 14, about -129.29.
            const double a = c.from + (c.to - c.from) * (row - 1) / (c.count - 1);
            const bool off = std::ranges::count(c.off, row) > 0;
            // Off rows get an ordinate far from either curve; the others get the curve's value
            // plus noise.
            const double b = off ? (c.cvd ? 9999 : -5000)
                                 : (c.cvd ? CvdResistance(a, Pt100) : PolyTemperature(a, Polynomial)) + noise(random);
            // Column 2 holds the temperature, column 3 the reading.
            points.push_back(c.cvd ? std::pair{Exact(a), Exact(b)} : std::pair{Exact(b), Exact(a)});
            const bool excluded = off || std::ranges::count(c.excluded, row) > 0;
            window.Grid->SetCells(1, row, excluded ? QStringLiteral(" \u00D7") : QString());
            if (!excluded) {
                xIn.push_back(a);
                yIn.push_back(b);
                included.push_back(row);
            }
        }
        SetPoints(window, points);
        window.CalcBtnClick();
        EXPECT_TRUE(Boxes().isEmpty());
        EXPECT_EQ(window.Rows, included);
        // The exact fit of only the included points, against which each shown text is checked to
        // its last digit.
        const std::vector<long double> exact = c.cvd ? ExactCvd(xIn, yIn) : ExactPolynomial(xIn, yIn);
        ASSERT_EQ(window.CoefEdits.size(), exact.size());
        for (size_t i = 0; i < exact.size(); ++i) {
            SCOPED_TRACE(i);
            ExpectShownRounded(window.CoefEdits[i]->Text(), exact[i]);
        }
    }
}

TEST_F(FitResults, ErrorCheckOfTypedCoefficients)
{
    // Readings of t + δ with the true coefficients: Δ = −δ.
    const std::pair<double, double> points[] = {{-50, 0.05}, {0, -0.1234}, {100, 0.12}, {300, 0.0004}};
    std::vector<std::pair<QString, QString>> rows;
    for (auto [t, d] : points)
        rows.push_back({Exact(t), Exact(CvdResistance(t + d, Pt100))});
    SetPoints(cvd, rows);
    // A decimal comma and spaces around a number are accepted in the edits, as in the grid.
    TypeCvd({"100", "3,9083E-3", "-5.775E-7", " -4.183E-12 "});
    // A stale deviation in a row without a point, which the check must empty.
    cvd.Grid->SetCells(4, 7, "stale");
    cvd.ErrorBtnClick();
    EXPECT_TRUE(Boxes().isEmpty());
    // A deviation that rounds to zero has no minus sign, whichever side of the curve the point lies.
    EXPECT_EQ(Column(cvd, 4).mid(0, 7), (QStringList{"-0.050", " 0.123", "-0.120", " 0.000", "", "", ""}));
    // Row 2's Δ of 0.1234 is the largest in size.
    EXPECT_EQ(cvd.MaxErrorRow, 2);
    EXPECT_NEAR(cvd.MaxError, 0.1234, 1e-8);
    EXPECT_EQ(cvd.StatusBar->Panels(0)->Text(), "|\u0394max| = 0.123 \u0432 \u0441\u0442\u0440\u043e\u043a\u0435 2");
    EXPECT_EQ(cvd.edNewA->Text(), "3,9083E-3"); // the edits keep what was typed
}

// A row of the grid: empty, or a point at the reference temperature that lies delta off the curve.
struct GridRow {
    bool excluded = false;
    double reference = 0;
    double delta = 0;
    bool empty = false;
};

struct LargestRowCase {
    const char* what;
    std::vector<GridRow> rows;
    int largestRow;
};

// The largest deviation is named by the row in which the user sees its point, not by the point's number.
const LargestRowCase LargestRowCases[] = {
    {"an empty row above", {{.empty = true}, {false, 0, 0.05}, {false, 100, -0.3}, {false, 200, 0.1}}, 3},
    {"an excluded row above", {{true, 50, 5}, {false, 0, 0.05}, {false, 100, -0.3}, {false, 200, 0.1}}, 3},
};

TEST_F(FitResults, TheLargestDeviationIsNamedByItsRowInTheGrid)
{
    // Both windows read the same references: the CvD one through Pt100 resistances, the polynomial
    // one through T(R) = R, so its readings are the temperatures themselves.
    TCalcPolyFrm poly(host);
    // The polynomial T(R) = R.
    for (TEdit* edit : poly.CoefEdits)
        edit->SetText(edit == poly.CoefEdits[1] ? "1" : "0");
    TypeCvd({"100", "3.9083E-3", "-5.775E-7", "-4.183E-12"});
    for (const LargestRowCase& c : LargestRowCases) {
        for (TFitCalculatorForm* window :
             {static_cast<TFitCalculatorForm*>(&cvd), static_cast<TFitCalculatorForm*>(&poly)}) {
            SCOPED_TRACE(window->FormName().toStdString() + ": " + c.what);
            // Language 1 gives the English 'in line' form of panel 0.
            window->trLangLinked->SetActiveLanguage(1);
            QStringList deviations;
            for (size_t i = 0; i < c.rows.size(); ++i) {
                const GridRow& r = c.rows[i];
                const int row = static_cast<int>(i) + 1;
                const double t = r.reference - r.delta; // the temperature the reading gives
                const double reading = window == &cvd ? CvdResistance(t, Pt100) : t;
                window->Grid->SetCells(1, row, r.excluded ? QStringLiteral(" \u00D7") : QString());
                window->Grid->SetCells(2, row, r.empty ? QString() : Exact(r.reference));
                window->Grid->SetCells(3, row, r.empty ? QString() : Exact(reading));
                // With the reading made from reference - delta, the shown deviation is delta
                // itself: reference 100 and delta -0.3 give '-0.300'. Empty and excluded rows show
                // none.
                deviations << (r.empty || r.excluded ? QString() : QString::asprintf("%6.3f", r.delta));
            }
            window->ErrorBtnClick();
            EXPECT_TRUE(Boxes().isEmpty());
            // Row 3 even though its point is only the second one counted; the excluded row's Δ of
            // 5 does not count either.
            EXPECT_EQ(window->MaxErrorRow, c.largestRow);
            EXPECT_EQ(window->StatusBar->Panels(0)->Text(),
                      QStringLiteral("|\u0394max| = 0.300 in line %1").arg(c.largestRow));
            EXPECT_EQ(Column(*window, 4).mid(0, static_cast<qsizetype>(c.rows.size())), deviations);
        }
    }
}

TEST_F(FitResults, ErrorCheckWithoutPointsAndWithABadCoefficient)
{
    TypeCvd({"100", "3.9083E-3", "-5.775E-7", "-4.183E-12"});
    cvd.ErrorBtnClick();
    // With no point the largest is 0.000 in row 0.
    EXPECT_EQ(cvd.StatusBar->Panels(0)->Text(), "|\u0394max| = 0.000 \u0432 \u0441\u0442\u0440\u043e\u043a\u0435 0");

    // A failed check leaves panel 0 empty rather than showing the result from before it.
    cvd.edNewC->SetText("nan");
    cvd.ErrorBtnClick();
    EXPECT_EQ(Boxes(), QStringList{"The string entered is not a number"});
    EXPECT_EQ(cvd.StatusBar->Panels(0)->Text(), "") << "no largest deviation stays after a failed check";
}

TEST_F(FitResults, APointWithoutATemperatureShowsDashesAndIsLeftOutOfTheLargest)
{
    // With these coefficients the curve reaches no temperature for the second reading (a negative
    // discriminant), and B = 0 in the second check is the linear limit.
    SetPoints(cvd, {{"0", "100"}, {"-100", "20"}, {"50", "120"}});
    TypeCvd({"100", "3.9e-3", "1e-5", "0"});
    cvd.ErrorBtnClick();
    // Row 3's text is compared with itself, so only rows 1 and 2 are pinned; row 2's point shows
    // dashes and is passed over for the largest.
    EXPECT_EQ(Column(cvd, 4).mid(0, 3), (QStringList{" 0.000", "---", Column(cvd, 4)[2]}));
    EXPECT_EQ(cvd.MaxErrorRow, 3);

    // The linear curve R = 100 (1 + 4e-3 t): reading 20 gives t = -200, so Δ = -100 - (-200) =
    // 100; reading 120 gives 50 and Δ 0, so row 2 is the largest.
    TypeCvd({"100", "4e-3", "0", "0"});
    cvd.ErrorBtnClick();
    EXPECT_EQ(Column(cvd, 4).mid(0, 3), (QStringList{" 0.000", "100.000", " 0.000"}));
    EXPECT_EQ(cvd.MaxErrorRow, 2);
}

TEST_F(FitResults, AFailedFitShowsItsReasonAndLeavesNoResult)
{
    clipboard.SetText("before");
    cvd.StatusBar->Panels(0)->SetText("|max| before");
    // A reference of -1e80 is a number but beyond the fit, so the box shows the fit's own error
    // text.
    SetPoints(cvd, {{"-1e80", "50"}, {"0", "100"}, {"100", "138"}, {"200", "175"}, {"300", "212"}});
    cvd.CalcBtnClick();
    ASSERT_EQ(Boxes().size(), 1);
    EXPECT_EQ(BoxIcons()[0], TMsgIcon::Error);
    EXPECT_FALSE(Boxes()[0].isEmpty());
    for (TEdit* edit : cvd.CoefEdits)
        EXPECT_EQ(edit->Text(), "");
    EXPECT_EQ(Clipboard(), "before");
    EXPECT_NE(cvd.StatusBar->Panels(1)->Text(), Copied);
    EXPECT_EQ(cvd.StatusBar->Panels(0)->Text(), "");
    EXPECT_EQ(Column(cvd, 4)[0], "");
}

TEST_F(FitResults, TheWriteSendsTheValidatedTextsWithADecimalPoint)
{
    // Module index 1 of {1, 3} is module 3, and channel index 2 is sent as channel 3.
    host.modules = {1, 3};
    cvd.FormActivate();
    cvd.cbMod->SetItemIndex(1);
    cvd.cbCnl->SetItemIndex(2);
    TypeCvd({" 100,0123 ", "3,9083E-3", "-5.775E-7", "-4.183E-12"});
    cvd.WriteCoefBtnClick();
    ASSERT_EQ(host.requests.size(), 1u);
    EXPECT_EQ(host.requests[0].kind, "write");
    EXPECT_EQ(host.requests[0].module, 3u);
    EXPECT_EQ(host.requests[0].number, 3u);
    // The texts are trimmed and the comma made a point, while the edit keeps what was typed.
    EXPECT_EQ(host.requests[0].texts, (QStringList{"100.0123", "3.9083E-3", "-5.775E-7", "-4.183E-12"}));
    EXPECT_EQ(cvd.edNewR0->Text(), " 100,0123 ");

    cvd.edNewB->SetText("b");
    cvd.WriteCoefBtnClick();
    // A non-number stops the write before any request is made.
    EXPECT_EQ(host.requests.size(), 1u);
    EXPECT_EQ(Boxes(), QStringList{"The string entered is not a number"});
}

TEST_F(FitResults, TheWriteWithoutAModuleSendsNothing)
{
    host.modules = {};
    cvd.FormActivate();
    TypeCvd({"100", "3.9083E-3", "-5.775E-7", "-4.183E-12"});
    cvd.WriteCoefBtnClick();
    EXPECT_TRUE(host.requests.empty());
}

TEST_F(FitResults, ATranslatedFormatWithOtherConversionsFallsBackToTheOwnOne)
{
    const char* formats[] = {"%s in %s", "%d %d %d", "%1.3f %d %d", "%*d", "|\u0394max| = %1.3f"};
    const char* shown[] = {"|\u0394max| = 0.000 in line 0", "|\u0394max| = 0.000 in line 0",
                           "|\u0394max| = 0.000 in line 0", "|\u0394max| = 0.000 in line 0", "|\u0394max| = 0.000"};
    TCalcPolyFrm poly(host);
    TypeCvd({"100", "3.9083E-3", "-5.775E-7", "-4.183E-12"});
    for (TEdit* edit : poly.CoefEdits)
        edit->SetText("0");
    // Each window's text of the largest deviation.
    const std::pair<TFitCalculatorForm*, const char*> windows[] = {{&cvd, "IDS_3"}, {&poly, "IDS_4"}};
    for (auto [window, key] : windows) {
        for (size_t i = 0; i < std::size(formats); ++i) {
            SCOPED_TRACE(std::string(key) + ": " + formats[i]);
            window->trLangLinked->ReplaceStringValue(window->trLangLinked->Strings(), QString::fromUtf8(formats[i]),
                                                     QString::fromLatin1(key), 2);
            window->ErrorBtnClick();
            EXPECT_EQ(window->StatusBar->Panels(0)->Text(), QString::fromUtf8(shown[i]));
        }
    }
}

TEST_F(FitResults, PolynomialThroughFivePointsAndItsWrite)
{
    TCalcPolyFrm poly(host);
    const PolynomialCoefficients a{-245.5, 2.36, 1e-3, -2e-7, 1.5e-10};
    std::vector<std::pair<QString, QString>> points;
    for (double r : {20.0, 60.0, 100.0, 200.0, 350.0})
        points.push_back({Exact(PolyTemperature(r, a)), Exact(r)});
    SetPoints(poly, points);
    poly.CalcBtnClick();
    EXPECT_TRUE(Boxes().isEmpty());
    // Polynomial coefficients print with eight decimals in exponent form.
    const QStringList expected{"-2.45500000E+02", "2.36000000E+00", "1.00000000E-03", "-2.00000000E-07",
                               "1.50000000E-10"};
    QStringList shown;
    for (TEdit* edit : poly.CoefEdits)
        shown << edit->Text();
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(Clipboard(), expected.join("\r\n") + "\r\n");
    EXPECT_EQ(poly.StatusBar->Panels(1)->Text(), Copied);
    for (const QString& delta : Column(poly, 4).mid(0, 5))
        EXPECT_EQ(delta, " 0.000");

    // Activation fills the module list, without which the write sends nothing.
    poly.FormActivate();
    poly.CoefEdits[4]->SetText("1,5E-10");
    poly.WriteCoefBtnClick();
    ASSERT_EQ(host.requests.size(), 1u);
    EXPECT_EQ(host.requests[0].texts.size(), 5);
    // The comma typed into the last edit reaches the request as a point.
    EXPECT_EQ(host.requests[0].texts[4], "1.5E-10");
}

TEST_F(FitResults, PolynomialErrorCheckUsesExactlyItsFiveCoefficients)
{
    TCalcPolyFrm poly(host);
    // With the constant polynomial T = 1, Δ = reference - 1 whatever the reading, so 0, 0.5 and
    // -0.75; the largest is row 3.
    SetPoints(poly, {{"1", "20"}, {"1.5", "300"}, {"0.25", "1000"}});
    const char* coefs[] = {"1", "0", "0", "0", "0"};
    for (int i = 0; i < 5; ++i)
        poly.CoefEdits[static_cast<size_t>(i)]->SetText(coefs[i]);
    poly.ErrorBtnClick();
    EXPECT_EQ(Column(poly, 4).mid(0, 3), (QStringList{" 0.000", " 0.500", "-0.750"}));
    EXPECT_EQ(poly.StatusBar->Panels(0)->Text(), "|\u0394max| = 0.750 \u0432 \u0441\u0442\u0440\u043e\u043a\u0435 3");
}

} // namespace
