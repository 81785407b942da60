/*
 * Fixture helpers for running the main window against the simulated HID instrument. SetUp routes
 * the HID layer to the simulator library, clears simulator state and writes the test settings. A
 * test then calls PlugInstrument, adds faults through AddFault, and opens the window with
 * OpenWindow, which starts discovery. WaitUntilDiscovered, RecordLines, DataLines and Boxes read
 * the outcome. TearDown closes the window before it stops the driver.
 */
#include "SimulatorFixture.h"

#include "hidsim/hidsim.h"
#include "platform/hidplatform.h"
#include "support/EventLoop.h"

#include <QFile>

vrxsim::Fault MakeFault(vrxsim::FaultKind kind, std::string text)
{
    vrxsim::Fault fault;
    fault.kind = kind;
    fault.text = std::move(text);
    return fault;
}

void OnTheSimulator::SetUp()
{
    // This is set before anything opens the HID layer, so the window talks to the simulator
    // library.
    qputenv("VRX_HID_LIBRARY", VRX_HIDSIM_LIBRARY);
    // Resetting the simulator and draining the monitor first keeps devices and events left by an
    // earlier test out of this one.
    hidsim_reset();
    vrxhid_monitor_drain();
    MainWindowTest::SetUp();
    // Log on, a short poll period; I.1 V and T, I.2 T, II.1 T polled.
    WriteSettings("[App]\nLog=1\nPollTime=100\n[Channel1]\nActive=1\n[Channel2]\nActive=1\n[Channel4]\nActive=1\n"
                  "[Channel8]\nActive=1\n");
}

void OnTheSimulator::TearDown()
{
    // The window is closed while the simulated device still exists; only then is the driver
    // stopped.
    CloseWindow();
    if (driver)
        driver->Stop();
    driver.reset();
    hidsim_reset();
    vrxhid_monitor_drain();
}

void OnTheSimulator::PlugInstrument(int64_t bootMs)
{
    vrxsim::InstrumentConfig config = vrxsim::DemoConfig();
    config.bootMs = bootMs;
    // Any earlier driver is replaced. A test that builds its own driver stores it in driver, so
    // TearDown stops it too.
    driver = std::make_unique<vrxsim::HidSimDriver>(config);
    ASSERT_TRUE(driver->Plug());
    driver->Start();
}

void OnTheSimulator::OpenWindow(unsigned replyTimeoutMs)
{
    MainFrmOptions options = Options();
    options.replyTimeoutMs = replyTimeoutMs;
    options.connectDelayMs = 50;
    // clockOffset is counted in days. Adding it to Now() lets a test move the window's clock
    // forward without waiting.
    options.clock = [this] { return Now() + clockOffset; };
    // Automatic saves stay in the test's folder.
    options.autosaveDir = dir.path();
    Open(options);
}

void OnTheSimulator::WaitUntilDiscovered()
{
    ASSERT_TRUE(SpinEventLoopUntil(
        [this] {
            return window->protocol().IsConnected() &&
                   window->connection().DiscoveryState() == Connection::Discovery::Done;
        },
        10000));
}

void OnTheSimulator::AddFault(const std::string& pattern, vrxsim::Trigger trigger, vrxsim::Fault fault)
{
    driver->With([&](vrxsim::InstrumentEndpoint& endpoint) { endpoint.Faults().Add(pattern, trigger, fault); });
}

void OnTheSimulator::RecordLines(int lines)
{
    if (!window->recorder().Recording())
        window->RecordBtnClick();
    ASSERT_TRUE(window->recorder().Recording());
    ASSERT_TRUE(SpinEventLoopUntil([&] { return static_cast<int>(DataLines().size()) >= lines; }, 10000));
}

std::vector<QStringList> OnTheSimulator::DataLines() const
{
    std::vector<QStringList> lines;
    // Lines starting with ">;" are headers and are skipped. Each data line is split into its "; "
    // separated fields.
    for (const QString& line : ::RecordLines(*window))
        if (!line.startsWith(QLatin1String(">;")))
            lines.push_back(line.split(QStringLiteral("; ")));
    return lines;
}

QStringList OnTheSimulator::Boxes() const
{
    QStringList texts;
    for (const TMessageBoxRequest& box : dialogs.Messages)
        texts << box.Text;
    return texts;
}
