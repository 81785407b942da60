// The INI-style translation file of the translation components: its exact bytes, reading every encoding,
// the edge cases as tables, and the faults it must not have (shared files re-encoded, binary
// files overwritten, half-loaded windows, delimiters that cannot separate texts).

#include "FileTestWindows.h"

#include "i18n/LangDispatcher.h"
#include "i18n/LanguageError.h"
#include "i18n/TextDecoding.h"
#include "i18n/TranslationIniFile.h"
#include "support/FilePermissions.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <utility>

#include <unistd.h>

namespace {

// The in-memory field delimiter, the same as the default that Entry uses.
const QChar D(1);

// Ends every line with CRLF and encodes the result as UTF-8 without a byte order mark; {"a", "b"}
// becomes "a\r\nb\r\n".
QByteArray Crlf(const QStringList& lines)
{
    QString text;
    for (const QString& line : lines)
        text += line + QStringLiteral("\r\n");
    return text.toUtf8();
}

// An unreadable path gives "<missing>" rather than empty bytes, so it never compares equal to a
// file that was saved empty.
QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// The stream starts out holding the existing bytes, opened for both reading and writing, so a save
// can read the text it extends; the result is the buffer as the save left it.
QByteArray SaveList(TtrCustomLang& lang, TStringsType type, QByteArray existing = {},
                    const QString& delimiter = QStringLiteral("~!@#"))
{
    QBuffer stream(&existing);
    stream.open(QIODevice::ReadWrite);
    lang.SaveToStream(type, stream, delimiter);
    return existing;
}

// Returns what the load reports: the number of entries read (1 for one entry), 0 when the section
// is absent, and -1 when the load fails. With canRewrite false the read entries are appended to
// the list.
int LoadList(TtrCustomLang& lang, TStringsType type, QByteArray bytes, bool canRewrite = true)
{
    QBuffer stream(&bytes);
    stream.open(QIODevice::ReadOnly);
    return lang.LoadFromStream(type, &stream, canRewrite);
}

bool LoadAll(TtrCustomLang& lang, QByteArray bytes)
{
    QBuffer stream(&bytes);
    stream.open(QIODevice::ReadOnly);
    return lang.LoadAllFromStream(&stream, true, true);
}

// Writes the byte order mark, then each UTF-16 code unit as two bytes in the chosen order: 'A'
// (0x0041) becomes 41 00 little-endian and 00 41 big-endian.
QByteArray Utf16(const QString& text, bool bigEndian)
{
    QByteArray bytes = bigEndian ? QByteArray("\xFE\xFF") : QByteArray("\xFF\xFE");
    for (const QChar c : text) {
        const char hi = char(c.unicode() >> 8), lo = char(c.unicode() & 0xFF);
        bytes.append(bigEndian ? hi : lo).append(bigEndian ? lo : hi);
    }
    return bytes;
}

// An entry is dropped as untranslated only when its texts are all empty; an empty key is no empty text.
// The delimiter in front of the texts of such a key was counted as an empty text, so that the entry read
// from a file was dropped, and one the file gave with more fields was kept but read back without them.
TEST(IniTranslationFile, AnEntryOfAnEmptyKeyKeepsItsTexts)
{
    // Each line's key is only the window prefix plus ".", so the key read is empty. "one~!@#~!@#"
    // must then read as an empty key followed by the texts "one" and "", and must not be taken for
    // a list of empty texts.
    const struct {
        const char* line;
        QStringList entries;
    } cases[] = {
        {"TSettingsFrm.=one~!@#~!@#", {QStringLiteral("\u0001one\u0001\u0001")}},
        {"TSettingsFrm.=~!@#two~!@#", {QStringLiteral("\u0001\u0001two\u0001")}},
        {"TSettingsFrm.=~!@#~!@#", {}},
        {"TSettingsFrm.Grid.Columns-0+.Title=~!@#~!@#", {}},
    };
    for (const auto& c : cases) {
        SettingsWindow w;
        ASSERT_TRUE(LoadAll(*w.lang, Crlf({"[Collections]", QString::fromUtf8(c.line)})));
        EXPECT_EQ(w.lang->Collections()->ToStringList(), c.entries) << c.line;
    }
}

// The exact bytes: a byte order mark, a blank line before each section, the owner's own entry
// keyed with the class name twice, then the names section and the options with the delimiter and
// the UTF-8 flag.
TEST(IniTranslationFile, OneListSavedIntoAnEmptyStreamIsExactlyTheKnownText)
{
    SettingsWindow w;
    w.lang->SetStoreAsUTF8(true);
    w.lang->Captions()->Assign(QStringList{Entry({"TSettingsFrm", "Settings", "Настройки программы"})});

    const QByteArray expected =
        "\xEF\xBB\xBF" + Crlf({"", "[Captions]", "TSettingsFrm.TSettingsFrm=Settings~!@#Настройки программы~!@#", "",
                               "[Language names - for internal use only!]", "Language_1=English", "Language_2=Russian",
                               "", "[OPTIONS]", "Delimiter=~!@#", "IsUTF8File=1", ""});
    const QByteArray saved = SaveList(*w.lang, TStringsType::stCaptions);
    EXPECT_EQ(saved, expected);

    SettingsWindow back;
    // Set to one language first, so the two names and the language count can only come from the
    // file's names section.
    back.lang->SetNumOfLanguages(1);
    EXPECT_EQ(LoadList(*back.lang, TStringsType::stCaptions, saved), 1);
    EXPECT_EQ(Lines(back.lang->Captions()), QStringList{Entry({"TSettingsFrm", "Settings", "Настройки программы"})});
    EXPECT_EQ(Lines(back.lang->LangNames()), (QStringList{"English", "Russian"}));
    EXPECT_EQ(back.lang->NumOfLanguages(), 2);
    EXPECT_TRUE(back.lang->StoreAsUTF8());
}

// A single list saved with DoNotEmptyStream follows the text it read instead of replacing it, so the
// stream then holds that text and after it the whole new one.
TEST(IniTranslationFile, ASingleListSavedWithDoNotEmptyStreamFollowsTheTextItRead)
{
    const QByteArray existing = Crlf({"", "[Captions]", "TCalcFrm.btOk=OK~!@#Yes~!@#"});
    SettingsWindow replacing;
    replacing.lang->Captions()->Assign(QStringList{Entry({"TSettingsFrm", "Settings", "Options"})});
    const QByteArray replaced = SaveList(*replacing.lang, TStringsType::stCaptions, existing);
    // The existing [Captions] line stays and the new entry follows it within the same section.
    EXPECT_TRUE(replaced.startsWith(
        Crlf({"", "[Captions]", "TCalcFrm.btOk=OK~!@#Yes~!@#", "TSettingsFrm.TSettingsFrm=Settings~!@#Options~!@#"})));

    SettingsWindow following;
    following.lang->Captions()->Assign(QStringList{Entry({"TSettingsFrm", "Settings", "Options"})});
    following.lang->DoNotEmptyStream = true;
    // With DoNotEmptyStream the saved text lands after the existing bytes, so the stream holds the
    // old text first and then the complete text that an ordinary save gives.
    EXPECT_EQ(SaveList(*following.lang, TStringsType::stCaptions, existing), existing + replaced);
}

// The key of a collection item's entry is written with "-" for "[" and "+" for "]", and read back as it was.
TEST(IniTranslationFile, CollectionItemKeysAreWrittenWithoutBracketsAndReadBack)
{
    // Keys with one digit and with two digits, so the "-" and "+" replacement of the brackets is
    // checked for indices of either length.
    const QStringList entries{Entry({"Grid.Columns[0].Title", "Title", "Titel"}),
                              Entry({"Grid.Columns[12].Caption", "Name", "Name"})};
    SettingsWindow w;
    w.lang->Collections()->Assign(entries);
    const QByteArray saved = SaveList(*w.lang, TStringsType::stCollections);
    EXPECT_TRUE(saved.contains(Crlf({"[Collections]", "TSettingsFrm.Grid.Columns-0+.Title=Title~!@#Titel~!@#",
                                     "TSettingsFrm.Grid.Columns-12+.Caption=Name~!@#Name~!@#"})));
    SettingsWindow back;
    back.lang->FDontChange = true; // no tidying: the stand-in window has no grid columns
    EXPECT_EQ(LoadList(*back.lang, TStringsType::stCollections, saved), 2);
    EXPECT_EQ(Lines(back.lang->Collections()), entries);
}

// One load case: its label, the file bytes, the list loaded, and the entries the list must hold
// afterwards.
struct LoadCase {
    const char* what;
    QByteArray file;
    TStringsType type;
    QStringList expected;
};

TEST(IniTranslationFile, EntriesReadFromEveryShapeOfFile)
{
    const QString russianUtf8 = QStringLiteral("[Strings]\r\nTSettingsFrm.IDS_1=Close~!@#Закрыть~!@#\r\n");
    // Language 2 is written as 8-bit bytes of the Russian code page, and the [CharSets] section
    // names that code page for the second column, so the load knows how to decode it.
    QByteArray cyrillic = "[Strings]\r\nTSettingsFrm.IDS_1=Close~!@#";
    cyrillic += i18n::WideToAnsiByCharset(QStringLiteral("Закрыть ЃЌЏђќ"), i18n::RUSSIAN_CHARSET);
    cyrillic += "~!@#\r\n[CharSets]\r\nTSettingsFrm.TSettingsFrm=DEFAULT_CHARSET~!@#RUSSIAN_CHARSET~!@#\r\n";
    // In the 8-bit file a value without delimiters becomes language 1 padded with an empty second
    // field, while the UTF-8 case expects only the one field. Keys of other windows are skipped,
    // and the owner's own entry is moved to the front.
    const LoadCase cases[] = {
        {"UTF-8 with a mark",
         "\xEF\xBB\xBF" + russianUtf8.toUtf8(),
         TStringsType::stStrings,
         {Entry({"IDS_1", "Close", "Закрыть"})}},
        {"UTF-8 said by the options, no mark",
         russianUtf8.toUtf8() + "[OPTIONS]\r\nIsUTF8File=1\r\n",
         TStringsType::stStrings,
         {Entry({"IDS_1", "Close", "Закрыть"})}},
        {"UTF-8 with a mark but said to be 8-bit",
         "\xEF\xBB\xBF" + russianUtf8.toUtf8() + "[OPTIONS]\r\nIsUTF8File=0\r\n",
         TStringsType::stStrings,
         {Entry({"IDS_1", "Close", "Закрыть"})}},
        {"UTF-16 little-endian",
         Utf16(russianUtf8, false),
         TStringsType::stStrings,
         {Entry({"IDS_1", "Close", "Закрыть"})}},
        {"UTF-16 big-endian",
         Utf16(russianUtf8, true),
         TStringsType::stStrings,
         {Entry({"IDS_1", "Close", "Закрыть"})}},
        {"8-bit Cyrillic in its code page",
         cyrillic,
         TStringsType::stStrings,
         {Entry({"IDS_1", "Close", "Закрыть ЃЌЏђќ"})}},
        {"a value without delimiters is language 1",
         "[Strings]\r\nTSettingsFrm.IDS_2=Hello\r\n",
         TStringsType::stStrings,
         {Entry({"IDS_2", "Hello", ""})}},
        {"the same in UTF-8",
         "\xEF\xBB\xBF[Strings]\r\nTSettingsFrm.IDS_2=Hello\r\n",
         TStringsType::stStrings,
         {Entry({"IDS_2", "Hello"})}},
        {"another delimiter named by the options",
         "[OPTIONS]\r\nDelimiter=|\r\n[Strings]\r\nTSettingsFrm.A=x|y|\r\n",
         TStringsType::stStrings,
         {Entry({"A", "x", "y"})}},
        {"escaped line breaks",
         "[Strings]\r\nTSettingsFrm.A=one\x19\x1Atwo~!@#~!@#\r\n",
         TStringsType::stStrings,
         {Entry({"A", "one\r\ntwo", ""})}},
        {"collection keys with brackets written - and +",
         "[Collections]\r\nTSettingsFrm.Grid.Columns-0+.Title=T~!@#t~!@#\r\n",
         TStringsType::stCollections,
         {Entry({"Grid.Columns[0].Title", "T", "t"})}},
        {"other windows' keys are not read",
         "[Strings]\r\nTCalcFrm.A=x~!@#\r\nTSettingsFrm.B=y~!@#\r\n",
         TStringsType::stStrings,
         {Entry({"B", "y", ""})}},
        {"the owner's own entry comes first",
         "[Captions]\r\nTSettingsFrm.btOk=OK~!@#\r\nTSettingsFrm.TSettingsFrm=S~!@#\r\n",
         TStringsType::stCaptions,
         {Entry({"TSettingsFrm", "S", ""}), Entry({"btOk", "OK", ""})}},
    };
    for (const LoadCase& c : cases) {
        SettingsWindow w;
        w.lang->FDontChange = true; // no tidying: the stand-in window has no grid columns
        // The count returned is not checked here; only the list that results is compared.
        LoadList(*w.lang, c.type, c.file);
        EXPECT_EQ(Lines(w.lang->GetPropListByType(c.type)), c.expected) << c.what;
    }
}

TEST(IniTranslationFile, ExcludedComponentsAndAppendingLoads)
{
    SettingsWindow w;
    TStringList excluded({"cbMod"});
    w.lang->SetDoNotTranslate(&excluded);
    const QByteArray file = "[Captions]\r\nTSettingsFrm.btOk=OK~!@#\r\nTSettingsFrm.cbMod=Mod~!@#\r\n";
    // Two entries are read and counted, but the cbMod entry is dropped because cbMod is in the
    // do-not-translate list.
    EXPECT_EQ(LoadList(*w.lang, TStringsType::stCaptions, file), 2);
    EXPECT_EQ(Lines(w.lang->Captions()), QStringList{Entry({"btOk", "OK", ""})});
    // Without rewriting, the same entry is appended again, so it now appears twice.
    LoadList(*w.lang, TStringsType::stCaptions, file, false);
    EXPECT_EQ(Lines(w.lang->Captions()), (QStringList{Entry({"btOk", "OK", ""}), Entry({"btOk", "OK", ""})}));
    // A key names its component up to its first ".".
    const QByteArray lines = "[Multilines]\r\nTSettingsFrm.btOk.Items=a~!@#\r\nTSettingsFrm.cbMod.Items=b~!@#\r\n";
    // "cbMod.Items" names cbMod, so it is excluded too, even though its key goes on after the dot.
    EXPECT_EQ(LoadList(*w.lang, TStringsType::stMultiLines, lines), 2);
    EXPECT_EQ(Lines(w.lang->MultiLines()), QStringList{Entry({"btOk.Items", "a", ""})});
}

// Entries of components the window lacks are set aside as the lists are read, also when one comes first
// in its list: only the owner's own entry is exempt, and only when it is there.
TEST(IniTranslationFile, EntriesOfComponentsTheWindowLacksAreSetAside)
{
    const struct {
        const char* what;
        QByteArray file;
        QStringList expected;
    } cases[] = {
        {"first in its list",
         "[Captions]\r\nTSettingsFrm.Aghost=A~!@#\r\nTSettingsFrm.btOk=OK~!@#\r\n",
         {Entry({"btOk", "OK", ""})}},
        {"alone in its list", "[Captions]\r\nTSettingsFrm.Aghost=A~!@#\r\n", {}},
        {"after the owner's entry",
         "[Captions]\r\nTSettingsFrm.Aghost=A~!@#\r\nTSettingsFrm.TSettingsFrm=S~!@#\r\n",
         {Entry({"TSettingsFrm", "S", ""})}},
    };
    for (const auto& c : cases) {
        SettingsWindow w;
        ASSERT_TRUE(LoadAll(*w.lang, c.file)) << c.what;
        EXPECT_EQ(Lines(w.lang->Captions()), c.expected) << c.what;
    }
}

// A file key with escaped line breaks reads as a key with line breaks, as the texts do; saved, it is
// escaped again instead of refused, and reads back the same.
TEST(IniTranslationFile, KeysWithEscapedLineBreaksSaveAndReadBack)
{
    SettingsWindow w;
    LoadList(*w.lang, TStringsType::stStrings,
             "[Strings]\r\nTSettingsFrm.A\x19\x1A"
             "B=x~!@#\r\n");
    // The key's U+0019 U+001A pair reads back as CRLF, the same way it does inside a text.
    ASSERT_EQ(Lines(w.lang->Strings()), QStringList{Entry({"A\r\nB", "x", ""})});
    const QByteArray saved = SaveList(*w.lang, TStringsType::stStrings);
    EXPECT_TRUE(saved.contains("TSettingsFrm.A\x19\x1A"
                               "B=x~!@#"));
    SettingsWindow back;
    LoadList(*back.lang, TStringsType::stStrings, saved);
    EXPECT_EQ(Lines(back.lang->Strings()), Lines(w.lang->Strings()));
}

// The save must keep other windows' lines and this window's keys that the list no longer holds
// ("gone"). It drops keys that begin with the window's object name, which is the class name
// without its first letter ("SettingsFrm"), and it drops the misspelt names section.
TEST(IniTranslationFile, SavingKeepsOtherWindowsAndDropsOlderKeysAndSections)
{
    SettingsWindow w;
    w.lang->Captions()->Assign(QStringList{Entry({"btOk", "OK", "Da"})});
    const QByteArray existing =
        Crlf({"[Captions]", "TCalcFrm.btGo=Go~!@#Пуск~!@#", "SettingsFrm.btOk=old~!@#", "TSettingsFrm.gone=x~!@#",
              "[Language names - for intenal use only!]", "Language_1=A", "[OPTIONS]", "IsUTF8File=0"});
    // The saved bytes are decoded by their own encoding, so that the checks below can look for the
    // texts.
    const QString text = i18n::DecodeText(SaveList(*w.lang, TStringsType::stCaptions, existing)).Text;
    EXPECT_TRUE(text.contains(QStringLiteral("TCalcFrm.btGo=Go~!@#")));
    EXPECT_TRUE(text.contains(QStringLiteral("TSettingsFrm.gone=x~!@#")));
    EXPECT_TRUE(text.contains(QStringLiteral("TSettingsFrm.btOk=OK~!@#")));
    EXPECT_FALSE(text.contains(QStringLiteral("SettingsFrm.btOk=old")));
    EXPECT_FALSE(text.contains(QStringLiteral("intenal")));
}

TEST(IniTranslationFile, EightBitFilesCarryEveryLanguageInItsOwnCodePage)
{
    SettingsWindow w;
    w.lang->CharSets()->Assign(QStringList{Entry({"TSettingsFrm", "DEFAULT_CHARSET", "RUSSIAN_CHARSET"})});
    w.lang->Strings()->Assign(QStringList{Entry({"IDS_1", "café", "Ѓ Ќ Џ ђ ќ"})});
    const QByteArray saved = SaveList(*w.lang, TStringsType::stStrings);
    // "café" is encoded in the Western code page and the Cyrillic column in the Russian one, each
    // by the charset that the owner's CharSets entry names for that language.
    EXPECT_TRUE(saved.contains("caf\xE9~!@#\x81 \x8D \x8F \x90 \x9D~!@#")) << saved.toStdString();

    SettingsWindow back;
    back.lang->CharSets()->Assign(*w.lang->CharSets());
    // The reader needs the same charset names to decode each column back.
    LoadList(*back.lang, TStringsType::stStrings, saved);
    EXPECT_EQ(Lines(back.lang->Strings()), Lines(w.lang->Strings()));
}

TEST(IniTranslationFile, AWholeComponentRoundTripsThroughAFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("all.lng"));
    for (const bool utf8 : {false, true}) {
        SettingsWindow w;
        w.lang->SetStoreAsUTF8(utf8);
        w.lang->Captions()->Assign(
            QStringList{Entry({"TSettingsFrm", "Settings", "Настройки"}), Entry({"btOk", "OK", "Да"})});
        w.lang->Strings()->Assign(QStringList{Entry({"IDS_1", "a\r\nb", "в"})});
        w.lang->MultiLines()->Assign(QStringList{Entry({"cbMod.Items", "a,b", "а,б"})});
        // The code page of each language, for the 8-bit file.
        w.lang->CharSets()->Assign(QStringList{Entry({"TSettingsFrm", "DEFAULT_CHARSET", "RUSSIAN_CHARSET"})});
        TtrExtendedItem* item = w.lang->ExtendedTranslations()->Add();
        item->SetIdentifier(QStringLiteral("btOk.Left"));
        item->SetValues(QStringLiteral("10") + D + QStringLiteral("20") + D);
        // Removed first, so that each encoding starts from a new file and not from the one the
        // previous round left.
        QFile::remove(path);
        w.lang->SaveAllToFile(path, QStringLiteral("~!@#"));

        CalcWindow other;
        other.lang->Strings()->Assign(QStringList{Entry({"IDS_9", "x", "y"})});
        other.lang->SetStoreAsUTF8(utf8);
        // A second window saves into the same file in the same encoding, so the load below must
        // pick out only its own window's texts.
        other.lang->SaveAllToFile(path, QStringLiteral("~!@#"));

        SettingsWindow back;
        ASSERT_TRUE(back.lang->LoadAllFromFile(path, true)) << utf8;
        for (TStringsType type : {TStringsType::stCaptions, TStringsType::stStrings, TStringsType::stMultiLines})
            EXPECT_EQ(Lines(back.lang->GetPropListByType(type)), Lines(w.lang->GetPropListByType(type))) << utf8;
        ASSERT_EQ(back.lang->ExtendedTranslations()->Count(), 1);
        // The extended item comes back with its values in U+0001-ended form, the same as the item
        // that was saved.
        EXPECT_EQ(back.lang->ExtendedTranslations()->ItemAt(0)->Values(), item->Values());
        EXPECT_EQ(back.lang->StoreAsUTF8(), utf8);

        // Saved again, the file does not change. (The stand-in window has no font, so loading drops its
        // charset names; they are given back.)
        back.lang->CharSets()->Assign(*w.lang->CharSets());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray first = file.readAll();
        file.close();
        back.lang->SaveAllToFile(path, QStringLiteral("~!@#"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // The second save must give the file byte for byte as the first one did.
        EXPECT_EQ(file.readAll(), first);
    }
}

TEST(IniTranslationFile, ExtendedItemsSavedIntoAnEmptyStreamAreExactlyTheKnownText)
{
    SettingsWindow w;
    w.lang->SetStoreAsUTF8(true);
    TtrExtendedItem* item = w.lang->ExtendedTranslations()->Add();
    item->SetIdentifier(QStringLiteral("btOk.Left"));
    item->SetPropertyType(rtti::TypeKind::tkInteger);
    item->SetValues(Entry({"10", "20"}));
    QByteArray bytes;
    QBuffer stream(&bytes);
    stream.open(QIODevice::ReadWrite);
    w.lang->SaveExtendedToStream(stream, QStringLiteral("~!@#"));
    // Each item is followed by its type-kind key. Unlike the list save, the options here hold only
    // the delimiter.
    EXPECT_EQ(bytes, "\xEF\xBB\xBF" + Crlf({"", "[Extended]", "TSettingsFrm.btOk.Left=10~!@#20~!@#",
                                            "TSettingsFrm.btOk.Left_TypeKind=tkInteger", "",
                                            "[Language names - for internal use only!]", "Language_1=English",
                                            "Language_2=Russian", "", "[OPTIONS]", "Delimiter=~!@#", ""}));
}

// Saved into a translation text that holds more, the extended items replace only this window's items:
// other windows' items, other sections and even the misspelt names section stay.
TEST(IniTranslationFile, ExtendedItemsSavedIntoATextKeepWhatIsNotTheirs)
{
    SettingsWindow w;
    w.lang->SetStoreAsUTF8(true);
    TtrExtendedItem* item = w.lang->ExtendedTranslations()->Add();
    item->SetIdentifier(QStringLiteral("btOk.Left"));
    item->SetValues(Entry({"10", "20"}));
    QByteArray bytes = "\xEF\xBB\xBF" +
                       Crlf({"[Extended]", "TCalcFrm.cbMod.Left=115~!@#68~!@#", "TSettingsFrm.btOk.Left=1~!@#2~!@#",
                             "[Strings]", "TSettingsFrm.IDS_1=one~!@#один~!@#",
                             "[Language names - for intenal use only!]", "Language_1=A", "[OPTIONS]", "IsUTF8File=1"});
    QBuffer stream(&bytes);
    stream.open(QIODevice::ReadWrite);
    // Saved with "|": this window's item is written with "|" and the options name "|". The other
    // window's item, the other section, the misspelt names section and the UTF-8 flag all stay as
    // they were.
    w.lang->SaveExtendedToStream(stream, QStringLiteral("|"));
    const QString text = i18n::DecodeText(bytes).Text;
    for (const char* kept : {"TCalcFrm.cbMod.Left=115~!@#68~!@#", "TSettingsFrm.IDS_1=one~!@#один~!@#", "intenal",
                             "IsUTF8File=1", "TSettingsFrm.btOk.Left=10|20|", "Delimiter=|"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(kept))) << kept;
    // Only this window's old line for the item is replaced.
    EXPECT_FALSE(text.contains(QStringLiteral("TSettingsFrm.btOk.Left=1~!@#2~!@#")));
}

// The Strings of a window and its extended items, each through a file of its own kind of save, read back
// as they were, in the file's encoding of either kind; the file keeps other windows' texts and a load
// takes only its own window's.
TEST(IniTranslationFile, StringsAndExtendedItemsRoundTripThroughAFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("strings.lng"));
    const QStringList charsets{Entry({"TSettingsFrm", "DEFAULT_CHARSET", "RUSSIAN_CHARSET"})};
    for (const bool utf8 : {false, true}) {
        QFile::remove(path);
        CalcWindow other;
        other.lang->SetStoreAsUTF8(utf8);
        other.lang->Strings()->Assign(QStringList{Entry({"IDS_9", "x", "y"})});
        // The save reports the number of entries it wrote: one here and two below.
        EXPECT_EQ(other.lang->SaveStringsToFile(path, QStringLiteral("|")), 1);

        SettingsWindow w;
        w.lang->SetStoreAsUTF8(utf8);
        w.lang->CharSets()->Assign(charsets);
        w.lang->Strings()->Assign(QStringList{Entry({"IDS_1", "Close", "Закрыть"}), Entry({"IDS_2", "a\r\nb", "в"})});
        TtrExtendedItem* item = w.lang->ExtendedTranslations()->Add();
        item->SetIdentifier(QStringLiteral("btOk.Left"));
        item->SetValues(Entry({"10", "20"}));
        EXPECT_EQ(w.lang->SaveStringsToFile(path, QStringLiteral("|")), 2) << utf8;
        w.lang->SaveExtendedToFile(path, QStringLiteral("|"));

        SettingsWindow back;
        back.lang->CharSets()->Assign(charsets);
        back.lang->SetActiveLanguage(2);
        // A stale entry and the second language active, so the load must replace the entry and the
        // lookup must return the Russian text.
        back.lang->Strings()->Assign(QStringList{Entry({"IDS_1", "stale", ""})});
        // The count covers every window's keys in the section (1 + 2 = 3), though only this
        // window's two are kept.
        EXPECT_EQ(back.lang->LoadStringsFromFile(path, true), 3) << utf8 << ": the keys of every window";
        EXPECT_EQ(Lines(back.lang->Strings()), Lines(w.lang->Strings())) << utf8;
        EXPECT_EQ(back.lang->GetTextOrDefault(QStringLiteral("IDS_1")), QStringLiteral("Закрыть")) << utf8;
        // The file has no [Captions] section, so the load reads nothing and returns 0.
        EXPECT_EQ(back.lang->LoadFromFile(TStringsType::stCaptions, path, true), 0) << utf8 << ": no such section";
        EXPECT_TRUE(back.lang->LoadExtendedFromFile(path, true)) << utf8;
        ASSERT_EQ(back.lang->ExtendedTranslations()->Count(), 1) << utf8;
        EXPECT_EQ(back.lang->ExtendedTranslations()->ItemAt(0)->Identifier(), QStringLiteral("btOk.Left"));
        EXPECT_EQ(back.lang->ExtendedTranslations()->ItemAt(0)->Values(), item->Values()) << utf8;

        // Without rewriting, the items the file lacks stay; the file's replace those it holds.
        item->SetValues(Entry({"11", "21"}));
        TtrExtendedItem* own = back.lang->ExtendedTranslations()->Add();
        own->SetIdentifier(QStringLiteral("cbMod.Left"));
        own->SetValues(Entry({"1", "2"}));
        // The btOk item takes the file's values, while cbMod, which the file lacks, keeps its own
        // values; the count stays 2.
        EXPECT_TRUE(back.lang->LoadExtendedFromFile(path, false)) << utf8;
        EXPECT_EQ(back.lang->ExtendedTranslations()->Count(), 2) << utf8;
        EXPECT_EQ(own->Values(), Entry({"1", "2"})) << utf8;
    }
}

// Loads from a file that is missing, cannot be read, or fails halfway (here: the language applied at
// the end refuses) leave the lists, the language names and the extended items as they were: the items
// the same objects, which whoever holds them may still use.
TEST(IniTranslationFile, LoadsThatFailLeaveEverythingAsItWas)
{
    QTemporaryDir dir;
    const auto write = [&](const char* name, const QByteArray& bytes) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    };
    // A valid text with a names section, two strings and an extended item, so a load of it would
    // change all three.
    const QByteArray good = "[Language names - for internal use only!]\r\nLanguage_1=Deutsch\r\n"
                            "[Strings]\r\nTSettingsFrm.IDS_1=eins~!@#\r\nTSettingsFrm.IDS_2=zwei~!@#\r\n"
                            "[Extended]\r\nTSettingsFrm.btOk.Left=7~!@#\r\n";
    const QString goodFile = write("good.lng", good);
    // The same text after an empty Delimiter option, which makes it fail as a whole.
    const QString badDelimiter = write("bad.lng", "[OPTIONS]\r\nDelimiter=\r\n" + good);
    const QString missing = dir.filePath(QStringLiteral("missing.lng"));
    const struct {
        const char* what;
        QString path;
        bool refuseToApply;
    } cases[] = {
        {"a missing file", missing, false},
        {"a delimiter that cannot be", badDelimiter, false},
        {"the language refused at the end", goodFile, true},
    };
    for (const auto& c : cases) {
        SettingsWindow w;
        w.lang->SetActiveLanguage(2);
        w.lang->Strings()->Assign(QStringList{Entry({"IDS_1", "one", "один"})});
        const std::pair<const char*, QString> held[] = {{"btOk.Left", Entry({"1", "2"})},
                                                        {"cbMod.Left", Entry({"3", "4"})}};
        QList<TtrExtendedItem*> items;
        for (const auto& [identifier, values] : held) {
            items << w.lang->ExtendedTranslations()->Add();
            items.back()->SetIdentifier(QString::fromLatin1(identifier));
            items.back()->SetValues(values);
        }
        bool refuse = c.refuseToApply;
        // Throws only on the first language change: std::exchange clears the flag, so every later
        // change goes through.
        w.lang->SetOnChangeLanguage([&](QObject*) {
            if (std::exchange(refuse, false))
                throw std::runtime_error("refused");
        });
        // All three loads report -1. In the refusal case the throw comes only after the file was
        // read, at the point where the language is applied.
        EXPECT_EQ(w.lang->LoadStringsFromFile(c.path, true), -1) << c.what;
        // In the refusal case the one refusal is already spent, so an extended load would no
        // longer fail.
        if (!c.refuseToApply) {
            EXPECT_FALSE(w.lang->LoadExtendedFromFile(c.path, true)) << c.what;
        }
        EXPECT_EQ(Lines(w.lang->Strings()), QStringList{Entry({"IDS_1", "one", "один"})}) << c.what;
        // The lookup still gives the old Russian text, so the table built from the strings was not
        // replaced either.
        EXPECT_EQ(w.lang->GetTextOrDefault(QStringLiteral("IDS_1")), QStringLiteral("один")) << c.what;
        EXPECT_EQ(Lines(w.lang->LangNames()), (QStringList{"English", "Russian"})) << c.what;
        EXPECT_EQ(w.lang->NumOfLanguages(), 2) << c.what;
        EXPECT_EQ(w.lang->ActiveLanguage(), 2) << c.what;
        ASSERT_EQ(w.lang->ExtendedTranslations()->Count(), 2) << c.what;
        for (int i = 0; i < 2; ++i) {
            // The same item objects, not copies with equal values, at the same positions.
            ASSERT_EQ(w.lang->ExtendedTranslations()->ItemAt(i), items[i]) << c.what << ": the same item, still there";
            EXPECT_EQ(items[i]->Values(), held[i].second) << c.what;
        }
        // Once the language may be applied, the same file loads.
        EXPECT_EQ(w.lang->LoadFromFile(TStringsType::stStrings, c.path, true), c.refuseToApply ? 2 : -1) << c.what;
    }
}

