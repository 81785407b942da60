// Every window switched between English and Russian through the main window's dispatcher, as the
// program creates them, read back from the live widgets and from what the windows show on the screen; the language the
// settings file asks for at start; a switch while recording from the simulated instrument.

#include "SimulatorFixture.h"

#include "calc/CalcForm.h"
#include "calc/CalcPolyForm.h"
#include "calc/CalculatorShells.h"
#include "calc/CalculatorWindows.h"
#include "i18n/LangDispatcher.h"
#include "i18n/TranslationComponents.h"
#include "mainwin/AppStrings.h"
#include "mainwin/ModulePageControls.h"
#include "mainwin/SettingsForm.h"
#include "support/EventLoop.h"
#include "support/PrintQt.h"
#include "ui/Action.h"
#include "ui/Buttons.h"
#include "ui/ComboBox.h"
#include "ui/Menus.h"
#include "ui/PageControl.h"
#include "ui/Ranges.h"
#include "ui/StatusBar.h"

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QScreen>
#include <QWindow>

#include <cmath>
#include <functional>
#include <memory>

namespace {

// Each test builds its own windows in a fresh temporary directory. The members are built in
// declaration order and destroyed in reverse. So the main window goes before the dialog answerer
// and the directory it read its settings from.
class LanguageSwitch : public ::testing::Test {
protected:
    // If the temporary directory could not be made, every test stops here, before any settings
    // file is written or window is opened.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    // The program's six windows, in the program's order.
    void OpenWindows(const QByteArray& settings = {})
    {
        // An empty argument writes no file. The fresh directory then has no vrx.ini, and the
        // windows start with the language they use without settings: 1, as
        // StartsInEnglishWithTheStoredTexts checks.
        if (!settings.isEmpty()) {
            QFile file(dir.filePath(QStringLiteral("vrx.ini")));
            // An ASSERT in this void helper returns only from OpenWindows and not from the calling
            // test. A failed open therefore leaves mainFrm null.
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            // The bytes go in as given, e.g. "[App]\nEn=0\n", which the tests expect to start in
            // language 2. The QFile closes at the end of this block, before TMainFrm reads the
            // path.
            file.write(settings);
        }
        MainFrmOptions options;
        options.iniPath = dir.filePath(QStringLiteral("vrx.ini"));
        mainFrm = std::make_unique<TMainFrm>(options);
        // The settings window and the calculators are created after the main window and its
        // dispatcher exist, so they link to a dispatcher that is already there. settingsFrm stays
        // a raw pointer, which ClosingInAnyOrderLeavesNothingLinked deletes on its own.
        settingsFrm = new TSettingsFrm(mainFrm.get());
        mainFrm->SetCalculators(CreateCalculatorWindows(*mainFrm, mainFrm.get()));
    }

    // "MainFrm" names the main window itself. Any other name is matched against the objectName of
    // the main window's direct children only. A window that was deleted or that sits deeper gives
    // nullptr, e.g. Window("CalcTCFrm") after it is deleted.
    QWidget* Window(const char* formName) const
    {
        if (QLatin1String(formName) == QLatin1String("MainFrm"))
            return mainFrm.get();
        return mainFrm->findChild<QWidget*>(QString::fromLatin1(formName), Qt::FindDirectChildrenOnly);
    }

