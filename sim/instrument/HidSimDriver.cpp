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
constexpr int64_t kIdleWaitMs = 50;

} // namespace

HidSimDriver::HidSimDriver(InstrumentConfig config, EndpointOptions options, DeviceIdentity identity)
    : config_(config),
      instrument_(std::move(config), clock_),
      endpoint_(instrument_, clock_, std::move(options)),
      identity_(std::move(identity)),
      wake_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC))
{
    if (identity_.serial.empty())
        identity_.serial = config_.serial;
}

HidSimDriver::~HidSimDriver()
{
    Stop();
    second_.reset();
    std::lock_guard lock(mutex_);
    UnplugLocked();
    if (wake_ >= 0)
        ::close(wake_);
}

bool HidSimDriver::Plug()
{
    std::lock_guard lock(mutex_);
    PlugLocked();
    return device_ > 0;
}

void HidSimDriver::PlugLocked()
{
    if (device_ > 0)
        return;
    const ReportShape& shape = endpoint_.Options().shape;
    hidsim_identity id{};
    id.manufacturer = identity_.manufacturer.c_str();
    id.product = identity_.product.c_str();
    id.serial = identity_.serial.c_str();
    id.vendor_id = identity_.vendorId;
    id.product_id = identity_.productId;
    id.version = identity_.version;
    id.input_report_length = shape.inputReportLength;
    id.output_report_length = identity_.outputReportLength;
    id.numbered_reports = shape.numbered ? 1 : 0;
    const int device = hidsim_plug(&id);
    if (device <= 0)
        return;
    const int far = hidsim_far_fd(device);
    if (far < 0) {
        hidsim_unplug(device);
        return;
    }
    device_ = device;
    far_ = far;
    endpoint_.Attached();
}

void HidSimDriver::Unplug()
{
    std::lock_guard lock(mutex_);
    UnplugLocked();
}

void HidSimDriver::UnplugLocked()
{
    if (device_ > 0)
        hidsim_unplug(device_);
    if (far_ >= 0)
        ::close(far_);
    device_ = -1;
    far_ = -1;
    endpoint_.Detached();
}

bool HidSimDriver::Plugged() const
{
    std::lock_guard lock(mutex_);
    return device_ > 0;
}

int HidSimDriver::DeviceId() const
{
    std::lock_guard lock(mutex_);
    return device_;
}

void HidSimDriver::ReadReports()
{
    std::vector<uint8_t> report(kMaxReport);
    while (far_ >= 0) {
        const ssize_t n = ::recv(far_, report.data(), report.size(), MSG_DONTWAIT);
        if (n > 0) {
            endpoint_.OnOutputReport(report.data(), static_cast<size_t>(n));
            continue;
        }
        if (n == 0) {
            // The node hung up: somebody took the device off the bus.
            ::close(far_);
            far_ = -1;
            device_ = -1;
            endpoint_.Detached();
        }
        return;
    }
}

void HidSimDriver::CarryOut(EndpointEvent& event)
{
    switch (event.kind) {
    case EndpointEvent::Kind::Input:
        if (far_ >= 0)
            ::send(far_, event.report.data(), event.report.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        break;
    case EndpointEvent::Kind::Unplug:
        UnplugLocked();
        break;
    case EndpointEvent::Kind::Replug:
        PlugLocked();
        break;
    case EndpointEvent::Kind::FailWrites:
        if (device_ > 0)
            hidsim_fail_writes(device_, event.count);
        break;
    case EndpointEvent::Kind::PlugSecond:
        if (!second_) {
            InstrumentConfig config = config_;
            config.serial += "-2";
            config.seed += 1;
            // A plain instrument: the first one's fault rules would have it bring a third.
            EndpointOptions options = endpoint_.Options();
            options.faults.clear();
            second_ = std::make_unique<HidSimDriver>(config, options);
            second_->Clock().Set(clock_.NowMs());
            second_->Plug();
            if (running_)
                second_->Start();
        }
        break;
    }
}

void HidSimDriver::Step()
{
    {
        std::lock_guard lock(mutex_);
        ReadReports();
        for (EndpointEvent& event : endpoint_.TakeDue())
            CarryOut(event);
    }
    if (second_ && !running_) {
        second_->Clock().Set(clock_.NowMs());
        second_->Step();
    }
}

int64_t HidSimDriver::RealNowMs() const
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void HidSimDriver::Start()
{
    if (running_.exchange(true))
        return;
    startMs_ = RealNowMs() - clock_.NowMs();
    thread_ = std::thread([this] { Run(); });
}

void HidSimDriver::Stop()
{
    if (!running_.exchange(false))
        return;
    const uint64_t one = 1;
    if (::write(wake_, &one, sizeof one) < 0) {
        // The thread also wakes by itself within kIdleWaitMs.
    }
    thread_.join();
    if (second_)
        second_->Stop();
}

void HidSimDriver::Run()
{
    while (running_) {
        int64_t waitMs = kIdleWaitMs;
        int far = -1;
        {
            std::lock_guard lock(mutex_);
            clock_.Set(RealNowMs() - startMs_);
            if (const auto next = endpoint_.NextDueMs())
                waitMs = std::clamp<int64_t>(*next - clock_.NowMs(), 0, kIdleWaitMs);
            far = far_;
        }
        pollfd fds[2] = {{wake_, POLLIN, 0}, {far, POLLIN, 0}};
        ::poll(fds, far >= 0 ? 2 : 1, static_cast<int>(waitMs));
        if (fds[0].revents & POLLIN) {
            uint64_t drained = 0;
            if (::read(wake_, &drained, sizeof drained) < 0) {
                // Nothing to drain.
            }
        }
        std::lock_guard lock(mutex_);
        clock_.Set(RealNowMs() - startMs_);
        ReadReports();
        for (EndpointEvent& event : endpoint_.TakeDue())
            CarryOut(event);
    }
}

} // namespace vrxsim
