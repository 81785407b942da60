// The dispatcher's translation file: loaded into each component as it is linked, and into every linked
// component at once, in either kind of file (a ".TRB" name, in any letter case, is the binary kind).

#include "FileTestWindows.h"

#include "i18n/EntryFields.h"
#include "i18n/LangDispatcher.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A file of each kind holding the translations of the window TCalcRtdFrm in English and German.
class DispatcherFiles : public ::testing::Test {
protected:
    DispatcherFiles()
    {
        StandInWindow<TestRtdOwner> stored({}, {"English", "Deutsch"});
        stored.lang->Strings()->Assign(QStringList{Entry({"IDS_1", "one", "eins"})});
        stored.lang->SaveAllToFile(Path("rtd.lng"), QStringLiteral("~!@#"));
        stored.lang->SaveAllToBinaryFile(Path("rtd.trb"));
        QFile::copy(Path("rtd.trb"), Path("upper.TRB"));
        QFile damaged(Path("damaged.trb"));
        if (damaged.open(QIODevice::WriteOnly))
            damaged.write("TRB file: not one");
    }
    QString Path(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }

    QTemporaryDir m_dir;
};

const QStringList English{"English", "Russian"};
const QStringList German{"English", "Deutsch"};

TEST_F(DispatcherFiles, ALinkedComponentLoadsTheDispatchersFile)
{
    const struct {
        const char* file;
        QStringList strings, names;
    } cases[] = {
        {"rtd.lng", {Entry({"IDS_1", "one", "eins"})}, German},
        {"rtd.trb", {Entry({"IDS_1", "one", "eins"})}, German},
        {"upper.TRB", {Entry({"IDS_1", "one", "eins"})}, German},
        {"damaged.trb", {Entry({"IDS_1", "own", "свой"})}, English},
    };
    for (const auto& c : cases) {
        TtrLangDispatcher dispatcher(nullptr);
        TStringList names(English);
        dispatcher.SetLangNames(&names);
        dispatcher.SetActiveLanguage(2);
        dispatcher.SetFileName(Path(c.file));
        CountingComponent component;
        component.lang->Strings()->Assign(QStringList{Entry({"IDS_1", "own", "свой"})});
        component.lang->SetLangDispatcher(&dispatcher);

        EXPECT_EQ(Lines(component.lang->Strings()), c.strings) << c.file;
        EXPECT_EQ(component.lang->ActiveLanguage(), 2) << c.file;
        EXPECT_EQ(component.lang->GetText("IDS_1"), i18n::ExtractLangField(c.strings.first(), QChar(1), 2)) << c.file;
        EXPECT_EQ(Lines(dispatcher.LangNames()), c.names) << c.file;
        EXPECT_EQ(dispatcher.NumOfLanguages(), 2) << c.file;
    }
}

// Also from a binary stream; a damaged file or stream is reported as not loaded and changes none.
TEST_F(DispatcherFiles, EveryLinkedComponentLoadsAFileOfEitherKind)
{
    const struct {
        const char* file;
        bool stream;
        bool loaded;
        QStringList strings, names;
    } cases[] = {
        {"rtd.lng", false, true, {Entry({"IDS_1", "one", "eins"})}, German},
        {"upper.TRB", false, true, {Entry({"IDS_1", "one", "eins"})}, German},
        {"damaged.trb", false, false, {Entry({"IDS_1", "own", "свой"})}, English},
        {"rtd.trb", true, true, {Entry({"IDS_1", "one", "eins"})}, German},
        {"damaged.trb", true, false, {Entry({"IDS_1", "own", "свой"})}, English},
    };
    for (const auto& c : cases) {
        TtrLangDispatcher dispatcher(nullptr);
        TStringList names(English);
        dispatcher.SetLangNames(&names);
        CountingComponent component;
        component.lang->Strings()->Assign(QStringList{Entry({"IDS_1", "own", "свой"})});
        component.lang->SetLangDispatcher(&dispatcher);

        QFile stream(Path(c.file));
        ASSERT_TRUE(stream.open(QIODevice::ReadOnly));
        EXPECT_EQ(c.stream ? dispatcher.LoadAllFromStream(stream) : dispatcher.LoadAllFromFile(Path(c.file)), c.loaded)
            << c.file;
        EXPECT_EQ(Lines(component.lang->Strings()), c.strings) << c.file;
        EXPECT_EQ(Lines(dispatcher.LangNames()), c.names) << c.file;
    }
}

