// The Qt dialog service: real dialogs, answered from the event loop while they run modally.

#include "ui/DialogQt.h"
#include "ui/DialogColor.h"
#include "ui/DialogFiles.h"
#include "ui/Form.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTranslator>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Rejects whatever modal dialog is open (a refusal may have opened a warning over the dialog) until
// `target` is closed.
void RejectUntilClosed(QPointer<QWidget> target, int turnsLeft = 100)
{
    // Each check runs on a later event-loop turn, so a rejected warning has closed before the next
    // turn looks at the target. turnsLeft caps the chain at 100 rescheduled turns.
    QTimer::singleShot(0, [target, turnsLeft] {
        // Stops once the target is deleted (the QPointer then reads null), hidden, or out of
        // turns.
        if (!target || !target->isVisible() || turnsLeft == 0)
            return;
        // The active modal widget is either the target itself or a warning opened over it. Either
        // one is rejected, and the next turn checks again.
        if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            modal->reject();
        RejectUntilClosed(target, turnsLeft - 1);
    });
}

// Runs `answer` on the modal dialog of type T as soon as it is open. Should none appear within a bound
// of event-loop turns, or the dialog stay open after the answer, it is rejected so that the test fails
// instead of hanging.
template <typename T> void AnswerModal(std::function<void(T*)> answer, int turnsLeft = 2000)
{
    // Polls once per event-loop turn. singleShot(0) defers the check until the dialog's own modal
    // loop is running. The call recurses with one fewer turn until a T is the active modal widget
    // or 2000 turns have passed.
    QTimer::singleShot(0, [answer, turnsLeft] {
        if (auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget())) {
            // Armed first: a refusal may run a warning's event loop inside the answer.
            QTimer::singleShot(0, [open = QPointer<QWidget>(dialog)] {
                // Runs one turn after the answer. A dialog still visible then has refused the
                // answer, and it is rejected so that the modal call returns.
                if (open && open->isVisible()) {
                    ADD_FAILURE() << "the dialog refused the answer";
                    RejectUntilClosed(open);
                }
            });
            answer(dialog);
            return;
        }
        if (turnsLeft > 0) {
            AnswerModal<T>(answer, turnsLeft - 1);
            return;
        }
        // After the bound, whatever modal dialog is open is rejected so that the call under test
        // returns instead of blocking.
        ADD_FAILURE() << "no modal dialog appeared";
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            dialog->reject();
    });
}

// expectedDefault is the button the box must make its default. askedDefault, mrNone unless given,
// goes into the request's Default.
struct BoxCase {
    TMsgButtons buttons;
    QMessageBox::StandardButton expectedDefault;
    QMessageBox::StandardButton pressed;
    int result;
    int askedDefault = mrNone;
};

class QtMessageBox : public testing::TestWithParam<BoxCase> {};

// The answer is armed before MessageBox is called because that call blocks in the box's modal
// loop. The lambda reads the shown buttons and the default, then clicks c.pressed.
TEST_P(QtMessageBox, ShowsTheWindowsButtonSetAndAnswersThePressedButton)
{
    const BoxCase& c = GetParam();
    QMessageBox::StandardButton shownDefault = QMessageBox::NoButton;
    QMessageBox::StandardButtons shown;
    AnswerModal<QMessageBox>([&](QMessageBox* box) {
        shown = box->standardButtons();
        shownDefault = box->standardButton(box->defaultButton());
        // button() returns null for a button the set lacks, so each row's pressed button must be
        // in its set.
        box->button(c.pressed)->click();
    });
    QtDialogService service;
    TMessageBoxRequest request;
    request.Text = QStringLiteral("All measured data will be deleted. Proceed?");
    request.Icon = TMsgIcon::Warning;
    request.Buttons = c.buttons;
    request.Default = c.askedDefault;
    EXPECT_EQ(service.MessageBox(request, nullptr), c.result);
    EXPECT_TRUE(shown.testFlag(c.pressed));
    EXPECT_EQ(shownDefault, c.expectedDefault);
}

