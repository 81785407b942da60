// The component's setters that reshape its lists (languages, names, delimiter), the stored form of
// extended items, the queries on Strings and the translation statistics.

#include "I18nTestSupport.h"
#include "i18n/ExtendedItems.h"
#include "i18n/StoredTranslation.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

QByteArray resourceBytes(const QString& name)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The resistance-thermometer window's stored lists and extended item, in a component without a window (so
// that a language switch leaves the lists whole).
class StoredRtdComponent : public ::testing::Test {
protected:
    // The extended items are read before the translation data; as
    // EightBitValuesFollowEachLanguagesCharset shows, a charset section read later converts 8-bit
    // items that are already present.
    void SetUp() override
    {
        lang.OwnerClassName4Loading = QStringLiteral("TCalcRtdFrm");
        TStringList names({"English", "Russian"});
        lang.SetNumOfLanguages(2);
        lang.SetLangNames(&names);
        ReadStoredExtendedItems(*lang.ExtendedTranslations(),
                                resourceBytes(StoredExtendedItemsResource(QStringLiteral("TCalcRtdFrm"))));
        lang.ReadTranslationData(resourceBytes(StoredTranslationResource(QStringLiteral("TCalcRtdFrm"))));
    }

    // With a null owner there is no window. The tests below rely on this: changing the language
    // count or the active language leaves every list's entries in place.
    TtrLangLinked lang{nullptr, "trLangLinked"};
};

} // namespace

// The language count reshapes the lists as follows. At 3, a name "Language N3" is added and
// Strings entries gain an empty field, while Captions keep their fields. At 1, the Russian field
// is dropped from every list. Going back to 2 neither restores the old name nor the old text.
TEST_F(StoredRtdComponent, NumberOfLanguagesGrowsAndShrinksTheLists)
{
    const QString rtdCaption = Entry({"TCalcRtdFrm", "RTD temperature calculation by the connected thermometer",
                                      "Вычисление температуры ТС, подключенным термометром"});
    ASSERT_EQ(lang.Captions()->Get(0), rtdCaption);

    lang.SetNumOfLanguages(3);
    EXPECT_EQ(Lines(lang.LangNames()), (QStringList{"English", "Russian", "Language N3"}));
    // The message list gains an empty field for the new language; the other lists stay as they are.
    EXPECT_EQ(lang.Strings()->Get(1),
              Entry({"IDS_9", "Resistance value is not a number", "Значение сопротивления не является числом", ""}));
    EXPECT_EQ(lang.Captions()->Get(0), rtdCaption);
    // Language 3's field is empty, so GetTextOrDefault falls back to the first language's text.
    lang.SetActiveLanguage(3);
    EXPECT_EQ(lang.GetTextOrDefault("IDS_9"), "Resistance value is not a number");

    // The active language is moved to 1 before the count drops to 1, so that it still names a
    // remaining language.
    lang.SetActiveLanguage(1);
    lang.SetNumOfLanguages(1);
    EXPECT_EQ(Lines(lang.LangNames()), QStringList{"English"});
    EXPECT_EQ(lang.Captions()->Get(0),
              Entry({"TCalcRtdFrm", "RTD temperature calculation by the connected thermometer"}));
    EXPECT_EQ(lang.Strings()->Get(1), Entry({"IDS_9", "Resistance value is not a number"}));
    // With one language, each entry is key, delimiter, English, delimiter. That gives exactly 2
    // QChar(1) in every list of every kind.
    for (TStringsType type : AllStringsTypes)
        for (const QString& entry : Lines(lang.GetPropListByType(type)))
            EXPECT_EQ(entry.count(QChar(1)), 2) << entry.toStdString();
    EXPECT_EQ(lang.GetTextOrDefault("IDS_9"), "Resistance value is not a number");

    // The regrown second language gets the default name "Language N2" and an empty field. The
    // Russian text dropped earlier does not come back.
    lang.SetNumOfLanguages(2);
    EXPECT_EQ(Lines(lang.LangNames()), (QStringList{"English", "Language N2"}));
    EXPECT_EQ(lang.Strings()->Get(1), Entry({"IDS_9", "Resistance value is not a number", ""}));
}

