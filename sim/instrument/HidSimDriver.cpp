/*
 * Connects an Instrument and its InstrumentEndpoint to a hidsim device. Plugging creates the
 * device and keeps a socket to its far end. ReadReports hands each output report read there to the
 * endpoint, and CarryOut performs the endpoint's queued events as they fall due. Step does one
 * such round under m_mutex on the test's clock. Start instead runs Run on a thread, which sets the
 * clock from steady_clock and waits in poll on the far socket and an eventfd that Stop writes to.
 * A PlugSecond event can create a second driver, owned here and stepped, started and stopped along
 * with this one.
 */
#include "instrument/HidSimDriver.h"

#include "hidsim/hidsim.h"

#include <algorithm>
#include <chrono>
#include <vector>

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace vrxsim {

namespace {

constexpr size_t kMaxReport = 65536;
// Run never waits longer than this, so Stop and newly due events are noticed within this time even
// if the eventfd write fails.
constexpr int64_t kIdleWaitMs = 50;

} // namespace

// Members are built in declaration order. So m_config copies config before m_instrument takes it
// by move, and m_clock exists before the instrument and endpoint store references to it.
HidSimDriver::HidSimDriver(InstrumentConfig config, EndpointOptions options, DeviceIdentity identity)
    : m_config(config),
      m_instrument(std::move(config), m_clock),
      m_endpoint(m_instrument, m_clock, std::move(options)),
      m_identity(std::move(identity)),
      m_wake(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC))
{
    if (m_identity.serial.empty())
        m_identity.serial = m_config.serial;
}

HidSimDriver::~HidSimDriver()
{
    // The thread is stopped before anything is torn down, so it no longer touches the device or
    // the endpoint. The second driver's destructor stops its own thread.
    Stop();
    m_second.reset();
    std::lock_guard lock(m_mutex);
    UnplugLocked();
    if (m_wake >= 0)
        ::close(m_wake);
}

bool HidSimDriver::Plug()
{
    std::lock_guard lock(m_mutex);
    PlugLocked();
    return m_device > 0;
}

void HidSimDriver::PlugLocked()
{
    // Plugging an already plugged device does nothing.
    if (m_device > 0)
        return;
    const ReportShape& shape = m_endpoint.Options().shape;
    hidsim_identity id{};
    id.manufacturer = m_identity.manufacturer.c_str();
    id.product = m_identity.product.c_str();
    id.serial = m_identity.serial.c_str();
    id.vendor_id = m_identity.vendorId;
    id.product_id = m_identity.productId;
    id.version = m_identity.version;
    id.input_report_length = shape.inputReportLength;
    id.output_report_length = m_identity.outputReportLength;
    id.numbered_reports = shape.numbered ? 1 : 0;
    const int device = hidsim_plug(&id);
    if (device <= 0)
        return;
    const int far = hidsim_far_fd(device);
    // Without a far end the device is taken off the bus again, so m_device and m_far are either
    // both set or both unset.
    if (far < 0) {
        hidsim_unplug(device);
        return;
    }
    m_device = device;
    m_far = far;
    // Attached power-cycles the instrument model, so the modules boot again on every plug and
    // replug.
    m_endpoint.Attached();
}

void HidSimDriver::Unplug()
{
    std::lock_guard lock(m_mutex);
    UnplugLocked();
}

void HidSimDriver::UnplugLocked()
{
    // Also works when nothing is plugged: it closes only what is open, but still calls Detached,
    // which drops queued input reports.
    if (m_device > 0)
        hidsim_unplug(m_device);
    if (m_far >= 0)
        ::close(m_far);
    m_device = -1;
    m_far = -1;
    m_endpoint.Detached();
}

bool HidSimDriver::Plugged() const
{
    std::lock_guard lock(m_mutex);
    return m_device > 0;
}

int HidSimDriver::DeviceId() const
{
    std::lock_guard lock(m_mutex);
    return m_device;
}

void HidSimDriver::ReadReports()
{
    std::vector<uint8_t> report(kMaxReport);
    // Drains every waiting report without blocking. A negative result (nothing left, or an error)
    // ends the call; 0 also ends it, after detaching.
    while (m_far >= 0) {
        const ssize_t n = ::recv(m_far, report.data(), report.size(), MSG_DONTWAIT);
        if (n > 0) {
            m_endpoint.OnOutputReport(report.data(), static_cast<size_t>(n));
            continue;
        }
        if (n == 0) {
            // The node hung up: somebody took the device off the bus.
            ::close(m_far);
            m_far = -1;
            m_device = -1;
            m_endpoint.Detached();
        }
        return;
    }
}