// Rows without an asked default expect the set's first button as the default, for example Abort
// for AbortRetryIgnore. The last row asks mrYes of an OK/Cancel set and gets Ok.
INSTANTIATE_TEST_SUITE_P(
    Table, QtMessageBox,
    testing::Values(BoxCase{TMsgButtons::OK, QMessageBox::Ok, QMessageBox::Ok, mrOk},
                    BoxCase{TMsgButtons::OKCancel, QMessageBox::Ok, QMessageBox::Cancel, mrCancel},
                    BoxCase{TMsgButtons::AbortRetryIgnore, QMessageBox::Abort, QMessageBox::Ignore, mrIgnore},
                    BoxCase{TMsgButtons::AbortRetryIgnore, QMessageBox::Abort, QMessageBox::Abort, mrAbort},
                    BoxCase{TMsgButtons::YesNoCancel, QMessageBox::Yes, QMessageBox::Cancel, mrCancel},
                    BoxCase{TMsgButtons::YesNo, QMessageBox::Yes, QMessageBox::Yes, mrYes},
                    BoxCase{TMsgButtons::YesNo, QMessageBox::Yes, QMessageBox::No, mrNo},
                    BoxCase{TMsgButtons::RetryCancel, QMessageBox::Retry, QMessageBox::Retry, mrRetry},
                    // A default asked for: the answer that loses nothing, say.
                    BoxCase{TMsgButtons::YesNoCancel, QMessageBox::Cancel, QMessageBox::Yes, mrYes, mrCancel},
                    BoxCase{TMsgButtons::YesNo, QMessageBox::No, QMessageBox::No, mrNo, mrNo},
                    // One the set does not have: the set's first.
                    BoxCase{TMsgButtons::OKCancel, QMessageBox::Ok, QMessageBox::Ok, mrOk, mrYes}));

// Esc answers Cancel, as the box's Cancel button does, whichever button is the default.
TEST(QtMessageBoxEscape, AnswersCancel)
{
    // Runs once with no default asked and once with Cancel as the default. Escape must answer
    // mrCancel both times.
    for (const int asked : {int(mrNone), int(mrCancel)}) {
        AnswerModal<QMessageBox>([](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); });
        TMessageBoxRequest request;
        request.Text = QStringLiteral("This file was changed by another program after this program read or saved it:");
        request.Buttons = TMsgButtons::YesNoCancel;
        request.Default = asked;
        EXPECT_EQ(QtDialogService().MessageBox(request, nullptr), mrCancel) << asked;
    }
}

