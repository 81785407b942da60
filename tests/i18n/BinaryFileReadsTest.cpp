// Binary translation files read into a window whose component separates its texts with another character
// than the stored component did or has lists the stored one lacks, a component stored while it merged
// inherited texts, files that hold no part for the window or end without a comments file name, the
// building of the window's lists after a read, and a manager's data written where it cannot go or copied
// onto itself.

#include "FileTestWindows.h"

#include "i18n/LanguageError.h"
#include "i18n/TrbFileManager.h"
#include "support/PrintQt.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

// A binary file at path holding the captions of a window of that kind, and nothing else of it.
template <class Window> void StoreCaptions(const QString& path, const QString& entry)
{
    Window stored;
    stored.lang->Captions()->Assign(QStringList{entry});
    stored.lang->SaveAllToBinaryFile(path);
}

// The window's texts as stored with a tab between the fields, taken by a window that separates them
// with U+0001: each way of taking them gives the window's own separator, or every text of the entry
// would read as one field.
TEST(BinaryFileReads, StoredTextsTakeTheWindowsSeparator)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tabs.trb"));
    {
        SettingsWindow stored;
        stored.lang->SetLangDelim(9);
        stored.lang->Captions()->Assign(QStringList{Entry({"btOk", "OK", "Да"}, u'\t')});
        stored.lang->SaveAllToBinaryFile(path);
    }
    const struct {
        const char* what;
        std::function<void(TtrCustomLang&)> take;
    } cases[] = {
        {"the whole component", [&](TtrCustomLang& l) { l.LoadAllFromBinaryFile(path); }},
        {"one list", [&](TtrCustomLang& l) { l.LoadPropFromBinaryFile(TStringsType::stCaptions, path); }},
        {"one list merged", [&](TtrCustomLang& l) { EXPECT_TRUE(l.MergeFromFile(TStringsType::stCaptions, path)); }},
    };
    for (const auto& c : cases) {
        SettingsWindow w;
        c.take(*w.lang);
        EXPECT_EQ(Lines(w.lang->Captions()), QStringList{Entry({"btOk", "OK", "Да"})}) << c.what;
    }
}

// One list taken from a file that holds only other windows changes nothing.
TEST(BinaryFileReads, OneListFromAFileWithoutTheWindowChangesNothing)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("other.trb"));
    StoreCaptions<CalcWindow>(path, Entry({"btOk", "Calc", "Кальк"}));
    SettingsWindow w;
    w.lang->Captions()->Assign(QStringList{Entry({"btOk", "OK", "Да"})});
    w.lang->LoadPropFromBinaryFile(TStringsType::stCaptions, path);
    EXPECT_EQ(Lines(w.lang->Captions()), QStringList{Entry({"btOk", "OK", "Да"})});
}

TEST(BinaryFileReads, AStreamThatCannotBeWrittenFailsTheSave)
{
    SettingsWindow w;
    TTRBFileManager manager;
    manager.Add(w.lang);
    QByteArray bytes;
    QBuffer readOnly(&bytes);
    readOnly.open(QIODevice::ReadOnly);
    EXPECT_THROW(manager.SaveToStream(readOnly), ELanguageError);
}

// A manager copied onto itself keeps what it holds instead of clearing it before the copy.
TEST(BinaryFileReads, AManagerCopiedOntoItselfKeepsItsComponents)
{
    SettingsWindow w;
    TTRBFileManager manager;
    manager.Add(w.lang);
    manager.CopyInto(manager);
    EXPECT_EQ(manager.Owners(), QStringList{"TSettingsFrm"});
}

// A file stored by a component without the dialog words and locales (the other kind of component) leaves
// those lists of the window's component as they were, however the file is taken.
TEST(BinaryFileReads, ListsTheStoredComponentLacksAreKept)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("linked.trb"));
    StoreCaptions<SettingsWindow>(path, Entry({"btOk", "Stored", "Сохранено"}));
    const QStringList words{Entry({"OK", "OK", "ОК"})};
    const struct {
        const char* what;
        std::function<void(TtrCustomLang&)> take;
    } cases[] = {
        {"the whole component", [&](TtrCustomLang& l) { l.LoadAllFromBinaryFile(path); }},
        {"one list", [&](TtrCustomLang& l) { l.LoadPropFromBinaryFile(TStringsType::stDlgsCaptions, path); }},
        {"one list merged",
         [&](TtrCustomLang& l) { EXPECT_TRUE(l.MergeFromFile(TStringsType::stDlgsCaptions, path)); }},
        {"every list merged", [&](TtrCustomLang& l) { EXPECT_TRUE(l.MergeAllFromFile(path)); }},
    };
    for (const auto& c : cases) {
        StandInWindow<SettingsStandIn, TtrLang> w;
        static_cast<TtrLang*>(w.lang)->DlgsCaptions()->Assign(words);
        c.take(*w.lang);
        EXPECT_EQ(Lines(static_cast<TtrLang*>(w.lang)->DlgsCaptions()), words) << c.what;
    }
}

