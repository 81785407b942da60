// A question about the instrument itself (deleting its calibration log, writing coefficients into it)
// against the simulated instrument: the question runs a nested event loop, in which the instrument asked
// about may leave and another one be connected in its place before the user answers.

#include "SimulatorFixture.h"

#include "mainwin/AppStrings.h"
#include "protocol/HidDevice.h"
#include "support/EventLoop.h"

#include <QFile>

namespace {

enum class InstrumentAction { CalibrationLogDelete, CoefficientRestore, CalculatorCoefficientWrite };

struct ReplacedCase {
    const char* name;
    InstrumentAction action;
    int question;        // of the message list
    const char* command; // what would reach the instrument
};

void PrintTo(const ReplacedCase& c, std::ostream* os)
{
    *os << c.name;
}

class InstrumentReplacedBehind : public OnTheSimulator, public ::testing::WithParamInterface<ReplacedCase> {
protected:
    void TearDown() override
    {
        window.reset();
        if (other)
            other->Stop();
        other.reset();
        OnTheSimulator::TearDown();
    }

    // The instrument asked about leaves; another one comes and is connected in its place.
    void Replace()
    {
        driver->Unplug();
        ASSERT_TRUE(SpinEventLoopUntil([this] { return window->connection().Devices().empty(); }));
        vrxsim::DeviceIdentity identity;
        identity.serial = "VRX00200";
        vrxsim::InstrumentConfig config = vrxsim::DemoConfig();
        config.bootMs = 0;
        config.serial = "VRX00200";
        other = std::make_unique<vrxsim::HidSimDriver>(config, vrxsim::EndpointOptions{}, identity);
        ASSERT_TRUE(other->Plug());
        other->Start();
        WaitUntilDiscovered();
        ASSERT_EQ(window->protocol().GetDevice()->SerialNumber(), "VRX00200");
    }

    std::vector<std::string> ReceivedByTheOther(const std::string& part) const
    {
        std::vector<std::string> commands;
        other->With([&](vrxsim::InstrumentEndpoint& endpoint) {
            for (const std::string& command : endpoint.Received())
                if (command.find(part) != std::string::npos)
                    commands.push_back(command);
        });
        return commands;
    }

    std::unique_ptr<vrxsim::HidSimDriver> other;
};

// What the user agreed to was for the instrument connected when asked: nothing of it goes to the one
// connected when the answer comes, and the user is told.
TEST_P(InstrumentReplacedBehind, NothingAskedAboutTheFirstReachesIt)
{
    const ReplacedCase& c = GetParam();
    PlugInstrument(0);
    OpenWindow(400);
    WaitUntilDiscovered();
    window->show();
    dialogs.WhileShown.push_back({QStringLiteral("message: ") + AppString(c.question), [this] { Replace(); }});
    dialogs.MessageResults.push_back(mrYes);
    switch (c.action) {
    case InstrumentAction::CalibrationLogDelete:
        window->calibrationPage().ClbLogDeleteBtnClick();
        break;
    case InstrumentAction::CoefficientRestore: {
        // A backup of another instrument: asked before it is written.
        const QString path = dir.filePath(QStringLiteral("backup.txt"));
        QFile backup(path);
        ASSERT_TRUE(backup.open(QIODevice::WriteOnly));
        backup.write("VRX00999, U0001\r\n1: 1.0 2.0 3.0\r\n");
        backup.close();
        dialogs.FileAnswers.push_back(AnsweringDialogService::FileAnswer{path});
        window->calibrationPage().ClbCoefWriteBtnClick();
        break;
    }
    case InstrumentAction::CalculatorCoefficientWrite:
        ASSERT_FALSE(window->GetKvluModuleNumbers().empty());
        window->WriteSensorCoefs({"100", "3.9083E-3", "-5.775E-7", "0"}, window->GetKvluModuleNumbers().front(), 1);
        break;
    }
    ASSERT_TRUE(dialogs.WhileShown.empty()) << "the question was shown";
    ASSERT_TRUE(other);
    // Whatever was sent would have been answered by now.
    bool answered = false;
    window->protocol().SendRaw("*idn?\n", [&](int, QByteArray&, int) { answered = true; });
    ASSERT_TRUE(SpinEventLoopUntil([&] { return answered; }));
    EXPECT_TRUE(ReceivedByTheOther(c.command).empty());
    EXPECT_EQ(Boxes().filter(QStringLiteral("disconnected while the question was open: nothing was sent")).size(), 1);
    EXPECT_FALSE(window->calibrationPage().Busy());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InstrumentReplacedBehind,
    ::testing::Values(ReplacedCase{"CalibrationLogDelete", InstrumentAction::CalibrationLogDelete, 49, "mem:log:clr"},
                      ReplacedCase{"CoefficientRestore", InstrumentAction::CoefficientRestore, 48, "mem:allcoef "},
                      ReplacedCase{"CalculatorCoefficientWrite", InstrumentAction::CalculatorCoefficientWrite, 45,
                                   ":coef"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