void HidSimDriver::CarryOut(EndpointEvent& event)
{
    switch (event.kind) {
    case EndpointEvent::Kind::Input:
        // A reply that falls due while unplugged is dropped. MSG_NOSIGNAL keeps a closed far end
        // from raising SIGPIPE.
        if (m_far >= 0)
            ::send(m_far, event.report.data(), event.report.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        break;
    case EndpointEvent::Kind::Unplug:
        UnplugLocked();
        break;
    case EndpointEvent::Kind::Replug:
        PlugLocked();
        break;
    case EndpointEvent::Kind::FailWrites:
        if (m_device > 0)
            hidsim_fail_writes(m_device, event.count);
        break;
    case EndpointEvent::Kind::PlugSecond:
        // Only one second instrument is ever created; later PlugSecond events do nothing.
        if (!m_second) {
            InstrumentConfig config = m_config;
            // A different serial and seed make the second instrument distinguishable on the bus
            // and in its readings.
            config.serial += "-2";
            config.seed += 1;
            // A plain instrument: the first one's fault rules would have it bring a third.
            EndpointOptions options = m_endpoint.Options();
            options.faults.clear();
            m_second = std::make_unique<HidSimDriver>(config, options);
            m_second->Clock().Set(m_clock.NowMs());
            m_second->Plug();
            // With a thread running, the second driver gets its own; otherwise Step drives it on
            // this driver's clock.
            if (m_running)
                m_second->Start();
        }
        break;
    }
}

void HidSimDriver::Step()
{
    {
        std::lock_guard lock(m_mutex);
        ReadReports();
        for (EndpointEvent& event : m_endpoint.TakeDue())
            CarryOut(event);
    }
    // The lock is released first. The second driver locks only its own mutex.
    if (m_second && !m_running) {
        m_second->Clock().Set(m_clock.NowMs());
        m_second->Step();
    }
}

int64_t HidSimDriver::RealNowMs() const
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void HidSimDriver::Start()
{
    if (m_running.exchange(true))
        return;
    // Chosen so the clock continues from its current value. For example, with the clock at 5000
    // and real time at 100000, m_startMs is 95000, and Run then sets the clock to real time minus
    // 95000.
    m_startMs = RealNowMs() - m_clock.NowMs();
    m_thread = std::thread([this] { Run(); });
}

void HidSimDriver::Stop()
{
    if (!m_running.exchange(false))
        return;
    const uint64_t one = 1;
    if (::write(m_wake, &one, sizeof one) < 0) {
        // The thread also wakes by itself within kIdleWaitMs.
    }
    m_thread.join();
    if (m_second)
        m_second->Stop();
}

void HidSimDriver::Run()
{
    while (m_running) {
        // Each round sets the clock and waits until the next pending event, clamped to
        // 0..kIdleWaitMs. The poll runs without the lock, so With() and the test can use the
        // endpoint meanwhile.
        int64_t waitMs = kIdleWaitMs;
        int far = -1;
        {
            std::lock_guard lock(m_mutex);
            m_clock.Set(RealNowMs() - m_startMs);
            if (const auto next = m_endpoint.NextDueMs())
                waitMs = std::clamp<int64_t>(*next - m_clock.NowMs(), 0, kIdleWaitMs);
            far = m_far;
        }
        pollfd fds[2] = {{m_wake, POLLIN, 0}, {far, POLLIN, 0}};
        ::poll(fds, far >= 0 ? 2 : 1, static_cast<int>(waitMs));
        if (fds[0].revents & POLLIN) {
            uint64_t drained = 0;
            if (::read(m_wake, &drained, sizeof drained) < 0) {
                // Nothing to drain.
            }
        }
        // Same work as Step, after the clock has caught up with the time spent in poll.
        std::lock_guard lock(m_mutex);
        m_clock.Set(RealNowMs() - m_startMs);
        ReadReports();
        for (EndpointEvent& event : m_endpoint.TakeDue())
            CarryOut(event);
    }
}

} // namespace vrxsim
