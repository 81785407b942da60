// The controller over the simulated bus: when devices arrive, what an unplug does to a device that is
// lent out, nodes that refuse to open, and changes that come while another one is handled.

#include "HidStackTest.h"

#include "hid/HidBinding.h"
#include "platform/hidplatform.h"
#include "support/EventLoop.h"

#include <QCoreApplication>
#include <QMetaProperty>
#include <QUuid>
#include <QVariant>

#include <cerrno>

namespace {

// The other identity fields come from InstrumentIdentity unchanged, so devices made here share
// their ids. The CountByID test further down counts three of them under one pair.
hidsim_identity Named(const char* product, const char* vendor = "norvad")
{
    hidsim_identity id = InstrumentIdentity();
    id.product = product;
    id.manufacturer = vendor;
    return id;
}

} // namespace

TEST_F(HidStackTest, DevicesPresentAtStartArriveInEnumerationOrderOnlyOnceTheEventLoopRuns)
{
    Plug(Named("first"));
    Plug(Named("second"));
    Plug(Named("third"));
    StartController(QString());
    // StartController delivers nothing itself: the first enumeration waits for the event loop.
    EXPECT_TRUE(arrivals.empty());
    EXPECT_EQ(deviceChanges, 0);

    WaitForArrivals(3);
    EXPECT_EQ(arrivals, (std::vector<QString>{"first", "second", "third"}));
    // One device change covers the whole first enumeration, whatever number of devices it finds.
    EXPECT_EQ(deviceChanges, 1);
    EXPECT_EQ(controller->NumCheckedInDevices(), 3);
}

TEST_F(HidStackTest, AnEmptyBusStillGivesOneDeviceChangeAndAChangeOfNothingGivesNone)
{
    StartController();
    ASSERT_TRUE(SpinEventLoopUntil([&] { return deviceChanges == 1; }));
    // A direct DeviceChange runs the handler at once, so the count is 2 without spinning the loop.
    controller->DeviceChange(); // the first enumeration's reason still holds
    EXPECT_EQ(deviceChanges, 2);

    // A signal that changes nothing on the bus: another device comes and goes before the loop looks.
    hidsim_unplug(Plug(Named("passing")));
    bool marker = false;
    // A queued marker: once it has run, the loop has turned at least once after the plug and
    // unplug.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [&] { marker = true; }, Qt::QueuedConnection);
    ASSERT_TRUE(SpinEventLoopUntil([&] { return marker; }));
    // A further 100 ms must pass with no device change counted.
    EXPECT_FALSE(SpinEventLoopUntil([&] { return deviceChanges > 2; }, 100));
    EXPECT_TRUE(arrivals.empty());
}

TEST_F(HidStackTest, ANewDeviceChangeHandlerRunsADeviceChangeAtOnceEvenWhenItIsNone)
{
    StartController();
    ASSERT_TRUE(SpinEventLoopUntil([&] { return deviceChanges == 1; }));
    int newHandlerRuns = 0;
    // Each device is plugged in with its signal still waiting for the event loop: only the setter looks.
    Plug(Named("first"));
    // Setting a handler runs a change at once. It finds the pending "first", and the new handler
    // runs one time.
    controller->SetOnDeviceChange([&](THidDeviceController*) { ++newHandlerRuns; });
    EXPECT_EQ(arrivals, (std::vector<QString>{"first"}));
    EXPECT_EQ(newHandlerRuns, 1);

    Plug(Named("second"));
    // Clearing the handler still runs a change, which delivers "second"; the cleared handler does
    // not count it.
    controller->SetOnDeviceChange(nullptr);
    EXPECT_EQ(arrivals, (std::vector<QString>{"first", "second"}));
    EXPECT_EQ(newHandlerRuns, 1);

    Plug(Named("third"));
    controller->SetOnDeviceChange(nullptr); // none after none changes nothing
    EXPECT_EQ(arrivals.size(), 2u);
    // Still 1, because the fixture's own change handler was replaced above.
    EXPECT_EQ(deviceChanges, 1);
}

