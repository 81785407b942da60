// Every caption and text of the translation component's dialogs passes the application's set-string hook,
// which sees it first and may change what is shown.

#include "DialogTestSupport.h"

#include "i18n/StringProperties.h"
#include "i18n/tools/InputDialogs.h"
#include "i18n/tools/MessageDialogs.h"
#include "ui/Buttons.h"
#include "ui/Edits.h"

#include <functional>

namespace {

using B = TMsgDlgBtn;

// Installs a hook that notes "Property=text" and brackets the text, and removes it again.
class BracketingHook {
public:
    BracketingHook()
    {
        // Records each property and text as the hook first sees them, then changes the text. The
        // brackets in the snapshot prove the dialog shows the hook's text rather than its own.
        SetStringHook([this](QObject*, const QString& property, QString& text) {
            Seen << property + u'=' + text;
            text = u'[' + text + u']';
        });
    }
    // An empty function removes the hook, so the next case or test shows text the hook has not
    // changed.
    ~BracketingHook() { SetStringHook({}); }
    // Not copyable, so only one object removes the hook it installed.
    BracketingHook(const BracketingHook&) = delete;
    BracketingHook& operator=(const BracketingHook&) = delete;

    QStringList Seen;
};

using DialogTextHookTest = DialogTest;

TEST_F(DialogTextHookTest, EveryCaptionAndTextPassesTheHook)
{
    const struct {
        const char* what;
        std::function<void(const TtrCustomLang&)> show;
        QStringList hooked;
        QString caption, instruction, message;
        // Buttons use SeenDialog's "Name=Caption" form. The input dialog's buttons have no object
        // name, hence "=[OK]".
        QStringList buttons;
    } cases[] = {
        {"message",
         [](const TtrCustomLang& lang) {
             // The hooked list is compared in order: form caption, then message, then each button.
             MessageDlg(lang, "Disk is full.", TMsgDlgType::mtWarning, {B::mbYes, B::mbNo});
         },
         {"Caption=Warning", "Caption=Disk is full.", "Caption=&Yes", "Caption=&No"},
         "[Warning]",
         "",
         "[Disk is full.]",
         {"Yes=[&Yes]", "No=[&No]"}},
        {"task message",
         [](const TtrCustomLang& lang) {
             TaskMessageDlg(lang, "Saving failed", "Disk is full.", TMsgDlgType::mtError, {B::mbOK});
         },
         {"Caption=Error", "Caption=Saving failed", "Caption=Disk is full.", "Caption=OK"},
         "[Error]",
         "[Saving failed]",
         "[Disk is full.]",
         {"OK=[OK]"}},
        {"input",
         [](const TtrCustomLang& lang) {
             QString value = QStringLiteral("Old");
             InputQuery(lang, "Rename", "New name:", value);
         },
         {"Caption=Rename", "Caption=New name:", "Text=Old", "Caption=OK", "Caption=Cancel"},
         "[Rename]",
         "",
         "[New name:]",
         {"=[OK]", "=[Cancel]"}},
    };
    for (const auto& c : cases) {
        // A new hook for each case, so its Seen holds only this case's strings; it is removed at
        // the end of the iteration.
        const BracketingHook hook;
        QString edit;
        Answer([&](TDialogForm& form) {
            // Message dialogs have no edit, which leaves edit empty. Only the input case, whose
            // hook saw Text=Old, must show "[Old]".
            if (const auto* field = form.findChild<TEdit*>())
                edit = field->Text();
        });
        c.show(*m_lang);
        EXPECT_EQ(hook.Seen, c.hooked) << c.what;
        EXPECT_EQ(Seen.Caption, c.caption) << c.what;
        EXPECT_EQ(Seen.Instruction, c.instruction) << c.what;
        EXPECT_EQ(Seen.Message, c.message) << c.what;
        EXPECT_EQ(Seen.Buttons, c.buttons) << c.what;
        EXPECT_EQ(edit, c.hooked.contains("Text=Old") ? "[Old]" : "") << c.what;
    }
}

} // namespace
