// The dialog components: published settings, and execution through the dialog service.

#include "ui/DialogComponents.h"
#include "support/ui/AnsweringDialogService.h"
#include "support/ui/ScopedService.h"
#include "ui/Published.h"

#include <QTemporaryDir>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

// Members are built in declaration order, so answers exists before installed takes it; installed
// makes answers the dialog service for the life of each test.
class DialogComponents : public testing::Test {
protected:
    QTemporaryDir dir;
    TComponentOwner owner;
    AnsweringDialogService answers;
    ScopedService<DialogService> installed{answers};
};

TEST_F(DialogComponents, TranslationsReachTitleAndFilterByName)
{
    TSaveDialog save(&owner, QStringLiteral("SaveDlg"));
    // The search ignores case: "savedlg" finds "SaveDlg".
    EXPECT_EQ(owner.FindComponent(QStringLiteral("savedlg")), &save);
    EXPECT_EQ(rtti::delphiClassName(&save), "TSaveDialog");
    // The property names are given in other cases, so writing a property ignores case as well.
    EXPECT_TRUE(rtti::writeString(&save, QStringLiteral("TITLE"), QString::fromUtf8("Сохранение графика")));
    EXPECT_TRUE(rtti::writeString(&save, QStringLiteral("filter"), QStringLiteral("Files (*.vrx)|*.vrx")));
    EXPECT_EQ(save.Title(), QString::fromUtf8("Сохранение графика"));
    EXPECT_EQ(save.Filter(), "Files (*.vrx)|*.vrx");
}

TEST_F(DialogComponents, SaveDialogAsksWithItsSettingsAndRemembersTheChoice)
{
    TSaveDialog save(&owner, QStringLiteral("SaveDlg"));
    save.SetTitle(QStringLiteral("Plot save"));
    save.SetFilter(QStringLiteral("Application files (*.vrx)|*.vrx|All files (*.*)|*.*"));
    save.SetDefaultExt(QStringLiteral("vrx"));
    save.SetInitialDir(dir.path());
    save.SetOptions(ofOverwritePrompt | ofHideReadOnly | ofPathMustExist);
    // The answer is a name without an extension and filter number 2.
    answers.FileAnswers.push_back(AnsweringDialogService::FileAnswer{dir.filePath("week"), 2});
    ASSERT_TRUE(save.Execute());
    // The name had no extension, so DefaultExt supplies ".vrx".
    EXPECT_EQ(save.FileName(), dir.filePath("week.vrx"));
    EXPECT_EQ(save.FilterIndex(), 2);
    ASSERT_EQ(answers.FileRequests.size(), 1u);
    const TFileDialogRequest& asked = answers.FileRequests[0];
    EXPECT_EQ(asked.Title, "Plot save");
    EXPECT_EQ(asked.Filter, save.Filter());
    EXPECT_EQ(asked.InitialDir, dir.path());
    EXPECT_EQ(asked.Options, save.Options());
    // The journal records each question as its kind followed by the dialog's title.
    EXPECT_EQ(answers.Journal, QStringList{"save: Plot save"});

    // Cancelled the next time: the remembered name stays, and it was proposed.
    answers.FileAnswers.push_back(std::nullopt);
    EXPECT_FALSE(save.Execute());
    EXPECT_EQ(save.FileName(), dir.filePath("week.vrx"));
    // The second request proposes the name kept from the first answer.
    EXPECT_EQ(answers.FileRequests[1].FileName, dir.filePath("week.vrx"));
}

TEST_F(DialogComponents, OpenDialogAsksToOpen)
{
    TOpenDialog open(&owner, QStringLiteral("OpenDlg"));
    open.SetTitle(QStringLiteral("Plot open"));
    answers.FileAnswers.push_back(std::nullopt);
    // Even when cancelled, the open dialog is journaled as an open question with its own title.
    EXPECT_FALSE(open.Execute());
    EXPECT_EQ(answers.Journal, QStringList{"open: Plot open"});
    EXPECT_EQ(rtti::delphiClassName(&open), "TOpenDialog");
}

TEST_F(DialogComponents, ColorDialogOpensOnItsColourAndKeepsItWhenCancelled)
{
    TColorDialog color(&owner, QStringLiteral("ColorDialog"));
    color.SetColor(255);
    // Answers are used in order: green is accepted first, then the second call is cancelled.
    answers.ColorAnswers = {65280, std::nullopt};
    ASSERT_TRUE(color.Execute());
    EXPECT_EQ(color.Color(), 65280);
    EXPECT_FALSE(color.Execute());
    EXPECT_EQ(color.Color(), 65280);
    // Each call opens on the current colour: 255 the first time, then the 65280 that was accepted.
    EXPECT_EQ(answers.Journal, (QStringList{"color: 255", "color: 65280"}));
}

TEST_F(DialogComponents, PrinterSetupAnswersTheService)
{
    TPrinterSetupDialog setup(&owner, QStringLiteral("PrinterSetupDialog"));
    // Printer answers are also used in order, one per Execute.
    answers.PrinterAnswers = {true, false};
    EXPECT_TRUE(setup.Execute());
    EXPECT_FALSE(setup.Execute());
    EXPECT_EQ(answers.Journal, (QStringList{"printer", "printer"}));
}

// The tests' dialog service itself: a question nobody scripted is a failure of the test, not a silent
// "cancel"; a box that only informs needs no script.
TEST(AnsweringDialogServiceRules, AQuestionNobodyScriptedFailsTheTest)
{
    AnsweringDialogService answers;
    int color = 0;
    // An unscripted color request records a test failure with this text, which
    // EXPECT_NONFATAL_FAILURE catches, and returns false.
    EXPECT_NONFATAL_FAILURE(EXPECT_FALSE(answers.ChooseColor(color, nullptr)), "nobody scripted: color: 0");
    TMessageBoxRequest question{QStringLiteral("Proceed?"), {}, TMsgIcon::Confirmation, TMsgButtons::YesNo};
    EXPECT_NONFATAL_FAILURE(answers.MessageBox(question, nullptr), "nobody scripted: message: Proceed?");
    TMessageBoxRequest information{QStringLiteral("Done"), {}, TMsgIcon::Information, TMsgButtons::OK};
    // An information box with only OK returns mrOk without a script.
    EXPECT_EQ(answers.MessageBox(information, nullptr), mrOk);
}

} // namespace
