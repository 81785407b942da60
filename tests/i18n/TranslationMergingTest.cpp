// Translation files merged into the lists, single languages taken from a file, the language columns, and
// the translation memory with the lookups that ask it.

#include "FileTestWindows.h"

#include "i18n/ExtendedItems.h"
#include "i18n/LangDispatcher.h"
#include "i18n/LanguageError.h"
#include "i18n/TranslationMemory.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

// QChar(1) separates the key and the language fields of hand-built entries.
const QChar D(1);

// Writes each named file into a temporary directory that is removed with the fixture. A file that
// cannot be opened fails the test but still yields its path.
class Files : public ::testing::Test {
protected:
    QString Write(const char* name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(QString::fromLatin1(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    QTemporaryDir dir;
};

// Builds the language-names section, numbering Language_N from 1 in the order given. For example,
// {"Deutsch", "Englisch"} gives Language_1=Deutsch and Language_2=Englisch, each on its own CR LF
// line.
QByteArray Names(std::initializer_list<const char*> names)
{
    QByteArray section = "[Language names - for internal use only!]\r\n";
    int n = 0;
    for (const char* name : names)
        section += "Language_" + QByteArray::number(++n) + "=" + name + "\r\n";
    return section;
}

// In the file, a key is the window class, a dot and the component name, and "~!@#" ends each
// language's value. Merging replaces the entries the file has, taking the file's key spelling
// (btOk for BTOK). It keeps those the file lacks, here Grid.
TEST_F(Files, MergingKeepsWhatTheFileLacksAndFailingChangesNothing)
{
    const QByteArray file = "[Captions]\r\nTSettingsFrm.btOk=a~!@#A~!@#\r\nTSettingsFrm.cbMod=b~!@#B~!@#\r\n";
    // The file's btOk stands for BTOK too: keys are compared without regard to letter case.
    const QStringList before{Entry({"cbMod", "old b", "старое"}), Entry({"BTOK", "old a", "старое"}),
                             Entry({"Grid", "c", "C"})};
    const QStringList merged{Entry({"btOk", "a", "A"}), Entry({"cbMod", "b", "B"}), Entry({"Grid", "c", "C"})};
    const QString path = Write("merge.lng", file);
    {
        SettingsWindow w;
        w.lang->Captions()->Assign(before);
        QByteArray bytes = file;
        QBuffer stream(&bytes);
        stream.open(QIODevice::ReadOnly);
        EXPECT_TRUE(w.lang->MergeFromStream(TStringsType::stCaptions, stream));
        EXPECT_EQ(Lines(w.lang->Captions()), merged);
    }
    {
        SettingsWindow w;
        w.lang->Captions()->Assign(before);
        EXPECT_TRUE(w.lang->MergeAllFromFile(path));
        EXPECT_EQ(Lines(w.lang->Captions()), merged);
    }
    // An empty Delimiter option, a binary-named file with no valid content and a missing path all
    // make both merges report false. They also leave Captions and the language names exactly as
    // they were.
    const QString broken = Write("broken.lng", "[OPTIONS]\r\nDelimiter=\r\n" + file);
    const QString brokenBinary = Write("broken.trb", "TRB file: nothing");
    for (const QString& failing : {broken, brokenBinary, dir.filePath(QStringLiteral("missing.lng"))}) {
        SettingsWindow w;
        w.lang->Captions()->Assign(before);
        EXPECT_FALSE(w.lang->MergeFromFile(TStringsType::stCaptions, failing)) << failing.toStdString();
        EXPECT_FALSE(w.lang->MergeAllFromFile(failing)) << failing.toStdString();
        EXPECT_EQ(Lines(w.lang->Captions()), before) << failing.toStdString();
        EXPECT_EQ(Lines(w.lang->LangNames()), (QStringList{"English", "Russian"}));
    }
}

// A component whose merge of Strings can be made to fail, as a list that cannot be read would, after the
// lists before it were merged.
class StringsMergeFails : public TtrLangLinked {
public:
    using TtrLangLinked::TtrLangLinked;
    // Refuses only Strings, and only while the flag is set. The short-circuit means the base merge
    // is never started for that list.
    bool MergeFromStream(TStringsType type, QIODevice& stream) override
    {
        return !(failStrings && type == TStringsType::stStrings) && TtrLangLinked::MergeFromStream(type, stream);
    }
    bool failStrings = false;
};

// MergeAllFromStream is all or nothing: in the second case Captions was already merged when
// Strings failed, yet Captions comes back as before. Only on success does the component take the
// file's language names, and the count stays 2 in every case.
TEST(Merging, AFailedMergeOfEveryListChangesNothing)
{
    const QByteArray lists = Names({"Deutsch", "Englisch"}) + "[Captions]\r\nTSettingsFrm.btOk=a~!@#A~!@#\r\n"
                                                              "[Strings]\r\nTSettingsFrm.IDS_1=s~!@#S~!@#\r\n";
    const QStringList captions{Entry({"cbMod", "old b", "старое"})};
    const QStringList strings{Entry({"IDS_1", "one", "один"})};
    const QStringList names{"English", "Russian"};
    const struct {
        const char* what;
        QByteArray bytes;
        bool failStrings;
        bool merged;
        QStringList captions, strings, names; // afterwards
    } cases[] = {
        {"a delimiter that cannot be", "[OPTIONS]\r\nDelimiter=\r\n" + lists, false, false, captions, strings, names},
        {"Strings failing after Captions merged", lists, true, false, captions, strings, names},
        {"nothing failing",
         lists,
         false,
         true,
         {Entry({"btOk", "a", "A"}), captions[0]},
         {Entry({"IDS_1", "s", "S"})},
         {"Deutsch", "Englisch"}},
    };
    for (const auto& c : cases) {
        StandInWindow<SettingsStandIn, StringsMergeFails> w;
        w.lang->failStrings = c.failStrings;
        w.lang->Captions()->Assign(captions);
        w.lang->Strings()->Assign(strings);
        QByteArray bytes = c.bytes;
        QBuffer stream(&bytes);
        stream.open(QIODevice::ReadOnly);
        EXPECT_EQ(w.lang->MergeAllFromStream(stream), c.merged) << c.what;
        EXPECT_EQ(Lines(w.lang->Captions()), c.captions) << c.what;
        EXPECT_EQ(Lines(w.lang->Strings()), c.strings) << c.what;
        EXPECT_EQ(Lines(w.lang->LangNames()), c.names) << c.what;
        EXPECT_EQ(w.lang->NumOfLanguages(), 2) << c.what;
    }
}

// A component whose list of Strings cannot be had once, as a list that cannot be read, after the lists
// before it were loaded.
class StringsListFailsOnce : public TtrLangLinked {
public:
    using TtrLangLinked::TtrLangLinked;
    // Throws once and then clears the flag, so any later request for Strings, such as one made
    // while undoing, gets the real list. The flag is mutable because the override is const.
    TStrings* GetPropListByType(TStringsType type) const override
    {
        if (failStrings && type == TStringsType::stStrings) {
            failStrings = false;
            throw ELanguageError(QStringLiteral("Strings cannot be read"));
        }
        return TtrLangLinked::GetPropListByType(type);
    }
    mutable bool failStrings = false;
};

// Each load meets the throw when it reaches Strings, after Captions. The first three report
// failure through their return value, and LoadLanguage gives no result, so its case counts as
// failed. Afterwards the lists, names, language count, active language and FDontChange must all be
// as before.
TEST_F(Files, ABatchOfLoadsThatFailsHalfwayChangesNothing)
{
    const QString path =
        Write("batch.lng", Names({"Deutsch", "English"}) + "[Captions]\r\nTSettingsFrm.btOk=a~!@#A~!@#\r\n"
                                                           "[Strings]\r\nTSettingsFrm.IDS_1=s~!@#S~!@#\r\n");
    const QStringList captions{Entry({"cbMod", "old b", "старое"})};
    const struct {
        const char* what;
        std::function<bool(TtrCustomLang&)> load; // false: it says it failed
    } cases[] = {
        {"every list from a file", [&](TtrCustomLang& lang) { return !lang.LoadAllFromFile(path, true); }},
        {"every list from a file, the language left alone",
         [&](TtrCustomLang& lang) { return !lang.LoadAllFromFileDNC(path, false); }},
        {"every list merged from a file", [&](TtrCustomLang& lang) { return !lang.MergeAllFromFile(path); }},
        {"one language of every list",
         [&](TtrCustomLang& lang) {
             lang.LoadLanguage(path, QStringLiteral("Deutsch"));
             return true;
         }},
    };
    for (const auto& c : cases) {
        StandInWindow<SettingsStandIn, StringsListFailsOnce> w;
        w.lang->SetActiveLanguage(2);
        w.lang->Captions()->Assign(captions);
        w.lang->failStrings = true;
        EXPECT_TRUE(c.load(*w.lang)) << c.what;
        EXPECT_FALSE(w.lang->failStrings) << c.what << ": the list of Strings was not asked for";
        EXPECT_EQ(Lines(w.lang->Captions()), captions) << c.what;
        EXPECT_EQ(Lines(w.lang->LangNames()), (QStringList{"English", "Russian"})) << c.what;
        EXPECT_EQ(w.lang->NumOfLanguages(), 2) << c.what;
        EXPECT_EQ(w.lang->ActiveLanguage(), 2) << c.what;
        EXPECT_FALSE(w.lang->FDontChange) << c.what;
    }
}

// Merged columns are matched to the component's languages by name, without regard to case. A
// column for a language the component lacks is dropped, and a language the file lacks gets an
// empty field. A file with no names section is read in the component's own language order. The
// component's language names never change.
TEST_F(Files, MergedColumnsFollowTheComponentsLanguages)
{
    const struct {
        const char* what;
        QByteArray names;
        const char* value;
        QStringList expected;
    } cases[] = {
        {"same order", Names({"English", "Russian"}), "e~!@#r~!@#", {Entry({"btOk", "e", "r"})}},
        {"swapped", Names({"Russian", "English"}), "r~!@#e~!@#", {Entry({"btOk", "e", "r"})}},
        {"letter case aside", Names({"RUSSIAN", "english"}), "r~!@#e~!@#", {Entry({"btOk", "e", "r"})}},
        {"an extra column", Names({"German", "Russian", "English"}), "g~!@#r~!@#e~!@#", {Entry({"btOk", "e", "r"})}},
        {"a missing column", Names({"Russian"}), "r~!@#", {Entry({"btOk", "", "r"})}},
        {"no names: the component's", "", "e~!@#r~!@#", {Entry({"btOk", "e", "r"})}},
    };
    for (const auto& c : cases) {
        SettingsWindow w;
        w.lang->SetAutoSkipEmpties(false);
        const QString path =
            Write("columns.lng", c.names + "[Captions]\r\nTSettingsFrm.btOk=" + QByteArray(c.value) + "\r\n");
        EXPECT_TRUE(w.lang->MergeFromFile(TStringsType::stCaptions, path)) << c.what;
        EXPECT_EQ(Lines(w.lang->Captions()), c.expected) << c.what;
        EXPECT_EQ(Lines(w.lang->LangNames()), (QStringList{"English", "Russian"})) << c.what;
    }
    // A binary file of swapped languages.
    SettingsWindow stored({"btOk"}, {"Russian", "English"});
    stored.lang->Captions()->Assign(QStringList{Entry({"btOk", "r", "e"})});
    const QString binary = dir.filePath(QStringLiteral("swapped.trb"));
    stored.lang->SaveAllToBinaryFile(binary);
    SettingsWindow w;
    EXPECT_TRUE(w.lang->MergeFromFile(TStringsType::stCaptions, binary));
    EXPECT_EQ(Lines(w.lang->Captions()), QStringList{Entry({"btOk", "e", "r"})});
}

// A language the component lacks is appended as language 3. Every list gains a field, taken from
// the file's German column for matching keys and empty elsewhere. IDS_2, found only in the file,
// is added with empty earlier languages. The short IDS_1 entry is padded, and the extended item
// gets an empty Russian value. The BOM and IsUTF8File=1 make the file read as UTF-8.
TEST_F(Files, ALanguageTheComponentLacksIsAddedAndReadsBack)
{
    TtrExtendedItem* item = nullptr;
    SettingsWindow w;
    w.lang->Captions()->Assign(QStringList{Entry({"btOk", "OK", "Да"}), Entry({"Grid", "Grid", "Сетка"})});
    w.lang->Strings()->Assign(QStringList{QStringLiteral("IDS_1") + D + QStringLiteral("one") + D});
    item = w.lang->ExtendedTranslations()->Add();
    item->SetIdentifier(QStringLiteral("btOk.Left"));
    item->SetValues(QStringLiteral("1") + D);
    const QString path =
        Write("german.lng",
              "\xEF\xBB\xBF" + Names({"English", "German"}) +
                  "[Captions]\r\nTSettingsFrm.btOk=OK~!@#Gut \xC3\xBC~!@#\r\n"
                  "[Strings]\r\nTSettingsFrm.IDS_1=one~!@#eins~!@#\r\nTSettingsFrm.IDS_2=two~!@#zwei~!@#\r\n"
                  "[Extended]\r\nTSettingsFrm.btOk.Left=1~!@#3~!@#\r\nTSettingsFrm.btOk.Left_TypeKind=tkInteger\r\n"
                  "[OPTIONS]\r\nIsUTF8File=1\r\n");
    w.lang->LoadLanguage(path, QStringLiteral("German"));
    EXPECT_EQ(Lines(w.lang->LangNames()), (QStringList{"English", "Russian", "German"}));
    EXPECT_EQ(w.lang->NumOfLanguages(), 3);
    EXPECT_EQ(Lines(w.lang->Captions()),
              (QStringList{Entry({"btOk", "OK", "Да", "Gut ü"}), Entry({"Grid", "Grid", "Сетка", ""})}));
    EXPECT_EQ(Lines(w.lang->Strings()),
              (QStringList{Entry({"IDS_1", "one", "", "eins"}), Entry({"IDS_2", "", "", "zwei"})}));
    EXPECT_EQ(item->Values(), Entry({"1", "", "3"}));
    // A language the file lacks: nothing.
    w.lang->LoadLanguage(path, QStringLiteral("French"));
    EXPECT_EQ(w.lang->NumOfLanguages(), 3);
}

// One language taken from an 8-bit file reads its column in the code page of that language's charset:
// the file's own charset name for this window where it gives one, else the component's; and the key of a
// collection item is read with its brackets.
TEST_F(Files, OneLanguageOfAnEightBitFileInItsCharsetsCodePage)
{
    // Only the Russian column is taken into an empty list, which is why the first field is empty.
    // The file's CharSets entry for the window is preferred over the component's own, and with
    // neither the bytes are read in the system code page. The key "Grid.Columns-0+.Title" comes
    // back as "Grid.Columns[0].Title".
    const QByteArray names = Names({"English", "Russian"});
    const QByteArray fileCharsets =
        "[CharSets]\r\nTSettingsFrm.TSettingsFrm=DEFAULT_CHARSET~!@#RUSSIAN_CHARSET~!@#\r\n";
    const QStringList ownCharsets{Entry({"TSettingsFrm", "DEFAULT_CHARSET", "RUSSIAN_CHARSET"})};
    const struct {
        const char* what;
        QByteArray file;
        QStringList componentCharsets;
        TStringsType type;
        QStringList expected;
    } cases[] = {
        {"the file's charset",
         names + fileCharsets + "[Captions]\r\nTSettingsFrm.btOk=OK~!@#\xC4\xE0~!@#\r\n",
         {},
         TStringsType::stCaptions,
         {Entry({"btOk", "", "Да"})}},
        {"the component's charset",
         names + "[Captions]\r\nTSettingsFrm.btOk=OK~!@#\xC4\xE0~!@#\r\n",
         ownCharsets,
         TStringsType::stCaptions,
         {Entry({"btOk", "", "Да"})}},
        {"no charset: the system code page",
         names + "[Captions]\r\nTSettingsFrm.btOk=OK~!@#\xC4\xE0~!@#\r\n",
         {},
         TStringsType::stCaptions,
         {Entry({"btOk", "", "Äà"})}},
        {"a collection item's key",
         names + fileCharsets + "[Collections]\r\nTSettingsFrm.Grid.Columns-0+.Title=Title~!@#\xC8\xEC\xFF~!@#\r\n",
         {},
         TStringsType::stCollections,
         {Entry({"Grid.Columns[0].Title", "", "Имя"})}},
    };
    for (const auto& c : cases) {
        SettingsWindow w;
        w.lang->SetAutoSkipEmpties(false);
        w.lang->FDontChange = true; // no tidying: the stand-in window has no grid columns
        w.lang->CharSets()->Assign(c.componentCharsets);
        const QString path = Write("russian.lng", c.file);
        w.lang->LoadLanguageByProp(c.type, path, QStringLiteral("Russian"));
        EXPECT_EQ(Lines(w.lang->GetPropListByType(c.type)), c.expected) << c.what;
    }
}

// One language taken from a file reads a key with escaped line breaks as a load of the whole file does,
// so that what it gives saves and reads back to the same key.
TEST_F(Files, OneLanguageReadsAKeyWithEscapedLineBreaksAsTheWholeFileDoes)
{
    // The escaped line break in the key is restored to CR LF, as a full load would do, and German
    // is added as language 3.
    SettingsWindow w;
    const QString path = Write("german.lng", "\xEF\xBB\xBF" + Names({"English", "German"}) +
                                                 "[Strings]\r\nTSettingsFrm.A\x19\x1A"
                                                 "B=x~!@#y~!@#\r\n[OPTIONS]\r\nIsUTF8File=1\r\n");
    w.lang->LoadLanguage(path, QStringLiteral("German"));
    EXPECT_EQ(Lines(w.lang->Strings()), QStringList{Entry({"A\r\nB", "", "", "y"})});
}

// The merges of every list that leave the language alone merge as the others do and apply nothing; the
// others apply the language once, at the end.
TEST_F(Files, MergesOfEveryListApplyTheLanguageOnlyWhenAsked)
{
    const QByteArray file = Names({"English", "Russian"}) + "[Captions]\r\nTSettingsFrm.btOk=a~!@#A~!@#\r\n"
                                                            "[Strings]\r\nTSettingsFrm.IDS_1=s~!@#S~!@#\r\n";
    const QString path = Write("merge.lng", file);
    const auto fromStream = [&](const std::function<bool(QIODevice&)>& merge) {
        QByteArray bytes = file;
        QBuffer stream(&bytes);
        stream.open(QIODevice::ReadOnly);
        return merge(stream);
    };
    const struct {
        const char* what;
        std::function<bool(TtrCustomLang&)> merge;
        int applied;
    } cases[] = {
        {"stream, the language left alone",
         [&](TtrCustomLang& lang) {
             return fromStream([&](QIODevice& stream) { return lang.MergeAllFromStreamDNC(stream); });
         },
         0},
        {"file, the language left alone", [&](TtrCustomLang& lang) { return lang.MergeAllFromFileDNC(path); }, 0},
        {"stream",
         [&](TtrCustomLang& lang) {
             return fromStream([&](QIODevice& stream) { return lang.MergeAllFromStream(stream); });
         },
         1},
        {"file", [&](TtrCustomLang& lang) { return lang.MergeAllFromFile(path); }, 1},
    };
    // The applied count is the number of OnChangeLanguage calls. The variants that leave the
    // language alone must merge the same entries yet fire none, and the others fire exactly once.
    // With language 2 active, IDS_1 reads the merged "S" while IDS_2, which is absent from the
    // file, keeps "два".
    for (const auto& c : cases) {
        SettingsWindow w;
        w.lang->SetActiveLanguage(2);
        w.lang->Captions()->Assign(QStringList{Entry({"cbMod", "b", "B"})});
        w.lang->Strings()->Assign(QStringList{Entry({"IDS_1", "one", "один"}), Entry({"IDS_2", "two", "два"})});
        int applied = 0;
        w.lang->SetOnChangeLanguage([&](QObject*) { ++applied; });
        EXPECT_TRUE(c.merge(*w.lang)) << c.what;
        EXPECT_EQ(applied, c.applied) << c.what;
        EXPECT_EQ(Lines(w.lang->Captions()), (QStringList{Entry({"btOk", "a", "A"}), Entry({"cbMod", "b", "B"})}))
            << c.what;
        EXPECT_EQ(w.lang->GetTextOrDefault("IDS_1"), "S") << c.what;
        EXPECT_EQ(w.lang->GetTextOrDefault("IDS_2"), "два") << c.what;
        EXPECT_FALSE(w.lang->FDontChange) << c.what;
    }
}

// One language of one list, or of the extended items, taken from a file: a language the component lacks
// is added (every other list and item gets its empty field), one it has is replaced in that list alone;
// the language is applied again. A language the file lacks, an empty name or a missing file change
// nothing.
TEST_F(Files, OneLanguageOfOneListOrOfTheExtendedItems)
{
    // The file also holds a TCalcPolyFrm entry, which must not reach this window's Captions. Its
    // German Grid value is empty, so Grid gets an empty fourth field when German is added.
    const QString path =
        Write("german.lng", "\xEF\xBB\xBF" + Names({"English", "German"}) +
                                "[Captions]\r\nTSettingsFrm.btOk=Okay~!@#Gut~!@#\r\nTSettingsFrm.Grid=Table~!@#~!@#\r\n"
                                "TCalcPolyFrm.cbMod=Poly~!@#Polynom~!@#\r\n"
                                "[Strings]\r\nTSettingsFrm.IDS_1=one~!@#eins~!@#\r\n"
                                "[Extended]\r\nTSettingsFrm.btOk.Left=1~!@#3~!@#\r\n"
                                "TSettingsFrm.cbMod.Left=5~!@#6~!@#\r\nTSettingsFrm.cbMod.Left_TypeKind=tkInteger\r\n"
                                "[OPTIONS]\r\nIsUTF8File=1\r\n");
    const QStringList captions{Entry({"btOk", "OK", "Да"}), Entry({"Grid", "Grid", "Сетка"})};
    const QStringList strings{Entry({"IDS_1", "one", "один"})};
    const QStringList names{"English", "Russian"};
    const QString missing = dir.filePath(QStringLiteral("missing.lng"));
    // This file separates its values with "|" while its Delimiter option is empty, so its texts
    // cannot be split. Both loads must then change nothing.
    const QString noDelimiter = Write("nodelimiter.lng", "\xEF\xBB\xBF" + Names({"English", "German"}) +
                                                             "[Captions]\r\nTSettingsFrm.btOk=Okay|Gut|\r\n"
                                                             "[Extended]\r\nTSettingsFrm.btOk.Left=1|3|\r\n"
                                                             "[OPTIONS]\r\nIsUTF8File=1\r\nDelimiter=\r\n");
    // In the extended-items case a new item appears for cbMod.Left carrying only the German 6,
    // with its earlier languages empty. Loading English into Captions replaces that column there
    // alone, so Strings and the item are unchanged. Unlike merging, language names here are
    // compared with case.
    const struct {
        const char* what;
        std::function<void(TtrCustomLang&)> take;
        QStringList names, captions, strings, items;
        int applied; // times the language was applied; -1: not looked at
    } cases[] = {
        {"a new language of one list",
         [&](TtrCustomLang& lang) { lang.LoadLanguageByProp(TStringsType::stCaptions, path, "German"); },
         {"English", "Russian", "German"},
         {Entry({"btOk", "OK", "Да", "Gut"}), Entry({"Grid", "Grid", "Сетка", ""})},
         {Entry({"IDS_1", "one", "один", ""})},
         {Entry({"1", "2", ""})},
         1},
        {"a language it has, in one list",
         [&](TtrCustomLang& lang) { lang.LoadLanguageByProp(TStringsType::stCaptions, path, "English"); },
         names,
         {Entry({"btOk", "Okay", "Да"}), Entry({"Grid", "Table", "Сетка"})},
         strings,
         {Entry({"1", "2"})},
         1},
        {"a new language of the extended items",
         [&](TtrCustomLang& lang) { lang.LoadLanguageByExt(path, "German"); },
         {"English", "Russian", "German"},
         {Entry({"btOk", "OK", "Да", ""}), Entry({"Grid", "Grid", "Сетка", ""})},
         {Entry({"IDS_1", "one", "один", ""})},
         {Entry({"1", "2", "3"}), Entry({"", "", "6"})},
         1},
        {"a language the file lacks",
         [&](TtrCustomLang& lang) {
             lang.LoadLanguageByProp(TStringsType::stCaptions, path, "Russian");
             lang.LoadLanguageByExt(path, "Russian");
         },
         names,
         captions,
         strings,
         {Entry({"1", "2"})},
         -1},
        {"names compared with case",
         [&](TtrCustomLang& lang) {
             lang.LoadLanguageByProp(TStringsType::stCaptions, path, "german");
             lang.LoadLanguageByExt(path, "GERMAN");
         },
         names,
         captions,
         strings,
         {Entry({"1", "2"})},
         -1},
        {"no name, or no file",
         [&](TtrCustomLang& lang) {
             lang.LoadLanguageByProp(TStringsType::stCaptions, path, QString());
             lang.LoadLanguageByExt(path, QString());
             lang.LoadLanguageByProp(TStringsType::stCaptions, missing, "German");
             lang.LoadLanguageByExt(missing, "German");
             lang.LoadLanguage(path, QString());
             lang.LoadLanguage(missing, "German");
         },
         names,
         captions,
         strings,
         {Entry({"1", "2"})},
         0},
        {"a file whose delimiter cannot separate texts",
         [&](TtrCustomLang& lang) {
             lang.LoadLanguageByProp(TStringsType::stCaptions, noDelimiter, "German");
             lang.LoadLanguageByExt(noDelimiter, "German");
         },
         names,
         captions,
         strings,
         {Entry({"1", "2"})},
         0},
    };
    // Each case starts from a fresh window with two languages, fixed Captions and Strings, and one
    // extended item holding 1 and 2.
    for (const auto& c : cases) {
        SettingsWindow w;
        w.lang->SetAutoSkipEmpties(false);
        w.lang->Captions()->Assign(captions);
        w.lang->Strings()->Assign(strings);
        TtrExtendedItem* item = w.lang->ExtendedTranslations()->Add();
        item->SetIdentifier("btOk.Left");
        item->SetValues(Entry({"1", "2"}));
        int applied = 0;
        w.lang->SetOnChangeLanguage([&](QObject*) { ++applied; });
        c.take(*w.lang);
        EXPECT_EQ(Lines(w.lang->LangNames()), c.names) << c.what;
        EXPECT_EQ(w.lang->NumOfLanguages(), c.names.size()) << c.what;
        EXPECT_EQ(Lines(w.lang->Captions()), c.captions) << c.what;
        EXPECT_EQ(Lines(w.lang->Strings()), c.strings) << c.what;
        QStringList items;
        for (int i = 0; i < w.lang->ExtendedTranslations()->Count(); ++i)
            items << w.lang->ExtendedTranslations()->ItemAt(i)->Values();
        EXPECT_EQ(items, c.items) << c.what;
        // A value of -1 in a case skips this check, since those cases make two calls.
        if (c.applied >= 0) {
            EXPECT_EQ(applied, c.applied) << c.what;
        }
    }
}

// The language names a file of either kind stores for the window, without changing the component;
// "Language N1" for a file that names none, is missing or cannot be read.
TEST_F(Files, TheLanguageNamesAFileStores)
{
    SettingsWindow stored({"btOk"}, {"Russian", "English"});
    const QString binary = dir.filePath(QStringLiteral("names.TRB"));
    stored.lang->SaveAllToBinaryFile(binary);
    const struct {
        const char* what;
        QString path;
        QStringList names;
    } cases[] = {
        {"INI-style", Write("names.lng", Names({"English", "German", "French"})), {"English", "German", "French"}},
        {"binary", binary, {"Russian", "English"}},
        {"no names", Write("none.lng", "[Captions]\r\nTSettingsFrm.btOk=OK~!@#\r\n"), {"Language N1"}},
        {"missing", dir.filePath(QStringLiteral("missing.lng")), {"Language N1"}},
        {"not a binary file", Write("text.trb", "[Captions]\r\n"), {"Language N1"}},
    };
    for (const auto& c : cases) {
        SettingsWindow w;
        w.lang->Captions()->Assign(QStringList{Entry({"btOk", "OK", "Да"})});
        TStringList names({"stale"});
        w.lang->GetLanguageNamesFromFile(c.path, names);
        EXPECT_EQ(Lines(&names), c.names) << c.what;
        EXPECT_EQ(Lines(w.lang->LangNames()), (QStringList{"English", "Russian"})) << c.what;
        EXPECT_EQ(Lines(w.lang->Captions()), QStringList{Entry({"btOk", "OK", "Да"})}) << c.what;
    }
}

// Language positions count from 1. Before the move, IDS_1 has only two fields, so its empty third
// field travels with the rest: 1a,1b,(empty) becomes 1b,(empty),1a. The active language follows
// its name, not its index: B stays active while its index goes from 2 to 1 and back to 2 after the
// insert.
TEST(LanguageColumns, MoveDeleteAndInsertEveryColumnAndKeepTheActiveLanguage)
{
    SettingsWindow w({"btOk"}, {"A", "B", "C"});
    w.lang->Captions()->Assign(QStringList{Entry({"btOk", "a", "b", "c"})});
    w.lang->Strings()->Assign(QStringList{Entry({"IDS_1", "1a", "1b"})});
    TtrExtendedItem* item = w.lang->ExtendedTranslations()->Add();
    item->SetIdentifier(QStringLiteral("btOk.Left"));
    item->SetValues(Entry({"10", "20", "30"}));
    w.lang->SetActiveLanguage(2);

    w.lang->MoveLanguage(1, 3);
    EXPECT_EQ(Lines(w.lang->LangNames()), (QStringList{"B", "C", "A"}));
    EXPECT_EQ(Lines(w.lang->Captions()), QStringList{Entry({"btOk", "b", "c", "a"})});
    EXPECT_EQ(Lines(w.lang->Strings()), QStringList{Entry({"IDS_1", "1b", "", "1a"})});
    EXPECT_EQ(item->Values(), Entry({"20", "30", "10"}));
    EXPECT_EQ(w.lang->Language(), QStringLiteral("B"));
    EXPECT_EQ(w.lang->GetText(QStringLiteral("IDS_1")), QStringLiteral("1b"));

    w.lang->DeleteLanguage(2);
    EXPECT_EQ(Lines(w.lang->LangNames()), (QStringList{"B", "A"}));
    EXPECT_EQ(Lines(w.lang->Captions()), QStringList{Entry({"btOk", "b", "a"})});
    EXPECT_EQ(item->Values(), Entry({"20", "10"}));
    EXPECT_EQ(w.lang->NumOfLanguages(), 2);
    EXPECT_EQ(w.lang->Language(), QStringLiteral("B"));

    w.lang->InsertLanguage(1, QStringLiteral("N"));
    EXPECT_EQ(Lines(w.lang->LangNames()), (QStringList{"N", "B", "A"}));
    EXPECT_EQ(Lines(w.lang->Captions()), QStringList{Entry({"btOk", "", "b", "a"})});
    EXPECT_EQ(w.lang->ActiveLanguage(), 2);
    EXPECT_EQ(w.lang->Language(), QStringLiteral("B"));

    // With N, B and A, deleting B, the active language, makes language 1, N, active.
    w.lang->DeleteLanguage(2); // the active one: language 1 becomes active
    EXPECT_EQ(w.lang->ActiveLanguage(), 1);
    EXPECT_EQ(w.lang->Language(), QStringLiteral("N"));

    const QStringList captions = Lines(w.lang->Captions());
    const struct {
        const char* what;
        std::function<void()> call;
    } refused[] = {
        {"move from 0", [&] { w.lang->MoveLanguage(0, 1); }},
        {"move to 3", [&] { w.lang->MoveLanguage(1, 3); }},
        {"delete 3", [&] { w.lang->DeleteLanguage(3); }},
        {"delete -1", [&] { w.lang->DeleteLanguage(-1); }},
        {"insert at 4", [&] { w.lang->InsertLanguage(4, QStringLiteral("X")); }},
    };
    // With two languages, an index of 0, an index past the count, a negative index and an insert
    // at 4 all throw ELanguageError. None of these calls removes a column or changes the Captions.
    for (const auto& r : refused)
        EXPECT_THROW(r.call(), ELanguageError) << r.what;
    w.lang->DeleteLanguage(1);
    // The one remaining language cannot be deleted.
    EXPECT_THROW(w.lang->DeleteLanguage(1), ELanguageError) << "the last language";
    EXPECT_EQ(w.lang->NumOfLanguages(), 1);
    EXPECT_EQ(Lines(w.lang->LangNames()), QStringList{"A"});
    EXPECT_EQ(captions.size(), 1);
}

// A window class added twice is recorded once. TCalcFrm is listed first although it was added
// second. The second window's empty Russian Cancel does not overwrite Отмена.
TEST(TranslationMemory, RemembersTranslationsAcrossWindows)
{
    TtrTranslationMemory memory;
    memory.BaseLanguageName = QStringLiteral("English");
    memory.OtherLanguages = QStringList{"Russian"};
    SettingsWindow first({"btCancel"});
    first.lang->Captions()->Assign(QStringList{Entry({"btCancel", "Cancel", "Отмена"}), Entry({"btOk", "OK", ""})});
    CalcWindow second({"btCancel"});
    second.lang->Captions()->Assign(QStringList{Entry({"btCancel", "Cancel", ""})});
    memory.AddtrLang(*first.lang);
    memory.AddtrLang(*second.lang);
    memory.AddtrLang(*second.lang); // once per window class
    EXPECT_EQ(memory.OwnerNames(), (QStringList{"TCalcFrm", "TSettingsFrm"}));

    const struct {
        const char* base;
        const char* language;
        bool emptyForUntranslated;
        bool found;
        const char* translation;
    } cases[] = {
        {"Cancel", "Russian", false, true, "Отмена"},
        {"CANCEL", "russian", false, true, "Отмена"},
        {"OK", "Russian", false, true, "OK"},
        {"OK", "Russian", true, true, ""},
        {"Unknown", "Russian", false, false, "Unknown"},
        {"Unknown", "Russian", true, false, ""},
        {"Cancel", "English", false, false, "(as it was)"},
        {"Cancel", "German", false, false, "(as it was)"},
    };
    // Base text and language name match without regard to case. A known text with an empty
    // translation is found, giving its base text, or an empty text when EmptyForUntranslated is
    // set. An unknown text is not found and gets the same fallback. For the base language or an
    // unknown language the out-parameter is left untouched.
    for (const auto& c : cases) {
        memory.EmptyForUntranslated = c.emptyForUntranslated;
        QString translation = QStringLiteral("(as it was)");
        EXPECT_EQ(memory.GetTranslation(QString::fromUtf8(c.base), QString::fromUtf8(c.language), translation), c.found)
            << c.base << " " << c.language;
        EXPECT_EQ(translation, QString::fromUtf8(c.translation)) << c.base << " " << c.language;
    }
    // UpdateTranslation returns -1 for a language the memory does not hold, and an index of 0 or
    // more otherwise.
    EXPECT_EQ(memory.UpdateTranslation(QStringLiteral("Yes"), QStringLiteral("German"), QStringLiteral("Ja")), -1);
    EXPECT_GE(memory.UpdateTranslation(QStringLiteral("Yes"), QStringLiteral("Russian"), QStringLiteral("Да")), 0);

    StandInWindow<TestRtdOwner> russianFirst({}, {"Russian", "English"});
    // A window whose first language is not the memory's base language throws ELanguageError.
    EXPECT_THROW(memory.AddtrLang(*russianFirst.lang), ELanguageError);
}

// Extended items of a text kind join the memory by their first-language value, those of other kinds and
// the font and charset names do not; a window added later overwrites an earlier window's translation of
// the same text, an empty text of it overwrites nothing; the first window names the base language, and a
// later window's other language is added to the memory's.
TEST(TranslationMemory, TakesTextItemsAndTheLaterWindowsTranslations)
{
    TtrTranslationMemory memory;
    StandInWindow<TestRtdOwner> first({"edRx", "cbMod"});
    first.lang->Captions()->Assign(QStringList{Entry({"btCancel", "Cancel", "Отмена"}), Entry({"btOk", "OK", "Да"})});
    first.lang->Fonts()->Assign(QStringList{Entry({"btOk", "Tahoma", "Arial"})});
    first.lang->CharSets()->Assign(QStringList{Entry({"btOk", "DEFAULT_CHARSET", "RUSSIAN_CHARSET"})});
    const struct {
        const char* identifier;
        rtti::TypeKind kind;
        QString values;
    } items[] = {
        {"edRx.EditLabel.Caption", rtti::TypeKind::tkUString, Entry({"R, Ohm", "R, Ом"})},
        {"cbMod.Hint", rtti::TypeKind::tkString, Entry({"Module", "Модуль"})},
        {"cbMod.Left", rtti::TypeKind::tkInteger, Entry({"115", "68"})},
    };
    // Each item gets its property kind before its values. Only the two string kinds make their
    // first-language value a memory text, so 115 is not found below.
    for (const auto& i : items) {
        TtrExtendedItem* item = first.lang->ExtendedTranslations()->Add();
        item->SetIdentifier(QString::fromLatin1(i.identifier));
        item->SetPropertyType(i.kind);
        item->SetValues(i.values);
    }
    StandInWindow<SettingsStandIn> later({"btCancel"}, {"English", "Russian", "Deutsch"});
    later.lang->Captions()->Assign(
        QStringList{Entry({"btCancel", "Cancel", "Отменить", "Abbrechen"}), Entry({"btOk", "OK", "", "Gut"})});
    memory.AddtrLang(*first.lang);
    memory.AddtrLang(*later.lang);
    // The empty memory took its base language from the first window. Deutsch, held only by the
    // later window, is appended to the other languages.
    EXPECT_EQ(memory.BaseLanguageName, QStringLiteral("English"));
    EXPECT_EQ(memory.OtherLanguages, (QStringList{"Russian", "Deutsch"}));

    const struct {
        const char* base;
        const char* language;
        bool found;
        const char* translation;
    } cases[] = {
        {"R, Ohm", "Russian", true, "R, Ом"},
        {"Module", "Russian", true, "Модуль"},
        {"115", "Russian", false, "115"},
        {"Cancel", "Russian", true, "Отменить"},
        {"Cancel", "Deutsch", true, "Abbrechen"},
        {"OK", "Russian", true, "Да"},
        {"OK", "Deutsch", true, "Gut"},
        // Font and charset names are not texts.
        {"Tahoma", "Russian", false, "Tahoma"},
        {"DEFAULT_CHARSET", "Russian", false, "DEFAULT_CHARSET"},
    };
    for (const auto& c : cases) {
        QString translation;
        EXPECT_EQ(memory.GetTranslation(QString::fromUtf8(c.base), QString::fromUtf8(c.language), translation), c.found)
            << c.base << " " << c.language;
        EXPECT_EQ(translation, QString::fromUtf8(c.translation)) << c.base << " " << c.language;
    }
}

TEST(TranslationMemory, TheLookupsAskItOnlyWhenTheDispatcherLetsThem)
{
    TwoWindowsOnADispatcher windows;
    auto& [dispatcher, names, first, second] = windows;
    // Each pass prepares the memory, sets its options and then attaches both windows afresh.
    // Language 2 is made active for the lookups and language 1 again at the end, so the second
    // pass starts as the first did.
    for (const bool active : {false, true}) {
        dispatcher.PrepareTranslationMemory();
        dispatcher.TranslationMemoryOptions()->SetActive(active);
        dispatcher.TranslationMemoryOptions()->SetAutoUseForComponents(true);
        first.lang->SetLangDispatcher(nullptr);
        second.lang->SetLangDispatcher(nullptr);
        first.lang->SetLangDispatcher(&dispatcher);
        second.lang->SetLangDispatcher(&dispatcher);
        dispatcher.SetActiveLanguage(2);
        EXPECT_EQ(second.lang->GetText(QStringLiteral("IDS_7")), active ? QStringLiteral("Закрыть") : QString())
            << active;
        // With its last argument true, an empty language-2 field is filled from the memory when it
        // is active. With false, as on the next line, the memory is never asked and the empty
        // field stays empty.
        EXPECT_EQ(second.lang->GetLangValue(Entry({"k", "Close", ""}), D, 2, true),
                  active ? QStringLiteral("Закрыть") : QString())
            << active;
        EXPECT_EQ(second.lang->GetLangValue(Entry({"k", "Close", ""}), D, 2, false), QString()) << active;
        dispatcher.SetActiveLanguage(1);
    }
}

} // namespace
