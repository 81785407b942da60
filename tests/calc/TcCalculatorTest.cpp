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
    // Activation fills the module list from the host before any test acts.
    TcCalculator() { window.FormActivate(); }

    TCalcTCFrm window{host};
};

TEST_F(TcCalculator, DesignedTextsAndTypes)
{
    // The type box holds fifteen types: the designed selection is first and the last is at index
    // 14.
    EXPECT_EQ(window.cbTCouple->count(), 15);
    EXPECT_EQ(window.cbTCouple->Text(), "type \u0410"
                                        "1");
    EXPECT_EQ(window.cbTCouple->Items()->Get(14), "type PtPd");
    EXPECT_EQ(window.edTCold->Text(), "0.0");
    EXPECT_EQ(window.edEmf->Text(), "0.000");
    EXPECT_EQ(window.edCalcTemp->Text(), "0.00");
    EXPECT_EQ(window.edCalcEmf->Text(), "0.000");
    // The trailing blank is part of the designed caption.
    EXPECT_EQ(window.CalcTempBtn->Caption(), "Calculate ");
}

TEST_F(TcCalculator, SendsNormalisedInputsAndShowsThemFormatted)
{
    // With two modules, index 1 of the module box addresses module 3, not module 2.
    host.modules = {1, 3};
    window.FormActivate();
    window.cbModule->SetItemIndex(1);
    // The request carries the type as index + 1: index 6 is sent as 7, and index 14 as 15.
    window.cbTCouple->SetItemIndex(6); // type K
    window.edTCold->SetText("20,5");
    // The comma is taken as the decimal point and the leading blank is dropped before sending.
    window.edEmf->SetText(" 4,096");
    window.CalcTempBtnClick();
    ASSERT_EQ(host.requests.size(), 1u);
    EXPECT_EQ(host.requests[0].kind, "temp");
    EXPECT_EQ(host.requests[0].module, 3u);
    EXPECT_EQ(host.requests[0].number, 7u);
    EXPECT_EQ(host.requests[0].texts, (QStringList{"20.5", "4.096"}));
    // After sending, the cold junction shows at least 2 decimals and the EMF at least 3. The old
    // result is cleared until the answer comes.
    EXPECT_EQ(window.edTCold->Text(), "20.50");
    EXPECT_EQ(window.edEmf->Text(), "4.096");
    EXPECT_EQ(window.edCalcTemp->Text(), "");

    window.cbTCouple->SetItemIndex(14); // PtPd
    // An exponent form is sent as typed but shown in fixed notation: 1e2 becomes 100.00.
    window.edTemp->SetText("1e2");
    window.CalcEmfBtnClick();
    ASSERT_EQ(host.requests.size(), 2u);
    EXPECT_EQ(host.requests[1].kind, "emf");
    EXPECT_EQ(host.requests[1].number, 15u);
    EXPECT_EQ(host.requests[1].texts, QStringList{"1e2"});
    EXPECT_EQ(window.edTemp->Text(), "100.00");
    EXPECT_EQ(window.edCalcEmf->Text(), "");
}

// After Calculate an input shows the number the request carried, however many decimals were typed, so
// Calculate pressed again on the unchanged screen asks the same question (4.0965 mV once showed as 4.096
// beside a temperature computed from 4.0965, and the next press asked with 4.096).
TEST_F(TcCalculator, TheInputsShowTheNumbersSent)
{
    // One typed text goes into all three inputs. The temperature and EMF display rules differ only
    // in their minimum number of decimals.
    struct Case {
        const char* typed;
        const char* shownAsTemperature; // 2 decimals at least
        const char* shownAsEmf;         // 3 decimals at least
        const char* sent;
    };
    const Case cases[] = {
        {"4.0965", "4.0965", "4.0965", "4.0965"},
        {"20,125", "20.125", "20.125", "20.125"},
        {"20,5", "20.50", "20.500", "20.5"},
        {"-0.0004", "-0.0004", "-0.0004", "-0.0004"},
        {"1e2", "100.00", "100.000", "1e2"},
        {"0.123456789012", "0.123456789012", "0.123456789012", "0.123456789012"},
        // Too small for the 18 decimals of fixed notation: asked as shown.
        {"1e-25", "0.000000000000000000", "0.000000000000000000", "0.000000000000000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // The request list is cleared so that each case counts its own four requests.
        host.requests.clear();
        window.edTCold->SetText(QString::fromLatin1(c.typed));
        window.edEmf->SetText(QString::fromLatin1(c.typed));
        window.edTemp->SetText(QString::fromLatin1(c.typed));
        window.CalcTempBtnClick();
        window.CalcEmfBtnClick();
        EXPECT_EQ(window.edTCold->Text(), c.shownAsTemperature);
        EXPECT_EQ(window.edEmf->Text(), c.shownAsEmf);
        EXPECT_EQ(window.edTemp->Text(), c.shownAsTemperature);
        // A second press on the unchanged screen. Requests 2 and 3 are compared with 0 and 1 as
        // numbers, because the texts can differ, such as 1e2 first and 100.00 after.
        window.CalcTempBtnClick();
        window.CalcEmfBtnClick();
        ASSERT_EQ(host.requests.size(), 4u);
        EXPECT_EQ(host.requests[0].texts, (QStringList{c.sent, c.sent}));
        EXPECT_EQ(host.requests[1].texts, QStringList{c.sent});
        for (int again : {2, 3}) {
            ASSERT_EQ(host.requests[again].texts.size(), host.requests[again - 2].texts.size());
            for (qsizetype i = 0; i < host.requests[again].texts.size(); ++i)
                EXPECT_EQ(host.requests[again].texts[i].toDouble(), host.requests[again - 2].texts[i].toDouble())
                    << "asked again with another number";
        }
    }
}

TEST_F(TcCalculator, RefusesInputsThatAreNotFiniteNumbers)
{
    struct Case {
        const char* tcold;
        const char* emf;
        const char* message;
    };
    // The cold junction is checked before the EMF, so with both wrong only its message appears.
    // Infinities, NaN, an overflowing 1e999 and an empty text all count as not numbers.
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
        // A refused input keeps its text and is not reformatted.
        EXPECT_EQ(window.edTCold->Text(), QString::fromLatin1(c.tcold)); // the inputs keep their texts
    }
    for (const char* temperature : {"inf", "nan", "", "1e999"}) {
        dialogs.Messages.clear();
        window.edTemp->SetText(QString::fromLatin1(temperature));
        window.CalcEmfBtnClick();
        EXPECT_EQ(Boxes(), QStringList{"Temperature value is not a number"}) << temperature;
    }
    // None of the refused inputs sent a request.
    EXPECT_TRUE(host.requests.empty());
}