// The boxes' words are the program's own, the Windows ones, whatever language Qt's texts are in.
TEST(QtMessageBoxWords, StayTheWindowsOnesUnderQtsTranslation)
{
    // Loads Qt's own Russian translation of its standard texts from Qt's translations directory.
    // The test fails, rather than skips, when the file is absent.
    QTranslator russian;
    ASSERT_TRUE(russian.load(QLocale(QLocale::Russian), QStringLiteral("qtbase"), QStringLiteral("_"),
                             QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        << "tools/install-deps installs Qt's translations";
    // Installed for the whole application and removed at the end of the test, so that later tests
    // see Qt's texts untranslated.
    QCoreApplication::installTranslator(&russian);
    const std::pair<TMsgButtons, QStringList> sets[] = {
        {TMsgButtons::YesNoCancel, {"&Yes", "&No", "Cancel"}},
        {TMsgButtons::OKCancel, {"OK", "Cancel"}},
        {TMsgButtons::AbortRetryIgnore, {"&Abort", "&Retry", "&Ignore"}},
    };
    for (const auto& [buttons, words] : sets) {
        QStringList shown;
        AnswerModal<QMessageBox>([&](QMessageBox* box) {
            for (QAbstractButton* button : box->buttons())
                shown << button->text();
            // Clicks the first listed button only to close the box; which answer it gives does not
            // matter here.
            box->buttons().constFirst()->click();
        });
        TMessageBoxRequest request;
        request.Text = QStringLiteral("Data was modified. Save changes?");
        request.Buttons = buttons;
        QtDialogService().MessageBox(request, nullptr);
        // Both lists are sorted, so the comparison ignores the order in which the box lists its
        // buttons.
        shown.sort();
        QStringList expected = words;
        expected.sort();
        EXPECT_EQ(shown, expected);
    }
    QCoreApplication::removeTranslator(&russian);
}

struct CaptionCase {
    TMsgIcon icon;
    QMessageBox::Icon qtIcon;
    const char* caption;
};

class QtMessageBoxCaption : public testing::TestWithParam<CaptionCase> {};

// The request sets no Caption, so the title must come from the icon. Clicking Ok relies on a
// request without Buttons showing an Ok button.
TEST_P(QtMessageBoxCaption, AnEmptyCaptionIsTheIconsOwn)
{
    QString caption;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    AnswerModal<QMessageBox>([&](QMessageBox* box) {
        caption = box->windowTitle();
        icon = box->icon();
        box->button(QMessageBox::Ok)->click();
    });
    QtDialogService service;
    TMessageBoxRequest request;
    request.Text = QStringLiteral("text");
    request.Icon = GetParam().icon;
    service.MessageBox(request, nullptr);
    EXPECT_EQ(caption, GetParam().caption);
    EXPECT_EQ(icon, GetParam().qtIcon);
}

// Each program icon maps to one Qt icon and one title.
INSTANTIATE_TEST_SUITE_P(Table, QtMessageBoxCaption,
                         testing::Values(CaptionCase{TMsgIcon::Error, QMessageBox::Critical, "Error"},
                                         CaptionCase{TMsgIcon::Warning, QMessageBox::Warning, "Warning"},
                                         CaptionCase{TMsgIcon::Information, QMessageBox::Information, "Information"},
                                         CaptionCase{TMsgIcon::Confirmation, QMessageBox::Question, "Confirm"}));

// Filters are shown converted, the requested one selected; the one the user chose comes back 1-based.
TEST(QtFileDialog, ShowsConvertedFiltersAndReportsTheChosenOne)
{
    QTemporaryDir dir;
    TFileDialogRequest request;
    request.Title = QStringLiteral("Plot export");
    // Pipe-separated description|pattern pairs. The dialog must show '*.*' as 'All files (*)'.
    request.Filter = QStringLiteral("Files (*.csv)|*.csv|All files (*.*)|*.*");
    // FilterIndex is 1-based, so 2 selects the second filter, and the dialog must open with it
    // selected.
    request.FilterIndex = 2;
    request.DefaultExt = QStringLiteral("csv");
    request.InitialDir = dir.path();
    QStringList shownFilters;
    QString shownSelection;
    QString shownTitle;
    AnswerModal<QFileDialog>([&](QFileDialog* dialog) {
        shownFilters = dialog->nameFilters();
        shownSelection = dialog->selectedNameFilter();
        shownTitle = dialog->windowTitle();
        // Choosing the first filter must make FilterIndex come back as 1.
        dialog->selectNameFilter(shownFilters.value(0));
        dialog->selectFile(dir.filePath("export.csv"));
        static_cast<QDialog*>(dialog)->accept(); // QFileDialog hides accept()
    });
    QtDialogService service;
    // The chosen name and filter index are written back into the request only when the dialog is
    // accepted.
    ASSERT_TRUE(service.AskFileName(TFileDialogKind::Save, request, nullptr));
    EXPECT_EQ(shownFilters, (QStringList{"Files (*.csv)", "All files (*)"}));
    EXPECT_EQ(shownSelection, "All files (*)");
    EXPECT_EQ(shownTitle, "Plot export");
    EXPECT_EQ(request.FileName, dir.filePath("export.csv"));
    EXPECT_EQ(request.FilterIndex, 1);
}

TEST(QtFileDialog, CancelLeavesTheRequestAlone)
{
    TFileDialogRequest request;
    request.FileName = QStringLiteral("old.vrx");
    request.FilterIndex = 2;
    // Rejecting must return false and leave both FileName and FilterIndex as they were set above.
    AnswerModal<QFileDialog>([](QFileDialog* dialog) { dialog->reject(); });
    QtDialogService service;
    EXPECT_FALSE(service.AskFileName(TFileDialogKind::Open, request, nullptr));
    EXPECT_EQ(request.FileName, "old.vrx");
    EXPECT_EQ(request.FilterIndex, 2);
}

// The Qt dialog accepts a name typed without extension; the rules then find the file with it.
TEST(QtFileDialog, OpenAcceptsANameWithoutExtensionForTheRulesToComplete)
{
    QTemporaryDir dir;
    QFile file(dir.filePath("record.vrx"));
    // Creates an empty record.vrx, so the must-exist option is met only once the extension is
    // added.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    TFileDialogRequest request;
    request.Filter = QStringLiteral("Application files (*.vrx)|*.vrx|All files (*.*)|*.*");
    request.DefaultExt = QStringLiteral("vrx");
    request.InitialDir = dir.path();
    request.Options = ofFileMustExist;
    AnswerModal<QFileDialog>([&](QFileDialog* dialog) {
        // The selected name has no extension.
        dialog->selectFile(dir.filePath("record"));
        static_cast<QDialog*>(dialog)->accept();
    });
    // Goes through ExecuteFileDialog rather than the service. Its result must carry the .vrx
    // extension taken from DefaultExt.
    ASSERT_TRUE(ExecuteFileDialog(TFileDialogKind::Open, request));
    EXPECT_EQ(request.FileName, dir.filePath("record.vrx"));
}

// The colour dialog opens on the stored colour and hands back the chosen one in the stored form.
TEST(QtColorDialog, OpensOnTheStoredColourAndAnswersInTheStoredForm)
{
    QColor shown;
    AnswerModal<QColorDialog>([&](QColorDialog* dialog) {
        shown = dialog->currentColor();
        dialog->setCurrentColor(QColor(12, 246, 188));
        dialog->accept();
    });
    QtDialogService service;
    // The stored form packs red into the low byte, green into the next and blue into the third. 75
    // + 256*25 + 65536*230 is red 75, green 25, blue 230, the colour the dialog must open on.
    int color = 75 + 256 * 25 + 65536 * 230;
    ASSERT_TRUE(service.ChooseColor(color, nullptr));
    EXPECT_EQ(shown, QColor(75, 25, 230));
    // The chosen QColor(12, 246, 188) comes back packed the same way.
    EXPECT_EQ(color, 12 + 256 * 246 + 65536 * 188);
}

TEST(QtColorDialog, CancelKeepsTheColour)
{
    AnswerModal<QColorDialog>([](QColorDialog* dialog) { dialog->reject(); });
    QtDialogService service;
    // 255 is red 255 with green and blue 0. Cancelling must leave that value untouched.
    int color = 255;
    EXPECT_FALSE(service.ChooseColor(color, nullptr));
    EXPECT_EQ(color, 255);
}

// A given caption is shown as it is; a box without caption or icon carries the program's name.
TEST(QtMessageBoxCaptions, GivenOrThePrograms)
{
    // The expected title for the empty caption is read from the application's display name at run
    // time.
    const struct {
        TMsgIcon icon;
        const char* given;
        QString shown;
    } cases[] = {
        {TMsgIcon::Warning, "Record file", "Record file"},
        {TMsgIcon::None, "Notes", "Notes"},
        {TMsgIcon::None, "", QGuiApplication::applicationDisplayName()},
    };
    for (const auto& c : cases) {
        QString caption;
        // Starts as Critical, which no case expects, so a box that never set the variable cannot
        // pass.
        QMessageBox::Icon icon = QMessageBox::Critical;
        AnswerModal<QMessageBox>([&](QMessageBox* box) {
            caption = box->windowTitle();
            icon = box->icon();
            box->button(QMessageBox::Ok)->click();
        });
        TMessageBoxRequest request;
        request.Text = QStringLiteral("text");
        request.Caption = QString::fromUtf8(c.given);
        request.Icon = c.icon;
        QtDialogService().MessageBox(request, nullptr);
        EXPECT_EQ(caption, c.shown) << c.given;
        EXPECT_EQ(icon, c.icon == TMsgIcon::None ? QMessageBox::NoIcon : QMessageBox::Warning) << c.given;
    }
}

// A filter index the filters do not have (a stored one, say) selects the first filter.
TEST(QtFileDialog, AFilterIndexOutsideTheFiltersSelectsTheFirst)
{
    // 0 and -1 fall below the 1-based range, and 3 lies past the two filters. Each of them must
    // select the first filter.
    for (int index : {0, -1, 3}) {
        TFileDialogRequest request;
        request.Filter = QStringLiteral("Files (*.csv)|*.csv|All files (*.*)|*.*");
        request.FilterIndex = index;
        QString shownSelection;
        AnswerModal<QFileDialog>([&](QFileDialog* dialog) {
            shownSelection = dialog->selectedNameFilter();
            dialog->reject();
        });
        EXPECT_FALSE(QtDialogService().AskFileName(TFileDialogKind::Open, request, nullptr));
        EXPECT_EQ(shownSelection, "Files (*.csv)") << index;
        // The dialog was cancelled, so the out-of-range index stays in the request as given.
        EXPECT_EQ(request.FilterIndex, index);
    }
}

// A form runs modally and answers the result it was closed with; one closed without a result is
// cancelled.
TEST(QtDialogForm, AnswersTheResultItWasClosedWith)
{
    const struct {
        const char* name;
        std::function<void(TDialogForm&)> close;
        int result;
    } cases[] = {
        {"a result", [](TDialogForm& form) { form.SetModalResult(mrRetry); }, mrRetry},
        {"the close box", [](TDialogForm& form) { form.close(); }, mrCancel},
        {"hidden", [](TDialogForm& form) { form.hide(); }, mrCancel},
    };
    for (const auto& c : cases) {
        TDialogForm form(QStringLiteral("Ask"));
        // The form itself becomes the active modal widget, since ShowModal runs it modally.
        AnswerModal<TDialogForm>([&](TDialogForm* shown) { c.close(*shown); });
        EXPECT_EQ(QtDialogService().ShowModal(form), c.result) << c.name;
        // Whatever ended the modal run, the form must be hidden when ShowModal returns.
        EXPECT_FALSE(form.isVisible()) << c.name;
    }
}

} // namespace