// The languages a file marks as fixed, by their numbers among its language names.
TEST(IniTranslationFile, FixedLanguagesComeFromTheFilesOptions)
{
    // Two names, so a fixed flag can refer only to language 1 or 2.
    const QByteArray names =
        "[Language names - for internal use only!]\r\nLanguage_1=English\r\nLanguage_2=Russian\r\n";
    const struct {
        const char* options;
        QStringList fixed;
    } cases[] = {
        {"", {}},
        {"Language_Fixed2=1\r\n", {"Russian"}},
        {"Language_Fixed1=1\r\nLanguage_Fixed2=1\r\n", {"English", "Russian"}},
        {"Language_Fixed1=0\r\nLanguage_Fixed3=1\r\n", {}},
    };
    for (const auto& c : cases) {
        SettingsWindow w;
        // A stale fixed list, which every load must replace, even with an empty one.
        TStringList stale({"German"});
        w.lang->SetFixedLanguages(&stale);
        // A value of 0, and a number beyond the two names (Language_Fixed3), mark nothing.
        LoadList(*w.lang, TStringsType::stStrings, names + "[OPTIONS]\r\n" + c.options);
        EXPECT_EQ(Lines(w.lang->FixedLanguages()), c.fixed) << c.options;
    }
}

// Blank lines, comments and sections without keys leave the text empty; one key anywhere, even in
// the options, makes it non-empty.
TEST(TranslationIniFile, EmptyWhenNoSectionHoldsAKey)
{
    const struct {
        QByteArray text;
        bool empty;
    } cases[] = {
        {"", true},
        {"\r\n\r\n", true},
        {"[Captions]\r\n[OPTIONS]\r\n", true},
        {"; a comment\r\n[Captions]\r\n", true},
        {"[Captions]\r\n[OPTIONS]\r\nDelimiter=|\r\n", false},
        {"[Strings]\r\nTSettingsFrm.IDS_1=x\r\n", false},
    };
    for (const auto& c : cases) {
        TtrTranslationIniFile file;
        file.LoadTranslationBytes(c.text);
        EXPECT_EQ(file.Empty(), c.empty) << c.text.toStdString();
    }
}

