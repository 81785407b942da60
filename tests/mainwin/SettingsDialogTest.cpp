// The settings dialog: its OK rules and limits, what it shows when it opens, its key filter and Esc; and
// the main window's side: the poll and autosave timers stopped while it shows and running again as
// recording and autosave say, with the periods and the log page it set.

#include "SimulatorFixture.h"

#include "base/IniFile.h"
#include "mainwin/SettingsForm.h"
#include "session/ProgramSettings.h"
#include "support/EventLoop.h"
#include "ui/Buttons.h"
#include "ui/Edits.h"
#include "ui/PageControl.h"
#include "ui/Timer.h"

#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Tests the settings dialog in two ways. The SettingsDialog fixture opens TSettingsFrm straight
// over an AppSettings through EditSettings, while the scoped AnsweringDialogService runs each
// action queued in FormActions as the form shows. SettingsOnTheSimulator opens the same dialog
// from the main window's toolbar with an instrument plugged into the simulator, and notes whether
// either timer was running while the dialog was open. Each test queues its action before it opens
// the dialog, because the service only acts on what is already queued when the form appears.
class SettingsDialog : public ::testing::Test {
protected:
    // Opens the dialog over the settings; the user acts while it shows.
    int Edit(const std::function<void(TSettingsFrm&)>& user)
    {
        // Capturing `user` by reference holds because the action runs inside EditSettings, before
        // Edit returns.
        dialogs.FormActions.push_back([&](TDialogForm& form) { user(static_cast<TSettingsFrm&>(form)); });
        // Returns the modal result, mrOk or mrCancel; `settings` changes only on OK, as
        // EscChangesNothing shows.
        return dialog.EditSettings(settings);
    }

    AnsweringDialogService dialogs;
    // Declared before `dialog`, so the answering service is in place before the form is built and
    // is removed only after the form is destroyed.
    ScopedService<DialogService> scoped{dialogs};
    TSettingsFrm dialog;
    AppSettings settings;
};

void PressOk(TSettingsFrm& dialog)
{
    // A real mouse click rather than a direct call to OkBtnClick, so the button's connection to
    // its handler is tested as well.
    QTest::mouseClick(dialog.OkBtn, Qt::LeftButton);
}

// The texts typed into the two edits, and the values the dialog must store for them.
struct OkCase {
    const char* pollTime;
    const char* saveTime;
    int expectedPollTime;
    int expectedSaveTime;
};

// Lets gtest name a failing case by its two typed texts instead of printing raw bytes.
void PrintTo(const OkCase& c, std::ostream* os)
{
    *os << "poll \"" << c.pollTime << "\", autosave \"" << c.saveTime << '"';
}

class SettingsOkRules : public SettingsDialog, public ::testing::WithParamInterface<OkCase> {};

TEST_P(SettingsOkRules, KeepTheValuesInTheirLimits)
{
    const OkCase& c = GetParam();
    const int result = Edit([&](TSettingsFrm& d) {
        d.edPollingTime->SetText(QString::fromLatin1(c.pollTime));
        d.edAutosaveTime->SetText(QString::fromLatin1(c.saveTime));
        PressOk(d);
    });
    EXPECT_EQ(result, mrOk);
    EXPECT_EQ(settings.PollTime, c.expectedPollTime);
    EXPECT_EQ(settings.SaveTime, c.expectedSaveTime);
    // The free parsing functions must agree with what the dialog stored, so the same rule applies
    // wherever the text is turned into a number.
    EXPECT_EQ(PollTimeFromText(QString::fromLatin1(c.pollTime)), c.expectedPollTime);
    EXPECT_EQ(SaveTimeFromText(QString::fromLatin1(c.saveTime)), c.expectedSaveTime);
}