TEST_F(StoredRtdComponent, ASetterThatFailsChangesNothing)
{
    // The snapshot is indexed by static_cast<int>(type) in the check below. That only lines up if
    // AllStringsTypes lists the types in enum order, starting at 0.
    const QList<QStringList> before = [&] {
        QList<QStringList> lists;
        for (TStringsType type : AllStringsTypes)
            lists << Lines(lang.GetPropListByType(type));
        return lists;
    }();
    // Checks that a refused setter left every list, the language count, the delimiter, the active
    // language and the first extended item's values exactly as SetUp made them.
    const auto unchanged = [&] {
        for (TStringsType type : AllStringsTypes)
            EXPECT_EQ(Lines(lang.GetPropListByType(type)), before[static_cast<int>(type)])
                << StringsTypeName(type).toStdString();
        EXPECT_EQ(lang.NumOfLanguages(), 2);
        EXPECT_EQ(lang.LangDelim(), 1);
        EXPECT_EQ(lang.Language(), "English");
        EXPECT_EQ(lang.ExtendedTranslations()->ItemAt(0)->Values(), "R, Ohm\x01R, Ом\x01");
    };
    for (int count : {0, -1}) {
        try {
            lang.SetNumOfLanguages(count);
            // This is reached only if SetNumOfLanguages returned instead of throwing
            // ELanguageError.
            ADD_FAILURE() << count;
        } catch (const ELanguageError& error) {
            EXPECT_EQ(error.Message(),
                      QString::number(count) + " - is not a valid property value !\rValue must be more than ZERO !");
        }
        unchanged();
    }
    // "German" is not among the language names, so SetLanguage throws.
    EXPECT_THROW(lang.SetLanguage("German"), ELanguageError);
    unchanged();
    // Zero, line feed, carriage return, 256 and -1 are all refused as delimiters, and each refusal
    // must leave the component whole.
    for (int delim : {0, 10, 13, 256, -1}) {
        EXPECT_THROW(lang.SetLangDelim(delim), ELanguageError) << delim;
        unchanged();
    }
}

TEST_F(StoredRtdComponent, AnotherDelimiterReachesEveryListAndItem)
{
    // A new delimiter of 9 (tab) rewrites the separators in every list and in every extended
    // item's values. After it, no QChar(1) is left anywhere, and lookups still split entries
    // correctly.
    lang.SetLangDelim(9);
    const QChar tab(u'\t');
    EXPECT_EQ(lang.Strings()->Get(1),
              Entry({"IDS_9", "Resistance value is not a number", "Значение сопротивления не является числом"}, tab));
    EXPECT_EQ(lang.ExtendedTranslations()->ItemAt(0)->Values(), "R, Ohm\tR, Ом\t");
    for (TStringsType type : AllStringsTypes)
        for (const QString& entry : Lines(lang.GetPropListByType(type)))
            EXPECT_FALSE(entry.contains(QChar(1))) << entry.toStdString();
    lang.SetActiveLanguage(2);
    EXPECT_EQ(lang.GetTextOrDefault("IDS_9"), "Значение сопротивления не является числом");
}

TEST_F(StoredRtdComponent, LanguageNamesAndNames)
{
    TStringList names({"Englisch", "Russisch"});
    // Renaming the languages renames the active one too. SetLanguage then matches names without
    // regard to case and reports the spelling stored in the names.
    lang.SetLangNames(&names);
    EXPECT_EQ(lang.Language(), "Englisch");
    lang.SetLanguage("russisch");
    EXPECT_EQ(lang.ActiveLanguage(), 2);
    EXPECT_EQ(lang.Language(), "Russisch") << "as the names spell it";
    TStringList three({"A", "B", "C"});
    // Three names raise the count to 3. The existing entries are not extended: an entry with key,
    // English and Russian still holds 3 delimiters.
    lang.SetLangNames(&three);
    EXPECT_EQ(lang.NumOfLanguages(), 3) << "the names give the number; the entries are left as they are";
    EXPECT_EQ(lang.Strings()->Get(0).count(QChar(1)), 3);

    // While loading an unknown name joins the names.
    TestRtdOwner loading;
    // While the owner is loading, SetLanguage with an unknown name appends it to the names instead
    // of throwing. Here it is appended after the default "Language N1".
    loading.BeginLoading();
    TtrLangLinked stored(&loading, "trLangLinked");
    stored.SetLanguage("Russian");
    EXPECT_EQ(Lines(stored.LangNames()), (QStringList{"Language N1", "Russian"}));
}

TEST_F(StoredRtdComponent, StringsByPositionAndKey)
{
    // GetStringID answers the key of the Strings entry at a position and throws EListError outside
    // 0..Count-1. GetIDIndex matches keys without regard to case and answers -1 when a key is
    // absent. An entry without a delimiter has an empty key.
    EXPECT_EQ(lang.GetStringID(0), "IDS_8");
    EXPECT_EQ(lang.GetStringID(1), "IDS_9");
    for (int index : {-1, 2})
        EXPECT_THROW(lang.GetStringID(index), EListError) << index;
    EXPECT_EQ(lang.GetIDIndex("ids_9"), 1);
    EXPECT_EQ(lang.GetIDIndex("IDS_10"), -1);
    lang.Strings()->Add("no delimiter");
    EXPECT_EQ(lang.GetStringID(2), "");
}

