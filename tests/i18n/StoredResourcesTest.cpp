// The six windows' stored translation data compiled into the program: sections, entry counts and the
// texts the program looks up.

#include "I18nTestSupport.h"
#include "i18n/StoredTranslation.h"
#include "i18n/TranslationComponents.h"

#include <QFile>

#include <gtest/gtest.h>

#include <array>
#include <memory>

namespace {

// An unreadable or absent resource gives an empty array, which the ASSERT_FALSE below reports.
QByteArray resourceBytes(const QString& windowClass)
{
    QFile file(StoredTranslationResource(windowClass));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct StoredCounts {
    const char* window;
    int sections;
    // Captions, Hints, DisplayLabels, Fonts, MultiLines, DlgsCaptions, Strings, OtherStrings, Locales,
    // Collections, CharSets; -1 where the component has no list.
    std::array<int, 11> entries;
};

class StoredResourceTest : public ::testing::TestWithParam<StoredCounts> {};

} // namespace

TEST_P(StoredResourceTest, HoldsTheListsOfItsWindow)
{
    const StoredCounts& c = GetParam();
    const QString window = QString::fromLatin1(c.window);
    const QByteArray bytes = resourceBytes(window);
    ASSERT_FALSE(bytes.isEmpty()) << c.window;
    // The data is UTF-16 code units, so the byte count must be even.
    EXPECT_EQ(bytes.size() % 2, 0);

    std::unique_ptr<TtrCustomLang> lang;
    // Only the main window uses TtrLang. The other windows use TtrLangLinked, which the table
    // marks as having no DlgsCaptions or Locales list (-1).
    if (window == "TMainFrm")
        lang = std::make_unique<TtrLang>(nullptr);
    else
        lang = std::make_unique<TtrLangLinked>(nullptr);
    lang->SetNumOfLanguages(2);
    for (TStrings* list : {lang->DlgsCaptions(), lang->Locales()})
        list->Clear();
    lang->ReadTranslationData(bytes);

    // The bytes are reinterpreted as UTF-16 code units in memory order. Each section header line
    // ends in "_Unicode\r\n", which is how the sections are counted.
    const QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2);
    EXPECT_EQ(text.count(QStringLiteral("_Unicode\r\n")), c.sections);
    EXPECT_TRUE(text.endsWith(QStringLiteral("\r\n")));
    EXPECT_FALSE(text.contains(QChar(0x19)) || text.contains(QChar(0x1A)));