// Faults that must not come back.

// A type-kind key of the extended section is no item, in any letter case: a file's keys are one key in
// every case, so that such an item would be saved over its neighbour's type kind.
TEST(IniTranslationFile, TypeKindKeysInAnyCaseAreNoExtendedItems)
{
    // Type-kind keys in upper case and in lower case are given, and only the real item may be
    // read.
    SettingsWindow w;
    ASSERT_TRUE(
        LoadAll(*w.lang, Crlf({"[Extended]", "TSettingsFrm.btOk.Left=10~!@#20~!@#",
                               "TSettingsFrm.btOk.Left_TYPEKIND=tkInteger", "TSettingsFrm.btOk.Top_typekind=x"})));
    ASSERT_EQ(w.lang->ExtendedTranslations()->Count(), 1);
    EXPECT_EQ(w.lang->ExtendedTranslations()->ItemAt(0)->Identifier(), "btOk.Left");
    // The item keeps its texts as U+0001-ended fields, not its neighbour's type kind.
    EXPECT_EQ(w.lang->ExtendedTranslations()->ItemAt(0)->Values(), QStringLiteral("10") + D + QStringLiteral("20") + D);
}

TEST(IniTranslationFile, ASharedFileIsNeverReEncodedUnderOtherWindowsTexts)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("shared.lng"));
    // Both directions: a UTF-8 file met by an 8-bit save, and an 8-bit file met by a UTF-8 save.
    for (const bool otherUtf8 : {false, true}) {
        CalcWindow other;
        other.lang->SetStoreAsUTF8(otherUtf8);
        other.lang->Strings()->Assign(QStringList{Entry({"IDS_1", "x", "Привет"})});
        other.lang->CharSets()->Assign(QStringList{Entry({"TCalcFrm", "DEFAULT_CHARSET", "RUSSIAN_CHARSET"})});
        QFile::remove(path);
        other.lang->SaveAllToFile(path, QStringLiteral("~!@#"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray before = file.readAll();
        file.close();

        SettingsWindow w;
        w.lang->SetStoreAsUTF8(!otherUtf8);
        // The file holds another window's texts in the other encoding, so the save is refused.
        EXPECT_THROW(w.lang->SaveAllToFile(path, QStringLiteral("~!@#")), ELanguageError) << otherUtf8;
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // The refused save must leave every byte as it was.
        EXPECT_EQ(file.readAll(), before);
        file.close();
        // In the file's own encoding the save goes through.
        w.lang->SetStoreAsUTF8(otherUtf8);
        EXPECT_NO_THROW(w.lang->SaveAllToFile(path, QStringLiteral("~!@#")));
    }
}

TEST(IniTranslationFile, RefusedSavesLeaveTheFileAsItWas)
{
    QTemporaryDir dir;
    const QString binary = dir.filePath(QStringLiteral("all.TrB"));
    QFile file(binary);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("binary");
    file.close();
    SettingsWindow w;
    // The caption contains "~!@#", so a save with that delimiter could not keep its texts apart.
    w.lang->Captions()->Assign(QStringList{Entry({"btOk", "a~!@#b", ""})});
    // Greek in the first language, whose code page is the Western one, in an 8-bit file.
    SettingsWindow greek;
    greek.lang->Strings()->Assign(QStringList{Entry({"IDS_1", "|Δmax|", ""})});
    // A dispatcher whose window would save as a text file without a fault.
    TtrLangDispatcher dispatcher(nullptr);
    // Two languages on the dispatcher and a window linked to it, so a dispatcher save does have a
    // window to write.
    dispatcher.SetNumOfLanguages(2);
    SettingsWindow linked;
    linked.lang->Captions()->Assign(QStringList{Entry({"btOk", "OK", "Ok"})});
    linked.lang->SetLangDispatcher(&dispatcher);
    struct Refused {
        const char* what;
        std::function<void()> save;
    } refused[] = {
        {"a binary file's name", [&] { w.lang->SaveAllToFile(binary, QStringLiteral("|")); }},
        {"a binary file's name, one list",
         [&] { w.lang->SaveToFile(TStringsType::stStrings, binary, QStringLiteral("|")); }},
        {"a text holding the delimiter",
         [&] { w.lang->SaveAllToFile(binary + QStringLiteral(".lng"), QStringLiteral("~!@#")); }},
        {"an empty delimiter", [&] { w.lang->SaveAllToFile(binary + QStringLiteral(".lng"), QString()); }},
        {"a delimiter with a line break",
         [&] { w.lang->SaveAllToFile(binary + QStringLiteral(".lng"), QStringLiteral("|\n")); }},
        {"a delimiter with NUL", [&] { w.lang->SaveAllToFile(binary + QStringLiteral(".lng"), QString(QChar(0))); }},
        {"a text its code page lacks",
         [&] { greek.lang->SaveAllToFile(binary + QStringLiteral(".lng"), QStringLiteral("|")); }},
        {"the dispatcher, a binary file's name", [&] { dispatcher.SaveAllToFile(binary, QStringLiteral("|")); }},
        {"the dispatcher, a new binary file's name",
         [&] { dispatcher.SaveAllToFile(dir.filePath(QStringLiteral("new.trb")), QStringLiteral("|")); }},
        {"the dispatcher, a new binary file's name in capitals",
         [&] { dispatcher.SaveAllToFile(dir.filePath(QStringLiteral("NEW.TRB")), QStringLiteral("|")); }},
    };
    // Each save must throw ELanguageError before it writes anything.
    for (const Refused& r : refused)
        EXPECT_THROW(r.save(), ELanguageError) << r.what;
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("binary"));
    // No file was made at all: not the .lng name, nor either new binary name in any letter case.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"all.TrB"}) << "nothing made";
    try {
        w.lang->SaveAllToFile(binary + QStringLiteral(".lng"), QStringLiteral("~!@#"));
    } catch (const ELanguageError& e) {
        // The message names the full key of the entry that holds the delimiter, with its window
        // prefix.
        EXPECT_TRUE(e.Message().contains(QStringLiteral("TSettingsFrm.btOk"))) << e.Message().toStdString();
    }
}

