// The binary translation file: its exact small layouts, several windows in one file, and damaged or
// hostile files that must be refused without changing anything.

#include "FileTestWindows.h"

#include "i18n/ComponentStream.h"
#include "i18n/LangDispatcher.h"
#include "i18n/LanguageError.h"
#include "i18n/TrbFileManager.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A file that cannot be opened reads as an empty array, so comparing it afterwards simply fails
// rather than stopping the test.
QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// ASSERT_TRUE inside a void helper ends only this helper on failure; the calling test goes on with
// whatever the file held before.
void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// An empty manager writes 48 bytes: the 41-character header text and its NUL (42), then three zero
// 2-byte fields, which are the component count, the fixed-languages length and the comments file
// name length.
TEST(BinaryTranslationFile, SmallLayoutsByteForByte)
{
    TTRBFileManager empty;
    const QByteArray bytes = empty.SaveToBytes();
    ASSERT_EQ(bytes.size(), 48);
    EXPECT_EQ(bytes.left(42), QByteArray("TRB file: TtrLang binary translation data", 41) + '\0');
    EXPECT_EQ(bytes.mid(42), QByteArray(6, '\0'));

    TTRBFileManager fixed;
    TStringList languages({"Russian", "English"});
    fixed.SetFixedLanguages(languages);
    // After the header and component count, at offset 44, the fixed languages follow: a
    // little-endian 2-byte length of 0x12 = 18, then "English\r\nRussian\r\n" (7+2+7+2 = 18
    // bytes), sorted even though Russian was given first; 2 + 18 = 20 bytes compared.
    EXPECT_EQ(fixed.SaveToBytes().mid(44, 20), QByteArray("\x12\x00"
                                                          "English\r\nRussian\r\n",
                                                          20));
}

TEST(BinaryTranslationFile, WindowsShareOneFileAndLoadTheirOwnPart)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("all.trb"));
    SettingsWindow settings;
    settings.lang->Captions()->Assign(
        QStringList{Entry({"btOk", "OK", "Да"}), Entry({"TSettingsFrm", "Settings", "Настройки"})});
    settings.lang->Strings()->Assign(QStringList{Entry({"IDS_1", "one", "один"})});
    TtrExtendedItem* item = settings.lang->ExtendedTranslations()->Add();
    item->SetIdentifier(QStringLiteral("btOk.Left"));
    item->SetValues(QStringLiteral("1\x01"
                                   "2\x01"));
    CalcWindow calc;
    calc.lang->Strings()->Assign(QStringList{Entry({"IDS_2", "two", "два"})});

    // Saving both windows and then the first one again must give identical bytes, so a save
    // replaces the window's own entry where it stands instead of appending it or moving it to the
    // end.
    settings.lang->SaveAllToBinaryFile(path);
    calc.lang->SaveAllToBinaryFile(path);
    const QByteArray both = ReadFile(path);
    settings.lang->SaveAllToBinaryFile(path); // replaces only its own entry
    EXPECT_EQ(ReadFile(path), both);
    const auto manager = TTRBFileManager::CreateByName(path);
    EXPECT_EQ(manager->Owners(), (QStringList{"TSettingsFrm", "TCalcFrm"}));

    SettingsWindow back;
    back.lang->LoadAllFromBinaryFile(path);
    // The owner's own entry comes first.
    EXPECT_EQ(Lines(back.lang->Captions()),
              (QStringList{Entry({"TSettingsFrm", "Settings", "Настройки"}), Entry({"btOk", "OK", "Да"})}));
    EXPECT_EQ(Lines(back.lang->Strings()), Lines(settings.lang->Strings()));
    ASSERT_EQ(back.lang->ExtendedTranslations()->Count(), 1);
    EXPECT_EQ(back.lang->ExtendedTranslations()->ItemAt(0)->Values(), item->Values());

    // Written again from what was read: the same bytes.
    TTRBFileManager copy;
    // Copying what CreateByName read into a fresh manager and writing it gives the file's exact
    // bytes, so reading loses nothing and writing adds nothing.
    manager->CopyInto(copy);
    EXPECT_EQ(copy.SaveToBytes(), both);

    // A class the file does not hold: nothing changes, no error.
    StandInWindow<TestRtdOwner> other;
    other.lang->Strings()->Assign(QStringList{Entry({"X", "x", ""})});
    EXPECT_NO_THROW(other.lang->LoadAllFromBinaryFile(path));
    EXPECT_EQ(Lines(other.lang->Strings()), QStringList{Entry({"X", "x", ""})});

    // The dispatcher loads every linked component from a binary stream.
    TtrLangDispatcher dispatcher(nullptr);
    dispatcher.SetNumOfLanguages(2);
    CalcWindow calcBack;
    calcBack.lang->SetLangDispatcher(&dispatcher);
    QByteArray bytes = both;
    QBuffer stream(&bytes);
    stream.open(QIODevice::ReadOnly);
    EXPECT_TRUE(dispatcher.LoadAllFromStream(stream));
    EXPECT_EQ(Lines(calcBack.lang->Strings()), Lines(calc.lang->Strings()));
}

