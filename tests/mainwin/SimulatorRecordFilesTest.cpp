// Recording from the simulated instrument into record files and back.

#include "SimulatorFixture.h"

#include "mainwin/AppStrings.h"
#include "session/ChannelRows.h"
#include "support/EventLoop.h"
#include "ui/ChartSeries.h"
#include "ui/DialogService.h"
#include "ui/Timer.h"

#include <QFile>
#include <QTime>

#include <cmath>

namespace {

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Record, save, open: the same lines, the same curves, the same grid rows; the file is what was recorded.
TEST_F(OnTheSimulator, ARecordSavedAndOpenedAgainIsTheSame)
{
    PlugInstrument(0);
    OpenWindow();
    WaitUntilDiscovered();
    RecordLines(4);
    window->RecordBtnClick();
    const QStringList recorded = ::RecordLines(*window);
    struct Curve {
        std::vector<double> x;
        std::vector<double> y;
    };
    std::vector<Curve> curves(ChannelRowCount);
    for (int i = 0; i < ChannelRowCount; ++i) {
        const TChartSeries& series = *window->chartPanel().Series(i);
        for (int k = 0; k < series.Count(); ++k) {
            curves[i].x.push_back(series.XValue(k));
            curves[i].y.push_back(series.YValue(k));
        }
    }
    std::vector<bool> polled;
    for (int row = 1; row <= ChannelRowCount; ++row)
        polled.push_back(window->channelTable().Polled(row));

    const QString path = dir.filePath("round.vrx");
    dialogs.FileAnswers.push_back(AnsweringDialogService::FileAnswer{path});
    window->recordFiles().SaveActionExecute();
    ASSERT_TRUE(SpinEventLoopUntil([&] { return !window->recordFiles().Saving(); }));
    EXPECT_EQ(ReadFile(path), (recorded.join("\r\n") + "\r\n").toLatin1());

    dialogs.FileAnswers.push_back(AnsweringDialogService::FileAnswer{path});
    window->recordFiles().OpenActionExecute();
    ASSERT_TRUE(SpinEventLoopUntil([&] { return !window->recordFiles().Opening(); }));
    EXPECT_TRUE(dialogs.Messages.empty());
    EXPECT_EQ(::RecordLines(*window), recorded);
    for (int i = 0; i < ChannelRowCount; ++i) {
        const TChartSeries& series = *window->chartPanel().Series(i);
        ASSERT_EQ(series.Count(), static_cast<int>(curves[i].x.size())) << i;
        for (int k = 0; k < series.Count(); ++k) {
            // The file keeps whole seconds and five decimals.
            EXPECT_NEAR(series.XValue(k), curves[i].x[k], 0.5 / SecsPerDay) << i;
            EXPECT_NEAR(series.YValue(k), curves[i].y[k], 0.000005) << i;
        }
        EXPECT_EQ(window->channelTable().Polled(i + 1), polled[i]) << i;
    }
    EXPECT_EQ(window->recordFiles().CurrentFile(), path);
    EXPECT_FALSE(window->recordFiles().Modified());
}

// Record is offered as soon as the instrument is connected, while its modules may still be starting up: a
// recording started then begins its section once the modules are known, and records them.
TEST_F(OnTheSimulator, ARecordingStartedDuringDiscoveryRecordsTheModules)
{
    PlugInstrument(600);
    OpenWindow();
    ASSERT_TRUE(SpinEventLoopUntil([&] { return window->protocol().IsConnected(); }));
    ASSERT_EQ(window->connection().DiscoveryState(), Connection::Discovery::Running);
    window->RecordBtnClick();
    ASSERT_TRUE(window->recorder().Recording());
    EXPECT_TRUE(::RecordLines(*window).isEmpty()) << "no section before the modules are known";
    WaitUntilDiscovered();
    ASSERT_TRUE(SpinEventLoopUntil([&] { return DataLines().size() >= 2; }));
    EXPECT_EQ(::RecordLines(*window)[0].section(';', 2), " I.1.V; I.1.T; I.2.T; II.1.T");
    for (const QStringList& line : DataLines()) {
        ASSERT_EQ(line.size(), 5);
        for (int i = 1; i < 5; ++i)
            EXPECT_FALSE(std::isnan(line[i].trimmed().toDouble())) << line.join("; ").toStdString();
    }
    EXPECT_TRUE(dialogs.Messages.empty());
}

// A recording asked for during the discovery always ends somewhere: when the discovery ends with no
// module (a question of it dropped after another command timed out, or none fitted), the recording stops
// as one with no module stops at a tick, told in a box and the log, with no section begun.
struct CutShortCase {
    const char* name;
    bool dropped;           // else the configuration says no module is fitted
    std::vector<int> boxes; // messages of the message list
};

class DiscoveryWithoutModules : public OnTheSimulator, public ::testing::WithParamInterface<CutShortCase> {};

TEST_P(DiscoveryWithoutModules, StopsARecordingStartedDuringIt)
{
    const CutShortCase& c = GetParam();
    PlugInstrument(600);
    AddFault("no such command", vrxsim::Trigger::Always(), MakeFault(vrxsim::FaultKind::Silence));
    if (!c.dropped)
        AddFault("cfg?", vrxsim::Trigger::Always(), MakeFault(vrxsim::FaultKind::Replace, "0"));
    OpenWindow(300);
    ASSERT_TRUE(SpinEventLoopUntil([&] { return window->protocol().IsConnected(); }));
    window->RecordBtnClick();
    ASSERT_TRUE(window->recorder().SectionPending());
    if (c.dropped) // as the console sends it; the instrument never answers
        window->protocol().SendRaw("no such command\n", [](int, QByteArray&, int) {});
    ASSERT_TRUE(SpinEventLoopUntil([&] { return !window->recorder().Recording(); }, 5000));
    EXPECT_EQ(window->connection().DiscoveryState(),
              c.dropped ? Connection::Discovery::Failed : Connection::Discovery::Done);
    EXPECT_TRUE(::RecordLines(*window).isEmpty()) << "no section begun";
    EXPECT_FALSE(window->recordFiles().Modified());
    QStringList boxes;
    for (int message : c.boxes)
        boxes << AppString(message);
    ASSERT_TRUE(SpinEventLoopUntil([&] { return Boxes().size() >= boxes.size(); }));
    EXPECT_EQ(Boxes(), boxes);
    EXPECT_EQ(LogLinesWith(*window, "Recording stopped: no module to poll").size(), 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, DiscoveryWithoutModules,
                         ::testing::Values(CutShortCase{"QuestionDropped", true, {36, 12}},
                                           CutShortCase{"NoModuleFitted", false, {12}}),
                         [](const auto& info) { return std::string(info.param.name); });

// The time of a data line ("d;hh:nn:ss") in seconds.
double SecondsOf(const QString& time)
{
    const QTime clock = QTime::fromString(time.section(u';', 1), QStringLiteral("hh:mm:ss"));
    return time.section(u';', 0, 0).toInt() * SecsPerDay + clock.msecsSinceStartOfDay() / 1000.0;
}

struct LongQuestionCase {
    const char* name;
    int answer;
};

void PrintTo(const LongQuestionCase& c, std::ostream* os)
{
    *os << c.name;
}

class ClosingSaveQuestion : public OnTheSimulator, public ::testing::WithParamInterface<LongQuestionCase> {};

// Closing the window, the record's file changed by another program since it was saved: the question about
// that file may wait long for its answer. The recording goes on meanwhile, so that the record has no hole
// however long it waited. Esc keeps the window open and recording; Yes writes every line the window then
// shows, those recorded while the question waited included, and the window closes.
TEST_P(ClosingSaveQuestion, LeavesNoHoleInTheRecord)
{
    const LongQuestionCase& c = GetParam();
    PlugInstrument(0);
    OpenWindow();
    WaitUntilDiscovered();
    window->show();
    RecordLines(2);
    const QString path = dir.filePath("run.vrx");
    dialogs.FileAnswers.push_back(AnsweringDialogService::FileAnswer{path});
    window->recordFiles().SaveActionExecute();
    ASSERT_TRUE(SpinEventLoopUntil([&] { return !window->recordFiles().Saving(); }));
    const QByteArray other = "1;01:00:06;  1.00001;  2.00001;  3.00001;  4.00001\r\n";
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::Append));
        ASSERT_EQ(file.write(other), other.size());
    }
    const QByteArray changed = ReadFile(path);
    RecordLines(static_cast<int>(DataLines().size()) + 1);

    dialogs.MessageResults.push_back(mrYes); // save the changes
    dialogs.MessageResults.push_back(c.answer);
    size_t recordedWhileAsked = 0;
    dialogs.WhileShown.push_back({QStringLiteral("message: This file was changed by another program"), [&] {
                                      // Ten seconds in front of the question, on the window's clock.
                                      const size_t before = DataLines().size();
                                      bool lineEachSecond = true;
                                      for (size_t second = 1; second <= 10; ++second) {
                                          clockOffset += 1 / SecsPerDay;
                                          // Once a second has passed without a line, the others pass without waiting
                                          // for one.
                                          lineEachSecond = lineEachSecond && SpinEventLoopUntil([&] {
                                                               return DataLines().size() >= before + second;
                                                           });
                                      }
                                      recordedWhileAsked = DataLines().size() - before;
                                  }});
    window->close();
    ASSERT_TRUE(SpinEventLoopUntil([&] { return !window->recordFiles().Saving(); }, 20000));
    EXPECT_GE(recordedWhileAsked, 10u) << "recorded while the question waited";
    EXPECT_EQ(dialogs.Journal.filter(QStringLiteral("message: Data was modified")).size(), 1);

    if (c.answer == mrYes) {
        EXPECT_FALSE(window->isVisible());
        EXPECT_EQ(ReadFile(path), (::RecordLines(*window).join("\r\n") + "\r\n").toLatin1());
    } else {
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(ReadFile(path), changed) << "nothing saved";
        ASSERT_TRUE(window->recorder().Recording());
        EXPECT_TRUE(window->DataTimer->Enabled());
        RecordLines(static_cast<int>(DataLines().size()) + 2);
    }
    EXPECT_EQ(::RecordLines(*window).filter(QStringLiteral(">;")).size(), 1) << "one section";
    const std::vector<QStringList> lines = DataLines();
    for (size_t i = 1; i < lines.size(); ++i)
        EXPECT_LT(SecondsOf(lines[i][0]) - SecondsOf(lines[i - 1][0]), 5)
            << lines[i - 1][0].toStdString() << " to " << lines[i][0].toStdString();
}

INSTANTIATE_TEST_SUITE_P(Cases, ClosingSaveQuestion,
                         ::testing::Values(LongQuestionCase{"EscKeepsTheWindowRecording", mrCancel},
                                           LongQuestionCase{"YesSavesEveryLineShown", mrYes}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