// A directory that cannot be written: each save says so and the file it would replace stays as it was.
TEST(IniTranslationFile, SavesThatFailAtTheDiskLeaveTheOldFileWhole)
{
    {
        const ScopedFileModesBindRoot modesBind;
        // When run as root (euid 0), the guard must be active, since root is not stopped by a
        // directory's mode bits.
        ASSERT_TRUE(modesBind.Active() || geteuid() != 0);
    }
    SettingsWindow w;
    TtrLangDispatcher dispatcher(nullptr);
    dispatcher.SetNumOfLanguages(2);
    w.lang->SetLangDispatcher(&dispatcher);
    const QString d = QStringLiteral("~!@#");
    const struct {
        const char* what;
        const char* file;
        std::function<void(const QString&)> save;
    } cases[] = {
        {"a window's lists, INI-style", "all.lng", [&](const QString& path) { w.lang->SaveAllToFile(path, d); }},
        {"one list, INI-style", "one.lng",
         [&](const QString& path) { w.lang->SaveToFile(TStringsType::stCaptions, path, d); }},
        {"the dispatcher's windows, INI-style", "every.lng",
         [&](const QString& path) { dispatcher.SaveAllToFile(path, d); }},
        {"a window, binary", "all.trb", [&](const QString& path) { w.lang->SaveAllToBinaryFile(path); }},
        {"the dispatcher's windows, binary", "every.TRB",
         [&](const QString& path) { dispatcher.SaveAllToBinaryFile(path); }},
    };
    for (const auto& c : cases) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QString::fromLatin1(c.file));
        w.lang->Captions()->Assign(QStringList{Entry({"btOk", "OK", "Ok"})});
        // A first save that succeeds, so that a file exists and its bytes can be kept.
        c.save(path);
        const QByteArray old = FileBytes(path);
        // New texts, so a save that did get through would change the file's bytes.
        w.lang->Captions()->Assign(QStringList{Entry({"btOk", "Apply", "Apply it"})});

        // Read and search only: nothing can be created, renamed or removed in the directory.
        QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        QString message;
        {
            const ScopedFileModesBindRoot modesBind;
            try {
                c.save(path);
            } catch (const ELanguageError& e) {
                message = e.Message();
            }
        }
        // Write permission is given back so the last save below can write and the temporary
        // directory can be removed.
        QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // The error message must name the path that could not be written.
        EXPECT_TRUE(message.contains(path)) << c.what << ": \"" << message.toStdString() << "\"";
        EXPECT_EQ(FileBytes(path), old) << c.what;
        // Only the one file is left in the directory, with no side file next to it.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{c.file}) << c.what;
        // Written once the directory can be written again.
        c.save(path);
        // Now the new texts are written and the bytes differ from the old ones.
        EXPECT_NE(FileBytes(path), old) << c.what;
    }
}