// Poll period: text that is not a number, or is empty or below 1000, gives 1000, and above 100000
// gives 100000, so "500" gives 1000 and "200000" gives 100000. Autosave: kept within 1 to 60
// minutes, so "0", "" and "-5" give 1 and "99" gives 60. Leading digits count, so "7x" gives 7 and
// "+15" gives 15.
INSTANTIATE_TEST_SUITE_P(Cases, SettingsOkRules,
                         ::testing::Values(OkCase{"abc", "10", 1000, 10}, OkCase{"", "10", 1000, 10},
                                           OkCase{"500", "10", 1000, 10}, OkCase{"200000", "10", 100000, 10},
                                           OkCase{"2500", "10", 2500, 10}, OkCase{"100000", "60", 100000, 60},
                                           OkCase{"1000", "-5", 1000, 1}, OkCase{"1000", "99", 1000, 60},
                                           OkCase{"1000", "", 1000, 1}, OkCase{"1000", "0", 1000, 1},
                                           OkCase{"1000", "7x", 1000, 7}, OkCase{"1000", "+15", 1000, 15},
                                           // Digits beyond what a number holds stay beyond the limit.
                                           OkCase{"1000", "3000000000", 1000, 60}));

TEST_F(SettingsDialog, ShowsTheValuesAndKeepsTheDetailedLogTickWhileLoggingIsOff)
{
    settings.PollTime = 2500;
    settings.Log = false;
    settings.DetailLog = true;
    settings.Autosave = true;
    settings.SaveTime = 15;
    const int result = Edit([](TSettingsFrm& d) {
        EXPECT_EQ(d.edPollingTime->Text(), "2500");
        EXPECT_FALSE(d.cbLogging->Checked());
        EXPECT_TRUE(d.cbDetailLog->Checked());
        // With logging off, the detailed-log box is disabled but keeps its tick.
        EXPECT_FALSE(d.cbDetailLog->isEnabled());
        EXPECT_TRUE(d.cbAutosave->Checked());
        EXPECT_EQ(d.edAutosaveTime->Text(), "15");
        // Ticking logging must enable the detailed-log box while the dialog is still open.
        d.cbLogging->SetChecked(true);
        EXPECT_TRUE(d.cbDetailLog->isEnabled());
        d.cbAutosave->SetChecked(false);
        PressOk(d);
    });
    EXPECT_EQ(result, mrOk);
    EXPECT_TRUE(settings.Log);
    EXPECT_TRUE(settings.DetailLog) << "kept while it could not be changed";
    EXPECT_FALSE(settings.Autosave);
    // Checked after the dialog has closed: the texts come from the form itself, not from the
    // settings.
    EXPECT_EQ(dialog.Caption(), "Settings");
    EXPECT_EQ(dialog.cbAutosave->Caption(), "Auto save every");
}

TEST_F(SettingsDialog, OnlyDigitsReachThePollPeriodAndEnterConfirms)
{
    const int result = Edit([](TSettingsFrm& d) {
        d.edPollingTime->clear();
        // Only the digits of the typed text reach the edit, so "12a3,b.4 5" leaves "12345".
        QTest::keyClicks(d.edPollingTime, QStringLiteral("12a3,b.4 5"));
        EXPECT_EQ(d.edPollingTime->Text(), "12345");
        QTest::keyClick(d.edPollingTime, Qt::Key_Backspace);
        EXPECT_EQ(d.edPollingTime->Text(), "1234");
        // Return acts as OK: the result is mrOk and the four remaining digits become the period.
        QTest::keyClick(d.edPollingTime, Qt::Key_Return);
    });
    EXPECT_EQ(result, mrOk);
    EXPECT_EQ(settings.PollTime, 1234);
}

