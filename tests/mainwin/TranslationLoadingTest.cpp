// The main window and the settings window load their translation components as the program creates
// them: the stored values, the window's stored data, the end of loading. The main window's message list
// and its keyed texts come from its component.

#include "WindowFixture.h"
#include "i18n/TranslationComponents.h"
#include "mainwin/AppStrings.h"
#include "mainwin/MainForm.h"
#include "mainwin/SettingsForm.h"
#include "session/ChannelRows.h"
#include "ui/Buttons.h"
#include "ui/Published.h"
#include "ui/StringGrid.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>
#include <memory>

namespace {

class TranslationLoading : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        Open();
        settingsFrm = new TSettingsFrm(window.get());
    }

    TSettingsFrm* settingsFrm = nullptr;
};

struct WindowLists {
    const char* windowClass;
    const char* component;
    const char* componentClass;
    // Entries of Captions, Hints, DisplayLabels, Fonts, MultiLines, DlgsCaptions, Strings, OtherStrings,
    // Locales, Collections, CharSets; -1 where the component has no such list (and its data no section).
    std::array<int, 11> entries;
};

// The main window applies its language as it finishes loading, and that tidies its lists: the three
// tool buttons that take caption and hint from their actions lose those entries, and so does the empty
// text of the module page's parameter list.
const WindowLists MainFrmLists{"TMainFrm", "trLang_MainFrm", "TtrLang", {53, 22, 0, 25, 5, 15, 44, 12, 0, 0, 25}};
const WindowLists SettingsFrmLists{
    "TSettingsFrm", "trLangLinked", "TtrLangLinked", {8, 0, 0, 1, 0, -1, 0, 1, -1, 0, 1}};

void ExpectLoaded(const TComponentOwner& window, const WindowLists& expected)
{
    auto* lang = qobject_cast<TtrCustomLang*>(window.FindComponent(QString::fromLatin1(expected.component)));
    ASSERT_NE(lang, nullptr) << expected.windowClass;
    EXPECT_EQ(rtti::delphiClassName(lang), expected.componentClass);
    EXPECT_EQ(lang->GetOwnerClassName(), expected.windowClass);
    EXPECT_FALSE(lang->Loading());
    EXPECT_EQ(lang->NumOfLanguages(), 2);
    EXPECT_EQ(lang->ActiveLanguage(), 1);
    EXPECT_EQ(lang->Language(), "English");
    EXPECT_EQ(lang->LangNames()->ToStringList(), QStringList({"English", "Russian"}));
    EXPECT_EQ(lang->LangDelim(), 1);
    for (int k = 0; k < 11; ++k) {
        const TStrings* list = lang->GetPropListByType(static_cast<TStringsType>(k));
        EXPECT_EQ(list ? list->Count() : -1, expected.entries[static_cast<size_t>(k)])
            << expected.windowClass << " " << StringsTypeName(static_cast<TStringsType>(k)).toStdString();
    }
    // The window's own entry stands first.
    EXPECT_TRUE(lang->Captions()->Get(0).startsWith(QString::fromLatin1(expected.windowClass) + QChar(1)));
}

} // namespace

TEST_F(TranslationLoading, EachWindowHoldsItsLoadedComponent)
{
    ExpectLoaded(*window, MainFrmLists);
    ExpectLoaded(*settingsFrm, SettingsFrmLists);
    EXPECT_EQ(window->FindComponent(QStringLiteral("trLang_MainFrm")), window->trLang_MainFrm);
    EXPECT_EQ(settingsFrm->FindComponent(QStringLiteral("trLangLinked")), settingsFrm->trLangLinked);
}

TEST_F(TranslationLoading, MessageListHoldsTheStoredEnglishTexts)
{
    ASSERT_EQ(window->AppStrings->Lines()->Count(), 52);
    // The stored English texts are the list's designed lines, blanks and quotes included.
    EXPECT_EQ(window->AppStrings->Lines()->ToStringList(), EnglishAppStrings());
    const std::pair<int, const char*> cases[] = {
        {0, "Thermometer: connected"},
        {11, "Failed to get module configuration. Request error: "},
        {30, "Failed to write the channel settings. 'Failed' code returned"},
        {43, "  (M copied to clipboard)"},
        {51, "Coefficients copied to clipboard"},
        {52, "Thermometer: connected"},
        {-1, "Thermometer: connected"},
    };
    for (const auto& [index, text] : cases)
        EXPECT_EQ(AppString(index), QString::fromUtf8(text)) << index;
}

TEST_F(TranslationLoading, MessageListTakesTheComponentsActiveLanguage)
{
    TtrLang& lang = *window->trLang_MainFrm;
    lang.SetActiveLanguage(2);
    window->AppStrings->TakeLines(lang);
    EXPECT_EQ(AppString(17), QString::fromUtf16(u"Модуль"));
    EXPECT_EQ(AppString(43), QString::fromUtf16(u"  (M скопировано в буфер обмена)"));
    EXPECT_EQ(AppString(99), QString::fromUtf16(u"Термометр: подключен"));

    // A component without the entry leaves the list alone.
    lang.MultiLines()->Clear();
    window->AppStrings->TakeLines(lang);
    EXPECT_EQ(AppString(17), QString::fromUtf16(u"Модуль"));
}

TEST_F(TranslationLoading, KeyedTextsComeFromTheComponent)
{
    const TtrLang& lang = *window->trLang_MainFrm;
    EXPECT_EQ(lang.GetTextOrDefault(QStringLiteral("IDS_68")), "File format error. Line ");
    EXPECT_EQ(lang.GetTextOrDefault(QStringLiteral("ids_69")), "The plot is not loaded. Error code: ");
    EXPECT_EQ(lang.GetTextOrDefault(QStringLiteral("IDS_0")), "10P");
    EXPECT_EQ(lang.GetTextOrDefault(QStringLiteral("IDS_107")), "Log is empty");

    const char* headers[] = {"Polling", "Color", "Visibility", "Tracking", "Result"};
    for (int col = ColPolling; col < GridColumnCount; ++col)
        EXPECT_EQ(window->plotPageControls().GGrid->Cells(col, 0), headers[col - ColPolling]) << col;
    EXPECT_EQ(window->RecordBtn->Caption(), "Record") << "the button takes its caption once the messages are there";
}
