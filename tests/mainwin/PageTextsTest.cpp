// The texts of the console page, the calibration page and the settings dialog come from the windows'
// stored translation data, in English at start and in either language after a switch; the settings
// dialog's controls move to make room for the longer Russian labels.

#include "WindowFixture.h"

#include "i18n/LangDispatcher.h"
#include "mainwin/SettingsForm.h"
#include "support/PrintQt.h"
#include "ui/Buttons.h"
#include "ui/Containers.h"
#include "ui/DialogComponents.h"
#include "ui/Edits.h"
#include "ui/Labels.h"
#include "ui/Memo.h"
#include "ui/PageControl.h"

#include <functional>

namespace {

// One expected text: what names it in failure messages, read fetches the current text from the
// main window or from the settings dialog, and english and russian hold the expected values as
// UTF-8 literals.
struct Shown {
    const char* what;
    std::function<QString(const TMainFrm&, const TSettingsFrm&)> read;
    const char* english;
    const char* russian;
};

// Entries read either main window controls or settings dialog controls. The Russian literals are
// turned into QString with fromUtf8, so they must stay UTF-8 in the source.
const Shown ShownTexts[] = {
    {"ClbLogTab.Caption", [](const TMainFrm& w, const TSettingsFrm&) { return w.ClbLogTab->Caption(); },
     "Calibration log", "Журнал градуировки"},
    {"GroupBox2.Caption",
     [](const TMainFrm& w, const TSettingsFrm&) { return w.calibrationPageControls().GroupBox2->Caption(); },
     "Calibration coefficients", "Градуировочные коэффициенты"},
    {"ClbCoefReadBtn.Caption",
     [](const TMainFrm& w, const TSettingsFrm&) { return w.calibrationPageControls().ClbCoefReadBtn->Caption(); },
     "Read to file", "Прочитать в файл"},
    {"ClbLogDeleteBtn.Hint",
     [](const TMainFrm& w, const TSettingsFrm&) { return w.calibrationPageControls().ClbLogDeleteBtn->Hint(); },
     "Delete calibration log entries in all modules", "Удалить записи журнала градуировки во всех модулях"},
    {"edConsole.Hint", [](const TMainFrm& w, const TSettingsFrm&) { return w.consolePageControls().edConsole->Hint(); },
     "Instrument command console", "Консоль команд прибора"},
    {"SettingsBtn.Caption", [](const TMainFrm& w, const TSettingsFrm&) { return w.SettingsBtn->Caption(); }, "Settings",
     "Настройки"},
    {"SaveAllCoefDlg.Title",
     [](const TMainFrm& w, const TSettingsFrm&) { return w.calibrationPageControls().SaveAllCoefDlg->Title(); },
     "Save file with calibration coefficients", "Сохранение градуировочных коэффициентов"},
    {"OpenAllCoefDlg.Filter",
     [](const TMainFrm& w, const TSettingsFrm&) { return w.calibrationPageControls().OpenAllCoefDlg->Filter(); },
     "Text files (*.txt)|*.txt|All files (*.*)|*.*", "Текстовые файлы (*.*)|*.txt|Все файлы (*.*)|*.*"},
    {"TSettingsFrm.Caption", [](const TMainFrm&, const TSettingsFrm& d) { return d.Caption(); }, "Settings",
     "Настройки программы"},
    {"Label1.Caption", [](const TMainFrm&, const TSettingsFrm& d) { return d.Label1->Caption(); }, "Polling time, ms",
     "Период опроса, мс"},
    {"cbDetailLog.Caption", [](const TMainFrm&, const TSettingsFrm& d) { return d.cbDetailLog->Caption(); },
     "Detailed log", "Подробный лог"},
    {"CancelBtn.Caption", [](const TMainFrm&, const TSettingsFrm& d) { return d.CancelBtn->Caption(); }, "Cancel",
     "Отмена"},
    {"Label2.Caption", [](const TMainFrm&, const TSettingsFrm& d) { return d.Label2->Caption(); }, "minutes", "минут"},
};

TEST_F(MainWindowTest, PageTextsInBothLanguages)
{
    Open();
    // The dialog is built once, before any language switch, so the loop checks that an existing
    // dialog's texts and layout follow each switch.
    auto* dialog = new TSettingsFrm(window.get());
    // Language 1 is English and 2 is Russian. The final 1 checks that switching back restores the
    // English texts and positions, not only that they were right at first.
    for (int language : {1, 2, 1}) {
        window->trLangDispatcher->SetActiveLanguage(language);
        for (const Shown& s : ShownTexts)
            EXPECT_EQ(s.read(*window, *dialog), QString::fromUtf8(language == 1 ? s.english : s.russian))
                << s.what << " in language " << language;
        // The autosave period and its label sit after the longer Russian check box caption.
        EXPECT_EQ(dialog->edAutosaveTime->Left(), language == 1 ? 145 : 205);
        // Russian moves each control by the same 60 px: 145 to 205 for the edit and 200 to 260 for
        // this label. The label stays 55 px right of the edit in both languages.
        EXPECT_EQ(dialog->Label2->Left(), language == 1 ? 200 : 260);
        // The check box widens by the same 60 px (135 to 195) that the edit and label move right
        // by.
        EXPECT_EQ(dialog->cbAutosave->Width(), language == 1 ? 135 : 195);
        // The dialog must reach at least the label's right edge, so the moved label is not cut off
        // in either language.
        EXPECT_GE(dialog->width(), dialog->Label2->geometry().right());
    }
}

} // namespace