// A dispatcher on its third language takes a file of two: it falls back to the first language, as the
// components do, instead of naming a language the file does not have.
TEST_F(DispatcherFiles, AnActiveLanguageBeyondTheFilesFallsBackToTheFirst)
{
    const struct {
        const char* file;
        bool linking;
    } cases[] = {
        {"rtd.lng", true},
        {"rtd.trb", true},
        {"rtd.lng", false},
        {"rtd.trb", false},
    };
    for (const auto& c : cases) {
        TtrLangDispatcher dispatcher(nullptr);
        TStringList names({"English", "Russian", "Deutsch"});
        dispatcher.SetLangNames(&names);
        dispatcher.SetActiveLanguage(3);
        CountingComponent component;
        if (c.linking) {
            dispatcher.SetFileName(Path(c.file));
            component.lang->SetLangDispatcher(&dispatcher);
        } else {
            component.lang->SetLangDispatcher(&dispatcher);
            component.lang->SetNumOfLanguages(3);
            EXPECT_TRUE(dispatcher.LoadAllFromFile(Path(c.file))) << c.file;
        }
        const char* what = c.linking ? "linked" : "loaded";
        EXPECT_EQ(Lines(dispatcher.LangNames()), German) << c.file << ", " << what;
        EXPECT_EQ(dispatcher.ActiveLanguage(), 1) << c.file << ", " << what;
        EXPECT_EQ(dispatcher.Language(), "English") << c.file << ", " << what;
    }
}

// A window whose file has another base language than the translation memory's has nothing for the
// memory, and is linked and loaded all the same.
TEST_F(DispatcherFiles, AWindowOfAnotherBaseLanguageIsStillLinked)
{
    {
        StandInWindow<TestRtdOwner> stored({}, {"Deutsch", "English"});
        stored.lang->Strings()->Assign(QStringList{Entry({"IDS_1", "eins", "one"})});
        stored.lang->SaveAllToFile(Path("de.lng"), QStringLiteral("~!@#"));
    }
    TtrLangDispatcher dispatcher(nullptr);
    TStringList names(English);
    dispatcher.SetLangNames(&names);
    dispatcher.FinishLoading();
    dispatcher.TranslationMemoryOptions()->SetActive(true);
    dispatcher.SetFileName(Path("de.lng"));
    CountingComponent component;
    ASSERT_NO_THROW(component.lang->SetLangDispatcher(&dispatcher));
    EXPECT_EQ(component.lang->LangDispatcher(), &dispatcher);
    EXPECT_EQ(Lines(component.lang->Strings()), QStringList{Entry({"IDS_1", "eins", "one"})});
}

// A dispatcher without linked components loads a file or a stream into none and keeps its languages.
TEST_F(DispatcherFiles, ADispatcherWithoutComponentsLoadsIntoNone)
{
    const struct {
        const char* file;
        bool stream;
    } cases[] = {{"rtd.lng", false}, {"rtd.trb", false}, {"rtd.trb", true}};
    for (const auto& c : cases) {
        TtrLangDispatcher dispatcher(nullptr);
        TStringList names(English);
        dispatcher.SetLangNames(&names);
        dispatcher.SetActiveLanguage(2);
        QFile stream(Path(c.file));
        ASSERT_TRUE(stream.open(QIODevice::ReadOnly));
        EXPECT_TRUE(c.stream ? dispatcher.LoadAllFromStream(stream) : dispatcher.LoadAllFromFile(Path(c.file)))
            << c.file;
        EXPECT_EQ(Lines(dispatcher.LangNames()), English) << c.file;
        EXPECT_EQ(dispatcher.ActiveLanguage(), 2) << c.file;
    }
}

// A file holding texts of a property the window excludes: they are dropped before the texts are applied,
// so the window never shows them.
TEST_F(DispatcherFiles, LoadingEveryComponentDropsExcludedTextsBeforeApplyingThem)
{
    {
        SettingsWindow stored;
        stored.lang->SetStoreAsUTF8(true);
        stored.lang->Captions()->Assign(QStringList{Entry({"TSettingsFrm", "Settings", "Настройки"})});
        stored.lang->SaveAllToFile(Path("settings.lng"), QStringLiteral("~!@#"));
    }
    TtrLangDispatcher dispatcher(nullptr);
    TStringList names(English);
    dispatcher.SetLangNames(&names);
    dispatcher.SetActiveLanguage(2);
    SettingsWindow window;
    window.owner.caption = QStringLiteral("as designed");
    TStringList excluded({"Caption"});
    window.lang->SetExcludedProperties(&excluded);
    window.lang->SetLangDispatcher(&dispatcher);

    EXPECT_TRUE(dispatcher.LoadAllFromFile(Path("settings.lng")));
    EXPECT_EQ(window.owner.caption, "as designed");
    EXPECT_EQ(window.lang->Captions()->Count(), 0);
}

} // namespace
