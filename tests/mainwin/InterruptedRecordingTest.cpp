// A recording interrupted by the instrument's removal, or paused by the console page or the settings
// dialog, against the simulated instrument: what it resumes into once the record shown is another, what
// an action whose dialog was on screen when it resumed does, and the automatic saves across the pauses.

#include "SimulatorFixture.h"

#include "mainwin/SettingsForm.h"
#include "support/EventLoop.h"
#include "support/PrintQt.h"
#include "ui/Action.h"
#include "ui/Buttons.h"
#include "ui/DialogComponents.h"
#include "ui/PageControl.h"
#include "ui/Timer.h"

#include <QFile>

namespace {

using vrxsim::FaultKind;
using vrxsim::Trigger;

QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
}

// Every data line holds one value per label of the header above it; none comes before the first header.
::testing::AssertionResult LinesMatchTheirHeaders(const QStringList& lines)
{
    qsizetype labels = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const qsizetype fields = lines[i].split(u';').size();
        if (lines[i].startsWith(QLatin1String(">;")))
            labels = fields - 2;
        else if (fields - 2 != labels)
            return ::testing::AssertionFailure()
                   << "line " << i + 1 << " '" << lines[i].toStdString() << "' under " << labels << " labels";
    }
    return ::testing::AssertionSuccess();
}

// --- the record a resumption records into ---

const QByteArray Archive = ">;01/03/2024 10:00:00; I.1.V; I.1.T\r\n"
                           "1;00:00:02; 20.01234;  0.00123\r\n"
                           "1;00:00:04; 20.01300;  0.00124\r\n";

const QString NotResumed =
    QStringLiteral("The interrupted recording will not resume: the record it was writing is no longer shown");

// The window recording from the instrument, an archived record beside it.
class Interrupted : public OnTheSimulator {
protected:
    QString PathOf(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    QString ArchivePath() const { return PathOf("archive.vrx"); }

    // The archive written, the instrument connected, two lines recorded.
    void Record()
    {
        QFile archive(ArchivePath());
        ASSERT_TRUE(archive.open(QIODevice::WriteOnly));
        ASSERT_EQ(archive.write(Archive), Archive.size());
        PlugInstrument(0);
        OpenWindow(400);
        WaitUntilDiscovered();
        window->show();
        RecordLines(2);
    }

    // The instrument leaves while recording.
    void Unplug()
    {
        driver->Unplug();
        ASSERT_TRUE(SpinEventLoopUntil([this] { return window->connection().Devices().empty(); }));
        ASSERT_TRUE(window->connection().RemovedWhileRecording());
    }
};

enum class Interruption {
    Removal,     // the record is replaced while the instrument is away
    Return,      // ... once it is back, while its modules are discovered and the resumption waits
    ConsolePage, // ... while the console page pauses the recording
};

struct ReplacedCase {
    const char* name;
    Interruption interruption;
    bool opened; // an archived record opened, else the data cleared
};

void PrintTo(const ReplacedCase& c, std::ostream* os)
{
    *os << c.name;
}

class ReplacedRecord : public Interrupted, public ::testing::WithParamInterface<ReplacedCase> {
protected:
    // The user opens the archive, giving up the unsaved lines, or clears the data.
    void Replace(bool opened)
    {
        dialogs.MessageResults.push_back(mrYes);
        if (opened) {
            dialogs.FileAnswers.push_back(AnsweringDialogService::FileAnswer{ArchivePath()});
            window->OpenAction->trigger();
            ASSERT_TRUE(SpinEventLoopUntil([this] { return !window->recordFiles().Opening(); }));
            ASSERT_EQ(window->recordFiles().CurrentFile(), ArchivePath());
        } else {
            window->ClearBtn->click();
        }
    }
};

// The resumption is for the recording that was interrupted: once the record shown is another, the
// instrument's return and leaving the console page leave recording off, the opened file as it is, and the
// log says why. Recording into it is the user's choice.
TEST_P(ReplacedRecord, IsNeverRecordedIntoByAResumption)
{
    const ReplacedCase& c = GetParam();
    Record();

    if (c.interruption == Interruption::ConsolePage) {
        ClickTab(*window, window->ConsoleTab);
        ASSERT_TRUE(window->console().Paused());
        Replace(c.opened);
        ClickTab(*window, window->GraphTab);
    } else {
        Unplug();
        if (c.interruption == Interruption::Removal) {
            Replace(c.opened);
        } else {
            // Its first question goes unanswered: the discovery is still running when the record is replaced.
            AddFault("msta?", Trigger::FirstN(1), MakeFault(FaultKind::Silence));
        }
        ASSERT_TRUE(driver->Plug());
        if (c.interruption == Interruption::Return) {
            ASSERT_TRUE(SpinEventLoopUntil([this] { return window->connection().ResumeDue(); }));
            Replace(c.opened);
        }
        ASSERT_TRUE(SpinEventLoopUntil(
            [this] {
                return window->protocol().IsConnected() &&
                       window->connection().DiscoveryState() == Connection::Discovery::Done &&
                       !window->OneShortConnectTimer->Enabled();
            },
            10000));
        EXPECT_FALSE(window->connection().ResumeDue());
    }

    EXPECT_FALSE(window->recorder().Recording());
    EXPECT_EQ(window->RecordBtn->Caption(), "Record");
    EXPECT_TRUE(window->RecordBtn->Enabled());
    EXPECT_EQ(LogLinesWith(*window, NotResumed).size(), 1);
    const QStringList shown =
        c.opened ? QString::fromLatin1(Archive).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts) : QStringList();
    EXPECT_EQ(::RecordLines(*window), shown);
    EXPECT_EQ(FileBytes(ArchivePath()), Archive);