TEST_F(TcCalculator, ShowsTheAnswersInTheUsersNotation)
{
    // An answer is shown only for a pending request, so both requests are made first.
    window.CalcTempBtnClick();
    window.CalcEmfBtnClick();
    window.ShowTempResult("119.8635");
    EXPECT_EQ(window.edCalcTemp->Text(), "119.86");
    window.ShowEmfResult("4.0962");
    EXPECT_EQ(window.edCalcEmf->Text(), "4.096");
    // -0.004 rounds to zero at 2 decimals and is shown without its sign; the same holds for
    // -0.0004 at 3 decimals.
    window.ShowTempResult("-0.004");
    EXPECT_EQ(window.edCalcTemp->Text(), "0.00") << "no minus sign on a zero";
    window.ShowEmfResult("-0.0004");
    EXPECT_EQ(window.edCalcEmf->Text(), "0.000");
    // An answer that is not a finite number shows as three dashes.
    window.ShowTempResult("garbage");
    EXPECT_EQ(window.edCalcTemp->Text(), "---");
    window.ShowEmfResult("inf");
    EXPECT_EQ(window.edCalcEmf->Text(), "---");
}

TEST_F(TcCalculator, ShowsTheUsersDecimalCommaAndSendsAPoint)
{
    // DisplayFormat is shared by all tests. It is restored before the first ASSERT, so a failure,
    // which returns early, cannot leave the comma to later tests.
    const TFormatSettings saved = DisplayFormat;
    DisplayFormat.DecimalSeparator = u',';
    window.edTCold->SetText("20,5");
    window.edEmf->SetText("4.096");
    window.CalcTempBtnClick();
    window.ShowTempResult("119.8635");
    DisplayFormat = saved;
    ASSERT_EQ(host.requests.size(), 1u);
    // The request keeps the point whatever the display uses; only the shown texts take the comma.
    EXPECT_EQ(host.requests[0].texts, (QStringList{"20.5", "4.096"}));
    EXPECT_EQ(window.edTCold->Text(), "20,50");
    EXPECT_EQ(window.edEmf->Text(), "4,096");
    EXPECT_EQ(window.edCalcTemp->Text(), "119,86");
}

TEST_F(TcCalculator, WithoutAModuleBothButtonsAreDisabled)
{
    // With no modules the module box is empty, and no request has a module to go to.
    host.modules = {};
    window.FormActivate();
    EXPECT_FALSE(window.CalcTempBtn->isEnabled());
    EXPECT_FALSE(window.CalcEmfBtn->isEnabled());
    EXPECT_EQ(window.cbModule->count(), 0);
}

// The buttons are off without a module, and their handlers send nothing either: there is no module
// number to send to. The inputs are still checked and shown as they would be sent.
TEST_F(TcCalculator, WithoutAModuleNoRequestLeaves)
{
    host.modules = {};
    window.FormActivate();
    window.edEmf->SetText("4,096");
    window.edTemp->SetText("100");
    window.CalcTempBtnClick();
    window.CalcEmfBtnClick();
    EXPECT_TRUE(host.requests.empty());
    EXPECT_TRUE(Boxes().isEmpty());
    EXPECT_EQ(window.edEmf->Text(), "4.096");
}

} // namespace
