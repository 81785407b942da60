// The fitting calculators' files: save and open through the file dialogs, byte for byte, and an open
// that fails leaves the window as it was.

#include "CalculatorTestSupport.h"

#include "calc/CalcForm.h"
#include "calc/CalcPolyForm.h"
#include "i18n/TranslationComponents.h"
#include "ui/Buttons.h"
#include "ui/DialogComponents.h"
#include "ui/Edits.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// A file that cannot be opened reads as an empty array, so a missing file compares equal only to
// empty bytes.
QByteArray Read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void Write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // Because this ASSERT sits in a void helper, a failure returns from the helper only, and the
    // test goes on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A file of the layout's line count: line n holds "v<n>", except the clb's first line (the input kind).
QByteArray NumberedFile(int lines, bool clb)
{
    // Every file starts with the UTF-8 byte order mark.
    QByteArray bytes("\xEF\xBB\xBF");
    for (int n = 1; n <= lines; ++n)
        bytes += (clb && n == 1 ? QByteArray("0") : "v" + QByteArray::number(n)) + "\r\n";
    return bytes;
}

class CalibrationFiles : public CalculatorTest {
protected:
    QString Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    // The next file dialog the window opens takes its answer from this queue, oldest first.
    void Answer(const QString& path) { dialogs.FileAnswers.push_back(AnsweringDialogService::FileAnswer{path}); }
    // Writes the file and opens it in the window through its open dialog.
    void Open(TFitCalculatorForm& window, const char* name, const QByteArray& bytes)
    {
        Write(Path(name), bytes);
        Answer(Path(name));
        window.OpenActionExecute();
    }

    // The directory and everything written to it are removed when the fixture is destroyed.
    QTemporaryDir dir;
};

TEST_F(CalibrationFiles, AnOpenedClbFileIsSavedBackByteForByte)
{
    const QByteArray original = NumberedFile(109, true);
    TCalcFrm window(host);
    // Focus starts on an edit so the test can see that opening a file moves it to the grid.
    window.edNewR0->setFocus();
    Open(window, "a.clb", original);
    EXPECT_EQ(window.focusWidget(), window.Grid);
    // The first line "0" selects the resistance input kind.
    EXPECT_TRUE(window.rbResist->Checked());
    EXPECT_EQ(window.edOldR0->Text(), "v2");
    EXPECT_EQ(window.Grid->Cells(1, 1), "v6");
    EXPECT_EQ(window.Grid->Cells(2, 1), "v31");
    EXPECT_EQ(window.Grid->Cells(4, 25), "v105");
    EXPECT_EQ(window.edNewC->Text(), "v109");
    // The window keeps its designed caption, and the opened file's name is appended in brackets.
    EXPECT_EQ(
        window.Caption(),
        "\u0420\u0430\u0441\u0447\u0435\u0442 "
        "\u0438\u043d\u0434\u0438\u0432\u0438\u0434\u0443\u0430\u043b\u044c\u043d\u044b\u0445 "
        "\u043a\u043e\u044d\u0444\u0444\u0438\u0446\u0438\u0435\u043d\u0442\u043e\u0432 \u041a\u0412\u0414 [a.clb]");
    EXPECT_EQ(window.SaveDlg->FileName(), Path("a.clb"));

    // Ctrl+S saves into the opened file without asking.
    QFile::remove(Path("a.clb"));
    window.SaveActionExecute();
    // No answer was taken, so no save dialog was shown.
    EXPECT_TRUE(dialogs.FileAnswers.empty());
    EXPECT_EQ(Read(Path("a.clb")), original);
}

TEST_F(CalibrationFiles, ASavedPolynomialFileRestoresEveryControl)
{
    TCalcPolyFrm first(host);
    // The points include comma decimals, plain text and empty cells, so the test can show that
    // every cell is stored as typed rather than as a number.
    SetPoints(first, {{"20,5", "107.9"}, {"text", ""}, {"", "1e2"}});
    first.Grid->SetCells(1, 2, " \u00D7");
    first.Grid->SetCells(4, 1, " 0.012");
    first.CoefEdits[0]->SetText("-245,5");
    first.CoefEdits[4]->SetText("\u0394");
    Answer(Path("p"));
    first.SaveBtnClick();
    ASSERT_EQ(dialogs.FileRequests.size(), 1u);
    // The answer "p" had no extension, so the dialog's default extension was added.
    EXPECT_EQ(first.SaveDlg->FileName(), Path("p.clbp")); // the default extension
    EXPECT_EQ(first.Caption(), "Расчет индивидуальных коэффициентов полинома [p.clbp]");
    const QByteArray saved = Read(Path("p.clbp"));
    ASSERT_FALSE(saved.isEmpty());
    EXPECT_TRUE(saved.startsWith("\xEF\xBB\xBF\r\n \xC3\x97\r\n\r\n"));
    // That is 105 lines: 4 columns of 25 rows plus 5 coefficients.
    EXPECT_EQ(saved.count("\r\n"), 105);

    TCalcPolyFrm second(host);
    Answer(Path("p.clbp"));
    second.OpenActionExecute();
    for (int col = 1; col <= 4; ++col)
        EXPECT_EQ(Column(second, col), Column(first, col));
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(second.CoefEdits[static_cast<size_t>(i)]->Text(), first.CoefEdits[static_cast<size_t>(i)]->Text());
    Answer(Path("q.clbp"));
    second.SaveBtnClick();
    // Saving what was loaded gives back the same bytes, which shows the format loses nothing in a
    // round trip.
    EXPECT_EQ(Read(Path("q.clbp")), saved);
}

