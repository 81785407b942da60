// The six windows' translations through both translation file kinds: saved by the dispatcher into one
// file, loaded back into emptied components, and saved again to the same bytes; the language columns on
// a window's real data.

#include "WindowFixture.h"
#include "WindowHelpers.h"
#include "calc/CalculatorWindows.h"
#include "i18n/ExtendedItems.h"
#include "i18n/LangDispatcher.h"
#include "i18n/LanguageError.h"
#include "i18n/TranslationComponents.h"
#include "mainwin/MainForm.h"
#include "mainwin/SettingsForm.h"
#include "support/ui/AnsweringDialogService.h"
#include "support/ui/ScopedService.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class TranslationFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        MainFrmOptions options;
        options.iniPath = dir.filePath(QStringLiteral("vrx.ini"));
        mainFrm = std::make_unique<TMainFrm>(options);
        new TSettingsFrm(mainFrm.get());
        mainFrm->SetCalculators(CreateCalculatorWindows(*mainFrm, mainFrm.get()));
        ASSERT_EQ(Dispatcher().TrLangsCount(), 6);
    }

    TtrLangDispatcher& Dispatcher() const { return *mainFrm->trLangDispatcher; }

    // Every list and extended item of every window, each sorted (a text file keeps its keys sorted).
    QStringList State() const
    {
        QStringList state;
        for (const TtrCustomLang* lang : Dispatcher().LinkedComponents()) {
            state << lang->GetOwnerClassName() << lang->LangNames()->ToStringList();
            for (TStringsType type : AllStringsTypes)
                if (const TStrings* list = lang->GetPropListByType(type)) {
                    QStringList lines = list->ToStringList();
                    lines.sort();
                    state << StringsTypeName(type) << lines;
                }
            QStringList extended;
            for (int i = 0; i < lang->ExtendedTranslations()->Count(); ++i)
                extended << lang->ExtendedTranslations()->ItemAt(i)->Identifier() + u'=' +
                                lang->ExtendedTranslations()->ItemAt(i)->Values();
            extended.sort();
            state << extended;
        }
        return state;
    }

    void EmptyEveryComponent() const
    {
        for (TtrCustomLang* lang : Dispatcher().LinkedComponents()) {
            for (TStringsType type : AllStringsTypes)
                if (TStrings* list = lang->GetPropListByType(type))
                    list->Clear();
            lang->ExtendedTranslations()->Clear();
        }
    }

    QByteArray Bytes(const QString& path) const
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir dir;
    AnsweringDialogService dialogs;
    ScopedService<DialogService> scoped{dialogs};
    std::unique_ptr<TMainFrm> mainFrm;
};

TEST_F(TranslationFiles, EveryWindowRoundTripsThroughBothKindsOfFile)
{
    // A load tidies every list it reads and applies it (entries whose texts a control takes from its
    // action leave), so the windows' lists are compared as a switch leaves them.
    for (TtrCustomLang* lang : Dispatcher().LinkedComponents()) {
        for (TStringsType type : AllStringsTypes)
            if (TStrings* list = lang->GetPropListByType(type))
                lang->DelOldNames(list, type);
        lang->ChangeLanguage();
    }
    const QStringList stored = State();
    ASSERT_GT(stored.size(), 100);
    for (const char* name : {"all.lng", "all.trb"}) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        for (TtrCustomLang* lang : Dispatcher().LinkedComponents())
            lang->SetStoreAsUTF8(true);
        const bool binary = path.endsWith(QLatin1String(".trb"));
        const auto save = [&] {
            binary ? Dispatcher().SaveAllToBinaryFile(path) : Dispatcher().SaveAllToFile(path, QStringLiteral("~!@#"));
            return Bytes(path);
        };
        save();
        EmptyEveryComponent();
        ASSERT_TRUE(Dispatcher().LoadAllFromFile(path)) << name;
        EXPECT_EQ(State(), stored) << name;
        // Read and written again: the same bytes.
        const QByteArray saved = save();
        EmptyEveryComponent();
        ASSERT_TRUE(Dispatcher().LoadAllFromFile(path)) << name;
        EXPECT_EQ(save(), saved) << name;
    }
    // The English texts hold Greek and Cyrillic letters (|Δmax|, type А1) that no 8-bit file of
    // per-language code pages can carry: such a save is refused and nothing is written.
    const QString eightBit = dir.filePath(QStringLiteral("ansi.lng"));
    for (TtrCustomLang* lang : Dispatcher().LinkedComponents())
        lang->SetStoreAsUTF8(false);
    EXPECT_THROW(Dispatcher().SaveAllToFile(eightBit, QStringLiteral("~!@#")), ELanguageError);
    EXPECT_FALSE(QFile::exists(eightBit));
    // The windows still switch with the texts read back.
    Dispatcher().SetActiveLanguage(2);
    EXPECT_NE(mainFrm->windowTitle(), QString());
}

TEST_F(TranslationFiles, LanguageColumnsMoveAndComeBackOnARealWindow)
{
    TtrCustomLang* lang = Dispatcher().GetLinkedComponent(0);
    lang->ChangeLanguage(); // tidies the lists as every switch does
    const QStringList stored = State();
    const QString englishTitle = mainFrm->windowTitle();
    lang->MoveLanguage(1, 2);
    EXPECT_EQ(lang->LangNames()->ToStringList(), (QStringList{"Russian", "English"}));
    EXPECT_EQ(lang->ActiveLanguage(), 2) << "English stays active";
    EXPECT_EQ(mainFrm->windowTitle(), englishTitle);
    lang->MoveLanguage(2, 1);
    EXPECT_EQ(State(), stored);

    lang->InsertLanguage(2, QStringLiteral("German"));
    EXPECT_EQ(lang->LangNames()->ToStringList(), (QStringList{"English", "German", "Russian"}));
    lang->DeleteLanguage(2);
    EXPECT_EQ(State(), stored);
}

} // namespace
