// File dialog rules: Windows filter strings, the default extension, and the asking loop (overwrite
// prompt, must-exist checks) driven through an answering dialog service.

#include "ui/DialogFiles.h"
#include "support/ui/AnsweringDialogService.h"
#include "support/ui/ScopedService.h"
#include "ui/FileFilters.h"

#include <QCoreApplication>
#include <QFile>
#include <QLibraryInfo>
#include <QLocale>
#include <QTemporaryDir>
#include <QTranslator>

#include <gtest/gtest.h>

namespace {

// The Windows filter text is held as UTF-8 bytes and decoded with fromUtf8 when the test runs.
struct FilterCase {
    const char* windows;
    QStringList qt;
};

class NameFilters : public testing::TestWithParam<FilterCase> {};

TEST_P(NameFilters, ConvertsWindowsFilterString)
{
    EXPECT_EQ(QtNameFilters(QString::fromUtf8(GetParam().windows)), GetParam().qt);
}

// In each table the Windows "*.*" becomes "*": in Windows it means every file, and "*" also
// matches names without a dot. Surrounding blanks are trimmed, and a filter with an empty
// description is left as its bare pattern.
INSTANTIATE_TEST_SUITE_P(
    Table, NameFilters,
    testing::Values(FilterCase{"Application files (*.vrx)|*.vrx|All files (*.*)|*.*",
                               {"Application files (*.vrx)", "All files (*)"}},
                    FilterCase{"Files (*.csv)|*.csv|All files (*.*)|*.*", {"Files (*.csv)", "All files (*)"}},
                    FilterCase{"Файлы градуировки (*.clb)|*.clb|Все файлы (*.*)|*.*",
                               {QString::fromUtf8("Файлы градуировки (*.clb)"), QString::fromUtf8("Все файлы (*)")}},
                    // Several patterns; a description without its patterns gets them.
                    FilterCase{"Text|*.txt;*.log", {"Text (*.txt *.log)"}},
                    // Parentheses that hold no pattern belong to the description.
                    FilterCase{"Data (new)|*.dat", {"Data (new) (*.dat)"}},
                    // Patterns in the description that differ from the real ones are replaced.
                    FilterCase{"Text (*.txt)|*.txt;*.text", {"Text (*.txt *.text)"}},
                    FilterCase{" Spaced (*.a) | *.a ", {"Spaced (*.a)"}}, FilterCase{"", {}},
                    // A description without patterns is dropped; so is an empty pattern.
                    FilterCase{"Label only", {}}, FilterCase{"A|*.a|B", {"A (*.a)"}},
                    FilterCase{"Empty|| B|*.b", {"B (*.b)"}}, FilterCase{"|*.x", {"*.x"}},
                    // A blank between the separators is no pattern.
                    FilterCase{"Two|*.a; ;*.b", {"Two (*.a *.b)"}},
                    // A single-character wildcard marks patterns in the description too.
                    FilterCase{"Logs (log?.txt)|log?.txt", {"Logs (log?.txt)"}}));

struct ExtensionCase {
    const char* name;
    const char* ext;
    const char* result;
};

class DefaultExtension : public testing::TestWithParam<ExtensionCase> {};

TEST_P(DefaultExtension, IsAddedOnlyWhenTheNameHasNone)
{
    EXPECT_EQ(AddDefaultExtension(GetParam().name, GetParam().ext), QString(GetParam().result));
}

// The comparison ignores case, so ".VRX" counts as an extension. A leading dot in the extension is
// not doubled, and an empty extension, an empty name or a bare folder is left unchanged.
INSTANTIATE_TEST_SUITE_P(Table, DefaultExtension,
                         testing::Values(ExtensionCase{"/tmp/record", "vrx", "/tmp/record.vrx"},
                                         ExtensionCase{"/tmp/record.csv", "vrx", "/tmp/record.csv"},
                                         ExtensionCase{"/tmp/record.VRX", "vrx", "/tmp/record.VRX"},
                                         // A dot in a folder name is not the file's extension.
                                         ExtensionCase{"/tmp/dir.d/record", "vrx", "/tmp/dir.d/record.vrx"},
                                         // A trailing dot asks for no extension.
                                         ExtensionCase{"/tmp/record.", "vrx", "/tmp/record"},
                                         ExtensionCase{"record", ".clbp", "record.clbp"},
                                         ExtensionCase{"record", "", "record"}, ExtensionCase{"", "vrx", ""},
                                         ExtensionCase{"/tmp/", "vrx", "/tmp/"}));

// The same member order as in the component tests: answers is built before installed takes it.
class FileDialogFlow : public testing::Test {
protected:
    QString Path(const QString& name) const { return dir.filePath(name); }

