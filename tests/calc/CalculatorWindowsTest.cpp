// The four calculator windows, created as the program creates them, each with its translation
// component loaded from its stored data: stored values, lists, the end of loading.

#include "FakeCalculatorHost.h"

#include "calc/CalcForm.h"
#include "calc/CalcPolyForm.h"
#include "calc/CalcRtdForm.h"
#include "calc/CalcTCForm.h"
#include "calc/CalculatorShells.h"
#include "i18n/TranslationComponents.h"
#include "ui/Published.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <array>

namespace {

struct CalculatorCase {
    const char* formName;
    const char* windowClass;
    int activeLanguage;
    const char* language;
    int charset;
    // Entries of Captions, Hints, DisplayLabels, Fonts, MultiLines, DlgsCaptions, Strings, OtherStrings,
    // Locales, Collections, CharSets; -1 where the component has no such list (and its data no section).
    std::array<int, 11> entries;
    const char* key; // a key the window looks up, with its text in the active language; none for null
    const char* text;
};

// Designed in Russian, TCalcFrm and TCalcPolyFrm keep language 2 until a dispatcher links them.
const CalculatorCase Calculators[] = {
    {"CalcFrm",
     "TCalcFrm",
     2,
     "Russian",
     204,
     {25, 6, 0, 3, 2, -1, 4, 6, -1, 0, 3},
     "IDS_0",
     "Расчет индивидуальных коэффициентов КВД"},
    {"CalcTCFrm", "TCalcTCFrm", 1, "English", 1, {11, 0, 0, 1, 1, -1, 0, 6, -1, 0, 1}, nullptr, nullptr},
    {"CalcPolyFrm",
     "TCalcPolyFrm",
     2,
     "Russian",
     204,
     {13, 3, 0, 3, 2, -1, 4, 6, -1, 0, 3},
     "IDS_4",
     "|Δmax| = %1.3f в строке %d"},
    {"CalcRtdFrm",
     "TCalcRtdFrm",
     1,
     "English",
     1,
     {6, 3, 0, 2, 1, -1, 2, 1, -1, 0, 2},
     "IDS_8",
     "The coefficient value in string '%s' is not a number"},
};

} // namespace

TEST(CalculatorWindows, EachLoadsItsStoredTranslation)
{
    QWidget mainWindow;
    FakeCalculatorHost host;
    CreateCalculatorWindows(host, &mainWindow);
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
        EXPECT_EQ(lang->NumOfLanguages(), 2);
        EXPECT_EQ(lang->ActiveLanguage(), c.activeLanguage);
        EXPECT_EQ(lang->Language(), c.language);
        EXPECT_EQ(lang->CurrentCharset(), c.charset);
        for (int k = 0; k < 11; ++k) {
            const TStrings* list = lang->GetPropListByType(static_cast<TStringsType>(k));
            EXPECT_EQ(list ? list->Count() : -1, c.entries[static_cast<size_t>(k)])
                << StringsTypeName(static_cast<TStringsType>(k)).toStdString();
        }
        EXPECT_TRUE(lang->Captions()->Get(0).startsWith(QString::fromLatin1(c.windowClass) + QChar(1)));
        if (c.key) {
            EXPECT_EQ(lang->GetTextOrDefault(QString::fromLatin1(c.key)), QString::fromUtf8(c.text));
        }
    }
}

TEST(CalculatorWindows, OnlyTheFittingWindowsKeepTheirGeometry)
{
    QWidget mainWindow;
    FakeCalculatorHost host;
    const TCalculatorWindows windows = CreateCalculatorWindows(host, &mainWindow);
    EXPECT_EQ(windows.ByTag(0), static_cast<TCalculatorShell*>(windows.CalcFrm));
    EXPECT_EQ(windows.ByTag(1), static_cast<TCalculatorShell*>(windows.CalcPolyFrm));
    EXPECT_EQ(windows.ByTag(2), static_cast<TCalculatorShell*>(windows.CalcTCFrm));
    EXPECT_EQ(windows.ByTag(3), static_cast<TCalculatorShell*>(windows.CalcRtdFrm));
    EXPECT_EQ(windows.ByTag(4), nullptr);
    windows.SaveGeometry();
    for (const char* section : {"CalcFrm", "CalcPolyFrm"})
        EXPECT_EQ(host.settings.ReadInteger(section, "width", 0), mainWindow.findChild<QWidget*>(section)->width());
    for (const char* section : {"CalcTCFrm", "CalcRtdFrm"})
        EXPECT_EQ(host.settings.ReadString(section, "width", "none"), "none");
}