    // Record pressed on it records into it, after its lines.
    RecordLines(static_cast<int>(DataLines().size()) + 1);
    const QStringList recorded = ::RecordLines(*window);
    EXPECT_EQ(recorded.mid(0, shown.size()), shown);
    EXPECT_TRUE(recorded.value(shown.size()).startsWith(">;"));
}

INSTANTIATE_TEST_SUITE_P(Cases, ReplacedRecord,
                         ::testing::Values(ReplacedCase{"OpenedWhileTheInstrumentIsAway", Interruption::Removal, true},
                                           ReplacedCase{"ClearedWhileTheInstrumentIsAway", Interruption::Removal,
                                                        false},
                                           ReplacedCase{"OpenedWhileTheReturnIsDiscovered", Interruption::Return, true},
                                           ReplacedCase{"OpenedOnTheConsolePage", Interruption::ConsolePage, true},
                                           ReplacedCase{"ClearedOnTheConsolePage", Interruption::ConsolePage, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- the interrupted recording resumes while an action's dialog is shown ---

enum class Action { Open, Export, SaveAs, Clear, Settings };

struct ReturnCase {
    const char* name;
    Action action;
    const char* shown; // the start of the dialog's journal line
};

void PrintTo(const ReturnCase& c, std::ostream* os)
{
    *os << c.name;
}

class InstrumentReturnsBehind : public Interrupted, public ::testing::WithParamInterface<ReturnCase> {
protected:
    void SetUp() override
    {
        Interrupted::SetUp();
        // Automatic saves every minute; four quantities polled.
        WriteSettings("[App]\nLog=1\nPollTime=100\nAutosave=1\nSaveTime=1\n[Channel1]\nActive=1\n[Channel2]\nActive=1\n"
                      "[Channel4]\nActive=1\n[Channel8]\nActive=1\n");
    }

    // The instrument comes back, and the recording it left resumes (and records, unless it is held).
    void Return(bool records)
    {
        ASSERT_TRUE(driver->Plug());
        ASSERT_TRUE(SpinEventLoopUntil([this] { return window->recorder().Recording(); }, 10000));
        if (!records)
            return;
        const int lines = static_cast<int>(DataLines().size());
        ASSERT_TRUE(SpinEventLoopUntil([&] { return static_cast<int>(DataLines().size()) > lines; }, 10000))
            << "a line recorded behind the dialog";
    }
};

// The resumption behind the dialog goes on into the record it was writing. Open, which may not run while
// recording, is refused when it would act, and says why; the others (Save As, Export, Clear) act on the
// record as it is then. A pause of recording (the settings dialog) holds the resumed recording
// too. No line is ever recorded under another section's header, and the archive is never written.
TEST_P(InstrumentReturnsBehind, TheActionActsOnTheStateAfterIt)
{
    const ReturnCase& c = GetParam();
    Record();
    Unplug();
    const QStringList interrupted = ::RecordLines(*window);

    bool pollingHeld = false;
    dialogs.WhileShown.push_back({QString::fromLatin1(c.shown), [&] {
                                      Return(c.action != Action::Settings);
                                      pollingHeld = !window->DataTimer->Enabled() && !window->AutosaveTimer->Enabled();
                                  }});
    switch (c.action) {
    case Action::Open:
        dialogs.MessageResults.push_back(mrYes);
        dialogs.FileAnswers.push_back(AnsweringDialogService::FileAnswer{ArchivePath()});
        window->OpenAction->trigger();
        break;
    case Action::Export:
        dialogs.FileAnswers.push_back(AnsweringDialogService::FileAnswer{PathOf("record.csv")});
        window->ExportAction->trigger();
        break;
    case Action::SaveAs:
        dialogs.FileAnswers.push_back(AnsweringDialogService::FileAnswer{PathOf("record.vrx")});
        window->SaveGraphBtn->click();
        break;
    case Action::Clear:
        dialogs.MessageResults.push_back(mrYes);
        window->ClearBtn->click();
        break;
    case Action::Settings:
        new TSettingsFrm(window.get());
        dialogs.FormActions.push_back({}); // closed without a change
        window->SettingsBtn->click();
        break;
    }
    ASSERT_TRUE(dialogs.WhileShown.empty()) << "the dialog was shown";
    ASSERT_TRUE(SpinEventLoopUntil([this] { return !window->recordFiles().Busy(); }));
    EXPECT_TRUE(window->recorder().Recording());
    EXPECT_EQ(window->RecordBtn->Caption(), "Stop");
    EXPECT_FALSE(window->OpenAction->Enabled());

    switch (c.action) {
    case Action::Open:
        EXPECT_EQ(Boxes().filter(QStringLiteral("a file cannot be opened while recording: nothing was opened")).size(),
                  1);
        EXPECT_TRUE(window->recordFiles().CurrentFile().isEmpty());
        // Refused as soon as the question closes: no file is asked for that would not be opened.
        EXPECT_EQ(dialogs.Journal.filter(QStringLiteral("open: ")).size(), c.shown[0] == 'o' ? 1 : 0);
        break;
    case Action::Export:
    case Action::SaveAs: {
        if (c.action == Action::SaveAs) {
            EXPECT_EQ(window->recordFiles().CurrentFile(), PathOf("record.vrx"));
        }
        // The record as it was when the dialog closed, the lines recorded behind it included.
        const QStringList written =
            QString::fromLatin1(FileBytes(PathOf(c.action == Action::SaveAs ? "record.vrx" : "record.csv")))
                .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        EXPECT_GT(written.size(), interrupted.size());
        EXPECT_EQ(::RecordLines(*window).mid(0, written.size()), written);
        break;
    }
    case Action::Clear:
        EXPECT_TRUE(window->recordFiles().CurrentFile().isEmpty());
        EXPECT_TRUE(::RecordLines(*window).value(0).startsWith(QLatin1String(">;")));
        break;
    case Action::Settings:
        EXPECT_TRUE(pollingHeld) << "no poll cycle and no automatic save while the dialog is open";
        EXPECT_TRUE(window->DataTimer->Enabled());
        EXPECT_TRUE(window->AutosaveTimer->Enabled());
        break;
    }
    const QStringList lines = ::RecordLines(*window);
    if (c.action != Action::Clear) {
        EXPECT_EQ(lines.mid(0, interrupted.size()), interrupted) << "the record it was writing";
    }
    EXPECT_TRUE(LinesMatchTheirHeaders(lines));

    // The next automatic save writes the record shown, never the archive.
    window->recordFiles().AutosaveTimerTimer();
    ASSERT_TRUE(SpinEventLoopUntil([this] { return !window->recordFiles().LastSaved().path.isEmpty(); }));
    EXPECT_NE(window->recordFiles().LastSaved().path, ArchivePath());
    EXPECT_EQ(FileBytes(ArchivePath()), Archive);
    EXPECT_TRUE(LinesMatchTheirHeaders(QString::fromLatin1(FileBytes(window->recordFiles().LastSaved().path))
                                           .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InstrumentReturnsBehind,
    ::testing::Values(ReturnCase{"OpensQuestion", Action::Open, "message: Data not saved will be lost"},
                      ReturnCase{"OpensFileDialog", Action::Open, "open: Plot open"},
                      ReturnCase{"ExportsFileDialog", Action::Export, "save: Plot export"},
                      ReturnCase{"SaveAsFileDialog", Action::SaveAs, "save: Plot save"},
                      ReturnCase{"ClearsQuestion", Action::Clear, "message: All measured data will be deleted"},
                      ReturnCase{"TheSettingsDialog", Action::Settings, "form: "}),
    [](const auto& info) { return std::string(info.param.name); });

// The console page pauses recording while it is shown: a recording that resumes meanwhile waits until the
// page is left, and then goes on.
TEST_F(Interrupted, ARecordingResumingOnTheConsolePageWaitsUntilItIsLeft)
{
    Record();
    Unplug();
    ClickTab(*window, window->ConsoleTab);
    const QStringList interrupted = ::RecordLines(*window);

    ASSERT_TRUE(driver->Plug());
    ASSERT_TRUE(SpinEventLoopUntil(
        [this] {
            return window->connection().DiscoveryState() == Connection::Discovery::Done &&
                   !window->connection().ResumeDue() && !window->OneShortConnectTimer->Enabled();
        },
        10000));
    EXPECT_FALSE(window->recorder().Recording());
    EXPECT_EQ(::RecordLines(*window), interrupted);

    ClickTab(*window, window->GraphTab);
    EXPECT_TRUE(window->recorder().Recording());
    RecordLines(static_cast<int>(DataLines().size()) + 1);
    EXPECT_TRUE(window->recorder().Recording());
}

// A recording the console page paused, whose instrument left meanwhile and was still away when the page
// was left, is the same interrupted recording as one the removal stopped on another page: it resumes into
// the record it was writing when the instrument comes back within ten minutes; later, the log says why it
// does not.
struct PausedOutageCase {
    const char* name;
    double minutesAway;
    bool resumes;
};

void PrintTo(const PausedOutageCase& c, std::ostream* os)
{
    *os << c.name;
}

class PausedByTheConsolePage : public Interrupted, public ::testing::WithParamInterface<PausedOutageCase> {};

TEST_P(PausedByTheConsolePage, IsInterruptedByARemovalAsARunningRecording)
{
    const PausedOutageCase& c = GetParam();
    Record();
    ClickTab(*window, window->ConsoleTab);
    ASSERT_FALSE(window->recorder().Recording());
    driver->Unplug();
    ASSERT_TRUE(SpinEventLoopUntil([this] { return window->connection().Devices().empty(); }));
    ClickTab(*window, window->GraphTab);
    EXPECT_FALSE(window->recorder().Recording());
    const QStringList interrupted = ::RecordLines(*window);

    clockOffset += c.minutesAway / MinsPerDay;
    ASSERT_TRUE(driver->Plug());
    const QString tooLate =
        QStringLiteral("The interrupted recording will not resume: the instrument came back after more than 10 "
                       "minutes");
    if (c.resumes) {
        ASSERT_TRUE(SpinEventLoopUntil([this] { return window->recorder().Recording(); }, 10000));
        RecordLines(static_cast<int>(DataLines().size()) + 1);
        const QStringList lines = ::RecordLines(*window);
        EXPECT_EQ(lines.mid(0, interrupted.size()), interrupted) << "the record it was writing";
        EXPECT_TRUE(lines.value(interrupted.size()).startsWith(QLatin1String(">;"))) << "in a section of its own";
        EXPECT_TRUE(LogLinesWith(*window, tooLate).isEmpty());
    } else {
        ASSERT_TRUE(SpinEventLoopUntil(
            [this] {
                return window->connection().DiscoveryState() == Connection::Discovery::Done &&
                       !window->OneShortConnectTimer->Enabled();
            },
            10000));
        EXPECT_FALSE(window->recorder().Recording());
        EXPECT_EQ(::RecordLines(*window), interrupted);
        EXPECT_EQ(LogLinesWith(*window, tooLate).size(), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, PausedByTheConsolePage,
                         ::testing::Values(PausedOutageCase{"BackWithinTenMinutesResumes", 2, true},
                                           PausedOutageCase{"BackAfterThemIsToldWhyNot", 11, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The console page's pause ends with the page: a recording it resumed, then stopped by the user, is not
// taken for a running one when the instrument leaves.
TEST_F(Interrupted, ARecordingStoppedAfterAConsoleVisitIsNotResumedByAReturn)
{
    Record();
    ClickTab(*window, window->ConsoleTab);
    ClickTab(*window, window->GraphTab);
    ASSERT_TRUE(window->recorder().Recording());
    window->RecordBtnClick();
    driver->Unplug();
    ASSERT_TRUE(SpinEventLoopUntil([this] { return window->connection().Devices().empty(); }));
    EXPECT_FALSE(window->connection().RemovedWhileRecording());
}

// --- automatic saves across pauses ---

constexpr int PeriodMs = 60000;

enum class Pause { Reconnection, ConsoleVisit, SettingsDialog };

struct PauseCase {
    const char* name;
    Pause pause;
    int secondsIntoThePeriod; // on the window's clock, when the pause comes
};

void PrintTo(const PauseCase& c, std::ostream* os)
{
    *os << c.name;
}

class AutosaveAcrossPauses : public OnTheSimulator, public ::testing::WithParamInterface<PauseCase> {
protected:
    void SetUp() override
    {
        OnTheSimulator::SetUp();
        WriteSettings(
            "[App]\nLog=1\nPollTime=100\nAutosave=1\nSaveTime=1\n[Channel1]\nActive=1\n[Channel2]\nActive=1\n");
    }

    void PauseAndResume(Pause pause)
    {
        switch (pause) {
        case Pause::Reconnection:
            driver->Unplug();
            ASSERT_TRUE(SpinEventLoopUntil([this] { return window->connection().Devices().empty(); }));
            ASSERT_TRUE(driver->Plug());
            ASSERT_TRUE(SpinEventLoopUntil([this] { return window->recorder().Recording(); }, 10000));
            break;
        case Pause::ConsoleVisit:
            ClickTab(*window, window->ConsoleTab);
            ClickTab(*window, window->GraphTab);
            break;
        case Pause::SettingsDialog:
            new TSettingsFrm(window.get());
            dialogs.FormActions.push_back({}); // closed without a change
            window->SettingsBtnClick();
            break;
        }
        ASSERT_TRUE(window->recorder().Recording());
        ASSERT_TRUE(window->AutosaveTimer->Enabled());
    }

    const SavedRecord& LastSaved() const { return window->recordFiles().LastSaved(); }
};

// The autosave period counts from its start, whatever pauses come: a pause within the period leaves only
// the rest of it to run, and a resumption after it ended saves at once, the next period a whole one from
// that save. (The timer runs in real time; the window's clock is moved on.)
TEST_P(AutosaveAcrossPauses, NeverPutTheSaveOff)
{
    const PauseCase& c = GetParam();
    PlugInstrument(0);
    OpenWindow(400);
    WaitUntilDiscovered();
    window->show();
    RecordLines(2);
    ASSERT_EQ(window->AutosaveTimer->Interval(), PeriodMs);
    const QStringList beforePause = ::RecordLines(*window);

    clockOffset += c.secondsIntoThePeriod / SecsPerDay;
    PauseAndResume(c.pause);
    const int left = PeriodMs - c.secondsIntoThePeriod * 1000;
    if (left > 0) {
        EXPECT_TRUE(LastSaved().path.isEmpty());
        EXPECT_LE(window->AutosaveTimer->Interval(), left);
        EXPECT_GT(window->AutosaveTimer->Interval(), left - 10000);
        return;
    }
    ASSERT_TRUE(SpinEventLoopUntil([this] { return !LastSaved().path.isEmpty(); }, 3000)) << "saved at once";
    EXPECT_EQ(window->recordFiles().CurrentFile(), LastSaved().path);
    const QStringList saved =
        QString::fromLatin1(FileBytes(LastSaved().path)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    EXPECT_EQ(saved.mid(0, beforePause.size()), beforePause) << "what was recorded before the pause";
    EXPECT_EQ(window->AutosaveTimer->Interval(), PeriodMs);
    EXPECT_TRUE(window->AutosaveTimer->Enabled());
}

INSTANTIATE_TEST_SUITE_P(Cases, AutosaveAcrossPauses,
                         ::testing::Values(PauseCase{"ReconnectionWithinThePeriod", Pause::Reconnection, 20},
                                           PauseCase{"ReconnectionAfterIt", Pause::Reconnection, 75},
                                           PauseCase{"ConsoleVisitWithinThePeriod", Pause::ConsoleVisit, 20},
                                           PauseCase{"ConsoleVisitAfterIt", Pause::ConsoleVisit, 75},
                                           PauseCase{"SettingsDialogWithinThePeriod", Pause::SettingsDialog, 20},
                                           PauseCase{"SettingsDialogAfterIt", Pause::SettingsDialog, 75}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