TEST(IniTranslationFile, AFailedLoadLeavesTheComponentAsItWas)
{
    // The empty Delimiter option makes the whole text unreadable, although the names and captions
    // sections after it look valid.
    const QByteArray broken = "[OPTIONS]\r\nDelimiter=\r\n[Language names - for internal use only!]\r\nLanguage_1=X\r\n"
                              "[Captions]\r\nTSettingsFrm.btOk=new\r\n";
    SettingsWindow w;
    w.lang->SetActiveLanguage(2);
    w.lang->Captions()->Assign(QStringList{Entry({"btOk", "OK", "Да"})});
    // Both the single-list load (-1) and the load of all lists (false) must fail. The captions,
    // the names, the language count and the active language all stay as they were.
    EXPECT_EQ(LoadList(*w.lang, TStringsType::stCaptions, broken), -1);
    EXPECT_FALSE(LoadAll(*w.lang, broken));
    EXPECT_EQ(Lines(w.lang->Captions()), QStringList{Entry({"btOk", "OK", "Да"})});
    EXPECT_EQ(Lines(w.lang->LangNames()), (QStringList{"English", "Russian"}));
    EXPECT_EQ(w.lang->NumOfLanguages(), 2);
    EXPECT_EQ(w.lang->ActiveLanguage(), 2);

    // Through the dispatcher too: its load-all says so.
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("broken.lng")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(broken);
    file.close();
    TtrLangDispatcher dispatcher(nullptr);
    dispatcher.SetNumOfLanguages(2);
    w.lang->SetLangDispatcher(&dispatcher);
    // The dispatcher reports failure as well, and its window's captions stay as they were.
    EXPECT_FALSE(dispatcher.LoadAllFromFile(file.fileName()));
    EXPECT_EQ(Lines(w.lang->Captions()), QStringList{Entry({"btOk", "OK", "Да"})});
}