// Worked numbers: Captions hold 3 entries and Strings hold 2, which is 5 entries × 2 languages,
// plus 1 extended item × 2, for a total of 12. Filled fields count as A 2, B 1, C 0, IDS_1 1,
// IDS_2 2, and the extended item 1, giving 7. IDS_2's third field "z" lies beyond the two
// languages and is not counted.
TEST(Settings, TranslationProgressCountsFilledLanguageFields)
{
    TtrLangLinked lang(nullptr);
    lang.SetNumOfLanguages(2);
    lang.Captions()->Assign(QStringList{Entry({"A", "a", "а"}), Entry({"B", "b", ""}), Entry({"C", "", ""})});
    lang.Strings()->Assign(QStringList{Entry({"IDS_1", "", "один"}), Entry({"IDS_2", "x", "y", "z"})});
    TtrExtendedItem* item = lang.ExtendedTranslations()->Add();
    item->SetValues(Entry({"10", ""}));
    int total = -1;
    int translated = -1;
    lang.GetTranslationProgress(total, translated);
    EXPECT_EQ(total, 5 * 2 + 1 * 2);
    EXPECT_EQ(translated, 2 + 1 + 0 + 1 + 2 + 1);
}

// An FF FE pair marks UTF-16 LE data. Bytes before the mark are passed over, and an odd trailing
// byte still yields a character. Without the mark at the start, each byte here becomes the
// character with the same code, and the bytes are kept as EightBitValues.
TEST(ExtendedItem, ValuesExIsUtf16OnlyAfterItsMark)
{
    const QString D(QChar(1));
    struct {
        const char* name;
        QByteArray bytes;
        QString values;
        bool eightBit;
    } cases[] = {
        {"utf-16",
         QByteArray("\xFF\xFE"
                    "A\0\1\0B\0\1\0",
                    10),
         "A" + D + "B" + D, false},
        {"legacy prefix",
         QByteArray("\x4F\x04\x4E\x00\xFF\xFE"
                    "A\0\1\0",
                    10),
         "A" + D, false},
        {"odd length",
         QByteArray("\xFF\xFE"
                    "A\0B",
                    5),
         "AB", false},
        {"empty", QByteArray(), "", false},
        // 8-bit values that begin with the byte FF, or have FE second, are 8-bit text.
        {"FF first",
         QByteArray("\xFF"
                    "A\1",
                    3),
         QString::fromUtf16(u"ÿA") + D, true},
        {"FE second", QByteArray("A\xFE\1", 3), QString::fromUtf16(u"Aþ") + D, true},
        {"plain",
         QByteArray("80\1"
                    "120\1",
                    7),
         "80" + D + "120" + D, true},
    };
    for (const auto& c : cases) {
        TtrLangLinked lang(nullptr);
        TtrExtendedItem* item = lang.ExtendedTranslations()->Add();
        item->ReadValuesEx(c.bytes);
        EXPECT_EQ(item->Values(), c.values) << c.name;
        // EightBitValues stays empty unless the input was 8-bit and not empty.
        EXPECT_EQ(item->EightBitValues().isEmpty(), !c.eightBit || c.bytes.isEmpty()) << c.name;
        TtrExtendedItem* copy = lang.ExtendedTranslations()->Add();
        // Writing the values out and reading them back must reproduce the same Values for every
        // case.
        copy->ReadValuesEx(item->WriteValuesEx());
        EXPECT_EQ(copy->Values(), c.values) << c.name;
    }
}

// LanguageValue(n, d) takes the n-th field after the key position. A missing field gives an empty
// string, and so does language 0.
TEST(ExtendedItem, EachValueIsReadInItsOwnField)
{
    TtrLangLinked lang(nullptr);
    TtrExtendedItem* item = lang.ExtendedTranslations()->Add();
    const QChar d(1);
    struct {
        QString values;
        QString english;
        QString russian;
    } cases[] = {
        {Entry({"115", "68"}), "115", "68"},
        // An empty English value stays empty: the Russian one is never taken for English.
        {Entry({"", "68"}), "", "68"},
        {Entry({"115", ""}), "115", ""},
        {QString("115") + d + "68", "115", ""},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        item->SetValues(c.values);
        EXPECT_EQ(item->LanguageValue(1, d), c.english) << c.values.toStdString();
        EXPECT_EQ(item->LanguageValue(2, d), c.russian) << c.values.toStdString();
        EXPECT_EQ(item->LanguageValue(0, d), "");
    }
}

TEST(ExtendedItem, EightBitValuesFollowEachLanguagesCharset)
{
    TestRtdOwner owner;
    TtrLangLinked lang(&owner, "trLangLinked");
    lang.SetNumOfLanguages(2);
    TtrExtendedItem* item = lang.ExtendedTranslations()->Add();
    // "R, Ом" in windows-1251 after "R, Ohm": an 8-bit item whose Russian value begins with a byte above 0xBF.
    item->ReadValuesEx(QByteArray("R, Ohm\1R, \xCE\xEC\1"));
    lang.ReadTranslationData(QByteArray("stCaptions\r\nLabel\1a\1b\1\r\n"
                                        "stCharSets\r\nTCalcRtdFrm\1DEFAULT_CHARSET\1RUSSIAN_CHARSET\1\r\n"));
    EXPECT_EQ(item->Values(), QString::fromUtf16(u"R, Ohm\u0001R, Ом\u0001"));
}

