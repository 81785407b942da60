// The sorted table of message texts: order, searches and building from a Strings list.

#include "i18n/StringsTable.h"
#include "I18nTestSupport.h"
#include "i18n/TestModeInfo.h"

#include <gtest/gtest.h>

namespace {

TtrStringsCollection tableOf(const QStringList& keys)
{
    QStringList entries;
    for (const QString& key : keys)
        entries << Entry({key, key + "-en", key + "-ru"});
    TStringList strings(entries);
    TtrStringsCollection table;
    table.Build(strings, QChar(1), 2, 0);
    return table;
}

QStringList keysOf(const TtrStringsCollection& table)
{
    QStringList keys;
    for (int i = 0; i < table.Count(); ++i)
        keys << table.ItemAt(i).ID;
    return keys;
}

} // namespace

TEST(StringsTable, SortsKeysByCodeUnitWithAsciiFolded)
{
    const TtrStringsCollection table = tableOf({"IDS_3", "IDS_25", "IDS_0", "IDS_107"});
    EXPECT_EQ(keysOf(table), (QStringList{"IDS_0", "IDS_107", "IDS_25", "IDS_3"}));
    EXPECT_TRUE(table.Sorted());
    EXPECT_EQ(table.GetTranslationByID("ids_25", 2), "IDS_25-ru");

    // Unfolded, "B" would sort before "a_x" and the searches, which fold, would miss one of them.
    const TtrStringsCollection mixed = tableOf({"B", "a_x"});
    EXPECT_EQ(keysOf(mixed), (QStringList{"a_x", "B"}));
    const struct {
        const char* key;
        const char* text;
    } lookups[] = {{"a_x", "a_x-en"}, {"A_X", "a_x-en"}, {"B", "B-en"}, {"b", "B-en"}};
    for (const auto& l : lookups)
        EXPECT_EQ(mixed.GetTranslationByID(l.key, 1), l.text) << l.key;
}

TEST(StringsTable, FindsEveryKeyOfTablesOfAnySize)
{
    for (int size = 1; size <= 9; ++size) {
        QStringList keys;
        for (int i = 0; i < size; ++i)
            keys << QStringLiteral("IDS_%1").arg(i * 7);
        const TtrStringsCollection table = tableOf(keys);
        for (const QString& key : keys) {
            EXPECT_EQ(table.GetTranslationByID(key, 1), key + "-en") << size;
            EXPECT_EQ(table.GetTranslationByID(key.toLower(), 2), key + "-ru") << size;
        }
        EXPECT_EQ(table.GetTranslationByID("IDS_", 1), "") << size;
        EXPECT_EQ(table.GetTranslationByID("IDS_999", 1), "") << size;
        EXPECT_EQ(table.GetTranslationByID("", 1), "") << size;
    }
}

TEST(StringsTable, MissingFieldsBecomeEmptyTextsAndLanguagesOutOfRangeGiveNothing)
{
    TStringList strings({QString("IDS_1") + QChar(1) + "only english" + QChar(1), QString("IDS_2")});
    TtrStringsCollection table;
    table.Build(strings, QChar(1), 2, 0);
    // An entry without delimiters has an empty key and empty texts.
    EXPECT_EQ(keysOf(table), (QStringList{"", "IDS_1"}));
    EXPECT_EQ(table.ItemAt(0).Values, (QStringList{"", ""}));
    EXPECT_EQ(table.ItemAt(1).Values, (QStringList{"only english", ""}));
    EXPECT_EQ(table.GetTranslationByID("IDS_1", 2), "");
    EXPECT_EQ(table.GetTranslationByID("IDS_1", 3), "");
    EXPECT_EQ(table.GetTranslationByID("IDS_1", 0), "");
}

