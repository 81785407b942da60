/*
 * Checks the message dialogs against the shared fixture. Each test queues an Answer, shows a
 * dialog through MessageDlg or one of its variants, then compares the returned result with the
 * Seen snapshot and with the fixture's clipboard or dialog journal. The cases cover words and
 * captions per active language, the rules for default and cancel buttons and the keys that press
 * them, and time-outs and positions. They also cover the help variants, copying with Ctrl+C, task
 * dialogs with a main instruction, layout without overlaps, and which screen a dialog opens on.
 * The screen cases rely on the two screens set up by MainTwoScreens.
 */
#include "DialogTestSupport.h"

#include "i18n/tools/InputDialogs.h"
#include "i18n/tools/MessageDialogs.h"
#include "support/EventLoop.h"
#include "ui/Buttons.h"
#include "ui/Timer.h"

#include <QApplication>
#include <QMimeData>
#include <QScreen>
#include <QTest>

#include <cstdlib>
#include <functional>

namespace {

using B = TMsgDlgBtn;

// Twelve buttons, in the order that CaptionsAndButtonsComeFromTheActiveLanguage expects the dialog
// to show them.
const TMsgDlgButtons EveryButton{B::mbYes,    B::mbNo,  B::mbOK,      B::mbCancel,   B::mbAbort, B::mbRetry,
                                 B::mbIgnore, B::mbAll, B::mbNoToAll, B::mbYesToAll, B::mbHelp,  B::mbClose};

using MessageDialogTest = DialogTest;

TEST_F(MessageDialogTest, CaptionsAndButtonsComeFromTheActiveLanguage)
{
    const struct {
        int language;
        QString caption;
        QStringList buttons;
    } cases[] = {
        {1,
         "Confirm",
         {"Yes=&Yes", "No=&No", "OK=OK", "Cancel=Cancel", "Abort=&Abort", "Retry=&Retry", "Ignore=&Ignore", "All=&All",
          "No_To_All=N&o to All", "Yes_To_All=Yes to &All", "Help=&Help", "Close="}},
        {2,
         "Подтверждение",
         {"Yes=&Да", "No=&Нет", "OK=ОК", "Cancel=Отмена", "Abort=&Прервать", "Retry=&Повторить", "Ignore=&Пропустить",
          "All=&Все", "No_To_All=Н&ет для всех", "Yes_To_All=Д&а для всех", "Help=&Справка", "Close="}},
    };
    for (const auto& c : cases) {
        // Language 1 is the English column and language 2 the Russian one; Close has no word in
        // either.
        m_lang->SetActiveLanguage(c.language);
        // Yes_To_All is clicked, so the dialog must return mrYesToAll.
        AnswerWithButton(QStringLiteral("Yes_To_All"));
        EXPECT_EQ(MessageDlg(*m_lang, QStringLiteral("Replace every file?"), TMsgDlgType::mtConfirmation, EveryButton),
                  mrYesToAll);
        EXPECT_EQ(Seen.Caption, c.caption) << "language " << c.language;
        EXPECT_EQ(Seen.Buttons, c.buttons) << "language " << c.language;
        EXPECT_EQ(Seen.Message, QStringLiteral("Replace every file?"));
        EXPECT_TRUE(Seen.HasImage);
    }
}

TEST_F(MessageDialogTest, EachTypeHasItsCaption)
{
    // mtCustom has no standard caption; it takes this display name and shows no image.
    QApplication::setApplicationDisplayName(QStringLiteral("Vrx"));
    const struct {
        TMsgDlgType type;
        QString english, russian;
        bool image;
    } cases[] = {
        {TMsgDlgType::mtWarning, "Warning", "Предупреждение", true},
        {TMsgDlgType::mtError, "Error", "Ошибка", true},
        {TMsgDlgType::mtInformation, "Information", "Информация", true},
        {TMsgDlgType::mtConfirmation, "Confirm", "Подтверждение", true},
        {TMsgDlgType::mtCustom, "Vrx", "Vrx", false},
    };
    for (const auto& c : cases) {
        for (const int language : {1, 2}) {
            m_lang->SetActiveLanguage(language);
            Answer(nullptr);
            // The answer presses nothing, and the dialog gives mrCancel, as it does when the close
            // box is used, rather than mrOk.
            EXPECT_EQ(MessageDlg(*m_lang, QStringLiteral("text"), c.type, {B::mbOK}), mrCancel) << "the close box";
            EXPECT_EQ(Seen.Caption, language == 1 ? c.english : c.russian);
            EXPECT_EQ(Seen.HasImage, c.image) << Seen.Caption.toStdString();
        }
    }
}

// What a key does in a dialog: the result, and whether the dialog was still open after the key.
struct KeyOutcome {
    int result;
    bool stayedOpen;
};

TEST_F(MessageDialogTest, DefaultAndCancelButtonsFollowTheRules)
{
    const struct {
        const char* name;
        TMsgDlgButtons buttons;
        B defaultBtn, cancelBtn;
        const char* defaultName;
        const char* cancelName;
        // Cases pass mbOK and mbCancel where the rules should choose. With Abort, Retry and Ignore
        // there is no cancel button, so Escape leaves the dialog open. With chosen buttons outside
        // the set, such as mbHelp and mbNo, neither button is marked.
        KeyOutcome enter, escape;
    } cases[] = {
        {"yes, no", {B::mbYes, B::mbNo}, B::mbOK, B::mbCancel, "Yes", "No", {mrYes, false}, {mrNo, false}},
        {"ok, cancel", {B::mbOK, B::mbCancel}, B::mbOK, B::mbCancel, "OK", "Cancel", {mrOk, false}, {mrCancel, false}},
        {"ok alone", {B::mbOK}, B::mbOK, B::mbCancel, "OK", "OK", {mrOk, false}, {mrOk, false}},
        {"abort, retry, ignore",
         {B::mbAbort, B::mbRetry, B::mbIgnore},
         B::mbOK,
         B::mbCancel,
         "Retry",
         "",
         {mrRetry, false},
         {mrCancel, true}},
        {"chosen ones",
         {B::mbYes, B::mbNo, B::mbCancel},
         B::mbNo,
         B::mbYes,
         "No",
         "Yes",
         {mrNo, false},
         {mrYes, false}},
        // Without a default button Enter presses the first button, which has the focus.
        {"chosen ones not in the set",
         {B::mbOK, B::mbCancel},
         B::mbHelp,
         B::mbNo,
         "",
         "",
         {mrOk, false},
         {mrCancel, true}},
    };
    for (const auto& c : cases) {
        for (const bool enter : {true, false}) {
            bool stayedOpen = false;
            Answer([&](TDialogForm& form) {
                QTest::keyClick(&form, enter ? Qt::Key_Return : Qt::Key_Escape);
                stayedOpen = form.isVisible();
                // A dialog still open after the key is closed here, so that MessageDlg returns;
                // this yields mrCancel, as the stayed-open outcomes expect.
                if (stayedOpen)
                    form.close();
            });
            const int result = MessageDlg(*m_lang, QStringLiteral("text"), TMsgDlgType::mtWarning, c.buttons,
                                          c.defaultBtn, c.cancelBtn);
            const KeyOutcome& expected = enter ? c.enter : c.escape;
            EXPECT_EQ(Seen.DefaultButton, QLatin1String(c.defaultName)) << c.name;
            EXPECT_EQ(Seen.CancelButton, QLatin1String(c.cancelName)) << c.name;
            EXPECT_EQ(result, expected.result) << c.name << (enter ? ", Enter" : ", Escape");
            EXPECT_EQ(stayedOpen, expected.stayedOpen) << c.name << (enter ? ", Enter" : ", Escape");
        }
    }
}

TEST_F(MessageDialogTest, HelpKeepsTheDialogOpenAndCloseIsUnlabelled)
{
    bool openAfterHelp = false;
    Answer([&](TDialogForm& form) {
        qobject_cast<TButton*>(form.FindComponent(QStringLiteral("Help")))->click();
        openAfterHelp = form.isVisible();
        qobject_cast<TButton*>(form.FindComponent(QStringLiteral("Close")))->click();
    });
    EXPECT_EQ(MessageDlg(*m_lang, QStringLiteral("text"), TMsgDlgType::mtError, {B::mbHelp, B::mbClose}), mrClose);
    EXPECT_TRUE(openAfterHelp);
    EXPECT_EQ(Seen.Buttons, (QStringList{"Help=&Help", "Close="})) << "the 15 standard words hold no Close";
}

// With a time-out of 1 the dialog answers by itself with the default button's result. No alone has
// no default under the rules, so the result is TimeOutWithoutDefault.
TEST_F(MessageDialogTest, TimeOutAnswersWithTheDefaultButton)
{
    const struct {
        const char* name;
        TMsgDlgButtons buttons;
        B defaultBtn;
        int result;
    } cases[] = {
        {"yes, no", {B::mbYes, B::mbNo}, B::mbOK, mrYes},
        {"no alone: no default", {B::mbNo}, B::mbOK, TimeOutWithoutDefault},
        {"chosen default", {B::mbOK, B::mbCancel}, B::mbCancel, mrCancel},
    };
    for (const auto& c : cases) {
        bool closed = false;
        // closed holds what SpinEventLoopUntil returned while waiting for the form to hide without
        // any click.
        Answer([&](TDialogForm& form) { closed = SpinEventLoopUntil([&] { return !form.isVisible(); }); });
        EXPECT_EQ(
            MessageDlgTimeOut(*m_lang, QStringLiteral("text"), TMsgDlgType::mtInformation, c.buttons, 1, c.defaultBtn),
            c.result)
            << c.name;
        EXPECT_TRUE(closed) << c.name;
    }
}

TEST_F(MessageDialogTest, NoTimeOutShowsTheDialogCentredWithoutTimer)
{
    // Starts true, so the test fails if the answer never runs.
    bool hasTimer = true;
    Answer([&](TDialogForm& form) {
        hasTimer = false;
        for (const QObject* component : form.Components())
            hasTimer = hasTimer || qobject_cast<const TTimer*>(component);
    });
    // A time-out of 0 gives no timer, and the asked place (10, 20) is ignored: the dialog is
    // centred on the primary screen.
    MessageDlgPosTimeOut(*m_lang, QStringLiteral("text"), TMsgDlgType::mtWarning, {B::mbOK}, 10, 20, 0);
    EXPECT_FALSE(hasTimer);
    EXPECT_LE((Seen.Geometry.center() - QGuiApplication::primaryScreen()->geometry().center()).manhattanLength(), 2);

    Answer(nullptr);
    // A non-zero time-out keeps the asked place, in screen coordinates.
    MessageDlgPosTimeOut(*m_lang, QStringLiteral("text"), TMsgDlgType::mtWarning, {B::mbOK}, 10, 20, 60000);
    EXPECT_EQ(Seen.Geometry.topLeft(), QPoint(10, 20)) << "screen coordinates";
}

// The help context means nothing on Linux and the help file only matters to the Help button: the
// dialog is the one without them.
TEST_F(MessageDialogTest, HelpVariantsShowTheSameDialogAtItsPlace)
{
    const TMsgDlgButtons buttons{B::mbYes, B::mbNo, B::mbHelp};
    const QString msg = QStringLiteral("Overwrite the file?");
    const QString helpFile = QStringLiteral("vrx.hlp");
    const auto confirm = TMsgDlgType::mtConfirmation;
    const struct {
        const char* name;
        std::function<int()> show;
        // A null pointer here means nothing is pressed and the time-out answers with the default
        // button, Yes.
        const char* pressed; // none: the time-out answers
        int result;
        QPoint topLeft; // a negative coordinate: centred on the screen along that axis
        const char* defaultButton;
        const char* cancelButton;
    } cases[] = {
        {"help",
         [&] { return MessageDlgPosHelp(*m_lang, msg, confirm, buttons, 17, 10, 20, helpFile); },
         "No",
         mrNo,
         {10, 20},
         "Yes",
         "No"},
        {"help, default and cancel buttons chosen",
         [&] { return MessageDlgPosHelp(*m_lang, msg, confirm, buttons, 17, 10, -1, helpFile, B::mbNo, B::mbYes); },
         "Yes",
         mrYes,
         {10, -1},
         "No",
         "Yes"},
        {"help and time-out",
         [&] { return MessageDlgPosHelpTimeOut(*m_lang, msg, confirm, buttons, 17, 30, 40, helpFile, 60000); },
         "No",
         mrNo,
         {30, 40},
         "Yes",
         "No"},
        {"help and a time-out that elapses",
         [&] { return MessageDlgPosHelpTimeOut(*m_lang, msg, confirm, buttons, 17, 50, 60, helpFile, 1); },
         nullptr,
         mrYes,
         {50, 60},
         "Yes",
         "No"},
        {"help without time-out: centred whatever the place asked",
         [&] { return MessageDlgPosHelpTimeOut(*m_lang, msg, confirm, buttons, 17, 30, 40, helpFile, 0); },
         "Yes",
         mrYes,
         {-1, -1},
         "Yes",
         "No"},
    };
    const QPoint screenCentre = QGuiApplication::primaryScreen()->geometry().center();
    for (const auto& c : cases) {
        // A named button is clicked; otherwise the answer only waits until the time-out hides the
        // form.
        if (c.pressed)
            AnswerWithButton(QString::fromLatin1(c.pressed));
        else
            Answer([](TDialogForm& form) { SpinEventLoopUntil([&] { return !form.isVisible(); }); });
        EXPECT_EQ(c.show(), c.result) << c.name;
        EXPECT_EQ(Seen.Caption, QStringLiteral("Confirm")) << c.name;
        EXPECT_EQ(Seen.Message, msg) << c.name;
        EXPECT_EQ(Seen.Buttons, (QStringList{"Yes=&Yes", "No=&No", "Help=&Help"})) << c.name;
        EXPECT_EQ(Seen.DefaultButton, QString::fromLatin1(c.defaultButton)) << c.name;
        EXPECT_EQ(Seen.CancelButton, QString::fromLatin1(c.cancelButton)) << c.name;
        // For example, the second case passes x 10 and y −1, so its left edge is 10 and its
        // vertical centre lies within 1 pixel of the screen's.
        if (c.topLeft.x() >= 0)
            EXPECT_EQ(Seen.Geometry.left(), c.topLeft.x()) << c.name;
        else
            EXPECT_LE(std::abs(Seen.Geometry.center().x() - screenCentre.x()), 1) << c.name;
        if (c.topLeft.y() >= 0)
            EXPECT_EQ(Seen.Geometry.top(), c.topLeft.y()) << c.name;
        else
            EXPECT_LE(std::abs(Seen.Geometry.center().y() - screenCentre.y()), 1) << c.name;
    }
}

TEST_F(MessageDialogTest, CtrlCCopiesTheDialogAsText)
{
    // Rows of dashes frame the caption, the message and the button words; each word keeps its &
    // and is followed by a tab, and lines end in CR LF.
    const QString expected = QStringLiteral("---------------------------\r\nWarning\r\n---------------------------\r\n"
                                            "Disk is full.\r\n---------------------------\r\n&Yes\t&No\t\r\n"
                                            "---------------------------");
    const struct {
        const char* name;
        bool toButton;
        Qt::KeyboardModifiers modifiers;
        bool copies;
    } cases[] = {
        {"Ctrl+C on the form", false, Qt::ControlModifier, true},
        {"Ctrl+C while a button has the keys", true, Qt::ControlModifier, true},
        {"Ctrl+Shift+C", false, Qt::ControlModifier | Qt::ShiftModifier, false},
        {"C alone", true, Qt::NoModifier, false},
    };
    for (const auto& c : cases) {
        // Preset so that a key that must not copy leaves "before" in place.
        m_clipboard.SetText(QStringLiteral("before"));
        Answer([&](TDialogForm& form) {
            QWidget* target =
                c.toButton ? static_cast<QWidget*>(qobject_cast<TButton*>(form.FindComponent("No"))) : &form;
            QTest::keyClick(target, Qt::Key_C, c.modifiers);
        });
        MessageDlg(*m_lang, QStringLiteral("Disk is full."), TMsgDlgType::mtWarning, {B::mbYes, B::mbNo});
        EXPECT_EQ(m_clipboard.Contents()->text(), c.copies ? expected : QStringLiteral("before")) << c.name;
    }
}

TEST_F(MessageDialogTest, ShowMessageHasTheApplicationsNameAndOneOkButton)
{
    QApplication::setApplicationDisplayName(QStringLiteral("Vrx"));
    m_lang->SetActiveLanguage(2);
    Answer([](TDialogForm& form) { QTest::keyClick(&form, Qt::Key_Return); });
    // %d takes the 3, giving "3 files saved"; the caption is the display name.
    ShowMessageFmt(*m_lang, QStringLiteral("%d files saved"), {3});
    EXPECT_EQ(Seen.Caption, QStringLiteral("Vrx"));
    EXPECT_EQ(Seen.Message, QStringLiteral("3 files saved"));
    // Exactly one button, OK, with its Russian word because language 2 is active.
    EXPECT_EQ(Seen.Buttons, QStringList{"OK=ОК"});
    EXPECT_FALSE(Seen.HasImage);
    // The service logged exactly one shown form, given by its caption.
    EXPECT_EQ(m_dialogs.Journal, QStringList{"form: Vrx"});
}

// A dialog made for the caller to show is the one MessageDlg shows for the same arguments, not yet shown.
TEST_F(MessageDialogTest, ACreatedDialogIsTheShownOneNotYetShown)
{
    const struct {
        const char* name;
        TMsgDlgType type;
        TMsgDlgButtons buttons;
        B defaultBtn, cancelBtn;
    } cases[] = {
        {"the rules' buttons", TMsgDlgType::mtConfirmation, {B::mbYes, B::mbNo}, B::mbOK, B::mbCancel},
        {"chosen buttons", TMsgDlgType::mtError, {B::mbAbort, B::mbRetry, B::mbIgnore}, B::mbIgnore, B::mbAbort},
        {"a custom dialog", TMsgDlgType::mtCustom, {B::mbOK}, B::mbOK, B::mbCancel},
    };
    m_lang->SetActiveLanguage(2);
    for (const auto& c : cases) {
        // Closing the form makes MessageDlg return, so the next dialog can be compared with it.
        Answer([](TDialogForm& form) { form.close(); });
        MessageDlg(*m_lang, QStringLiteral("Disk is full."), c.type, c.buttons, c.defaultBtn, c.cancelBtn);
        // The caller owns the created form; it is destroyed at the end of the iteration.
        const std::unique_ptr<TDialogForm> created =
            CreateMessageDialog(*m_lang, QStringLiteral("Disk is full."), c.type, c.buttons, c.defaultBtn, c.cancelBtn);
        ASSERT_TRUE(created) << c.name;
        EXPECT_FALSE(created->isVisible()) << c.name;
        const SeenDialog made = Snapshot(*created);
        EXPECT_EQ(made.Caption, Seen.Caption) << c.name;
        EXPECT_EQ(made.Message, Seen.Message) << c.name;
        EXPECT_EQ(made.Buttons, Seen.Buttons) << c.name;
        EXPECT_EQ(made.DefaultButton, Seen.DefaultButton) << c.name;
        EXPECT_EQ(made.CancelButton, Seen.CancelButton) << c.name;
        EXPECT_EQ(made.HasImage, Seen.HasImage) << c.name;
        // Only the size is compared, not the position.
        EXPECT_EQ(made.Geometry.size(), Seen.Geometry.size()) << c.name;
    }
}

TEST_F(MessageDialogTest, TaskMessageDialogIsTheFormDialog)
{
    AnswerWithButton(QStringLiteral("Retry"));
    EXPECT_EQ(TaskMessageDlg(*m_lang, QStringLiteral("Saving failed"), QStringLiteral("The disk is full."),
                             TMsgDlgType::mtError, {B::mbRetry, B::mbCancel}),
              mrRetry);
    EXPECT_EQ(Seen.Caption, QStringLiteral("Error"));
    EXPECT_EQ(Seen.DefaultButton, QStringLiteral("Retry"));
    EXPECT_EQ(Seen.CancelButton, QStringLiteral("Cancel"));
}

// The title of a task message dialog stands above the message as its main instruction, in a bold and
// larger font, inside the dialog and clear of the icon, the message and the buttons; without a title the
// dialog is the message dialog itself.
TEST_F(MessageDialogTest, TaskMessageDialogShowsItsTitleAboveTheMessage)
{
    // A 40-letter word and a 300-letter word, which cannot be broken at spaces, stress the
    // wrapping.
    const QString longText = QString(40, u'w') + QStringLiteral(" a long message ") + QString(300, u'x');
    const struct {
        const char* what;
        QString title, message;
    } cases[] = {
        {"short", "Saving failed", "The disk is full."},
        {"long title", longText, "The disk is full."},
        {"long message", "Saving failed", longText},
    };
    for (const auto& c : cases) {
        QList<QRect> controls;
        Answer([&](TDialogForm& form) {
            for (const QObject* component : form.Components())
                if (const auto* widget = qobject_cast<const QWidget*>(component))
                    controls << widget->geometry();
        });
        TaskMessageDlg(*m_lang, c.title, c.message, TMsgDlgType::mtWarning, {B::mbYes, B::mbNo});
        EXPECT_EQ(Seen.Instruction, c.title) << c.what;
        EXPECT_EQ(Seen.Message, c.message) << c.what;
        EXPECT_TRUE(Seen.InstructionStandsOut) << c.what;
        // The instruction's bottom edge may touch, but never go below, the message's top edge.
        EXPECT_LE(Seen.InstructionRect.bottom(), Seen.MessageRect.top()) << c.what;
        const QRect inside(QPoint(0, 0), Seen.Geometry.size());
        for (qsizetype i = 0; i < controls.size(); ++i) {
            EXPECT_TRUE(inside.contains(controls[i])) << c.what << ": control " << i;
            for (qsizetype j = i + 1; j < controls.size(); ++j)
                EXPECT_FALSE(controls[i].intersects(controls[j])) << c.what << ": controls " << i << " and " << j;
        }
    }

    Answer(nullptr);
    MessageDlg(*m_lang, QStringLiteral("The disk is full."), TMsgDlgType::mtWarning, {B::mbYes, B::mbNo});
    const SeenDialog plain = Seen;
    Answer(nullptr);
    // With an empty title the task dialog must match the plain MessageDlg above, down to its
    // geometry and message rectangle.
    TaskMessageDlg(*m_lang, QString(), QStringLiteral("The disk is full."), TMsgDlgType::mtWarning,
                   {B::mbYes, B::mbNo});
    EXPECT_TRUE(Seen.Instruction.isEmpty());
    EXPECT_EQ(Seen.Geometry, plain.Geometry);
    EXPECT_EQ(Seen.MessageRect, plain.MessageRect);
}

// The main instruction stands out also when the dialogs' font is set in pixels rather than points.
TEST_F(MessageDialogTest, TheMainInstructionStandsOutInAFontSetInPixels)
{
    // The QMessageBox font is saved here and restored right after the dialog, so the pixel size
    // does not reach later tests.
    const QFont before = QApplication::font("QMessageBox");
    QFont pixels = before;
    // A pixel size leaves no point size, so the comparison depends on Snapshot resolving both
    // fonts to pixels.
    pixels.setPixelSize(15);
    QApplication::setFont(pixels, "QMessageBox");
    Answer(nullptr);
    TaskMessageDlg(*m_lang, QStringLiteral("Saving failed"), QStringLiteral("The disk is full."),
                   TMsgDlgType::mtWarning, {B::mbYes, B::mbNo});
    QApplication::setFont(before, "QMessageBox");
    EXPECT_EQ(Seen.Instruction, QStringLiteral("Saving failed"));
    EXPECT_TRUE(Seen.InstructionStandsOut);
}

TEST_F(MessageDialogTest, ControlsLieInsideTheDialogWithoutOverlapping)
{
    // Unbreakable runs plus a second line, so both wrapping and line breaks are laid out.
    const QString longText = QString(40, u'w') + QStringLiteral(" a long message ") + QString(300, u'x') +
                             QStringLiteral("\nwith a second line");
    for (const QString& text : {QStringLiteral("Short."), longText}) {
        QList<QRect> controls;
        Answer([&](TDialogForm& form) {
            for (const QObject* component : form.Components())
                if (const auto* widget = qobject_cast<const QWidget*>(component))
                    controls << widget->geometry();
        });
        MessageDlg(*m_lang, text, TMsgDlgType::mtConfirmation, EveryButton);
        const QRect inside(QPoint(0, 0), Seen.Geometry.size());
        // Every pair of widgets is checked once, each against the dialog's own rectangle and
        // against every later one.
        for (qsizetype i = 0; i < controls.size(); ++i) {
            EXPECT_TRUE(inside.contains(controls[i])) << "control " << i;
            for (qsizetype j = i + 1; j < controls.size(); ++j)
                EXPECT_FALSE(controls[i].intersects(controls[j])) << "controls " << i << " and " << j;
        }
    }
}

// Opens a window on the screen of that index and makes it the active one.
class ActiveWindowOn {
public:
    explicit ActiveWindowOn(int screen)
    {
        // Index 0 is the screen at the origin and index 1 the offset one on its right, as set up
        // by MainTwoScreens.
        QScreen* target = QGuiApplication::screens().at(screen);
        m_window.setScreen(target);
        m_window.setGeometry(QRect(target->geometry().topLeft() + QPoint(50, 50), QSize(400, 300)));
        m_window.show();
        // The dialogs are expected to centre on the screen of this active window.
        QApplication::setActiveWindow(&m_window);
    }
    // Clears the active window so later tests do not open on this screen.
    ~ActiveWindowOn() { QApplication::setActiveWindow(nullptr); }

private:
    QWidget m_window;
};

TEST_F(MessageDialogTest, OpensCentredOnTheActiveWindowsScreen)
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    ASSERT_EQ(screens.size(), 2) << "the test main sets up two screens";
    const struct {
        const char* name;
        std::function<void(const TtrCustomLang&)> show;
    } dialogs[] = {
        {"message", [](const TtrCustomLang& lang) { MessageDlg(lang, "text", TMsgDlgType::mtWarning, {B::mbOK}); }},
        {"input",
         [](const TtrCustomLang& lang) {
             QString value;
             InputQuery(lang, "Name", "Name:", value);
         }},
    };
    for (const auto& dialog : dialogs) {
        for (const int screen : {0, 1}) {
            ActiveWindowOn active(screen);
            Answer(nullptr);
            dialog.show(*m_lang);
            const QRect area = screens[screen]->geometry();
            // The dialog must lie wholly on the active window's screen, with its centre within 2
            // pixels of that screen's centre.
            EXPECT_TRUE(area.contains(Seen.Geometry)) << dialog.name << " on screen " << screen;
            EXPECT_LE((Seen.Geometry.center() - area.center()).manhattanLength(), 2)
                << dialog.name << " on screen " << screen;
        }
    }
}

} // namespace
