// The Help button of a message dialog opens the help file the dialog was given in the desktop's viewer
// (the test's dialog service answers for the desktop) and leaves the dialog open; a dialog given no help
// file has none to open.

#include "DialogTestSupport.h"

#include "i18n/tools/MessageDialogs.h"
#include "ui/Buttons.h"

#include <QApplication>

#include <functional>

namespace {

using B = TMsgDlgBtn;

using DialogHelpTest = DialogTest;

const QString HelpFile = QStringLiteral("/opt/vrx/help/calibration.pdf");

TEST_F(DialogHelpTest, HelpOpensTheDialogsHelpFileAndTheDialogStays)
{
    const TMsgDlgButtons buttons{B::mbOK, B::mbHelp};
    const auto info = TMsgDlgType::mtInformation;
    const struct {
        const char* what;
        std::function<int(const TtrCustomLang&)> show;
        QStringList opened;
    } cases[] = {
        {"with a help file",
         [&](const TtrCustomLang& lang) { return MessageDlgPosHelp(lang, "text", info, buttons, 7, -1, -1, HelpFile); },
         {HelpFile}},
        {"with a help file and a time-out",
         [&](const TtrCustomLang& lang) {
             return MessageDlgPosHelpTimeOut(lang, "text", info, buttons, 7, -1, -1, HelpFile, 60000);
         },
         {HelpFile}},
        {"no time-out: no help file",
         [&](const TtrCustomLang& lang) {
             // A time-out of 0 takes the help file away too: this case expects Help to open
             // nothing. HelpVariantsShowTheSameDialogAtItsPlace shows that the same call also
             // ignores the position.
             return MessageDlgPosHelpTimeOut(lang, "text", info, buttons, 7, -1, -1, HelpFile, 0);
         },
         {}},
        {"without a help file", [&](const TtrCustomLang& lang) { return MessageDlg(lang, "text", info, buttons); }, {}},
    };
    for (const auto& c : cases) {
        // Cleared for each case, so the opened paths counted below come from this case only.
        m_dialogs.Journal.clear();
        bool openAfterHelp = false;
        Answer([&](TDialogForm& form) {
            qobject_cast<TButton*>(form.FindComponent(QStringLiteral("Help")))->click();
            // Read right after the click, because Help must not close the form; OK is then clicked
            // so the dialog returns mrOk.
            openAfterHelp = form.isVisible();
            qobject_cast<TButton*>(form.FindComponent(QStringLiteral("OK")))->click();
        });
        EXPECT_EQ(c.show(*m_lang), mrOk) << c.what;
        EXPECT_TRUE(openAfterHelp) << c.what;
        QStringList opened;
        // Journal lines starting with "document: " (10 characters) name what the desktop was asked
        // to open. mid(10) keeps just the path, so "document: /opt/vrx/help/calibration.pdf" gives
        // HelpFile.
        for (const QString& line : m_dialogs.Journal)
            if (line.startsWith(QLatin1String("document: ")))
                opened << line.mid(10);
        EXPECT_EQ(opened, c.opened) << c.what;
        // No message was shown, so no failure was reported, unlike the next test, where the
        // desktop refuses the file.
        EXPECT_TRUE(m_dialogs.Messages.empty()) << c.what;
    }
}

TEST_F(DialogHelpTest, AHelpFileTheDesktopCannotOpenIsReported)
{
    // The error message takes its caption from this display name, which is checked below.
    QApplication::setApplicationDisplayName(QStringLiteral("Vrx"));
    // Queues a refusal for the next document request. Help must then report it in an error message
    // that names the file, while the dialog stays open for Yes.
    m_dialogs.DocumentAnswers.push_back(false);
    bool openAfterHelp = false;
    Answer([&](TDialogForm& form) {
        qobject_cast<TButton*>(form.FindComponent(QStringLiteral("Help")))->click();
        openAfterHelp = form.isVisible();
        qobject_cast<TButton*>(form.FindComponent(QStringLiteral("Yes")))->click();
    });
    EXPECT_EQ(MessageDlgPosHelp(*m_lang, "Overwrite?", TMsgDlgType::mtConfirmation, {B::mbYes, B::mbNo, B::mbHelp}, 7,
                                -1, -1, HelpFile),
              mrYes);
    EXPECT_TRUE(openAfterHelp);
    ASSERT_EQ(m_dialogs.Messages.size(), 1u);
    EXPECT_TRUE(m_dialogs.Messages[0].Text.contains(HelpFile));
    EXPECT_EQ(m_dialogs.Messages[0].Caption, QStringLiteral("Vrx"));
    EXPECT_EQ(m_dialogs.Messages[0].Icon, TMsgIcon::Error);
}

} // namespace
