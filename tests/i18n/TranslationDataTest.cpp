// The stored byte format: writing, reading in its three encodings, the line parser and merging.

#include "i18n/TranslationData.h"
#include "I18nTestSupport.h"
#include "i18n/ExtendedItems.h"
#include "i18n/TranslationComponents.h"

#include <gtest/gtest.h>

namespace {

// Builds UTF-16 little-endian bytes, low byte first and with no byte-order mark. This lets the
// tests compare against or feed the reader the exact bytes of the stored format.
QByteArray utf16le(const QString& text)
{
    QByteArray bytes;
    for (QChar c : text) {
        bytes.append(static_cast<char>(c.unicode() & 0xFF));
        bytes.append(static_cast<char>(c.unicode() >> 8));
    }
    return bytes;
}

// QChar(1) separates the key and the language fields of an entry in this file's hand-built
// entries.
const QChar D(1);

} // namespace

// Each list the class publishes gets a header line "st<Name>_Unicode", then its entries, with
// every line ending in CR LF. Lists are written in a fixed category order, and an empty list still
// writes its header. A CR LF inside a value is written as \x19\x1A, so that each entry stays on a
// single line.
TEST(TranslationDataFormat, WritesOneSectionPerPublishedListInCategoryOrder)
{
    TtrLangLinked lang(nullptr);
    lang.Captions()->Add(Entry({"TCalcRtdFrm", "Title", "Заголовок"}));
    lang.Strings()->Add(Entry({"IDS_9", "line 1\r\nline 2", ""}));
    const QString expected = QStringLiteral("stCaptions_Unicode\r\n") + Entry({"TCalcRtdFrm", "Title", "Заголовок"}) +
                             "\r\nstHints_Unicode\r\nstDisplayLabels_Unicode\r\nstFonts_Unicode\r\n"
                             "stMultiLines_Unicode\r\nstStrings_Unicode\r\n" +
                             Entry({"IDS_9", "line 1\x19\x1Aline 2", ""}) +
                             "\r\nstOtherStrings_Unicode\r\nstCollections_Unicode\r\nstCharSets_Unicode\r\n";
    // The expected bytes cover all nine headers of TtrLangLinked, even though only Captions and
    // Strings hold entries.
    EXPECT_EQ(lang.WriteTranslationData(), utf16le(expected));
}

// TtrLang publishes eleven lists, counted here by their headers. Its dialog captions are not empty
// after construction, since a default Warning entry is written without any being added.
TEST(TranslationDataFormat, TtrLangWritesElevenSections)
{
    TtrLang lang(nullptr);
    const QString text = i18n::DecodeTranslationData(lang.WriteTranslationData(), false);
    EXPECT_EQ(text.count(QStringLiteral("_Unicode\r\n")), 11);
    EXPECT_TRUE(text.contains(QStringLiteral("stDlgsCaptions_Unicode\r\n") + Entry({"Warning", "Warning"})));
    EXPECT_TRUE(text.endsWith(QStringLiteral("stCharSets_Unicode\r\n")));
}

// Every list, including Locales and CharSets and a value with a lone CR and a lone LF, survives a
// write and a read. Writing the copy again gives identical bytes, so the format round-trips
// without drift.
TEST(TranslationDataFormat, WriteThenReadGivesTheSameLists)
{
    TtrLang source(nullptr);
    source.SetNumOfLanguages(2);
    source.Captions()->Assign(QStringList{Entry({"Label1", "Polling", "Опрос"}), Entry({"Memo", "a\rb\nc", "д"})});
    source.Strings()->Assign(QStringList{Entry({"IDS_1", "T reference", "T эталон"})});
    source.Locales()->Add(Entry({"Decimal Separator", ".", ","}));
    source.CharSets()->Add(Entry({"Label1", "DEFAULT_CHARSET", "RUSSIAN_CHARSET"}));

    TtrLang copy(nullptr);
    copy.SetNumOfLanguages(2);
    copy.ReadTranslationData(source.WriteTranslationData());
    for (TStringsType type : AllStringsTypes)
        EXPECT_EQ(Lines(copy.GetPropListByType(type)), Lines(source.GetPropListByType(type)))
            << StringsTypeName(type).toStdString();
    EXPECT_EQ(copy.WriteTranslationData(), source.WriteTranslationData());
}