// The poll period's key rule itself: the keys the control hands it (Backspace among them, which types
// no character) pass only when they are Backspace or a digit 0 to 9.
TEST_F(SettingsDialog, ThePollPeriodRuleLetsOnlyBackspaceAndDigitsThrough)
{
    const struct {
        char16_t key;
        bool passes;
    } cases[] = {{u'0', true},  {u'5', true},  {u'9', true},  {u'\b', true}, {u'a', false}, {u',', false},
                 {u'.', false}, {u' ', false}, {u'-', false}, {u'+', false}, {13, false},   {3, false},
                 {27, false},   {u'/', false}, {u':', false}, {u'٣', false}};
    for (const auto& c : cases) {
        // The key is passed by reference; the rule lets it through unchanged or clears it to
        // QChar() to reject it. Non-ASCII digits and control codes other than Backspace are
        // rejected too.
        QChar key(c.key);
        dialog.edPollingTimeKeyPress(key);
        EXPECT_EQ(key, c.passes ? QChar(c.key) : QChar()) << static_cast<int>(c.key);
    }
}

TEST_F(SettingsDialog, EscChangesNothing)
{
    // A copy taken before the dialog opens, for comparing the fields after Esc.
    const AppSettings before = settings;
    const int result = Edit([](TSettingsFrm& d) {
        d.edPollingTime->SetText(QStringLiteral("5000"));
        d.cbLogging->SetChecked(true);
        d.cbAutosave->SetChecked(true);
        // Esc is sent to the edit, not to the form, so it must still close the dialog with
        // mrCancel.
        QTest::keyClick(d.edPollingTime, Qt::Key_Escape);
    });
    EXPECT_EQ(result, mrCancel);
    EXPECT_EQ(settings.PollTime, before.PollTime);
    EXPECT_EQ(settings.Log, before.Log);
    EXPECT_EQ(settings.Autosave, before.Autosave);
}

class SettingsOnTheSimulator : public OnTheSimulator {
protected:
    void SetUp() override
    {
        OnTheSimulator::SetUp();
        PlugInstrument(0);
        OpenWindow();
        settingsFrm = new TSettingsFrm(window.get());
        WaitUntilDiscovered();
    }
    // Opens the dialog from the toolbar button; the user acts while it is open.
    void OpenSettings(const std::function<void(TSettingsFrm&)>& user)
    {
        dialogs.FormActions.push_back([this, user](TDialogForm& form) {
            // Sampled the moment the dialog shows. The default of true in the field makes a test
            // fail if this action never runs.
            timersWhileOpen = window->DataTimer->Enabled() || window->AutosaveTimer->Enabled();
            user(static_cast<TSettingsFrm&>(form));
        });
        window->SettingsBtnClick();
        // Confirms that the dialog service really showed the settings form, not some other form.
        EXPECT_EQ(dialogs.Journal.last(), "form: Settings");
    }

    TSettingsFrm* settingsFrm = nullptr;
    bool timersWhileOpen = true;
};

TEST_F(SettingsOnTheSimulator, OkChangesThePollPeriodOfARunningRecording)
{
    RecordLines(2);
    EXPECT_TRUE(window->LogTab->TabVisible());
    OpenSettings([](TSettingsFrm& d) {
        d.edPollingTime->SetText(QStringLiteral("1500"));
        d.cbLogging->SetChecked(false);
        d.cbAutosave->SetChecked(true);
        d.edAutosaveTime->SetText(QStringLiteral("5"));
        PressOk(d);
    });
    EXPECT_FALSE(timersWhileOpen) << "no poll cycle starts while the dialog shows";
    EXPECT_EQ(window->settings().PollTime, 1500);
    EXPECT_TRUE(window->DataTimer->Enabled());
    EXPECT_EQ(window->DataTimer->Interval(), 1500);
    EXPECT_TRUE(window->AutosaveTimer->Enabled());
    // The autosave period is kept in minutes, so 5 gives 5 × 60000 = 300000 ms.
    EXPECT_EQ(window->AutosaveTimer->Interval(), 5 * 60000);
    // Logging was unticked, so the log page is hidden again after OK.
    EXPECT_FALSE(window->LogTab->TabVisible());
    EXPECT_TRUE(window->recorder().Recording());
    const size_t lines = DataLines().size();
    // Waits up to 5000 ms for a line beyond the current count, which shows that polling resumed at
    // the new period.
    ASSERT_TRUE(SpinEventLoopUntil([&] { return DataLines().size() > lines; }, 5000)) << "recording goes on";

    // Esc: nothing changes, the timers run again as before.
    OpenSettings([](TSettingsFrm& d) {
        d.edPollingTime->SetText(QStringLiteral("3000"));
        d.cbAutosave->SetChecked(false);
        QTest::keyClick(d.edPollingTime, Qt::Key_Escape);
    });
    // Esc stops the timers too while the dialog shows, and afterwards they run again with the
    // settings from the earlier OK.
    EXPECT_FALSE(timersWhileOpen);
    EXPECT_EQ(window->settings().PollTime, 1500);
    EXPECT_TRUE(window->settings().Autosave);
    EXPECT_TRUE(window->DataTimer->Enabled());
    EXPECT_TRUE(window->AutosaveTimer->Enabled());
    EXPECT_EQ(window->DataTimer->Interval(), 1500);
}