TEST_F(CalibrationFiles, AFailedOpenChangesNothing)
{
    struct Case {
        const char* what;
        QByteArray bytes;
        bool clb;
    };
    // The cases are one line short of each layout (109 for clb, 105 for clbp), a first line that
    // is not an integer, and an empty file.
    const Case cases[] = {
        {"a clb file of 108 lines", NumberedFile(108, true), true},
        {"a clb file whose first line is not an integer", NumberedFile(109, false), true},
        {"a clbp file of 104 lines", NumberedFile(104, false), false},
        {"an empty file", QByteArray(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs.Messages.clear();
        TCalcFrm cvd(host);
        TCalcPolyFrm poly(host);
        // A clb case uses the CvD window and any other case the polynomial window, through their
        // shared fitting base.
        TFitCalculatorForm& window = c.clb ? static_cast<TFitCalculatorForm&>(cvd) : poly;
        window.Grid->SetCells(2, 1, "kept");
        window.CoefEdits[0]->SetText("kept");
        window.SaveDlg->SetFileName(Path("old"));
        const QString caption = window.Caption();
        Write(Path("bad"), c.bytes);
        Answer(Path("bad"));
        window.OpenActionExecute();
        EXPECT_EQ(Boxes(), QStringList{"Failed to load calibration"});
        EXPECT_EQ(BoxIcons(), std::vector<TMsgIcon>{TMsgIcon::Error});
        EXPECT_EQ(window.Grid->Cells(2, 1), "kept");
        // Column 1 stays empty, so nothing from the bad file reached the grid, not even partly.
        EXPECT_EQ(window.Grid->Cells(1, 1), "");
        EXPECT_EQ(window.CoefEdits[0]->Text(), "kept");
        EXPECT_EQ(window.Caption(), caption);
        EXPECT_EQ(window.SaveDlg->FileName(), Path("old"));
    }
}

TEST_F(CalibrationFiles, AClbFileOpensInThePolynomialWindowWithoutComplaint)
{
    TCalcPolyFrm poly(host);
    Open(poly, "a.clb", NumberedFile(109, true));
    EXPECT_TRUE(Boxes().isEmpty());
    EXPECT_EQ(poly.Grid->Cells(1, 1), "0");
    EXPECT_EQ(poly.CoefEdits[4]->Text(), "v105");
}

struct DialogCase {
    const char* what;
    bool clb;
    int language;
    const char* filter;
    const char* saveTitle;
    const char* openTitle;
};

// Each filter is a list of description and pattern pairs separated by "|".
const DialogCase DialogCases[] = {
    {"clb, English", true, 1, "Calibration files (*.clb)|*.clb|All files (*.*)|*.*", "Save calibration file",
     "Open calibration file"},
    {"clb, Russian", true, 2, "Файлы градуировки (*.clb)|*.clb|Все файлы (*.*)|*.*", "Сохранение градуировки",
     "Открытие градуировки"},
    {"clbp, English", false, 1, "Calibration files (*.clbp)|*.clbp|All files (*.*)|*.*", "Save calibration file",
     "Open calibration file"},
    {"clbp, Russian", false, 2, "Файлы градуировки (*.clbp)|*.clbp|Все файлы (*.*)|*.*", "Сохранение градуировки",
     "Открытие градуировки"},
};

// Saving under a chosen name asks before it replaces a file; opening asks for a file that exists.
TEST_F(CalibrationFiles, TheFileDialogsOfEachWindowAndLanguage)
{
    for (const DialogCase& c : DialogCases) {
        SCOPED_TRACE(c.what);
        dialogs.FileRequests.clear();
        dialogs.Journal.clear();
        TCalcFrm cvd(host);
        TCalcPolyFrm poly(host);
        TFitCalculatorForm& window = c.clb ? static_cast<TFitCalculatorForm&>(cvd) : poly;
        window.trLangLinked->SetActiveLanguage(c.language);
        // Both dialogs are cancelled, so the test records only what each window asked for and
        // nothing is saved or loaded.
        dialogs.FileAnswers = {std::nullopt, std::nullopt};
        window.SaveBtnClick();
        window.OpenActionExecute();
        EXPECT_EQ(dialogs.Journal, (QStringList{QStringLiteral("save: ") + QString::fromUtf8(c.saveTitle),
                                                QStringLiteral("open: ") + QString::fromUtf8(c.openTitle)}));
        ASSERT_EQ(dialogs.FileRequests.size(), 2u);
        const TFileDialogRequest& save = dialogs.FileRequests[0];
        const TFileDialogRequest& open = dialogs.FileRequests[1];
        const QString extension = c.clb ? QStringLiteral("clb") : QStringLiteral("clbp");
        for (const TFileDialogRequest* request : {&save, &open}) {
            EXPECT_EQ(request->Filter, QString::fromUtf8(c.filter));
            EXPECT_EQ(request->DefaultExt, extension);
        }
        EXPECT_TRUE(save.Options & ofOverwritePrompt);
        // Opening requires both a path and a file that exist, so the mask must match both flags.
        EXPECT_EQ(open.Options & (ofPathMustExist | ofFileMustExist), ofPathMustExist | ofFileMustExist);
    }
}

// Line breaks in a cell or an edit are saved as spaces, so "12\n3" reads back as "12 3" and
// "100\r" as "100 ".
TEST_F(CalibrationFiles, ALineBreakTypedIntoACellIsSavedAsABlank)
{
    TCalcFrm window(host);
    window.Grid->SetCells(2, 1, "12\n3");
    window.edNewR0->SetText("100\r");
    Answer(Path("b.clb"));
    window.SaveActionExecute();
    TCalcFrm again(host);
    Answer(Path("b.clb"));
    again.OpenActionExecute();
    EXPECT_TRUE(Boxes().isEmpty());
    EXPECT_EQ(again.Grid->Cells(2, 1), "12 3");
    EXPECT_EQ(again.edNewR0->Text(), "100 ");
    EXPECT_EQ(again.edNewC->Text(), "");
    // A fresh window saves the temperature input kind, and the reopened window shows it again.
    EXPECT_TRUE(again.rbTemp->Checked());
}

TEST_F(CalibrationFiles, AFailedSaveIsReportedAndKeepsTheCaption)
{
    TCalcFrm window(host);
    const QString caption = window.Caption();
    // The directory "missing" does not exist, so the write fails.
    Answer(dir.filePath("missing/c.clb"));
    window.SaveActionExecute();
    ASSERT_EQ(Boxes().size(), 1);
    EXPECT_EQ(BoxIcons()[0], TMsgIcon::Error);
    EXPECT_EQ(window.Caption(), caption);
    EXPECT_FALSE(QFile::exists(dir.filePath("missing/c.clb")));
}

TEST_F(CalibrationFiles, ACancelledDialogDoesNothing)
{
    TCalcFrm window(host);
    // Both dialogs get a cancelled answer.
    dialogs.FileAnswers = {std::nullopt, std::nullopt};
    window.SaveActionExecute();
    window.OpenActionExecute();
    EXPECT_TRUE(Boxes().isEmpty());
    EXPECT_EQ(window.SaveDlg->FileName(), "");
    // The cancelled dialogs left no file behind, and the temporary directory stays empty.
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

// Save under another name, cancelled: the file already chosen keeps its bytes, though the window has
// changed since, and Ctrl+S still saves into it.
TEST_F(CalibrationFiles, ACancelledSaveUnderAnotherNameKeepsTheOpenedFile)
{
    const QByteArray original = NumberedFile(105, false);
    TCalcPolyFrm window(host);
    Open(window, "p.clbp", original);
    const QString caption = window.Caption();
    window.Grid->SetCells(2, 1, "changed");

    dialogs.FileAnswers = {std::nullopt};
    // The one cancelled answer is used up here, which shows that the dialog was shown.
    window.SaveBtnClick();
    EXPECT_TRUE(dialogs.FileAnswers.empty());
    EXPECT_EQ(Read(Path("p.clbp")), original);
    EXPECT_EQ(window.SaveDlg->FileName(), Path("p.clbp"));
    EXPECT_EQ(window.Caption(), caption);
    EXPECT_TRUE(Boxes().isEmpty());
    // No other file was created beside the one already opened.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"p.clbp"});
}

} // namespace