    QTemporaryDir dir;
    AnsweringDialogService dialogs;
    ScopedService<DialogService> scoped{dialogs};
    std::unique_ptr<TMainFrm> mainFrm;
    TSettingsFrm* settingsFrm = nullptr;
};

// One text a window shows: the window's name, a label for the failure message, how to read the
// text from the live window, and the expected English and Russian texts as UTF-8.
struct Shown {
    const char* form;
    const char* what;
    std::function<QString(QWidget*)> read;
    const char* english;
    const char* russian;
};

QString Title(QWidget* w)
{
    return w->windowTitle();
}

// This gives nullptr when the widget is no TComponentOwner or when the named component is not a T.
// The lambdas in ShownTexts call through the result unchecked, so each named component must exist
// with that type.
template <class T> T* Part(QWidget* w, const char* name)
{
    return dynamic_cast<TComponentOwner*>(w)
               ? qobject_cast<T*>(dynamic_cast<TComponentOwner*>(w)->FindComponent(QString::fromLatin1(name)))
               : nullptr;
}

// The main window's caption is the same in both languages, so that row checks that a switch leaves
// it alone. The three AppString rows read by index regardless of the window passed. Index 51 is
// the last of the 52 lines counted below.
const Shown ShownTexts[] = {
    {"MainFrm", "caption", Title, "Vexoplot v7.8.6", "Vexoplot v7.8.6"},
    {"SettingsFrm", "caption", Title, "Settings", "Настройки программы"},
    {"CalcFrm", "caption", Title, "CvD coefficients calculation", "Расчет индивидуальных коэффициентов КВД"},
    {"CalcTCFrm", "caption", Title, "Tcouple TEMF and temperature calculation by the connected thermometer",
     "Вычисление температуры и ТЭДС термопар, подключенным термометром"},
    {"CalcPolyFrm", "caption", Title, "Polynomial coefficients calculation",
     "Расчет индивидуальных коэффициентов полинома"},
    {"CalcRtdFrm", "caption", Title, "RTD temperature calculation by the connected thermometer",
     "Вычисление температуры ТС, подключенным термометром"},
    {"MainFrm", "AppStrings.Lines[0]", [](QWidget*) { return AppString(0); }, "Thermometer: connected",
     "Термометр: подключен"},
    {"MainFrm", "AppStrings.Lines[43]", [](QWidget*) { return AppString(43); }, "  (M copied to clipboard)",
     "  (M скопировано в буфер обмена)"},
    {"MainFrm", "AppStrings.Lines[51]", [](QWidget*) { return AppString(51); }, "Coefficients copied to clipboard",
     "Коэффициенты скопированы в буфер"},
    {"MainFrm", "GraphTab.Caption", [](QWidget* w) { return Part<TTabSheet>(w, "GraphTab")->Caption(); }, "Plot",
     "График"},
    {"MainFrm", "ConsoleTab.Caption", [](QWidget* w) { return Part<TTabSheet>(w, "ConsoleTab")->Caption(); }, "Console",
     "Консоль"},
    {"MainFrm", "cbXAuto.Caption", [](QWidget* w) { return Part<TCheckBox>(w, "cbXAuto")->Caption(); }, "Whole record",
     "Вся запись"},
    {"MainFrm", "TrackBar.Hint", [](QWidget* w) { return Part<TTrackBar>(w, "TrackBar")->Hint(); }, "Y scale",
     "Масштаб по Y"},
    {"MainFrm", "N11.Caption", [](QWidget* w) { return Part<TMenuItem>(w, "N11")->Caption(); }, "1 hour", "1 час"},
    {"MainFrm", "CalcKVDBtn.Caption", [](QWidget* w) { return Part<TMenuItem>(w, "CalcKVDBtn")->Caption(); },
     "PRTD calibration (CvD)", "Градуировка ТС (КВД)"},
    {"MainFrm", "OpenAction.Caption", [](QWidget* w) { return Part<TAction>(w, "OpenAction")->Caption(); }, "Open",
     "Открыть"},
};

} // namespace

TEST_F(LanguageSwitch, EveryWindowShowsEachLanguageInItsWidgets)
{
    OpenWindows();
    // The loop starts with 2 because the windows open in language 1. This way each language is
    // checked twice, each time right after a switch from the other one.
    for (int language : {2, 1, 2, 1}) {
        mainFrm->trLangDispatcher->SetActiveLanguage(language);
        for (const Shown& s : ShownTexts) {
            QWidget* window = Window(s.form);
            ASSERT_NE(window, nullptr) << s.form;
            // Language 1 picks the English column and any other number the Russian one.
            EXPECT_EQ(s.read(window), QString::fromUtf8(language == 1 ? s.english : s.russian))
                << s.form << " " << s.what << " in language " << language;
        }
    }
    // This is asserted first so that the Count() call below never goes through a null pointer.
    ASSERT_NE(mainFrm->AppStrings->Lines(), nullptr);
    EXPECT_EQ(mainFrm->AppStrings->Lines()->Count(), 52);
    // The stored extended items are there; the settings window's controls they move come with the dialog.
    EXPECT_EQ(mainFrm->trLang_MainFrm->ExtendedTranslations()->Count(), 0);
    EXPECT_EQ(settingsFrm->trLangLinked->ExtendedTranslations()->Count(), 3);
}

