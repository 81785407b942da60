// The four calculator windows, created as the program creates them, each with its translation
// component loaded from its stored data and linked to the main window's dispatcher.

#include "FakeCalculatorHost.h"

#include "calc/CalcForm.h"
#include "calc/CalcPolyForm.h"
#include "calc/CalcRtdForm.h"
#include "calc/CalcTCForm.h"
#include "calc/CalculatorShells.h"
#include "calc/CalculatorWindows.h"
#include "i18n/LangDispatcher.h"
#include "i18n/TranslationComponents.h"
#include "mainwin/MainForm.h"
#include "support/ui/AnsweringDialogService.h"
#include "support/ui/ScopedService.h"
#include "ui/Published.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// One row of the table of windows: the names each shell must report and the translations it must
// show.
struct CalculatorCase {
    const char* formName;
    const char* windowClass;
    // The window's caption and a text it looks up, in each language.
    const char* caption[2];
    // Left null for a window that has no text to check, which skips that check in the language
    // loop.
    const char* key;
    const char* text[2];
    // The window's stored extended items.
    QStringList extendedItems;
};

// TCalcFrm and TCalcPolyFrm are designed in Russian; every calculator shows the dispatcher's language.
const CalculatorCase Calculators[] = {
    {"CalcFrm",
     "TCalcFrm",
     {"CvD coefficients calculation", "Расчет индивидуальных коэффициентов КВД"},
     "IDS_0",
     {"CvD coefficients calculation", "Расчет индивидуальных коэффициентов КВД"},
     {"cbMod.Left", "cbCnl.Left", "stDot.Left"}},
    {"CalcTCFrm",
     "TCalcTCFrm",
     {"Tcouple TEMF and temperature calculation by the connected thermometer",
      "Вычисление температуры и ТЭДС термопар, подключенным термометром"},
     nullptr,
     {},
     {"cbTCouple.Left"}},
    {"CalcPolyFrm",
     "TCalcPolyFrm",
     {"Polynomial coefficients calculation", "Расчет индивидуальных коэффициентов полинома"},
     "IDS_4",
     {"|Δmax| = %1.3f in line %d", "|Δmax| = %1.3f в строке %d"},
     {"cbMod.Left", "cbCnl.Left", "stDot.Left"}},
    {"CalcRtdFrm",
     "TCalcRtdFrm",
     {"RTD temperature calculation by the connected thermometer",
      "Вычисление температуры ТС, подключенным термометром"},
     "IDS_8",
     {"The coefficient value in string '%s' is not a number", "Значение коэффициента в строке '%s' не является числом"},
     {"edRx.EditLabel.Caption"}},
};

} // namespace