    for (int k = 0; k < 11; ++k) {
        const auto type = static_cast<TStringsType>(k);
        const TStrings* list = lang->GetPropListByType(type);
        const std::string name = StringsTypeName(type).toStdString();
        if (c.entries[static_cast<size_t>(k)] < 0) {
            EXPECT_EQ(list, nullptr) << name;
            continue;
        }
        ASSERT_NE(list, nullptr) << name;
        EXPECT_EQ(list->Count(), c.entries[static_cast<size_t>(k)]) << c.window << " " << name;
        for (const QString& entry : Lines(list))
            EXPECT_EQ(entry.count(QChar(1)), 3) << c.window << " " << entry.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, StoredResourceTest,
                         ::testing::Values(StoredCounts{"TMainFrm", 11, {56, 23, 0, 25, 6, 15, 44, 12, 0, 0, 25}},
                                           StoredCounts{"TCalcFrm", 9, {25, 6, 0, 3, 2, -1, 4, 6, -1, 0, 3}},
                                           StoredCounts{"TCalcPolyFrm", 9, {13, 3, 0, 3, 2, -1, 4, 6, -1, 0, 3}},
                                           StoredCounts{"TCalcRtdFrm", 9, {6, 3, 0, 2, 1, -1, 2, 1, -1, 0, 2}},
                                           StoredCounts{"TCalcTCFrm", 9, {11, 0, 0, 1, 1, -1, 0, 6, -1, 0, 1}},
                                           StoredCounts{"TSettingsFrm", 9, {8, 0, 0, 1, 0, -1, 0, 1, -1, 0, 1}}),
                         [](const auto& info) { return std::string(info.param.window); });

TEST(StoredResources, MainWindowTexts)
{
    TtrLang lang(nullptr);
    lang.SetNumOfLanguages(2);
    lang.ReadTranslationData(resourceBytes("TMainFrm"));
    lang.SetActiveLanguage(2);
    EXPECT_EQ(lang.GetTextOrDefault("IDS_68"), QString::fromUtf16(u"Ошибка в формате файла. Строка "));
    EXPECT_EQ(lang.GetTextOrDefault("IDS_57"), "DetailLog");
    // The dialog-caption lookup finds the stored text for the key "Yes To All".
    EXPECT_EQ(lang.GetTextFrom(lang.DlgsCaptions(), "Yes To All", true), "Yes to &All");

    // The message list travels as comma text: 52 lines in each language, blanks kept.
    for (int language : {1, 2}) {
        TStringList lines;
        // The multi-line value of one language is a single comma text. Splitting it keeps blank
        // lines, so the count is 52 in both languages.
        lines.SetCommaText(lang.GetStringValue(lang.MultiLines(), "AppStrings.Lines", language));
        ASSERT_EQ(lines.Count(), 52) << language;
        EXPECT_EQ(lines.Get(43), language == 1 ? QString("  (M copied to clipboard)")
                                               : QString::fromUtf16(u"  (M скопировано в буфер обмена)"));
    }
    TStringList sensors;
    sensors.SetCommaText(lang.GetStringValue(lang.MultiLines(), "cbSensor.Items", 1));
    EXPECT_EQ(sensors.Count(), 23);
    EXPECT_EQ(sensors.Get(1), QString::fromUtf16(u"TC type А1"));
}

TEST(StoredResources, ThermocoupleTypesPerLanguage)
{
    TtrLangLinked lang(nullptr);
    lang.SetNumOfLanguages(2);
    lang.ReadTranslationData(resourceBytes("TCalcTCFrm"));
    TStringList english;
    TStringList russian;
    // The same key yields a separate list for each language, 15 items each.
    english.SetCommaText(lang.GetStringValue(lang.MultiLines(), "cbTCouple.Items", 1));
    russian.SetCommaText(lang.GetStringValue(lang.MultiLines(), "cbTCouple.Items", 2));
    ASSERT_EQ(english.Count(), 15);
    ASSERT_EQ(russian.Count(), 15);
    EXPECT_EQ(english.Get(0), QString::fromUtf16(u"type А1"));
    EXPECT_EQ(russian.Get(14), "PtPd");
    EXPECT_EQ(lang.GetStringValue(lang.OtherStrings(), "cbTCouple.Text", 2), QString::fromUtf16(u"А1"));
}

// A window whose stored data the program lacks takes the stored settings, keeps its lists and says so.
TEST(StoredResources, AWindowWithoutStoredDataSaysSo)
{
    const struct {
        const char* window;
        bool stored;
    } cases[] = {{"TSettingsFrm", true}, {"TNoSuchFrm", false}};
    for (const auto& c : cases) {
        TtrLangLinked lang(nullptr);
        lang.OwnerClassName4Loading = QString::fromLatin1(c.window);
        lang.Strings()->Assign(QStringList{Entry({"IDS_own", "own", "свой"})});
        // LoadStoredTranslation answers whether stored data exists for the class. Either way the
        // names become English and Russian, but the component's own Strings are replaced only when
        // stored data was found.
        EXPECT_EQ(LoadStoredTranslation(lang, TtrStoredProperties{}), c.stored) << c.window;
        EXPECT_EQ(Lines(lang.LangNames()), (QStringList{"English", "Russian"})) << c.window;
        EXPECT_EQ(Lines(lang.Strings()) == QStringList{Entry({"IDS_own", "own", "свой"})}, !c.stored) << c.window;
    }
}
