// Recording from the simulated instrument into record files and back.

#include "SimulatorFixture.h"

#include "mainwin/AppStrings.h"
#include "session/ChannelRows.h"
#include "support/EventLoop.h"
#include "ui/ChartSeries.h"

#include <QFile>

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

} // namespace