TEST_F(HidStackTest, UnpluggingACheckedOutDeviceKeepsItListedUntilCheckIn)
{
    const int instrument = Plug(InstrumentIdentity());
    StartController();
    WaitForArrivals(1);
    ASSERT_NE(checkedOut, nullptr);
    // AsDevice gives the concrete THidDevice, which has SetOnUnplug and IsPluggedIn.
    THidDevice* device = AsDevice(checkedOut);
    int unplugs = 0;
    device->SetOnUnplug([&](HidDevice* d) {
        EXPECT_EQ(d, device);
        EXPECT_TRUE(removals.empty()) << "unplug handling comes before the removal event";
        ++unplugs;
    });

    hidsim_unplug(instrument);
    ASSERT_TRUE(SpinEventLoopUntil([&] { return removals.size() == 1; }));
    EXPECT_EQ(unplugs, 1);
    // The device keeps its identity after unplugging, and only its plugged state changes.
    EXPECT_FALSE(device->IsPluggedIn());
    EXPECT_EQ(device->VendorName(), "norvad");
    EXPECT_EQ(device->SerialNumber(), "VRX00123");
    // It now counts as unplugged instead of checked out.
    EXPECT_EQ(controller->NumUnpluggedDevices(), 1);
    EXPECT_EQ(controller->NumCheckedOutDevices(), 0);
    uint32_t written = 0;
    const uint8_t report[65] = {};
    // Writes and flushes on an unplugged device fail.
    EXPECT_FALSE(device->WriteFile(report, sizeof report, written));
    EXPECT_FALSE(device->FlushQueue());

    // Still listed: the next change reports it again, and its unplug handler does not fire twice.
    Plug(Named("other"));
    ASSERT_TRUE(SpinEventLoopUntil([&] { return arrivals.size() == 2; }));
    // A second removal for the same device: it is still listed, so the next change reports it
    // again.
    EXPECT_EQ(removals.size(), 2u);
    EXPECT_EQ(unplugs, 1);

    // CheckIn also clears the caller's pointer, and it drops the unplugged entry.
    controller->CheckIn(checkedOut);
    EXPECT_EQ(checkedOut, nullptr);
    EXPECT_EQ(controller->NumUnpluggedDevices(), 0);
    controller->DeviceChange();
    // Once the device is checked in, a change reports no further removal.
    EXPECT_EQ(removals.size(), 2u);
}

TEST_F(HidStackTest, ADeviceNotCheckedOutLeavesTheListWhenUnplugged)
{
    const int foreign = Plug(Named("mouse", "acme"));
    StartController();
    WaitForArrivals(1);
    EXPECT_EQ(controller->CountByVendorName("acme"), 1);
    hidsim_unplug(foreign);
    ASSERT_TRUE(SpinEventLoopUntil([&] { return removals.size() == 1; }));
    // A device nobody borrowed is removed from the list at once.
    EXPECT_EQ(controller->CountByVendorName("acme"), 0);
    EXPECT_EQ(controller->NumCheckedInDevices(), 0);
}

TEST_F(HidStackTest, UnplugAndReplugInOneBatchGiveOneDepartureAndOneNewArrival)
{
    const int instrument = Plug(InstrumentIdentity());
    StartController();
    WaitForArrivals(1);
    // This handler replaces the fixture's removal handler and gives the instrument back as soon as
    // it is removed.
    controller->SetOnRemoval([&](HidDevice* device) {
        removals.push_back(device->ProductName());
        controller->CheckIn(checkedOut); // as the main window gives a removed instrument back
    });
    const int changesBefore = deviceChanges;

    // Both happen before the loop looks, so one batch holds both the departure and the arrival.
    hidsim_unplug(instrument);
    Plug(InstrumentIdentity());
    ASSERT_TRUE(SpinEventLoopUntil([&] { return arrivals.size() == 2; }));
    EXPECT_EQ(removals.size(), 1u);
    // One device change for the whole batch.
    EXPECT_EQ(deviceChanges, changesBefore + 1);
    // Only the new attachment counts, since the old one was checked in by the removal handler.
    EXPECT_EQ(controller->CountByProductName("vrx"), 1);
    EXPECT_EQ(controller->NumUnpluggedDevices(), 0);
    // The new attachment is a new device object, and it is the one lent out now.
    ASSERT_NE(checkedOut, nullptr);
    EXPECT_TRUE(AsDevice(checkedOut)->IsPluggedIn());
}

// error is the errno of the foreign node's next open; arrivals are the product names expected;
// foreignListed says whether the node stays listed.
struct RefusalCase {
    const char* name;
    int error;
    std::vector<QString> arrivals; // in order
    bool foreignListed;
};