TEST(IniTranslationFile, LanguageNamesAndCountsFromAFileAreChecked)
{
    struct Case {
        const char* what;
        QByteArray names;
        QStringList expected;
        // The active language expected after the load: it stays 2 while there are at least two
        // names.
        int active;
    } cases[] = {
        {"no first name: the section is ignored",
         "[Language names - for internal use only!]\r\nLanguage_2=German\r\n",
         {"English", "Russian"},
         2},
        {"an empty first name",
         "[Language names - for internal use only!]\r\nLanguage_1=\r\nLanguage_2=German\r\n",
         {"English", "Russian"},
         2},
        {"names up to the first missing one",
         "[Language names - for internal use only!]\r\nLanguage_1=A\r\nLanguage_3=C\r\n",
         {"A"},
         1},
        {"three names",
         "[Language names - for internal use only!]\r\nLanguage_1=A\r\nLanguage_2=B\r\nLanguage_3=C\r\n",
         {"A", "B", "C"},
         2},
    };
    // The first two cases are ignored and keep the names English and Russian. "A" then missing 2
    // stops at one name, so the active language falls from 2 to 1. Three names keep 2, and
    // Language() returns the name at that position.
    for (const Case& c : cases) {
        SettingsWindow w;
        w.lang->SetActiveLanguage(2);
        LoadList(*w.lang, TStringsType::stStrings, c.names + "[Strings]\r\nTSettingsFrm.A=x~!@#y~!@#z~!@#\r\n");
        EXPECT_EQ(Lines(w.lang->LangNames()), c.expected) << c.what;
        EXPECT_EQ(w.lang->NumOfLanguages(), c.expected.size()) << c.what;
        EXPECT_EQ(w.lang->ActiveLanguage(), c.active) << c.what;
        EXPECT_EQ(w.lang->Language(), c.expected.value(c.active - 1)) << c.what;
    }
}

} // namespace
