// A recording interrupted by the instrument's removal, or paused by the console page or the settings
// dialog, against the simulated instrument: what it resumes into once the record shown is another, and
// the automatic saves across the pauses.

#include "SimulatorFixture.h"

#include "mainwin/SettingsForm.h"
#include "support/EventLoop.h"
#include "support/PrintQt.h"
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

// --- the record a resumption records into ---

const QByteArray Archive = ">;01/03/2024 10:00:00; I.1.V; I.1.T\r\n"
                           "1;00:00:02; 20.01234;  0.00123\r\n"
                           "1;00:00:04; 20.01300;  0.00124\r\n";

const QString NotResumed =
    QStringLiteral("The interrupted recording will not resume: the record it was writing is no longer shown");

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

class ReplacedRecord : public OnTheSimulator, public ::testing::WithParamInterface<ReplacedCase> {
protected:
    QString ArchivePath() const { return dir.filePath(QStringLiteral("archive.vrx")); }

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
    {
        QFile archive(ArchivePath());
        ASSERT_TRUE(archive.open(QIODevice::WriteOnly));
        ASSERT_EQ(archive.write(Archive), Archive.size());
    }
    PlugInstrument(0);
    OpenWindow(400);
    WaitUntilDiscovered();
    window->show();
    RecordLines(2);

    if (c.interruption == Interruption::ConsolePage) {
        ClickTab(*window, window->ConsoleTab);
        ASSERT_TRUE(window->console().Paused());
        Replace(c.opened);
        ClickTab(*window, window->GraphTab);
    } else {
        driver->Unplug();
        ASSERT_TRUE(SpinEventLoopUntil([this] { return window->connection().Devices().empty(); }));
        ASSERT_TRUE(window->connection().RemovedWhileRecording());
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