TEST(StringsTable, AddKeepsTheOrderAndReturnsAnExistingItem)
{
    TtrStringsCollection table = tableOf({"IDS_1", "IDS_3"});
    TtrStringsCollectionItem& existing = table.Add("ids_3");
    EXPECT_EQ(existing.ID, "IDS_3");
    EXPECT_EQ(table.Count(), 2);
    table.Add("IDS_2").Values = QStringList{"two", "два"};
    EXPECT_EQ(keysOf(table), (QStringList{"IDS_1", "IDS_2", "IDS_3"}));
    EXPECT_EQ(table.GetTranslationByID("IDS_2", 2), "два");
    int index = -1;
    EXPECT_FALSE(table.FindID("IDS_25", index));
    EXPECT_EQ(index, 2);
}

TEST(StringsTable, SearchesByTheTextOfOneLanguage)
{
    TStringList strings({Entry({"IDS_1", "Ohm", "Ом"}), Entry({"IDS_2", "Color", "Цвет"})});
    TtrStringsCollection table;
    table.Build(strings, QChar(1), 2, 1);
    EXPECT_EQ(table.GetTranslationByLang("Ohm", 2), "Ом");
    EXPECT_EQ(table.GetTranslationByLang("ohm", 2), "ohm"); // case-sensitive; absent gives the text itself
    EXPECT_EQ(table.GetTranslationByLang2("ohm", 2), "");
}

// A plain append leaves the table out of order: lookups still find every key, and the next sort (not
// forced) puts the table in order again.
TEST(StringsTable, APlainAppendIsFoundAndSortedAgain)
{
    TtrStringsCollection table = tableOf({"IDS_1", "IDS_3"});
    TtrStringsCollectionItem& appended = table.Add();
    EXPECT_EQ(table.Count(), 3);
    appended.ID = "IDS_2";
    appended.Values = QStringList{"two", "два"};
    EXPECT_FALSE(table.Sorted());
    EXPECT_EQ(keysOf(table), (QStringList{"IDS_1", "IDS_3", "IDS_2"}));
    for (const char* key : {"IDS_1", "ids_2", "IDS_3"})
        EXPECT_FALSE(table.GetTranslationByID(key, 2).isEmpty()) << key;
    // Out of order, a key is appended rather than put at its place.
    table.Add("IDS_0");
    EXPECT_EQ(keysOf(table), (QStringList{"IDS_1", "IDS_3", "IDS_2", "IDS_0"}));
    table.Sort(false);
    EXPECT_TRUE(table.Sorted());
    EXPECT_EQ(keysOf(table), (QStringList{"IDS_0", "IDS_1", "IDS_2", "IDS_3"}));
    EXPECT_EQ(table.GetTranslationByID("IDS_2", 2), "два");
}

// The search by text gives, in an active test mode, the pseudo-translation of a found item's
// first-language text where its text of the asked language (above the first) is empty.
TEST(StringsTable, TheSearchByTextGivesPseudoTranslationsInTheTestMode)
{
    TStringList strings({Entry({"IDS_1", "Ohm", ""}), Entry({"IDS_2", "Color", "Цвет"})});
    TtrStringsCollection table;
    table.Build(strings, QChar(1), 2, 1);
    TTestModeInfo testMode;
    testMode.SetKind(TTestModeInfo::tmFlipCase);
    const struct {
        const char* text;
        int language;
        bool active;
        bool withTestMode;
        QString expected;
    } cases[] = {
        {"Ohm", 2, true, true, "oHM"}, {"Ohm", 2, false, true, ""},      {"Ohm", 2, true, false, ""},
        {"Ohm", 1, true, true, "Ohm"}, {"Color", 2, true, true, "Цвет"}, {"Volt", 2, true, true, "Volt"},
    };
    for (const auto& c : cases) {
        testMode.SetActive(c.active);
        EXPECT_EQ(table.GetTranslationByLang(c.text, c.language, c.withTestMode ? &testMode : nullptr), c.expected)
            << c.text << " " << c.language << " " << c.active << " " << c.withTestMode;
    }
    testMode.SetActive(true);
    EXPECT_EQ(table.GetTranslationByLang2("Ohm", 2), "") << "the second form has no test mode";
}
