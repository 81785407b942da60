// Engine overhead per exchange: a measurement command built, queued and written, the instrument's reply
// delivered as a padded input report and the handler called. The in-memory device answers at once, so
// the figure is the engine's own cost; the USB link needs at least 1 ms per report on top of it.

#include "protocol/Vrx.h"
#include "support/TestHidDevice.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

namespace {

void BM_EngineRoundTrip(benchmark::State& state)
{
    TestHidDevice device;
    Vrx vrx;
    vrx.SetDevice(&device);
    QByteArray reply(1, '\0');
    reply.append("20.5123 107.99252 0\r\n");
    reply.append(device.inputReportLength - reply.size(), '\0');

    int64_t handled = 0;
    const Vrx::ReplyHandler handler = [&handled](int status, QByteArray& text, int) {
        handled += status == Vrx::Ok && !text.isEmpty();
    };
    for (auto _ : state) {
        vrx.Meas(2, 3, handler, 3);
        // The reply arrives once the write has returned, as it would from the reader.
        device.Deliver(reply);
        device.ClearWritten();
    }
    if (handled != state.iterations())
        state.SkipWithError("a reply did not reach its handler");
    state.SetItemsProcessed(handled);
}
BENCHMARK(BM_EngineRoundTrip);

} // namespace

int main(int argc, char** argv)
{
    // The engine's reply time-out is a Qt timer, which needs the application's event dispatcher.
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