class RefusingNodeTest : public HidStackTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(RefusingNodeTest, ANodeBeforeTheInstrumentThatRefusesToOpenDoesNotStopIt)
{
    const RefusalCase& c = GetParam();
    const int foreign = Plug(Named("keyboard", "acme"));
    // Only the next open of this node fails, and later opens succeed.
    hidsim_fail_next_open(foreign, c.error);
    Plug(InstrumentIdentity());
    vrxhid_monitor_drain(); // only the first enumeration runs
    StartController();
    // Waits until the fixture's checkedOut pointer is set.
    ASSERT_TRUE(SpinEventLoopUntil([&] { return checkedOut != nullptr; }));
    EXPECT_EQ(arrivals, c.arrivals);
    EXPECT_EQ(AsDevice(checkedOut)->ProductName(), "vrx");
    EXPECT_TRUE(AsDevice(checkedOut)->HasReadWriteAccess());
    EXPECT_EQ(controller->CountByVendorName("acme"), c.foreignListed ? 1 : 0);
    if (c.foreignListed) {
        HidDevice* keyboard = nullptr;
        ASSERT_TRUE(controller->CheckOutByVendorName(keyboard, "acme"));
        // The keyboard is listed, but it was opened without read and write access.
        EXPECT_FALSE(AsDevice(keyboard)->HasReadWriteAccess());
        controller->CheckIn(keyboard);
    }
    // A skipped node gets its next chance at the next change.
    controller->DeviceChange();
    // By now the one-shot refusal is spent, so both cases list the keyboard.
    EXPECT_EQ(controller->CountByVendorName("acme"), 1);
}