// One list taken from a binary file, alone or merged, keeps the window's own entry at the top, as loading
// the whole component does: stored later, it would be dropped as a stray entry by the tidying.
TEST(BinaryTranslationFile, OneListTakenPutsTheWindowsOwnEntryFirst)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("one.trb"));
    const QString own = Entry({"TSettingsFrm", "Settings", "Настройки"});
    const QString button = Entry({"btOk", "OK", "Да"});
    SettingsWindow stored;
    // Every list is stored with the button entry first and the window's own entry second, so the
    // order after taking it shows whether the own entry was moved to the top.
    for (TStrings* list :
         {stored.lang->Captions(), stored.lang->Hints(), stored.lang->CharSets(), stored.lang->Strings()})
        list->Assign(QStringList{button, own});
    stored.lang->SaveAllToBinaryFile(path);

    // held has the window's own key, so a stored entry must replace it; grid is absent from the
    // file, so only a merge keeps it, after the stored entries.
    const QString held = Entry({"TSettingsFrm", "old", "старое"});
    const QString grid = Entry({"Grid", "grid", "сетка"});
    const struct {
        const char* what;
        TStringsType type;
        bool merge;
        QStringList expected;
    } cases[] = {
        {"Captions loaded", TStringsType::stCaptions, false, {own, button}},
        {"Captions merged", TStringsType::stCaptions, true, {own, button, grid}},
        {"Hints loaded", TStringsType::stHints, false, {own, button}},
        {"CharSets loaded", TStringsType::stCharSets, false, {own, button}},
        {"Strings keep their stored order", TStringsType::stStrings, false, {button, own}},
    };
    for (const auto& c : cases) {
        SettingsWindow w;
        // GetPropListByType returns the window's live list, so list shows the result after the
        // file is taken; Strings are not reordered, unlike the other three lists.
        TStrings* list = w.lang->GetPropListByType(c.type);
        list->Assign(QStringList{held, grid});
        if (c.merge)
            EXPECT_TRUE(w.lang->MergeFromFile(c.type, path)) << c.what;
        else
            w.lang->LoadPropFromBinaryFile(c.type, path);
        EXPECT_EQ(Lines(list), c.expected) << c.what;
    }
}