// One reading case: the name becomes the test's name, the raw bytes, whether the component is set
// to store UTF-8, and the Captions expected afterwards.
struct ReadCase {
    const char* name;
    QByteArray bytes;
    bool storeAsUtf8;
    QStringList captions;
};

class ReadTranslationDataTest : public ::testing::TestWithParam<ReadCase> {};

// The stale entry shows whether the data replaced the list: a Captions section with entries
// replaces it, while data that yields no section leaves it in place.
TEST_P(ReadTranslationDataTest, FillsTheCaptions)
{
    const ReadCase& c = GetParam();
    TtrLangLinked lang(nullptr);
    lang.SetNumOfLanguages(2);
    lang.Captions()->Add("stale entry");
    lang.SetStoreAsUTF8(c.storeAsUtf8);
    lang.ReadTranslationData(c.bytes);
    EXPECT_EQ(Lines(lang.Captions()), c.captions);
}

// The cases cover several input quirks. A trailing odd byte of UTF-16 is ignored, and headers
// match without regard to case. A lone LF or CR also ends a line, and lines before the first
// header are dropped. A header on the last line, with nothing after it, replaces no list, and a
// single byte of input changes nothing.
INSTANTIATE_TEST_SUITE_P(
    Encodings, ReadTranslationDataTest,
    ::testing::Values(
        ReadCase{"Utf16",
                 utf16le("stCaptions_Unicode\r\n" + Entry({"A", "x", "Ы"}) + "\r\n"),
                 false,
                 {Entry({"A", "x", "Ы"})}},
        ReadCase{"Utf16OddLength",
                 utf16le("stCaptions_Unicode\r\n" + Entry({"A", "x", "y"}) + "\r\n") + "\x41",
                 false,
                 {Entry({"A", "x", "y"})}},
        ReadCase{"HeaderInCapitals",
                 utf16le("STCAPTIONS_UNICODE\r\n" + Entry({"A", "x", "y"})),
                 false,
                 {Entry({"A", "x", "y"})}},
        ReadCase{"LoneLineEnds",
                 utf16le("stCaptions\n" + Entry({"A", "1", "2"}) + "\r" + Entry({"B", "3", "4"})),
                 false,
                 {Entry({"A", "1", "2"}), Entry({"B", "3", "4"})}},
        ReadCase{"LinesBeforeTheFirstHeaderIgnored",
                 utf16le("junk\r\n" + Entry({"X", "1", "2"}) + "\r\nstCaptions_Unicode\r\n" + Entry({"A", "1", "2"})),
                 false,
                 {Entry({"A", "1", "2"})}},
        ReadCase{"Utf8", ("stCaptions_Unicode\r\n" + Entry({"A", "x", "Ы"})).toUtf8(), true, {Entry({"A", "x", "Ы"})}},
        ReadCase{
            "HeaderOnTheLastLineIgnored", utf16le("stHints_Unicode\r\nstCaptions_Unicode"), false, {"stale entry"}},
        ReadCase{"TooShort", QByteArray("s"), false, {"stale entry"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Without a "_Unicode" header the bytes are 8-bit text. The CharSets entry for the owner's class
// gives each language its charset, which decodes that language's field. DEFAULT_CHARSET becomes 1
// and RUSSIAN_CHARSET 204 in CharsetArray. The Fonts list is read in the same pass.
TEST(ReadTranslationData, EightBitDataDecodeEachLanguageWithItsCharset)
{
    TestRtdOwner owner;
    TtrLangLinked lang(&owner, "trLangLinked");
    lang.SetNumOfLanguages(2);
    // No "_Unicode" header: 8-bit text. Keys in the system code page, values by their language's charset.
    const QByteArray bytes = QByteArray("stCaptions\r\nCalcTempBtn\x01"
                                        "Calcul\xE9\x01\xD0\xE0\xF1\xF7\xE5\xF2\x01\r\n"
                                        "stFonts\r\nTCalcRtdFrm\x01Tahoma\x01Tahoma\x01\r\n"
                                        "stCharSets\r\nTCalcRtdFrm\x01"
                                        "DEFAULT_CHARSET\x01RUSSIAN_CHARSET\x01\r\n");
    lang.ReadTranslationData(bytes);
    EXPECT_EQ(Lines(lang.Captions()), QStringList{Entry({"CalcTempBtn", "Calculé", "Расчет"})});
    EXPECT_EQ(Lines(lang.Fonts()), QStringList{Entry({"TCalcRtdFrm", "Tahoma", "Tahoma"})});
    EXPECT_EQ(lang.CharsetArray(), (QList<int>{1, 204}));
}

// Because this byte only has a meaning in the language's code page, the decode by charset has to
// work from the original byte and not from a first pass through the system code page.
TEST(ReadTranslationData, EightBitBytesUndefinedInTheSystemCodePageSurvive)
{
    TestRtdOwner owner;
    TtrLangLinked lang(&owner, "trLangLinked");
    lang.SetNumOfLanguages(2);
    // 0x8D is undefined in windows-1252 but is "Ќ" in windows-1251.
    lang.ReadTranslationData(QByteArray("stCaptions\r\nL\x01x\x01\x8D\x01\r\n"
                                        "stCharSets\r\nTCalcRtdFrm\x01"
                                        "DEFAULT_CHARSET\x01RUSSIAN_CHARSET\x01\r\n"));
    EXPECT_EQ(Lines(lang.Captions()), QStringList{Entry({"L", "x", "Ќ"})});
}

// ParseTranslationLines takes lines that are already split. A header whose list GetPropListByType
// gives as null for this class is skipped together with its entries, so they never land in the
// list before or after it.
TEST(ParseTranslationLines, SkipsSectionsTheClassDoesNotPublish)
{
    TtrLangLinked linked(nullptr);
    TtrLang full(nullptr);
    const QStringList lines{"stDlgsCaptions_Unicode",          Entry({"OK", "OK"}), "stLocales_Unicode",
                            Entry({"Decimal Separator", "."}), "stStrings_Unicode", Entry({"IDS_1", "x"})};
    linked.ParseTranslationLines(lines);
    full.ParseTranslationLines(lines);
    EXPECT_EQ(Lines(linked.Strings()), QStringList{Entry({"IDS_1", "x"})});
    EXPECT_EQ(linked.GetPropListByType(TStringsType::stDlgsCaptions), nullptr);
    // The 15 default dialog captions show that the skipped section did not reach the field the
    // class keeps but does not publish.
    EXPECT_EQ(Lines(linked.DlgsCaptions()).size(), 15); // its own field, untouched
    EXPECT_EQ(Lines(full.DlgsCaptions()), QStringList{Entry({"OK", "OK"})});
    EXPECT_EQ(Lines(full.Locales()), QStringList{Entry({"Decimal Separator", "."})});
}

// The entry whose key equals the owner's class name moves to the front, and the others keep their
// order. A key that merely starts with the class name, such as TCalcRtdFrmX, stays where it was.
TEST(ParseTranslationLines, PutsTheOwnersEntryFirst)
{
    TestRtdOwner owner;
    TtrLangLinked lang(&owner, "trLangLinked");
    lang.ParseTranslationLines(
        {"stCaptions_Unicode", Entry({"Label", "a"}), Entry({"TCalcRtdFrm", "b"}), Entry({"TCalcRtdFrmX", "c"})});
    EXPECT_EQ(Lines(lang.Captions()),
              (QStringList{Entry({"TCalcRtdFrm", "b"}), Entry({"Label", "a"}), Entry({"TCalcRtdFrmX", "c"})}));
}

// For an inherited owner the section merges into the list instead of replacing it. Keys match
// without regard to case, and the existing key's spelling is kept. A non-empty field overwrites
// ("x" becomes "b") and an empty one keeps the old value ("a"). Unknown keys are appended at the
// end. SetLangDelim(9) makes the tab the field delimiter.
TEST(ParseTranslationLines, InheritedOwnerMergesEntriesWithItsDelimiter)
{
    const QChar tab(u'\t');
    TtrLangLinked lang(nullptr);
    lang.SetNumOfLanguages(2);
    lang.SetLangDelim(9);
    lang.SetIsInheritedOwner(true);
    lang.Captions()->Assign(QStringList{Entry({"k", "a", "x"}, tab), Entry({"other", "o", "p"}, tab)});
    lang.ParseTranslationLines({"stCaptions_Unicode", Entry({"K", "", "b"}, tab), Entry({"new", "n", "m"}, tab)});
    EXPECT_EQ(Lines(lang.Captions()), (QStringList{Entry({"k", "a", "b"}, tab), Entry({"other", "o", "p"}, tab),
                                                   Entry({"new", "n", "m"}, tab)}));
}

// NormalizeList pads each entry to the key plus one field per language, with empty fields for the
// missing ones. A bare key therefore gets two empty fields, and a full entry is left alone.
TEST(NormalizeList, PadsShortEntriesToOneFieldPerLanguage)
{
    TtrLang lang(nullptr);
    lang.SetNumOfLanguages(2);
    TStringList list({QString("IDS_1") + D + "a", Entry({"IDS_2", "a", "b"}), QString("IDS_3")});
    lang.NormalizeList(&list);
    EXPECT_EQ(Lines(&list),
              (QStringList{Entry({"IDS_1", "a", ""}), Entry({"IDS_2", "a", "b"}), Entry({"IDS_3", "", ""})}));
}

// Unlike key merging, matching the owner's class name is case-sensitive: neither differently cased
// key is moved ahead of Label.
TEST(ParseTranslationLines, OnlyTheOwnersExactClassNameGoesFirst)
{
    TestRtdOwner owner;
    TtrLangLinked lang(&owner, "trLangLinked");
    lang.ParseTranslationLines(
        {"stCaptions_Unicode", Entry({"Label", "a"}), Entry({"tcalcrtdfrm", "b"}), Entry({"TCALCRTDFRM", "c"})});
    EXPECT_EQ(Lines(lang.Captions()),
              (QStringList{Entry({"Label", "a"}), Entry({"tcalcrtdfrm", "b"}), Entry({"TCALCRTDFRM", "c"})}));
}

TEST(ReadTranslationData, Utf16UnderPlainHeadersIsDecodedPerLanguageAsEightBitText)
{
    TestRtdOwner owner;
    TtrLangLinked lang(&owner, "trLangLinked");
    lang.SetNumOfLanguages(2);
    // Wide text without "_Unicode" headers carries 8-bit data: each character stands for the byte it
    // has in the system code page, and each language's field is decoded with its charset.
    const QString russianBytes = QString::fromLatin1("\xD0\xE0\xF1\xF7\xE5\xF2"); // "Расчет" in windows-1251
    lang.ReadTranslationData(utf16le("stCaptions\r\n" + Entry({"CalcTempBtn", "Calculé", russianBytes}) +
                                     "\r\nstCharSets\r\n" +
                                     Entry({"TCalcRtdFrm", "DEFAULT_CHARSET", "RUSSIAN_CHARSET"}) + "\r\n"));
    EXPECT_EQ(Lines(lang.Captions()), QStringList{Entry({"CalcTempBtn", "Calculé", "Расчет"})});
    // The charsets come from the same pass as the captions, so the values could only be decoded
    // after the whole data was read.
    EXPECT_EQ(lang.CharsetArray(), (QList<int>{1, 204}));
}

// The text form of the stored data ("TextTranslationData") fills the lists as the bytes do: sections by
// their headers in any line ends, escaped line breaks restored, the owner's entry first, and 8-bit text
// under plain headers read by each language's charset.
TEST(ReadTextTranslationData, FillsTheListsAsTheStoredBytesDo)
{
    const QString russianCarried = QString::fromLatin1("\xD0\xE0\xF1\xF7\xE5\xF2"); // "Расчет" in windows-1251
    const struct {
        const char* what;
        QString text;
        QStringList captions, strings;
    } cases[] = {
        {"wide text, every line end",
         "stCaptions_Unicode\r\n" + Entry({"Label", "a", "б"}) + "\n" + Entry({"TCalcRtdFrm", "Title", "Заголовок"}) +
             "\rstStrings_Unicode\r\n" + Entry({"IDS_9", "one\x19\x1Atwo", "раз"}),
         {Entry({"TCalcRtdFrm", "Title", "Заголовок"}), Entry({"Label", "a", "б"})},
         {Entry({"IDS_9", "one\r\ntwo", "раз"})}},
        {"8-bit text under plain headers",
         "stCaptions\r\n" + Entry({"CalcTempBtn", "Calculé", russianCarried}) + "\r\nstCharSets\r\n" +
             Entry({"TCalcRtdFrm", "DEFAULT_CHARSET", "RUSSIAN_CHARSET"}),
         {Entry({"CalcTempBtn", "Calculé", "Расчет"})},
         {}},
    };
    // Each case uses a fresh window that holds one stale Strings entry. In the first case
    // TCalcRtdFrm moves ahead of Label even though it comes second, and \x19\x1A becomes CR LF
    // again. The second case has no Strings section.
    for (const auto& c : cases) {
        TestRtdOwner owner;
        TtrLangLinked lang(&owner, "trLangLinked");
        lang.SetNumOfLanguages(2);
        lang.Strings()->Add(Entry({"IDS_1", "stale", ""}));
        lang.ReadTextTranslationData(c.text);
        EXPECT_EQ(Lines(lang.Captions()), c.captions) << c.what;
        EXPECT_EQ(Lines(lang.Strings()), c.strings.isEmpty() ? QStringList{Entry({"IDS_1", "stale", ""})} : c.strings)
            << c.what << ": a section replaces its list, a list without one stays";
    }
}

// Each published list and one extended item are filled, and the lookup is shown to work for active
// language 2 before clearing. Its empty result afterwards therefore shows that the lookup keeps no
// copy of the cleared lists.
TEST(ClearTranslations, EmptiesEveryListAndExtendedItemAndTheLookups)
{
    TtrLang lang(nullptr);
    lang.SetNumOfLanguages(2);
    lang.SetActiveLanguage(2);
    for (TStringsType type : AllStringsTypes)
        if (TStrings* list = lang.GetPropListByType(type))
            list->Add(Entry({"IDS_1", "one", "один"}));
    lang.ExtendedTranslations()->Add()->SetIdentifier("btOk.Left");
    ASSERT_EQ(lang.GetTextOrDefault("IDS_1"), "один");

    lang.ClearTranslations();
    for (TStringsType type : AllStringsTypes) {
        if (TStrings* list = lang.GetPropListByType(type)) {
            EXPECT_EQ(list->Count(), 0) << StringsTypeName(type).toStdString();
        }
    }
    EXPECT_EQ(lang.ExtendedTranslations()->Count(), 0);
    EXPECT_EQ(lang.GetTextOrDefault("IDS_1"), "");
}

// Each language field as the 8-bit text of its language's charset, carried as the characters those bytes
// are in the system code page; exactly one field per language; with StoreAsUTF8 the texts stay.
TEST(ConvertEntryToAnsi, EachLanguageInItsCharsetsCodePage)
{
    const QChar D(1);
    const struct {
        const char* what;
        QString entry;
        bool utf8;
        QString expected;
    } cases[] = {
        {"Western and Cyrillic", Entry({"IDS_1", "café", "Привет"}), false,
         Entry({"IDS_1", "café", QString::fromLatin1("\xCF\xF0\xE8\xE2\xE5\xF2")})},
        {"a field beyond the languages is dropped", Entry({"K", "a", "б", "extra"}), false,
         Entry({"K", "a", QString::fromLatin1("\xE1")})},
        {"a missing field is empty", QString("K") + D + "a" + D, false, Entry({"K", "a", ""})},
        {"a field without its delimiter is missing", QString("K") + D + "a" + D + "б", false, Entry({"K", "a", ""})},
        {"UTF-8 texts stay", Entry({"IDS_1", "café", "Привет"}), true, Entry({"IDS_1", "café", "Привет"})},
    };
    // The CharSets entry for the owner's class gives language 2 the Cyrillic charset and language
    // 1 the default. The result always has exactly two language fields: a third field is dropped,
    // and a missing or unterminated one becomes empty.
    for (const auto& c : cases) {
        TestRtdOwner owner;
        TtrLangLinked lang(&owner, "trLangLinked");
        lang.SetNumOfLanguages(2);
        lang.CharSets()->Add(Entry({"TCalcRtdFrm", "DEFAULT_CHARSET", "RUSSIAN_CHARSET"}));
        lang.SetStoreAsUTF8(c.utf8);
        EXPECT_EQ(lang.ConvertEntryToAnsi(c.entry), c.expected) << c.what;
    }
}

// 8-bit data whose headers say "_Unicode" (one such header is enough for the whole data) are text of the
// system code page throughout: no field is decoded by its language's charset, and an 8-bit extended item
// stays as that code page read it. Under plain headers only, each language takes its charset.
TEST(ReadTranslationData, EightBitDataUnderUnicodeHeadersStayInTheSystemCodePage)
{
    // 0x80 reads differently in windows-1252, windows-1251 and as a byte kept undecoded.
    const QByteArray captions = "CalcTempBtn\x01"
                                "Calcul\xE9 \x80\x01\xD0\xE0\xF1\x80\x01\r\n";
    // The CharSets entry is keyed by the owner's class, so language 2 takes RUSSIAN_CHARSET only
    // where plain headers let charsets decode.
    const QByteArray charsets = "TCalcRtdFrm\x01"
                                "DEFAULT_CHARSET\x01RUSSIAN_CHARSET\x01\r\n";
    const QString systemPage = QString::fromUtf16(u"Ðàñ€"); // the four bytes in windows-1252
    const struct {
        const char* what;
        QByteArray bytes;
        QString russian, item;
    } cases[] = {
        {"every header \"_Unicode\"", "stCaptions_Unicode\r\n" + captions + "stCharSets_Unicode\r\n" + charsets,
         systemPage, QString::fromUtf16(u"Îì€")},
        {"one header \"_Unicode\"", "stCaptions_Unicode\r\n" + captions + "stCharSets\r\n" + charsets, systemPage,
         QString::fromUtf16(u"Îì€")},
        {"plain headers", "stCaptions\r\n" + captions + "stCharSets\r\n" + charsets, QString::fromUtf16(u"РасЂ"),
         QString::fromUtf16(u"ОмЂ")},
    };
    // The extended item is read with ReadValuesEx before the data. Under plain headers reading the
    // data decodes it again by charset, while under any "_Unicode" header it keeps the text it had
    // from the system code page.
    for (const auto& c : cases) {
        TestRtdOwner owner;
        TtrLangLinked lang(&owner, "trLangLinked");
        lang.SetNumOfLanguages(2);
        TtrExtendedItem* item = lang.ExtendedTranslations()->Add();
        item->ReadValuesEx(QByteArray("Ohm\x01\xCE\xEC\x80\x01"));
        lang.ReadTranslationData(c.bytes);
        EXPECT_EQ(Lines(lang.Captions()), QStringList{Entry({"CalcTempBtn", "Calculé €", c.russian})}) << c.what;
        EXPECT_EQ(Lines(lang.CharSets()), QStringList{Entry({"TCalcRtdFrm", "DEFAULT_CHARSET", "RUSSIAN_CHARSET"})})
            << c.what;
        // The charset codes are filled in all three cases, even where they are not used for
        // decoding.
        EXPECT_EQ(lang.CharsetArray(), (QList<int>{1, 204})) << c.what;
        EXPECT_EQ(item->Values(), Entry({"Ohm", c.item})) << c.what;
    }
}