// Builds a real main window and its calculators, then checks each translation component's wiring
// and that every window follows each switch of the dispatcher's language.
TEST(CalculatorWindows, EachLoadsItsStoredTranslationAndFollowsTheDispatcher)
{
    QTemporaryDir dir;
    AnsweringDialogService dialogs;
    ScopedService<DialogService> scoped{dialogs};
    MainFrmOptions options;
    // Points the main window's settings at a temporary directory, so the test neither reads nor
    // writes a settings file outside it.
    options.iniPath = dir.filePath(QStringLiteral("vrx.ini"));
    TMainFrm mainWindow(options);
    FakeCalculatorHost host;
    CreateCalculatorWindows(host, &mainWindow);
    // Only direct children are taken, in creation order, which the test expects to match the order
    // of Calculators: CalcFrm, CalcTCFrm, CalcPolyFrm, CalcRtdFrm.
    const QList<TCalculatorShell*> windows = mainWindow.findChildren<TCalculatorShell*>(Qt::FindDirectChildrenOnly);
    ASSERT_EQ(windows.size(), std::size(Calculators));

    for (size_t i = 0; i < std::size(Calculators); ++i) {
        const CalculatorCase& c = Calculators[i];
        SCOPED_TRACE(c.windowClass);
        TCalculatorShell& window = *windows[static_cast<qsizetype>(i)];
        EXPECT_EQ(window.FormName(), c.formName);
        EXPECT_EQ(window.FormClassName(), c.windowClass);
        EXPECT_TRUE(window.isWindow());

        TtrLangLinked* lang = window.trLangLinked;
        ASSERT_NE(lang, nullptr);
        EXPECT_EQ(window.FindComponent(QStringLiteral("trLangLinked")), lang);
        EXPECT_FALSE(lang->Loading());
        EXPECT_EQ(lang->GetOwnerClassName(), c.windowClass);
        EXPECT_EQ(lang->LangDispatcher(), mainWindow.trLangDispatcher);
        EXPECT_EQ(lang->NumOfLanguages(), 2);
        // The first caption entry must begin with the owner's class name followed by the character
        // with code 1.
        EXPECT_TRUE(lang->Captions()->Get(0).startsWith(QString::fromLatin1(c.windowClass) + QChar(1)));
        QStringList items;
        for (int k = 0; k < lang->ExtendedTranslations()->Count(); ++k)
            items << lang->ExtendedTranslations()->ItemAt(k)->Identifier();
        EXPECT_EQ(items, c.extendedItems);
    }
    // Linked in the order the program creates its windows, after the main window's own component.
    const QList<TtrCustomLang*> linked = mainWindow.trLangDispatcher->LinkedComponents();
    // Five components: the main window's own, then one for each of the four calculators.
    ASSERT_EQ(linked.size(), 5);
    EXPECT_EQ(linked[0], mainWindow.trLang_MainFrm);
    for (qsizetype i = 0; i < windows.size(); ++i)
        EXPECT_EQ(linked[i + 1], windows[i]->trLangLinked);

    // Switching back to language 1 after 2 checks that the English texts return, and not only that
    // the first switch works.
    for (int language : {1, 2, 1}) {
        mainWindow.trLangDispatcher->SetActiveLanguage(language);
        for (size_t i = 0; i < std::size(Calculators); ++i) {
            const CalculatorCase& c = Calculators[i];
            SCOPED_TRACE(c.windowClass);
            const TCalculatorShell& window = *windows[static_cast<qsizetype>(i)];
            EXPECT_EQ(window.trLangLinked->ActiveLanguage(), language);
            EXPECT_EQ(window.trLangLinked->Language(), language == 1 ? "English" : "Russian");
            // The charset the test expects for each language: 1 for English and 204 for Russian.
            EXPECT_EQ(window.trLangLinked->CurrentCharset(), language == 1 ? 1 : 204);
            EXPECT_EQ(window.Caption(), QString::fromUtf8(c.caption[language - 1])) << language;
            if (c.key) {
                EXPECT_EQ(window.trLangLinked->GetTextOrDefault(QString::fromLatin1(c.key)),
                          QString::fromUtf8(c.text[language - 1]));
            }
        }
    }
}

// Tag order differs from creation order: tag 1 is the polynomial window and tag 2 the thermocouple
// one. SaveGeometry writes a width only for the two fitting windows.
TEST(CalculatorWindows, OnlyTheFittingWindowsKeepTheirGeometry)
{
    // A plain QWidget is enough as the parent here, since the test looks the windows up only by
    // object name.
    QWidget mainWindow;
    FakeCalculatorHost host;
    const TCalculatorWindows windows = CreateCalculatorWindows(host, &mainWindow);
    EXPECT_EQ(windows.ByTag(0), static_cast<TCalculatorShell*>(windows.CalcFrm));
    EXPECT_EQ(windows.ByTag(1), static_cast<TCalculatorShell*>(windows.CalcPolyFrm));
    EXPECT_EQ(windows.ByTag(2), static_cast<TCalculatorShell*>(windows.CalcTCFrm));
    EXPECT_EQ(windows.ByTag(3), static_cast<TCalculatorShell*>(windows.CalcRtdFrm));
    // A tag past the last window gives null.
    EXPECT_EQ(windows.ByTag(4), nullptr);
    windows.SaveGeometry();
    for (const char* section : {"CalcFrm", "CalcPolyFrm"})
        EXPECT_EQ(host.settings.ReadInteger(section, "width", 0), mainWindow.findChild<QWidget*>(section)->width());
    // The "none" default comes back because SaveGeometry never wrote these sections.
    for (const char* section : {"CalcTCFrm", "CalcRtdFrm"})
        EXPECT_EQ(host.settings.ReadString(section, "width", "none"), "none");
}