// No caption is written twice: the window shows the English texts of its stored data from the start.
TEST_F(LanguageSwitch, StartsInEnglishWithTheStoredTexts)
{
    OpenWindows();
    // Without a settings file the dispatcher is in language 1, the number the other tests use for
    // English.
    EXPECT_EQ(mainFrm->trLangDispatcher->ActiveLanguage(), 1);
    EXPECT_EQ(mainFrm->Caption(), "Vexoplot v7.8.6");
    EXPECT_EQ(mainFrm->GraphTab->Caption(), "Plot");
    EXPECT_EQ(mainFrm->AdaptersBtn->Caption(), "Thermometers");
    EXPECT_EQ(mainFrm->ToolsBtn->Caption(), "Tools");
    EXPECT_EQ(mainFrm->plotPageControls().FramePopup->Items().value(3)->Caption(), "1 hour");
    EXPECT_EQ(mainFrm->plotPageControls().cbXAuto->Caption(), "Whole record");
    EXPECT_EQ(mainFrm->plotPageControls().ExpanderBtn->Hint(), "Show or hide the channel table");
    EXPECT_EQ(mainFrm->ConsoleTab->Caption(), "Console");
}

TEST_F(LanguageSwitch, StartsInTheLanguageOfTheSettingsFile)
{
    // "En=0" in the [App] section is what makes the windows start in language 2.
    OpenWindows("[App]\nEn=0\n");
    EXPECT_EQ(mainFrm->trLangDispatcher->ActiveLanguage(), 2);
    EXPECT_EQ(mainFrm->GraphTab->Caption(), QString::fromUtf16(u"График"));
    EXPECT_EQ(AppString(1), QString::fromUtf16(u"Термометр: не выбран"));
    // The windows created after the main window take the dispatcher's language when they link.
    EXPECT_EQ(settingsFrm->Caption(), QString::fromUtf16(u"Настройки программы"));
    EXPECT_EQ(settingsFrm->trLangLinked->ActiveLanguage(), 2);
    EXPECT_EQ(Window("CalcRtdFrm")->windowTitle(),
              QString::fromUtf16(u"Вычисление температуры ТС, подключенным термометром"));
}

// A switch refills what the window composes from its translation: the nominal sensor names the module
// page offers (the texts of their keys) and the two fit calculators' own texts (their status bars, which
// held the last result in the other language, are emptied).
TEST_F(LanguageSwitch, RefillsTheNominalNamesAndTheFitCalculatorsTexts)
{
    OpenWindows();
    // Module index 1 is set up as a fitted module. Its first channel is given sensor type 18,
    // which nominalSets lists as platinum, and is marked as read.
    ModuleKvl& module = mainFrm->modules()[1];
    module.InitKvlu();
    kvlu::Channel platinum;
    platinum.SetSensorType(18);
    module.channels[0] = platinum;
    module.chRead[0] = true;
    mainFrm->modulePage().ShowModules({1});
    mainFrm->modulePageControls().TabControl->SetTabIndex(0);
    mainFrm->modulePage().TabControlChange();
    // Each kind of sensor with nominal coefficients has its own names; platinum's first eight are shown.
    const struct {
        int sensorType;
        QStringList english;
        QStringList russian;
    } nominalSets[] = {
        {18,
         {"10P", "25P", "50P", "100P", "200P", "500P", "1000P", "Pt10"},
         {"10П", "25П", "50П", "100П", "200П", "500П", "1000П", "Pt10"}},
        {19, {"50C", "100C", "500C", "1000C"}, {"50М", "100М", "500М", "1000М"}},
        {20, {"50N", "100N", "500N", "1000N"}, {"50H", "100H", "500H", "1000H"}},
    };
    // This picks the sensor type by its index in cbSensor, runs the change handler, and opens the
    // nominal popup through its button handler. It then reads every item caption and closes the
    // popup. mid(0, 8) keeps a list of four as it is, so for types 19 and 20 the comparison also
    // checks that exactly four names are offered.
    const auto nominalNames = [&](int sensorType) {
        mainFrm->modulePageControls().cbSensor->SetItemIndex(sensorType);
        mainFrm->modulePage().cbSensorChange();
        mainFrm->modulePage().SetStdCoefBtnClick();
        QStringList names;
        for (TMenuItem* item : mainFrm->modulePageControls().StdCoefPopup->Items())
            names << item->Caption();
        mainFrm->modulePageControls().StdCoefPopup->close();
        return names.mid(0, 8);
    };
    const TCalculatorWindows& calculators = mainFrm->Calculators();
    const std::vector<TFitCalculatorForm*> fits{calculators.CalcFrm, calculators.CalcPolyFrm};
    // The loop starts with false because the windows open in English. The first pass is a real
    // switch to Russian, and the second switches back.
    for (const bool english : {false, true}) {
        for (TFitCalculatorForm* fit : fits) {
            // Both panels are refilled before every switch, so the emptiness checks below hold for
            // each switch and not only for the first one.
            fit->StatusBar->Panels(0)->SetText(QStringLiteral("5 points"));
            fit->StatusBar->Panels(1)->SetText(QStringLiteral("|Δmax| = 0.012 in line 3"));
        }
        // This switches through the settings flag and OnLangChange, the path the program takes,
        // rather than through the dispatcher directly.
        mainFrm->settings().En = english;
        mainFrm->OnLangChange();
        for (const auto& set : nominalSets)
            EXPECT_EQ(nominalNames(set.sensorType), english ? set.english : set.russian)
                << english << ", sensor type " << set.sensorType;
        for (TFitCalculatorForm* fit : fits) {
            EXPECT_TRUE(fit->StatusBar->Panels(0)->Text().isEmpty()) << fit->objectName().toStdString();
            EXPECT_TRUE(fit->StatusBar->Panels(1)->Text().isEmpty()) << fit->objectName().toStdString();
        }
    }
}