// A component that merges its texts into those of the window its window derives from stores the texts it
// holds; read from a binary file, whatever way, they are taken as stored: two entries of the same key
// (letter case aside) both stay, and the dialog words a new component starts with do not stay beneath the
// stored ones.
TEST(BinaryFileReads, AComponentThatMergesInheritedTextsIsReadAsStored)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("inherited.trb"));
    const QStringList strings{Entry({"IDS_1", "one", ""}), Entry({"ids_1", "", "один"})};
    const QStringList words{Entry({"Warning", "Careful", "Осторожно"})};
    {
        StandInWindow<SettingsStandIn, TtrLang> stored;
        stored.lang->SetIsInheritedOwner(true);
        stored.lang->Strings()->Assign(strings);
        static_cast<TtrLang*>(stored.lang)->DlgsCaptions()->Assign(words);
        stored.lang->SaveAllToBinaryFile(path);
    }
    const struct {
        const char* what;
        std::function<void(TtrCustomLang&)> take;
        bool takesWords;
    } cases[] = {
        {"the whole component", [&](TtrCustomLang& l) { l.LoadAllFromBinaryFile(path); }, true},
        {"one list", [&](TtrCustomLang& l) { l.LoadPropFromBinaryFile(TStringsType::stStrings, path); }, false},
        {"one list merged", [&](TtrCustomLang& l) { EXPECT_TRUE(l.MergeFromFile(TStringsType::stStrings, path)); },
         false},
    };
    for (const auto& c : cases) {
        StandInWindow<SettingsStandIn, TtrLang> w;
        c.take(*w.lang);
        EXPECT_EQ(Lines(w.lang->Strings()), strings) << c.what;
        if (c.takesWords) {
            EXPECT_EQ(Lines(static_cast<TtrLang*>(w.lang)->DlgsCaptions()), words) << c.what;
        }
    }
    // A manager holding the whole file, as it writes it back when another window saves into it.
    const auto manager = TTRBFileManager::CreateByName(path);
    ASSERT_EQ(manager->CompCount(), 1);
    EXPECT_EQ(Lines(manager->Component(0)->Strings()), strings);
    EXPECT_EQ(Lines(static_cast<TtrLang*>(manager->Component(0))->DlgsCaptions()), words);
}

// Reading a binary file into a window's component holds back the building of its lists only while the
// file is read: afterwards, whether the file was taken, held no part for the window or was refused, the
// lists are built again.
TEST(BinaryFileReads, AWindowsListsAreBuiltAgainAfterItsFileIsRead)
{
    QTemporaryDir dir;
    const QString own = dir.filePath(QStringLiteral("own.trb"));
    StoreCaptions<SettingsWindow>(own, Entry({"btOk", "OK", "Да"}));
    const QString other = dir.filePath(QStringLiteral("other.trb"));
    StoreCaptions<CalcWindow>(other, Entry({"btOk", "Calc", "Кальк"}));
    const QString text = dir.filePath(QStringLiteral("text.trb"));
    {
        QFile file(text);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Captions]\r\nTSettingsFrm.btOk=x\r\n");
    }
    for (const QString& path : {own, other, text}) {
        SettingsWindow w;
        w.owner.caption = QStringLiteral("Settings");
        bool refused = false;
        try {
            w.lang->LoadAllFromBinaryFile(path);
        } catch (const ELanguageError&) {
            refused = true;
        }
        EXPECT_EQ(refused, path == text) << path.toStdString();
        w.lang->BuildList();
        ASSERT_GT(w.lang->Captions()->Count(), 0) << path.toStdString();
        EXPECT_EQ(w.lang->Captions()->Get(0), Entry({"TSettingsFrm", "Settings", ""})) << path.toStdString();
    }
}

// Whether the texts are kept as UTF-8 comes with them from the file, either way.
TEST(BinaryFileReads, AWindowTakesTheStoredUtf8Setting)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("utf8.trb"));
    for (const bool stored : {true, false}) {
        {
            SettingsWindow w;
            w.lang->SetStoreAsUTF8(stored);
            w.lang->SaveAllToBinaryFile(path);
        }
        SettingsWindow w;
        w.lang->SetStoreAsUTF8(!stored);
        w.lang->LoadAllFromBinaryFile(path);
        EXPECT_EQ(w.lang->StoreAsUTF8(), stored);
    }
}

// A file that ends with its last component, without the comments file name after it, is read whole with
// no comments file name.
TEST(BinaryFileReads, AFileWithoutACommentsFileNameIsRead)
{
    SettingsWindow stored;
    stored.lang->Strings()->Assign(QStringList{Entry({"IDS_1", "one", "один"})});
    TTRBFileManager writer;
    writer.Add(stored.lang);
    QByteArray bytes = writer.SaveToBytes();
    ASSERT_TRUE(bytes.endsWith(QByteArray(2, '\0')));
    bytes.chop(2);
    QBuffer stream(&bytes);
    stream.open(QIODevice::ReadOnly);
    TTRBFileManager reader;
    reader.CommentsFileName = QStringLiteral("old.txt");
    ASSERT_NO_THROW(reader.LoadDirectory(stream));
    EXPECT_EQ(reader.Owners(), QStringList{"TSettingsFrm"});
    EXPECT_EQ(Lines(reader.Component(0)->Strings()), Lines(stored.lang->Strings()));
    EXPECT_TRUE(reader.CommentsFileName.isEmpty());
}

} // namespace
