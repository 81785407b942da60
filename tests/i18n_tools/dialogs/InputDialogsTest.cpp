/*
 * Checks InputQuery and InputBox against the shared fixture. Each test queues an Answer that works
 * the shown form by keys or clicks, then calls the dialog and compares its result, the in/out
 * value and the Seen snapshot. The cases cover the active language's button words, a pre-filled
 * value longer than InputQueryMaxLength, password echo and InputBox's default, and how a long
 * prompt or a long button word widens the dialog.
 */
#include "DialogTestSupport.h"

#include "i18n/tools/InputDialogs.h"
#include "ui/Buttons.h"
#include "ui/Edits.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QTest>

namespace {

using InputDialogTest = DialogTest;

TEdit* EditOf(TDialogForm& form)
{
    return form.findChild<TEdit*>();
}

// Typed key by key, letters of any script.
void Type(QWidget* widget, const QString& text)
{
    // Each character is sent as its own key event with Key_unknown and the character as text. This
    // way letters with no Qt key code, such as Cyrillic ones, still arrive as typed text.
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

TEST_F(InputDialogTest, AsksInTheActiveLanguage)
{
    // Language 2 is the Russian column of BilingualComponent.
    m_lang->SetActiveLanguage(2);
    QString defaultButton, cancelButton;
    Answer([&](TDialogForm& form) {
        for (const TButton* button : form.findChildren<TButton*>()) {
            if (button->Default())
                defaultButton = button->Caption();
            if (button->Cancel())
                cancelButton = button->Caption();
        }
        // Typing replaces "Old" only because the pre-filled text is selected when the dialog
        // opens.
        Type(EditOf(form), QStringLiteral("Новый"));
        // Return presses the default button, so InputQuery returns true.
        QTest::keyClick(EditOf(form), Qt::Key_Return);
    });
    QString value = QStringLiteral("Old");
    EXPECT_TRUE(InputQuery(*m_lang, QStringLiteral("Rename"), QStringLiteral("New name:"), value));
    EXPECT_EQ(value, QStringLiteral("Новый")) << "the pre-filled text was selected and typed over";
    EXPECT_EQ(Seen.Caption, QStringLiteral("Rename"));
    EXPECT_EQ(Seen.Message, QStringLiteral("New name:"));
    // The input dialog's buttons have no object names, hence the leading "=".
    EXPECT_EQ(Seen.Buttons, (QStringList{"=ОК", "=Отмена"}));
    EXPECT_EQ(defaultButton, QStringLiteral("ОК"));
    EXPECT_EQ(cancelButton, QStringLiteral("Отмена"));
}

TEST_F(InputDialogTest, KeepsALongPrefilledValueWhole)
{
    // 45 characters past the limit, to show that a pre-filled value is not cut to
    // InputQueryMaxLength.
    const QString longValue = QString(InputQueryMaxLength + 45, u'v');
    const struct {
        const char* name;
        QString value;
        QString typed;
        bool ok;
        // In the typed case, "abc" plus 300 x's is cut at the limit while typing, so only
        // InputQueryMaxLength − 3 x's fit after "abc". On Cancel the value stays as it was passed.
        QString result;
    } cases[] = {
        {"long value, OK", longValue, QString(), true, longValue},
        {"long value, Cancel", longValue, QString(), false, longValue},
        {"typed beyond the limit", QStringLiteral("abc"), QString(300, u'x'), true,
         QStringLiteral("abc") + QString(InputQueryMaxLength - 3, u'x')},
        {"typed, then Cancel", QStringLiteral("abc"), QStringLiteral("def"), false, QStringLiteral("abc")},
    };
    for (const auto& c : cases) {
        qsizetype shown = 0;
        Answer([&](TDialogForm& form) {
            TEdit* edit = EditOf(form);
            shown = edit->Text().size();
            // Moves the cursor to the end without selecting, so typed text is appended instead of
            // typing over the selected value.
            edit->end(false);
            QTest::keyClicks(edit, c.typed);
            // Return confirms and Escape cancels.
            QTest::keyClick(edit, c.ok ? Qt::Key_Return : Qt::Key_Escape);
        });
        QString value = c.value;
        EXPECT_EQ(InputQuery(*m_lang, QStringLiteral("Note"), QStringLiteral("Text:"), value), c.ok) << c.name;
        EXPECT_EQ(value, c.result) << c.name;
        EXPECT_EQ(shown, c.value.size()) << c.name << ": the edit shows the whole value";
    }
}

TEST_F(InputDialogTest, InputBoxGivesTheDefaultUnlessConfirmed)
{
    Answer([](TDialogForm& form) {
        // A mask character given to InputBox puts the edit in password mode.
        EXPECT_EQ(EditOf(form)->echoMode(), QLineEdit::Password);
        QTest::keyClicks(EditOf(form), QStringLiteral("secret"));
        // Closing the form without confirming makes InputBox give its default "none", not the
        // typed "secret".
        form.close();
    });
    EXPECT_EQ(InputBox(*m_lang, QStringLiteral("Log in"), QStringLiteral("Password:"), QStringLiteral("none"), u'*'),
              QStringLiteral("none"));
    Answer([](TDialogForm& form) {
        QTest::keyClicks(EditOf(form), QStringLiteral("Vrx-2"));
        // The first TButton child is taken to be OK; confirming returns the typed text.
        form.findChildren<TButton*>().constFirst()->click();
    });
    EXPECT_EQ(InputBox(*m_lang, QStringLiteral("Name"), QStringLiteral("Name:"), QStringLiteral("Vrx")),
              QStringLiteral("Vrx-2"));
}

TEST_F(InputDialogTest, ALongPromptWidensTheDialog)
{
    const QString prompt = QStringLiteral("Type the name under which the calibration of every channel is kept:");
    QRect label;
    Answer([&](TDialogForm& form) {
        for (const QObject* component : form.Components())
            if (const auto* widget = qobject_cast<const QLabel*>(component))
                label = widget->geometry();
    });
    QString value;
    InputQuery(*m_lang, QStringLiteral("Name"), prompt, value);
    // The width of the prompt on one line in the application font; a label at least this wide has
    // not wrapped it.
    const int promptWidth = QFontMetrics(QApplication::font()).horizontalAdvance(prompt);
    EXPECT_GE(label.width(), promptWidth) << "on one line";
    EXPECT_GE(Seen.Geometry.width(), label.right()) << "inside the dialog";
    // Centred on the primary screen within 2 pixels, counting the offsets on both axes together.
    EXPECT_LE((Seen.Geometry.center() - QGuiApplication::primaryScreen()->geometry().center()).manhattanLength(), 2);
}

// A long word on either button widens both buttons to show it whole, inside the dialog and apart.
TEST_F(InputDialogTest, ALongButtonWordWidensTheButtons)
{
    const QString longWord = QStringLiteral("Leave everything as it was before");
    for (const char* key : {"OK", "Cancel"}) {
        // Each entry starts with its key and a delimiter.
        const QString prefix = QString::fromLatin1(key) + m_lang->Delim();
        QStringList words = m_lang->DlgsCaptions()->ToStringList();
        for (QString& entry : words)
            if (entry.startsWith(prefix))
                entry = prefix + longWord + m_lang->Delim() + m_lang->Delim();
        TStringList changed(words);
        m_lang->SetDlgsCaptions(&changed);
        QList<QRect> buttons;
        int wordWidth = 0;
        Answer([&](TDialogForm& form) {
            for (const TButton* button : form.findChildren<TButton*>()) {
                buttons << button->geometry();
                if (button->Caption() == longWord)
                    wordWidth = QFontMetrics(button->font()).horizontalAdvance(longWord);
            }
        });
        QString value;
        InputQuery(*m_lang, QStringLiteral("Name"), QStringLiteral("Name:"), value);
        ASSERT_EQ(buttons.size(), 2) << key;
        // Zero would mean no button showed the long word.
        ASSERT_GT(wordWidth, 0) << key;
        const QRect inside(QPoint(0, 0), Seen.Geometry.size());
        for (const QRect& button : buttons) {
            EXPECT_GE(button.width(), wordWidth) << key;
            EXPECT_TRUE(inside.contains(button)) << key;
        }
        EXPECT_FALSE(buttons[0].intersects(buttons[1])) << key;
        // A fresh component restores the standard words before the next key.
        m_lang = BilingualComponent();
    }
}

} // namespace
