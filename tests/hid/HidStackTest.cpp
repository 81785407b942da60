/*
 * Shared fixture code for the HID stack tests over the simulated bus. SetUp points the stack's HID
 * library at the simulator and clears simulator state and pending monitor signals, and TearDown
 * releases the controller before clearing them again. Tests plug identities built by
 * InstrumentIdentity, then call StartController and WaitForArrivals, whose arrival handler checks
 * out the first device with a matching product name into checkedOut. DescribedDeviceTest::Connect
 * chains these steps for a device that carries a given report descriptor.
 */
#include "HidStackTest.h"

#include "platform/hidplatform.h"
#include "support/EventLoop.h"

#include <QtGlobal>

hidsim_identity InstrumentIdentity(const char* serial)
{
    // Zero-initialised, so a field not set here, such as the descriptor, stays empty unless a
    // caller fills it.
    hidsim_identity id{};
    id.manufacturer = "norvad";
    id.product = "vrx";
    id.serial = serial;
    id.vendor_id = 0x1234;
    id.product_id = 0x5678;
    id.version = 0x0100;
    id.input_report_length = 65;
    id.output_report_length = 65;
    id.numbered_reports = 0;
    return id;
}

std::vector<uint8_t> Bytes(const char* text)
{
    std::vector<uint8_t> bytes;
    // Stops at the terminating zero and leaves it out, so Bytes("next") gives four bytes.
    for (const char* c = text; *c != 0; ++c)
        bytes.push_back(static_cast<uint8_t>(*c));
    return bytes;
}

THidDevice* AsDevice(HidDevice* device)
{
    // Null if the device is not a THidDevice.
    return dynamic_cast<THidDevice*>(device);
}

void HidStackTest::SetUp()
{
    // Set before any controller is created, so that the stack loads the simulator library.
    qputenv("VRX_HID_LIBRARY", VRX_HIDSIM_LIBRARY);
    hidsim_reset();
    // Whatever earlier tests signalled is no news for this one.
    vrxhid_monitor_drain();
}

void HidStackTest::TearDown()
{
    // The controller and its devices are released first, and then the simulator and the monitor
    // are cleared so that the next test starts with no devices and no signals.
    controller.reset();
    hidsim_reset();
    vrxhid_monitor_drain();
}

int HidStackTest::Plug(const hidsim_identity& identity)
{
    const int device = hidsim_plug(&identity);
    EXPECT_GT(device, 0);
    return device;
}

void HidStackTest::StartController(const QString& checkOutProduct)
{
    controller = std::make_unique<THidDeviceController>();
    controller->SetOnArrival([this, checkOutProduct](HidDevice* device) {
        arrivals.push_back(device->ProductName());
        // Only the first matching arrival is checked out. An empty product name turns check-out
        // off.
        if (!checkOutProduct.isEmpty() && checkedOut == nullptr)
            controller->CheckOutByProductName(checkedOut, checkOutProduct);
    });
    controller->SetOnRemoval([this](HidDevice* device) { removals.push_back(device->ProductName()); });
    controller->SetOnDeviceChange([this](THidDeviceController*) { ++deviceChanges; });
}

void HidStackTest::WaitForArrivals(size_t count)
{
    // Arrivals alone are not enough: the wait also needs at least one device-change callback.
    ASSERT_TRUE(SpinEventLoopUntil([&] { return arrivals.size() >= count && deviceChanges > 0; }));
}

void DescribedDeviceTest::Connect(const hiddescriptors::Bytes& descriptor)
{
    hidsim_identity identity = InstrumentIdentity();
    // The identity holds a pointer into descriptor, not a copy of it.
    identity.descriptor = descriptor.data();
    identity.descriptor_size = static_cast<uint32_t>(descriptor.size());
    device = Plug(identity);
    far = std::make_unique<HidSimFarEnd>(device);
    StartController();
    WaitForArrivals(1);
    ASSERT_NE(checkedOut, nullptr);
    dev = AsDevice(checkedOut);
}