// A copy takes the identifier, the values and the property kind; a copy of 8-bit values made before the
// window's data say they are 8-bit is converted with the original. The display text is the identifier,
// or the item's class without one.
TEST(ExtendedItem, ACopyIsTheSameItemAndTheDisplayTextNamesIt)
{
    TestRtdOwner owner;
    TtrLangLinked lang(&owner, "trLangLinked");
    lang.SetNumOfLanguages(2);
    TtrExtendedItem* item = lang.ExtendedTranslations()->Add();
    item->SetIdentifier("edRx.EditLabel.Caption");
    item->SetPropertyType(rtti::TypeKind::tkUString);
    // 0x8D is "Ќ" in windows-1251 and no character of the system code page: only the bytes keep it.
    item->ReadValuesEx(QByteArray("R, Ohm\1R, \xCE\xEC \x8D\1"));
    TtrExtendedItem* copy = lang.ExtendedTranslations()->Add();
    copy->SetIdentifier("cbMod.Left");
    copy->SetValues(Entry({"115", "68"}));
    // CopyInto overwrites the target's identifier, property kind and values. The target's earlier
    // "cbMod.Left" and its numbers are gone.
    item->CopyInto(*copy);
    EXPECT_EQ(copy->Identifier(), "edRx.EditLabel.Caption");
    EXPECT_EQ(copy->PropertyType(), rtti::TypeKind::tkUString);
    EXPECT_EQ(copy->Values(), item->Values());
    EXPECT_EQ(copy->DisplayText(), "edRx.EditLabel.Caption");

    // The charsets arrive only after the copy was made, yet the copy decodes 0x8D as "Ќ". This
    // shows that the copy carries the original 8-bit bytes and not just their decoded text.
    lang.ReadTranslationData(QByteArray("stCharSets\r\nTCalcRtdFrm\1DEFAULT_CHARSET\1RUSSIAN_CHARSET\1\r\n"));
    EXPECT_EQ(copy->Values(), QString::fromUtf16(u"R, Ohm\u0001R, Ом Ќ\u0001"));
    EXPECT_EQ(item->Values(), copy->Values());

    // An item without an identifier displays its class name.
    EXPECT_EQ(lang.ExtendedTranslations()->Add()->DisplayText(), "TtrExtendedItem");
}

TEST(ExtendedItem, StoredItemsReadTheirLinesAndPassOverOthers)
{
    TtrLangLinked lang(nullptr);
    // Each line holds identifier, kind and a hex dump of UTF-16 LE values behind FFFE. For
    // example, 3100 3100 3500 0100 3600 3800 0100 decodes to "115", delimiter, "68", delimiter.
    // The empty, unknown-kind, odd-hex, non-hex, two-field and empty-identifier lines are all
    // skipped.
    ReadStoredExtendedItems(*lang.ExtendedTranslations(), "cbMod.Left\ttkInteger\tFFFE3100310035000100360038000100\r\n"
                                                          "\n"
                                                          "bad kind\ttkNothing\tFFFE\n"
                                                          "odd hex\ttkInteger\tFFF\n"
                                                          "not hex\ttkInteger\tFFFEZZ\n"
                                                          "two fields\ttkInteger\n"
                                                          "\ttkInteger\tFFFE\n"
                                                          "edRx.EditLabel.Caption\ttkUString\tFFFE52000100\n");
    const TtrExtendedItems& items = *lang.ExtendedTranslations();
    ASSERT_EQ(items.Count(), 2);
    EXPECT_EQ(items.ItemAt(0)->Identifier(), "cbMod.Left");
    EXPECT_EQ(items.ItemAt(0)->PropertyType(), rtti::TypeKind::tkInteger);
    EXPECT_EQ(items.ItemAt(0)->Values(), Entry({"115", "68"}));
    EXPECT_EQ(items.ItemAt(1)->PropertyType(), rtti::TypeKind::tkUString);
    // Find matches identifiers without regard to case.
    EXPECT_EQ(items.Find("EDRX.EDITLABEL.CAPTION"), items.ItemAt(1));
    // Written lines end in "\n" alone, so the first input line's "\r\n" is not reproduced.
    EXPECT_EQ(WriteStoredExtendedItems(items), "cbMod.Left\ttkInteger\tFFFE3100310035000100360038000100\n"
                                               "edRx.EditLabel.Caption\ttkUString\tFFFE52000100\n");
}