    void Create(const QString& name)
    {
        // The file exists as soon as it is opened for writing, and it is left empty when file goes
        // out of scope.
        QFile file(Path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    static TFileDialogRequest SaveRequest()
    {
        TFileDialogRequest request;
        request.Title = QStringLiteral("Plot save");
        request.Filter = QStringLiteral("Application files (*.vrx)|*.vrx|All files (*.*)|*.*");
        request.DefaultExt = QStringLiteral("vrx");
        // These are the same settings the save dialog component uses.
        request.Options = ofOverwritePrompt | ofHideReadOnly | ofPathMustExist;
        return request;
    }

    static TFileDialogRequest OpenRequest()
    {
        TFileDialogRequest request = SaveRequest();
        request.Title = QStringLiteral("Plot open");
        // Only the title and options differ from saving; the filter and the default extension are
        // shared.
        request.Options = ofFileMustExist;
        return request;
    }

    QTemporaryDir dir;
    AnsweringDialogService answers;
    ScopedService<DialogService> installed{answers};
};

TEST_F(FileDialogFlow, SaveAddsTheDefaultExtensionAndKeepsTheChosenFilter)
{
    answers.FileAnswers.push_back(AnsweringDialogService::FileAnswer{Path("record"), 2});
    TFileDialogRequest request = SaveRequest();
    // The first answer is accepted, so a single question is journaled.
    ASSERT_TRUE(ExecuteFileDialog(TFileDialogKind::Save, request));
    EXPECT_EQ(request.FileName, Path("record.vrx"));
    EXPECT_EQ(request.FilterIndex, 2);
    EXPECT_EQ(answers.Journal, QStringList{"save: Plot save"});
}

TEST_F(FileDialogFlow, OverwritePromptChecksTheNameWithItsExtensionAndAsksAgainOnNo)
{
    Create("record.vrx");
    // Both answers give "record"; the first question is answered No, so the dialog asks again, and
    // the second is answered Yes.
    answers.FileAnswers.push_back(AnsweringDialogService::FileAnswer{Path("record"), 1});
    answers.FileAnswers.push_back(AnsweringDialogService::FileAnswer{Path("record"), 1});
    answers.MessageResults = {mrNo, mrYes};
    TFileDialogRequest request = SaveRequest();
    ASSERT_TRUE(ExecuteFileDialog(TFileDialogKind::Save, request));
    EXPECT_EQ(request.FileName, Path("record.vrx"));
    // The journal holds four entries: save, question, save, question, and each question checks the
    // name with ".vrx" added.
    ASSERT_EQ(answers.Journal.size(), 4);
    EXPECT_EQ(answers.Journal[0], "save: Plot save");
    EXPECT_TRUE(answers.Journal[1].startsWith("message: " + Path("record.vrx") + " already exists"));
    EXPECT_EQ(answers.Journal[2], "save: Plot save");
    EXPECT_EQ(answers.Messages[0].Buttons, TMsgButtons::YesNo);
    // The question box takes the dialog's title as its caption.
    EXPECT_EQ(answers.Messages[0].Caption, "Plot save");
    // The dialog comes back showing the name the user had chosen.
    EXPECT_EQ(answers.FileRequests[1].FileName, Path("record.vrx"));
}

// The overwrite question is the one Qt's file dialog asks: in the language of Qt's translation, which
// follows the interface language.
TEST_F(FileDialogFlow, TheOverwriteQuestionSpeaksQtsLanguage)
{
    QTranslator russian;
    // Loads qtbase_ru from Qt's translation folder; the message says how to install it when it is
    // missing.
    ASSERT_TRUE(russian.load(QLocale(QLocale::Russian), QStringLiteral("qtbase"), QStringLiteral("_"),
                             QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        << "tools/install-deps installs Qt's translations";
    QCoreApplication::installTranslator(&russian);
    Create("record.vrx");
    answers.FileAnswers.push_back(AnsweringDialogService::FileAnswer{Path("record.vrx"), 1});
    answers.MessageResults = {mrYes};
    TFileDialogRequest request = SaveRequest();
    const bool chosen = ExecuteFileDialog(TFileDialogKind::Save, request);
    // The translator is removed before any ASSERT can end the test, so no later test runs with
    // Russian installed.
    QCoreApplication::removeTranslator(&russian);
    ASSERT_TRUE(chosen);
    ASSERT_EQ(answers.Messages.size(), 1u);
    const QString question = answers.Messages[0].Text;
    EXPECT_TRUE(question.startsWith(Path("record.vrx") + " ")) << question.toStdString();
    // The Russian word comes from Qt's own translation, not from this program.
    EXPECT_TRUE(question.contains(QStringLiteral("существует"))) << question.toStdString();
    EXPECT_EQ(answers.Messages[0].Buttons, TMsgButtons::YesNo);
}

// The program's own check sees the final name before the overwrite question: a name it refuses is never
// offered to be replaced, and the dialog asks again.
TEST_F(FileDialogFlow, TheProgramsCheckRefusesANameBeforeTheOverwriteQuestion)
{
    Create("notes.txt");
    Create("record.vrx");
    answers.FileAnswers.push_back(AnsweringDialogService::FileAnswer{Path("notes.txt"), 1});
    answers.FileAnswers.push_back(AnsweringDialogService::FileAnswer{Path("record"), 1});
    answers.MessageResults = {mrYes};
    QStringList checked;
    // The check records every name it sees and refuses names ending in ".txt".
    const TFileNameCheck noTxt = [&](const QString& name) {
        checked << name;
        return !name.endsWith(QLatin1String(".txt"));
    };
    TFileDialogRequest request = SaveRequest();
    ASSERT_TRUE(ExecuteFileDialog(TFileDialogKind::Save, request, nullptr, noTxt));
    EXPECT_EQ(request.FileName, Path("record.vrx"));
    // Both names reach the check, the second already as "record.vrx".
    EXPECT_EQ(checked, (QStringList{Path("notes.txt"), Path("record.vrx")})) << "the name with its extension";
    // Three entries: the refused name leads straight to a second save question, and only the
    // accepted name gets an overwrite question.
    ASSERT_EQ(answers.Journal.size(), 3);
    EXPECT_EQ(answers.Journal[1], "save: Plot save") << "asked again at once, nothing about replacing notes.txt";
    EXPECT_TRUE(answers.Journal[2].startsWith("message: " + Path("record.vrx") + " already exists"));
}

TEST_F(FileDialogFlow, CancelLeavesTheRequestAlone)
{
    Create("record.vrx");
    // The file exists, No declines it, and the second question is cancelled.
    answers.FileAnswers.push_back(AnsweringDialogService::FileAnswer{Path("record.vrx"), 2});
    answers.FileAnswers.push_back(std::nullopt);
    answers.MessageResults = {mrNo};
    TFileDialogRequest request = SaveRequest();
    request.FileName = QStringLiteral("old.vrx");
    EXPECT_FALSE(ExecuteFileDialog(TFileDialogKind::Save, request));
    EXPECT_EQ(request.FileName, "old.vrx");
    // The filter number 2 from the declined answer is not kept either.
    EXPECT_EQ(request.FilterIndex, 1);
}

TEST_F(FileDialogFlow, SaveWithoutOverwritePromptDoesNotAsk)
{
    Create("record.vrx");
    answers.FileAnswers.push_back(AnsweringDialogService::FileAnswer{Path("record.vrx"), 1});
    TFileDialogRequest request = SaveRequest();
    // Options set to 0 removes the overwrite prompt and the path check.
    request.Options = 0;
    ASSERT_TRUE(ExecuteFileDialog(TFileDialogKind::Save, request));
    EXPECT_TRUE(answers.Messages.empty());
}

TEST_F(FileDialogFlow, SaveIntoAMissingFolderIsReportedAndAskedAgain)
{
    // The folder does not exist and ofPathMustExist is set, so the name is refused with a message.
    answers.FileAnswers.push_back(AnsweringDialogService::FileAnswer{Path("missing/record"), 1});
    answers.FileAnswers.push_back(std::nullopt);
    TFileDialogRequest request = SaveRequest();
    EXPECT_FALSE(ExecuteFileDialog(TFileDialogKind::Save, request));
    ASSERT_EQ(answers.Messages.size(), 1u);
    EXPECT_TRUE(answers.Messages[0].Text.contains("Path does not exist"));
    EXPECT_EQ(answers.Journal.size(), 3); // asked, reported, asked again (cancelled)
}

TEST_F(FileDialogFlow, OpenReportsAMissingFileAndAsksAgain)
{
    Create("record.vrx");
    // "other" becomes "other.vrx", which is missing, so the file-not-found message names it, and
    // the dialog asks again.
    answers.FileAnswers.push_back(AnsweringDialogService::FileAnswer{Path("other"), 1});
    answers.FileAnswers.push_back(AnsweringDialogService::FileAnswer{Path("record"), 1});
    TFileDialogRequest request = OpenRequest();
    ASSERT_TRUE(ExecuteFileDialog(TFileDialogKind::Open, request));
    EXPECT_EQ(request.FileName, Path("record.vrx"));
    ASSERT_EQ(answers.Messages.size(), 1u);
    EXPECT_TRUE(answers.Messages[0].Text.startsWith(Path("other.vrx") + "\nFile not found"));
}

// A dialog that answers no name at all is asked again, silently, for saving and for opening alike.
TEST_F(FileDialogFlow, AnEmptyNameIsAskedAgain)
{
    Create("record.vrx");
    // The journal is cleared for each kind, but Messages is not; it must stay empty across both
    // passes.
    for (const TFileDialogKind kind : {TFileDialogKind::Save, TFileDialogKind::Open}) {
        answers.Journal.clear();
        answers.FileAnswers.push_back(AnsweringDialogService::FileAnswer{QString(), 1});
        answers.FileAnswers.push_back(AnsweringDialogService::FileAnswer{Path("record.vrx"), 1});
        TFileDialogRequest request = kind == TFileDialogKind::Save ? SaveRequest() : OpenRequest();
        // Without the overwrite prompt, the existing file raises no question when saving.
        request.Options &= ~ofOverwritePrompt;
        ASSERT_TRUE(ExecuteFileDialog(kind, request));
        EXPECT_EQ(request.FileName, Path("record.vrx"));
        EXPECT_EQ(answers.Journal.size(), 2);
        EXPECT_TRUE(answers.Messages.empty());
    }
}

TEST_F(FileDialogFlow, OpenTakesAnExistingFileWithoutExtensionAsNamed)
{
    Create("record");
    answers.FileAnswers.push_back(AnsweringDialogService::FileAnswer{Path("record"), 1});
    TFileDialogRequest request = OpenRequest();
    ASSERT_TRUE(ExecuteFileDialog(TFileDialogKind::Open, request));
    EXPECT_EQ(request.FileName, Path("record"));
}

} // namespace