// A manager's entries moved and removed, written into a stream of the caller's and read back whole from
// a file: owners in their order, each component's lists, the fixed languages (sorted, once each) and the
// comments file name. Entries out of range move and remove nothing.
TEST(BinaryTranslationFile, AManagersEntriesMovedRemovedWrittenAndReadBack)
{
    SettingsWindow settings;
    settings.lang->Strings()->Assign(QStringList{Entry({"IDS_1", "settings", "настройки"})});
    CalcWindow calc;
    calc.lang->Strings()->Assign(QStringList{Entry({"IDS_2", "calc", "расчёт"})});
    StandInWindow<TestRtdOwner> rtd;
    rtd.lang->Strings()->Assign(QStringList{Entry({"IDS_3", "rtd", "ТС"})});

    TTRBFileManager manager;
    for (TtrCustomLang* lang : {settings.lang, calc.lang, rtd.lang})
        manager.Add(lang);
    TStringList fixed({"Russian", "English", "Russian"});
    manager.SetFixedLanguages(fixed);
    manager.CommentsFileName = QStringLiteral("comments.txt");
    // Moving entry 0 to 2 with three entries shifts the other two up: Settings, Calc, Rtd becomes
    // Calc, Rtd, Settings.
    manager.Move(0, 2);
    EXPECT_EQ(manager.Owners(), (QStringList{"TCalcFrm", "TCalcRtdFrm", "TSettingsFrm"}));
    // With three entries the valid indices are 0 to 2, so Move(0, 3), Move(-1, 0) and Remove(3)
    // each leave the order unchanged.
    manager.Move(0, 3);
    manager.Move(-1, 0);
    manager.Remove(3);
    EXPECT_EQ(manager.Owners(), (QStringList{"TCalcFrm", "TCalcRtdFrm", "TSettingsFrm"})) << "out of range";
    manager.Remove(1);
    EXPECT_EQ(manager.Owners(), (QStringList{"TCalcFrm", "TSettingsFrm"}));
    EXPECT_EQ(rtd.lang->Strings()->Count(), 1) << "the window keeps its own component";

    QByteArray written;
    QBuffer stream(&written);
    stream.open(QIODevice::WriteOnly);
    // The stream already holds six bytes, so SaveToStream must write from the current position
    // without seeking to the start or truncating.
    stream.write("prefix");
    manager.SaveToStream(stream);
    EXPECT_EQ(written, "prefix" + manager.SaveToBytes()) << "written where the stream stands";

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("all.trb"));
    WriteFile(path, manager.SaveToBytes());
    TTRBFileManager back;
    // back holds the window's own component before loading; LoadAllFromFile replaces its entries
    // with components read from the file.
    back.Add(settings.lang);
    back.LoadAllFromFile(path);
    EXPECT_EQ(back.Owners(), (QStringList{"TCalcFrm", "TSettingsFrm"}));
    // The three fixed names given, one of them twice, come back sorted with the duplicate dropped.
    EXPECT_EQ(Lines(back.FixedLanguages()), (QStringList{"English", "Russian"}));
    EXPECT_EQ(back.CommentsFileName, QStringLiteral("comments.txt"));
    ASSERT_EQ(back.CompCount(), 2);
    EXPECT_NE(back.Component(1), settings.lang) << "read, not the window's";
    EXPECT_EQ(Lines(back.Component(0)->Strings()), Lines(calc.lang->Strings()));
    EXPECT_EQ(Lines(back.Component(1)->Strings()), Lines(settings.lang->Strings()));
    // A component the manager read goes with its entry (the sanitizer build sees it freed); the rest is
    // written as it stands.
    back.Remove(0);
    QByteArray rest = back.SaveToBytes();
    QBuffer restStream(&rest);
    restStream.open(QIODevice::ReadOnly);
    TTRBFileManager again;
    again.LoadDirectory(restStream);
    EXPECT_EQ(again.Owners(), QStringList{"TSettingsFrm"});
    EXPECT_EQ(Lines(again.Component(0)->Strings()), Lines(settings.lang->Strings()));
}