// What a shown window has on the screen (its backing store, off screen).
QImage OnScreen(QWidget& window)
{
    // grabWindow with the native id returns what is already drawn for the window. grab() renders
    // the widget now. The two images are equal only when nothing painted is stale.
    return window.screen()->grabWindow(window.winId()).toImage();
}

// After a switch, what every window shows is soon what it draws in the new language: nothing waits for a
// click to be painted again.
TEST_F(LanguageSwitch, EveryWindowIsRepaintedAtOnce)
{
    OpenWindows();
    const char* forms[] = {"MainFrm", "SettingsFrm", "CalcFrm", "CalcTCFrm", "CalcPolyFrm", "CalcRtdFrm"};
    for (const char* form : forms) {
        QWidget* window = Window(form);
        // A window must be exposed before its backing store holds anything to compare.
        window->show();
        ASSERT_TRUE(SpinEventLoopUntil([&] { return window->windowHandle()->isExposed(); })) << form;
    }
    for (const char* form : forms) {
        QWidget* window = Window(form);
        // This is the baseline: before any switch, each window's screen image has already caught
        // up with a fresh render.
        ASSERT_TRUE(SpinEventLoopUntil([&] { return OnScreen(*window) == window->grab().toImage(); })) << form;
    }
    for (bool english : {false, true, false}) {
        mainFrm->settings().En = english;
        mainFrm->OnLangChange();
        for (const char* form : forms) {
            QWidget* window = Window(form);
            // A window whose screen image still differs after the wait fails, and it is named in
            // the message.
            EXPECT_TRUE(SpinEventLoopUntil([&] { return OnScreen(*window) == window->grab().toImage(); }, 1000))
                << form << " still shows what it drew before the switch to " << (english ? "English" : "Russian");
        }
    }
}

// What Qt shows of its own: the first command of an edit's context menu and the folder label of its file
// dialog.
QStringList QtTexts()
{
    QLineEdit edit;
    // createStandardContextMenu hands the menu to the caller, hence the unique_ptr. The non-native
    // file dialog is the widget-based one that has a lookInLabel child. A missing label reads as
    // an empty string.
    const std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    const auto* lookIn = dialog.findChild<QLabel*>(QStringLiteral("lookInLabel"));
    return {menu->actions().value(0)->text(), lookIn ? lookIn->text() : QString()};
}

TEST_F(LanguageSwitch, QtsOwnTextsFollowTheInterfaceLanguage)
{
    // This is read before any window exists, so it is Qt's untranslated text.
    const QStringList english = QtTexts();
    ASSERT_EQ(english, (QStringList{"&Undo\tCtrl+Z", "Look in:"}));
    OpenWindows("[App]\nEn=0\n");
    const QStringList russian = QtTexts();
    // The Russian texts are only checked to differ from the English ones. After that they serve as
    // the expected values for each later switch.
    EXPECT_NE(russian[0], english[0]);
    EXPECT_NE(russian[1], english[1]);
    for (bool en : {true, false, true}) {
        mainFrm->settings().En = en;
        mainFrm->OnLangChange();
        EXPECT_EQ(QtTexts(), en ? english : russian);
    }
    // Russian is left active before the windows are destroyed. English must then come back once
    // the main window is gone.
    mainFrm->settings().En = false;
    mainFrm->OnLangChange();
    mainFrm.reset();
    EXPECT_EQ(QtTexts(), english) << "the windows took their translation with them";
}

