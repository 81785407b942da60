// Round trips of the protocol engine through the whole HID stack (controller, device object, reader
// thread, simulated bus) against a far end that answers each command at once. Goal: at least 20,000
// round trips per second, far below the 1 ms a USB full-speed HID exchange takes.

#include "hid/HidDeviceController.h"
#include "hidsim/HidSimResponder.h"
#include "protocol/Vrx.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

namespace {

void SpinUntil(const bool& done)
{
    while (!done)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

void BM_FullStackRoundTrip(benchmark::State& state)
{
    qputenv("VRX_HID_LIBRARY", VRX_HIDSIM_LIBRARY);
    hidsim_reset();
    hidsim_identity identity{};
    identity.manufacturer = "norvad";
    identity.product = "vrx";
    identity.serial = "VRX00123";
    identity.input_report_length = 65;
    identity.output_report_length = 65;
    const int device = hidsim_plug(&identity);
    HidSimResponder responder(device, 65, [](const std::string&) { return std::string("20.1234\r\n"); });

    THidDeviceController controller;
    HidDevice* instrument = nullptr;
    bool arrived = false;
    controller.SetOnArrival([&](HidDevice*) { arrived = controller.CheckOutByProductName(instrument, "vrx"); });
    SpinUntil(arrived);

    Vrx engine;
    engine.SetDevice(instrument);
    bool answered = false;
    const Vrx::ReplyHandler handler = [&](int status, QByteArray&, int) {
        if (status != Vrx::Ok)
            state.SkipWithError("the round trip failed");
        answered = true;
    };
    for (auto _ : state) {
        answered = false;
        engine.Meas(1, 1, handler, 0);
        SpinUntil(answered);
    }
    state.SetItemsProcessed(state.iterations());
    engine.SetDevice(nullptr);
    controller.CheckIn(instrument);
}
BENCHMARK(BM_FullStackRoundTrip)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