// Every damage a file can carry, each refused with nothing changed.
TEST(BinaryTranslationFile, DamagedFilesAreRefusedAndChangeNothing)
{
    SettingsWindow stored;
    stored.lang->Strings()->Assign(QStringList{Entry({"IDS_1", "one", "один"})});
    TTRBFileManager manager;
    manager.Add(stored.lang);
    const QByteArray good = manager.SaveToBytes();
    // 42 + 2 + 2 + 2 + 12 + 4 = 64: the first component record starts at byte 64, which puts its
    // 4-byte offset at byte 60.
    const qsizetype record = 42 + 2 + 2 + 2 + 12 + 4; // header, count, fixed, name "TSettingsFrm", offset
    ASSERT_EQ(good.mid(record, 4), QByteArray("TRC1"));

    // The bytes at that place replaced by the hexadecimal ones.
    const auto patched = [&](qsizetype at, const char* hex) {
        // Each patch copies the good file and overwrites as many bytes as the hexadecimal string
        // decodes to, keeping the length unchanged.
        const QByteArray bytes = QByteArray::fromHex(hex);
        QByteArray damaged = good;
        damaged.replace(at, bytes.size(), bytes);
        return damaged;
    };
    // The class name starts after the 4-byte "TRC1" and a 2-byte name length, at 70; the patch
    // writes seven other bytes over it.
    const qsizetype classAt = record + 4 + 2;
    const struct {
        const char* what;
        QByteArray bytes;
        const char* message;
    } cases[] = {
        {"a text file", "[Captions]\r\nTSettingsFrm.A=x\r\n", "Unrecognized stream format!"},
        {"an empty file", "", "Unrecognized stream format!"},
        {"cut in the directory", good.left(50), "runs past the end"},
        {"cut in the record", good.left(good.size() / 2), "runs past the end"},
        {"an offset past the end", patched(60, "ffff0000"), "outside the file"},
        {"an offset into the directory", patched(60, "10000000"), "outside the file"},
        {"more components than entries", patched(42, "0900"), "runs past the end"},
        {"another component class", patched(classAt, "54466f726d3100"), "class"},
        {"an unknown value type", patched(good.indexOf("NumOfLanguages") + 14, "09"), "unknown value type"},
        {"a language count out of range", patched(good.indexOf("NumOfLanguages") + 15, "00000000"), "languages"},
        {"too many languages", patched(good.indexOf("NumOfLanguages") + 15, "ffffff7f"), "languages"},
        {"a property count beyond the bytes", patched(good.indexOf("NumOfLanguages") - 5, "ffffff0f"), "properties in"},
    };
    // Cases read as little-endian: "ffff0000" at 60 gives offset 65535, past the end; "10000000"
    // gives 16, inside the 64-byte directory; "0900" at 42 claims nine components with one entry.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("damaged.trb"));
    // NumOfLanguages + 14 is the value type byte after the 14-letter name and + 15 is its 4-byte
    // value; five bytes before the name are the four bytes ahead of the name's one-byte length.
    for (const auto& c : cases) {
        WriteFile(path, c.bytes);
        SettingsWindow w;
        // Each damaged file is read into a window with a known entry; keeping that entry and the
        // two language names afterwards shows that nothing is applied before the whole file is
        // checked, and CreateByName must refuse the same bytes.
        w.lang->Strings()->Assign(QStringList{Entry({"IDS_9", "nine", ""})});
        try {
            w.lang->LoadAllFromBinaryFile(path);
            ADD_FAILURE() << c.what << ": no error";
        } catch (const ELanguageError& e) {
            EXPECT_TRUE(e.Message().contains(QLatin1String(c.message))) << c.what << ": " << e.Message().toStdString();
        }
        EXPECT_EQ(Lines(w.lang->Strings()), QStringList{Entry({"IDS_9", "nine", ""})}) << c.what;
        EXPECT_EQ(Lines(w.lang->LangNames()), (QStringList{"English", "Russian"})) << c.what;
        EXPECT_THROW(TTRBFileManager::CreateByName(path), ELanguageError) << c.what;
    }
    // The trailer is read with the whole file.
    WriteFile(path, good.left(good.size() - 2) + QByteArray::fromHex("0300616263"));
    EXPECT_THROW(TTRBFileManager::CreateByName(path), ELanguageError);
    // A collection inside a collection item.
    QByteArray nested("TRC1\x07\x00TtrLang\x00\x00\x01\x00\x00\x00", 19);
    nested += QByteArray("\x14"
                         "ExtendedTranslations\x06\x01\x00\x00\x00\x01\x00\x00\x00",
                         30);
    nested += QByteArray("\x01X\x06\x00\x00\x00\x00", 7);
    EXPECT_THROW(i18n::ReadComponentStream(nested, 0), ELanguageError);
}

TEST(BinaryTranslationFile, LimitsAreCheckedBeforeAnythingIsWritten)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("limits.trb"));
    SettingsWindow w;
    w.lang->SaveAllToBinaryFile(path);
    const QByteArray before = ReadFile(path);
    TStringList many;
    // A single 70000-character language name cannot be held by the 2-byte length, whose largest
    // value is 65535.
    many.Add(QString(70000, u'x'));
    w.lang->SetFixedLanguages(&many);
    const auto manager = TTRBFileManager::CreateByName(path);
    manager->SetFixedLanguages(many);
    manager->Add(w.lang);
    EXPECT_THROW(manager->SaveToFile(path), ELanguageError);
    manager->SetFixedLanguages(TStringList());
    manager->CommentsFileName = QString(40000, u'c');
    EXPECT_THROW(manager->SaveToFile(path), ELanguageError);
    // Both saves threw before touching the file, so the limits are checked before it is opened for
    // writing.
    EXPECT_EQ(ReadFile(path), before);
}

} // namespace