INSTANTIATE_TEST_SUITE_P(Refusals, RefusingNodeTest,
                         ::testing::Values(
                             // Listed without access, as Windows lists a device it can only query.
                             RefusalCase{"PermissionDenied", EACCES, {"keyboard", "vrx"}, true},
                             // Gone between enumeration and opening: skipped.
                             RefusalCase{"NodeGone", ENOENT, {"vrx"}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HidStackTest, AChangeSignalledWhileAnArrivalHandlerRunsANestedLoopComesAfterIt)
{
    Plug(Named("first"));
    // Built directly, with only the arrival handler set below.
    controller = std::make_unique<THidDeviceController>();
    std::vector<QString> events;
    controller->SetOnArrival([&](HidDevice* device) {
        events.push_back(device->ProductName() + " begins");
        // Only the first arrival plugs in a second device, from inside its own handler.
        if (device->ProductName() == "first") {
            Plug(Named("second"));
            // The signal is handled in this nested loop; its change must wait for this handler.
            SpinEventLoopUntil([&] { return events.size() > 1; }, 100);
        }
        events.push_back(device->ProductName() + " ends");
    });
    // Strict begin and end pairs: the change signalled inside the first handler is handled only
    // after that handler returns.
    ASSERT_TRUE(SpinEventLoopUntil([&] { return events.size() == 4; }));
    EXPECT_EQ(events, (std::vector<QString>{"first begins", "first ends", "second begins", "second ends"}));
}

TEST_F(HidStackTest, CheckOutOperationsPickTheFirstMatchingDeviceNotLentOut)
{
    // The second device differs only in the letter case of both names.
    Plug(Named("vrx", "norvad"));
    Plug(Named("Vrx", "NORVAD"));
    Plug(Named("vrx", "norvad"));
    StartController(QString());
    WaitForArrivals(3);

    HidDevice* a = nullptr;
    HidDevice* b = nullptr;
    HidDevice* c = nullptr;
    // An empty name matches nothing.
    EXPECT_FALSE(controller->CheckOutByProductName(a, QString()));
    // Names match case-sensitively, so "VRX" finds neither lowercase device.
    EXPECT_FALSE(controller->CheckOutByProductName(a, "VRX"));
    EXPECT_EQ(a, nullptr);
    ASSERT_TRUE(controller->CheckOutByProductName(a, "vrx"));
    ASSERT_TRUE(controller->CheckOutByProductName(b, "vrx"));
    EXPECT_NE(a, b);
    // Both exact matches are lent out by now, so a third check-out finds nothing.
    EXPECT_FALSE(controller->CheckOutByProductName(c, "vrx"));
    // Index -1 fails, and so does index 3 with three devices listed.
    EXPECT_FALSE(controller->CheckOutByIndex(c, -1));
    EXPECT_FALSE(controller->CheckOutByIndex(c, 3));
    // Product -1 acts as any product, and the only device not lent out is the one with the
    // uppercase names.
    EXPECT_TRUE(controller->CheckOutByID(c, 0x1234, -1));
    EXPECT_EQ(c->VendorName(), "NORVAD");
    EXPECT_EQ(controller->NumCheckedOutDevices(), 3);
    EXPECT_EQ(controller->NumCheckedInDevices(), 0);

    controller->CheckIn(b);
    EXPECT_EQ(controller->NumCheckedInDevices(), 1);
    // CountByID counts lent devices as well as checked-in ones.
    EXPECT_EQ(controller->CountByID(0x1234, 0x5678), 3);
    EXPECT_EQ(controller->Enumerate(), 1) << "without a handler the first device stops the walk";
    int offered = 0;
    // Enumerate counts the devices offered, including the one whose handler answers false: the
    // first call gives 1 < 2, true, and the second gives 2 < 2, false, so the result is 2.
    controller->SetOnEnumerate([&](HidDevice*, int) { return ++offered < 2; });
    EXPECT_EQ(controller->Enumerate(), 2);
}

TEST_F(HidStackTest, ControllersShareTheBindingUntilTheLastOneGoes)
{
    // Two controllers hold the binding; resetting one leaves it bound, and resetting the last
    // unbinds it.
    auto first = std::make_unique<THidDeviceController>();
    auto second = std::make_unique<THidDeviceController>();
    EXPECT_TRUE(HidBound());
    first.reset();
    EXPECT_TRUE(HidBound());
    second.reset();
    EXPECT_FALSE(HidBound());
}

// The translation of keyboard usages to scan codes is bound with the rest, and released with it.
TEST_F(HidStackTest, TheScanCodeTranslationIsBoundWithEveryOtherFunction)
{
    StartController();
    ASSERT_TRUE(HidBound());
    ASSERT_NE(HidApi().translate_usages_to_i8042_scan_codes, nullptr);
    const uint16_t rightArrow = 0x4F;
    std::vector<uint8_t> codes;
    // The callback appends each batch of bytes to the vector passed in as its context.
    const auto collect = [](void* context, const uint8_t* bytes, uint32_t length) {
        static_cast<std::vector<uint8_t>*>(context)->insert(static_cast<std::vector<uint8_t>*>(context)->end(), bytes,
                                                            bytes + length);
    };
    uint32_t state = 0;
    EXPECT_EQ(
        HidApi().translate_usages_to_i8042_scan_codes(&rightArrow, 1, VRXHID_KEYBOARD_BREAK, &state, collect, &codes),
        HIDP_STATUS_SUCCESS);
    EXPECT_EQ(codes, (std::vector<uint8_t>{0xE0, 0xCD}));
    // Resetting the only controller releases the binding and clears this function pointer.
    controller.reset();
    EXPECT_EQ(HidApi().translate_usages_to_i8042_scan_codes, nullptr);
}

namespace {

struct GuidCase {
    const char* name;
    const char* library;
    bool bound;
};

class HidGuidTest : public HidStackTest, public ::testing::WithParamInterface<GuidCase> {};

TEST_P(HidGuidTest, TheHidInterfaceClassIsTheStandardOneWithOrWithoutTheLibrary)
{
    // Set before StartController, so the controller binds from this path.
    qputenv("VRX_HID_LIBRARY", GetParam().library);
    StartController();
    EXPECT_EQ(HidBound(), GetParam().bound);
    // The same class identifier whether or not the library is bound.
    EXPECT_EQ(controller->HidGuid(), QUuid(QStringLiteral("{4D1E55B2-F16F-11CF-88CB-001111000030}")));
}

INSTANTIATE_TEST_SUITE_P(Libraries, HidGuidTest,
                         ::testing::Values(GuidCase{"Bound", VRX_HIDSIM_LIBRARY, true},
                                           GuidCase{"NoLibrary", "/nonexistent/libvrxhid.so", false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

class MissingLibraryTest : public HidStackTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(MissingLibraryTest, WithoutAUsableLibraryNoDeviceArrivesAndNothingFails)
{
    Plug(InstrumentIdentity());
    qputenv("VRX_HID_LIBRARY", GetParam());
    StartController();
    EXPECT_FALSE(HidBound());
    bool marker = false;
    // A queued marker makes sure the loop has turned once after start, so any first enumeration
    // would have run by now.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [&] { marker = true; }, Qt::QueuedConnection);
    ASSERT_TRUE(SpinEventLoopUntil([&] { return marker; }));
    EXPECT_TRUE(arrivals.empty());
    // No device change at all, unlike an empty but bound bus, which gives one.
    EXPECT_EQ(deviceChanges, 0);
    HidDevice* device = nullptr;
    EXPECT_FALSE(controller->CheckOut(device));
}

// Three cases: a missing file, a library without the functions, and a library of another interface
// version.
INSTANTIATE_TEST_SUITE_P(Libraries, MissingLibraryTest,
                         ::testing::Values("/nonexistent/libvrxhid.so",
                                           // loads, but lacks every function of the interface
                                           "libm.so.6",
                                           // has every function, of another interface version
                                           VRX_WRONG_VERSION_LIBRARY));

namespace {

// The two ways to give a controller its creation-error and device-change handlers.
struct ConstructionCase {
    const char* name;
    bool handlersInConstructor;
};

class ConstructionTest : public HidStackTest, public ::testing::WithParamInterface<ConstructionCase> {};

TEST_P(ConstructionTest, HandlersGivenToTheConstructorActAsIfSetAfterwards)
{
    const int foreign = Plug(Named("keyboard", "acme"));
    // The keyboard's first open fails with ENOENT, and later opens succeed.
    hidsim_fail_next_open(foreign, ENOENT);
    Plug(InstrumentIdentity());
    vrxhid_monitor_drain(); // only the first enumeration runs

    std::vector<QString> refused;
    // Records the refused device, marks the error handled and asks for a retry on the first
    // refusal only.
    THidDeviceController::THidDeviceCreateError onCreateError = [&](THidDeviceController*, const THidPnPInfo& info,
                                                                    bool& handled, bool& retry) {
        refused.push_back(info.DeviceID);
        handled = true;
        retry = refused.size() == 1; // one more attempt, which the node allows
    };
    THidDeviceController::TNotifyEvent onChange = [&](THidDeviceController*) { ++deviceChanges; };
    if (GetParam().handlersInConstructor) {
        // The three-argument constructor with a null first argument; the other branch sets the
        // same handlers in the opposite order.
        controller = std::make_unique<THidDeviceController>(nullptr, onCreateError, onChange);
    } else {
        controller = std::make_unique<THidDeviceController>();
        controller->SetOnDeviceChange(onChange);
        controller->SetOnDeviceCreateError(onCreateError);
    }
    // Set after construction in both branches, before the loop runs.
    controller->SetOnArrival([&](HidDevice* device) { arrivals.push_back(device->ProductName()); });
    // Nothing runs before the event loop does.
    EXPECT_EQ(deviceChanges, 0);
    WaitForArrivals(2);
    // One refusal; the retry succeeds, so the keyboard still arrives before the instrument, all
    // within one device change.
    EXPECT_EQ(refused.size(), 1u);
    EXPECT_EQ(arrivals, (std::vector<QString>{"keyboard", "vrx"}));
    EXPECT_EQ(deviceChanges, 1);
}

INSTANTIATE_TEST_SUITE_P(Ways, ConstructionTest,
                         ::testing::Values(ConstructionCase{"ThreeArguments", true},
                                           ConstructionCase{"SetAfterConstruction", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HidStackTest, AboutInfoIsAPublishedEnumerationOfOneValueThatWritesDoNotChange)
{
    StartController();
    const QMetaObject* meta = controller->metaObject();
    const QMetaProperty about = meta->property(meta->indexOfProperty("AboutInfo"));
    ASSERT_TRUE(about.isValid());
    ASSERT_TRUE(about.isEnumType());
    EXPECT_STREQ(about.enumerator().name(), "TAboutInfo");
    ASSERT_EQ(about.enumerator().keyCount(), 1);
    EXPECT_STREQ(about.enumerator().key(0), "abiAbout");
    // The property is writable, yet a write leaves the value it reads unchanged.
    EXPECT_TRUE(about.isWritable());
    const QVariant before = about.read(controller.get());
    EXPECT_TRUE(about.write(controller.get(), QVariant::fromValue(TBaseComponent::abiAbout)));
    EXPECT_EQ(about.read(controller.get()), before);
    // Declared by the component base, beside the controller's own Version.
    EXPECT_LT(meta->indexOfProperty("AboutInfo"), meta->propertyOffset());
    EXPECT_STREQ(meta->superClass()->className(), "TBaseComponent");
}

TEST_F(HidStackTest, VersionIsPublishedAndWritesLeaveIt)
{
    StartController();
    // True only for a declared property that takes writes.
    EXPECT_TRUE(controller->setProperty("Version", QStringLiteral("2.0.0")));
    EXPECT_EQ(controller->property("Version").toString(), "1.0.35");
    // SetVersion leaves the value unchanged as well.
    controller->SetVersion(QString());
    EXPECT_EQ(controller->Version(), "1.0.35");
}

// A device given back to a controller that never lent it stays with the one that did, its reader running.
TEST_F(HidStackTest, CheckingInADeviceOfAnotherControllerLeavesItAsItWas)
{
    Plug(InstrumentIdentity());
    StartController();
    WaitForArrivals(1);
    ASSERT_NE(checkedOut, nullptr);
    // With a data handler set, the lent device is expected to run a reader.
    checkedOut->SetOnData([](HidDevice*, uint8_t, const uint8_t*, uint16_t) {});
    THidDevice* lent = AsDevice(checkedOut);
    ASSERT_TRUE(lent->HasReader());

    // A second controller over the same bus lists the same instrument as checked in.
    THidDeviceController other;
    ASSERT_TRUE(SpinEventLoopUntil([&] { return other.NumCheckedInDevices() == 1; }));
    HidDevice* given = checkedOut;
    // CheckIn clears the caller's pointer even here, but the device stays lent to the first
    // controller, its reader running.
    other.CheckIn(given);
    EXPECT_EQ(given, nullptr);
    EXPECT_TRUE(lent->IsCheckedOut());
    EXPECT_TRUE(lent->HasReader());
    EXPECT_EQ(controller->NumCheckedOutDevices(), 1);
    EXPECT_EQ(other.NumCheckedInDevices(), 1);
    EXPECT_EQ(other.NumCheckedOutDevices(), 0);
    // The fixture's checkedOut still holds the device, since only the copy was cleared.
    checkedOut->SetOnData(nullptr);
}

// The first lent-out device leaves and stays listed; when the second leaves, its removal handler gives back
// every device it holds, so that the list shrinks under the walk over the departures.
TEST_F(HidStackTest, ARemovalHandlerThatChecksInEveryDeviceEndsTheWalkCleanly)
{
    const int first = Plug(InstrumentIdentity("first"));
    const int second = Plug(InstrumentIdentity("second"));
    std::vector<HidDevice*> lent;
    controller = std::make_unique<THidDeviceController>();
    // Each arriving device is checked out at once, so both are lent.
    controller->SetOnArrival([&](HidDevice*) {
        HidDevice* device = nullptr;
        ASSERT_TRUE(controller->CheckOut(device));
        lent.push_back(device);
    });
    ASSERT_TRUE(SpinEventLoopUntil([&] { return lent.size() == 2; }));
    bool giveBack = false;
    // Records each removal by serial and, once giveBack is set, checks in every lent device,
    // clearing each entry of the list.
    controller->SetOnRemoval([&](HidDevice* d) {
        removals.push_back(d->SerialNumber());
        if (giveBack)
            for (HidDevice*& device : lent)
                controller->CheckIn(device);
    });
    hidsim_unplug(first);
    // The first device leaves but stays listed as unplugged, because it is lent.
    ASSERT_TRUE(SpinEventLoopUntil([&] { return controller->NumUnpluggedDevices() == 1; }));

    giveBack = true;
    hidsim_unplug(second);
    ASSERT_TRUE(SpinEventLoopUntil([&] { return removals.size() == 2; }));
    // After everything has been checked in, a further change must report no more removals.
    controller->DeviceChange();
    EXPECT_EQ(removals, (std::vector<QString>{"first", "second"}));
    EXPECT_EQ(controller->NumUnpluggedDevices(), 0);
    EXPECT_EQ(controller->NumCheckedInDevices(), 0);
}

} // namespace