// What an OK changed is in the settings file at once, written as at close, so that after a crash the next
// recording runs with what the user set. Esc, and an OK that changed nothing, write nothing.
TEST_F(SettingsOnTheSimulator, AnOkThatChangedSomethingWritesTheFileAtOnce)
{
    OpenSettings([](TSettingsFrm& d) {
        d.edPollingTime->SetText(QStringLiteral("1500"));
        d.cbAutosave->SetChecked(true);
        d.edAutosaveTime->SetText(QStringLiteral("5"));
        PressOk(d);
    });
    // Read straight after OK, before any close, so the values can only come from the write that OK
    // triggered.
    const TMemIniFile ini(IniPath());
    EXPECT_EQ(ini.ReadString("App", "PollTime", ""), "1500");
    EXPECT_EQ(ini.ReadString("App", "Autosave", ""), "1");
    EXPECT_EQ(ini.ReadString("App", "SaveTime", ""), "5");
    EXPECT_EQ(ini.ReadString("Channel8", "Active", ""), "1") << "the whole file, as at close";

    const auto fileText = [this] {
        QFile file(IniPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    // The file's content after the first OK is kept, so that the final check can prove it was real
    // content.
    const QByteArray before = fileText();
    ASSERT_TRUE(QFile::remove(IniPath()));
    OpenSettings([](TSettingsFrm& d) {
        d.cbAutosave->SetChecked(false);
        QTest::keyClick(d.edPollingTime, Qt::Key_Escape);
    });
    // An OK with every value unchanged; since the file was removed, any write would bring it back.
    OpenSettings([](TSettingsFrm& d) { PressOk(d); });
    EXPECT_FALSE(QFile::exists(IniPath())) << "nothing changed, nothing written";
    EXPECT_FALSE(before.isEmpty());
}

TEST_F(SettingsOnTheSimulator, WithoutRecordingTheTimersStayOff)
{
    OpenSettings([](TSettingsFrm& d) {
        d.cbAutosave->SetChecked(true);
        d.edPollingTime->SetText(QStringLiteral("1000"));
        PressOk(d);
    });
    EXPECT_FALSE(window->DataTimer->Enabled());
    EXPECT_FALSE(window->AutosaveTimer->Enabled());
    // Without recording, OK stores the new interval but does not start the timer.
    EXPECT_EQ(window->DataTimer->Interval(), 1000);
    EXPECT_TRUE(window->LogTab->TabVisible());

    // Recording and autosave on: OK with autosave off restarts the poll timer only.
    RecordLines(1);
    EXPECT_TRUE(window->AutosaveTimer->Enabled());
    OpenSettings([](TSettingsFrm& d) {
        d.cbAutosave->SetChecked(false);
        PressOk(d);
    });
    EXPECT_TRUE(window->DataTimer->Enabled());
    EXPECT_FALSE(window->AutosaveTimer->Enabled());
}

} // namespace
