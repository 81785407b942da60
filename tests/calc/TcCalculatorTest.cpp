// The thermocouple calculator: its inputs, the requests, the answers.

#include "CalculatorTestSupport.h"

#include "base/LocaleFormats.h"
#include "calc/CalcTCForm.h"
#include "ui/Buttons.h"
#include "ui/ComboBox.h"
#include "ui/Edits.h"

namespace {

class TcCalculator : public CalculatorTest {
protected:
    TcCalculator() { window.FormActivate(); }

    TCalcTCFrm window{host};
};

TEST_F(TcCalculator, DesignedTextsAndTypes)
{
    EXPECT_EQ(window.cbTCouple->count(), 15);
    EXPECT_EQ(window.cbTCouple->Text(), "type \u0410"
                                        "1");
    EXPECT_EQ(window.cbTCouple->Items()->Get(14), "type PtPd");
    EXPECT_EQ(window.edTCold->Text(), "0.0");
    EXPECT_EQ(window.edEmf->Text(), "0.000");
    EXPECT_EQ(window.edCalcTemp->Text(), "0.00");
    EXPECT_EQ(window.edCalcEmf->Text(), "0.000");
    EXPECT_EQ(window.CalcTempBtn->Caption(), "Calculate ");
}

TEST_F(TcCalculator, SendsNormalisedInputsAndShowsThemFormatted)
{
    host.modules = {1, 3};
    window.FormActivate();
    window.cbModule->SetItemIndex(1);
    window.cbTCouple->SetItemIndex(6); // type K
    window.edTCold->SetText("20,5");
    window.edEmf->SetText(" 4,096");
    window.CalcTempBtnClick();
    ASSERT_EQ(host.requests.size(), 1u);
    EXPECT_EQ(host.requests[0].kind, "temp");
    EXPECT_EQ(host.requests[0].module, 3u);
    EXPECT_EQ(host.requests[0].number, 7u);
    EXPECT_EQ(host.requests[0].texts, (QStringList{"20.5", "4.096"}));
    EXPECT_EQ(window.edTCold->Text(), "20.50");
    EXPECT_EQ(window.edEmf->Text(), "4.096");
    EXPECT_EQ(window.edCalcTemp->Text(), "");

    window.cbTCouple->SetItemIndex(14); // PtPd
    window.edTemp->SetText("1e2");
    window.CalcEmfBtnClick();
    ASSERT_EQ(host.requests.size(), 2u);
    EXPECT_EQ(host.requests[1].kind, "emf");
    EXPECT_EQ(host.requests[1].number, 15u);
    EXPECT_EQ(host.requests[1].texts, QStringList{"1e2"});
    EXPECT_EQ(window.edTemp->Text(), "100.00");
    EXPECT_EQ(window.edCalcEmf->Text(), "");
}

TEST_F(TcCalculator, RefusesInputsThatAreNotFiniteNumbers)
{
    struct Case {
        const char* tcold;
        const char* emf;
        const char* message;
    };
    const Case cases[] = {
        {"abc", "xyz", "Tcold value is not a number"}, // with both wrong only the first
        {"inf", "1", "Tcold value is not a number"},   {"1", "NAN", "TEMF value is not a number"},
        {"1", "-Inf", "TEMF value is not a number"},   {"1", "1e999", "TEMF value is not a number"},
        {"", "1", "Tcold value is not a number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tcold);
        dialogs.Messages.clear();
        window.edTCold->SetText(QString::fromLatin1(c.tcold));
        window.edEmf->SetText(QString::fromLatin1(c.emf));
        window.CalcTempBtnClick();
        EXPECT_EQ(Boxes(), QStringList{QString::fromLatin1(c.message)});
        EXPECT_EQ(BoxIcons(), std::vector<TMsgIcon>{TMsgIcon::Information});
        EXPECT_EQ(window.edTCold->Text(), QString::fromLatin1(c.tcold)); // the inputs keep their texts
    }
    for (const char* temperature : {"inf", "nan", "", "1e999"}) {
        dialogs.Messages.clear();
        window.edTemp->SetText(QString::fromLatin1(temperature));
        window.CalcEmfBtnClick();
        EXPECT_EQ(Boxes(), QStringList{"Temperature value is not a number"}) << temperature;
    }
    EXPECT_TRUE(host.requests.empty());
}

TEST_F(TcCalculator, ShowsTheAnswersInTheUsersNotation)
{
    window.CalcTempBtnClick();
    window.CalcEmfBtnClick();
    window.ShowTempResult("119.8635");
    EXPECT_EQ(window.edCalcTemp->Text(), "119.86");
    window.ShowEmfResult("4.0962");
    EXPECT_EQ(window.edCalcEmf->Text(), "4.096");
    window.ShowTempResult("-0.004");
    EXPECT_EQ(window.edCalcTemp->Text(), "0.00") << "no minus sign on a zero";
    window.ShowEmfResult("-0.0004");
    EXPECT_EQ(window.edCalcEmf->Text(), "0.000");
    window.ShowTempResult("garbage");
    EXPECT_EQ(window.edCalcTemp->Text(), "---");
    window.ShowEmfResult("inf");
    EXPECT_EQ(window.edCalcEmf->Text(), "---");
}

TEST_F(TcCalculator, ShowsTheUsersDecimalCommaAndSendsAPoint)
{
    const TFormatSettings saved = DisplayFormat;
    DisplayFormat.DecimalSeparator = u',';
    window.edTCold->SetText("20,5");
    window.edEmf->SetText("4.096");
    window.CalcTempBtnClick();
    window.ShowTempResult("119.8635");
    DisplayFormat = saved;
    ASSERT_EQ(host.requests.size(), 1u);
    EXPECT_EQ(host.requests[0].texts, (QStringList{"20.5", "4.096"}));
    EXPECT_EQ(window.edTCold->Text(), "20,50");
    EXPECT_EQ(window.edEmf->Text(), "4,096");
    EXPECT_EQ(window.edCalcTemp->Text(), "119,86");
}

TEST_F(TcCalculator, WithoutAModuleBothButtonsAreDisabled)
{
    host.modules = {};
    window.FormActivate();
    EXPECT_FALSE(window.CalcTempBtn->isEnabled());
    EXPECT_FALSE(window.CalcEmfBtn->isEnabled());
    EXPECT_EQ(window.cbModule->count(), 0);
}

} // namespace