// The save dialog's question before it replaces a file is asked in the interface language, as Qt's own
// file dialog asks it.
TEST_F(LanguageSwitch, TheQuestionBeforeReplacingAFileFollowsTheInterfaceLanguage)
{
    OpenWindows("[App]\nEn=0\n");
    const QString path = dir.filePath(QStringLiteral("run.vrx"));
    // An empty file at the chosen path is enough to make the save ask before replacing it.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    QStringList asked;
    for (bool en : {false, true}) {
        mainFrm->settings().En = en;
        mainFrm->OnLangChange();
        dialogs.Messages.clear();
        // The first file request gets the existing path and the next gets no answer. mrNo declines
        // the replacement, so the one message recorded is the question itself.
        dialogs.FileAnswers = {AnsweringDialogService::FileAnswer{path}, std::nullopt};
        dialogs.MessageResults = {mrNo};
        mainFrm->recordFiles().SaveGraphBtnClick();
        ASSERT_EQ(dialogs.Messages.size(), 1u);
        asked << dialogs.Messages[0].Text;
    }
    // The Russian question is checked only for the path at its start and for that one word.
    EXPECT_TRUE(asked[0].startsWith(path) && asked[0].contains(QStringLiteral("существует"))) << asked[0].toStdString();
    EXPECT_EQ(asked[1], path + " already exists.\nDo you want to replace it?");
}

TEST_F(LanguageSwitch, ClosingInAnyOrderLeavesNothingLinked)
{
    OpenWindows();
    TtrLangDispatcher& dispatcher = *mainFrm->trLangDispatcher;
    // There is one linked translation per window: six windows give 6. Deleting two leaves 4.
    EXPECT_EQ(dispatcher.TrLangsCount(), 6);
    delete settingsFrm;
    delete Window("CalcTCFrm");
    EXPECT_EQ(dispatcher.TrLangsCount(), 4);
    // A switch after the deletions must still reach the windows that remain.
    dispatcher.SetActiveLanguage(2);
    EXPECT_EQ(Window("CalcRtdFrm")->windowTitle(),
              QString::fromUtf16(u"Вычисление температуры ТС, подключенным термометром"));
    mainFrm.reset(); // the dispatcher goes before the calculators it owns
}

TEST_F(OnTheSimulator, SwitchingWhileRecordingLosesNothing)
{
    PlugInstrument(0);
    OpenWindow();
    WaitUntilDiscovered();
    RecordLines(3);
    // The global ::RecordLines reads the window's record. The unqualified RecordLines(3) above is
    // the fixture's own member.
    const QStringList before = ::RecordLines(*window);
    for (int language : {2, 1, 2}) {
        window->trLangDispatcher->SetActiveLanguage(language);
        const size_t lines = DataLines().size();
        // After each switch the recording must go on and add at least two more data lines within
        // the wait.
        ASSERT_TRUE(SpinEventLoopUntil([&] { return DataLines().size() >= lines + 2; }, 10000)) << language;
    }
    window->RecordBtnClick();
    const QStringList after = ::RecordLines(*window);
    // Three switches, each followed by at least two lines, add at least six lines. So the record
    // must hold more than before.size() + 5 lines.
    ASSERT_GT(after.size(), before.size() + 5);
    EXPECT_EQ(after.mid(0, before.size()), before) << "the lines recorded before the switches stay as they were";
    // Only a line starting with ">;" begins a recording. Exactly one means the switches never
    // started a new one.
    EXPECT_EQ(after.filter(QRegularExpression("^>;")).size(), 1) << "one recording, never restarted";
    for (const QStringList& line : DataLines()) {
        // Every data line must have five fields, and each field after the first must read as a
        // finite number.
        ASSERT_EQ(line.size(), 5) << line.join("; ").toStdString();
        for (int i = 1; i < 5; ++i)
            EXPECT_TRUE(std::isfinite(line[i].trimmed().toDouble())) << line.join("; ").toStdString();
    }
    // No query timed out during the switches, and no message box was raised.
    EXPECT_EQ(window->recorder().MeasTimeouts(), 0);
    EXPECT_TRUE(Boxes().isEmpty()) << Boxes().join(" | ").toStdString();
}
