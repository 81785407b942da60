// The controller's counts and walks over a list that still holds a lent-out device its user has not
// given back since it was unplugged: only devices that are there count. Counts and check-outs by the
// vendor and product ids. And check-outs by a name that is empty, which find nothing even on a device
// whose name is empty.

#include "HidStackTest.h"

#include "support/EventLoop.h"

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>

namespace {

struct CountCase {
    std::string name;
    std::function<int(THidDeviceController&)> count;
};

class UnpluggedLentDeviceTest : public HidStackTest, public testing::WithParamInterface<CountCase> {};

TEST_P(UnpluggedLentDeviceTest, CountsAndWalksPassItOver)
{
    // Two alike devices; the first, lent out, leaves the bus and stays listed until it is checked in.
    const int lent = Plug(InstrumentIdentity("lent"));
    Plug(InstrumentIdentity("present"));
    StartController();
    WaitForArrivals(2);
    ASSERT_NE(checkedOut, nullptr);
    hidsim_unplug(lent);
    ASSERT_TRUE(SpinEventLoopUntil([&] { return controller->NumUnpluggedDevices() == 1; }));
    ASSERT_EQ(controller->NumCheckedInDevices() + controller->NumUnpluggedDevices(), 2);

    EXPECT_EQ(GetParam().count(*controller), 1);
    controller->CheckIn(checkedOut);
}

INSTANTIATE_TEST_SUITE_P(
    LentAndUnplugged, UnpluggedLentDeviceTest,
    testing::Values(
        CountCase{"ByProductName", [](THidDeviceController& c) { return c.CountByProductName("vrx"); }},
        CountCase{"ByVendorName", [](THidDeviceController& c) { return c.CountByVendorName("norvad"); }},
        CountCase{"ByClass", [](THidDeviceController& c) { return c.CountByClass("hidraw"); }},
        CountCase{"ByVendorAndProductId", [](THidDeviceController& c) { return c.CountByID(0x1234, 0x5678); }},
        CountCase{"ByVendorIdAlone", [](THidDeviceController& c) { return c.CountByID(0x1234, -1); }},
        CountCase{"ByCallback",
                  [](THidDeviceController& c) { return c.CountByCallback([](HidDevice*) { return true; }); }},
        CountCase{"EnumerateVisits",
                  [](THidDeviceController& c) {
                      c.SetOnEnumerate([](HidDevice*, int) { return true; });
                      return c.Enumerate();
                  }}),
    [](const testing::TestParamInfo<CountCase>& info) { return info.param.name; });

struct IdCase {
    std::string name;
    int32_t vid;
    int32_t pid;
    int count;
    const char* checkedOut; // the serial of the device checked out; null: none
};

void PrintTo(const IdCase& c, std::ostream* os)
{
    *os << c.name;
}

class IdTest : public HidStackTest, public testing::WithParamInterface<IdCase> {};

// Three devices that differ in one id each from the one asked for most: the vendor's, the product's, none.
TEST_P(IdTest, BothIdsMustMatchUnlessTheProductIsAny)
{
    const IdCase& c = GetParam();
    hidsim_identity otherVendor = InstrumentIdentity("otherVendor");
    otherVendor.vendor_id = 0x4321;
    hidsim_identity otherProduct = InstrumentIdentity("otherProduct");
    otherProduct.product_id = 0x9ABC;
    Plug(otherVendor);
    Plug(otherProduct);
    Plug(InstrumentIdentity("both"));
    StartController(QString());
    WaitForArrivals(3);

    EXPECT_EQ(controller->CountByID(c.vid, c.pid), c.count);
    HidDevice* device = nullptr;
    EXPECT_EQ(controller->CheckOutByID(device, c.vid, c.pid), c.checkedOut != nullptr);
    if (c.checkedOut == nullptr) {
        EXPECT_EQ(device, nullptr);
    } else {
        ASSERT_NE(device, nullptr);
        EXPECT_EQ(device->SerialNumber(), QString(c.checkedOut));
    }
}

INSTANTIATE_TEST_SUITE_P(Ids, IdTest,
                         testing::Values(IdCase{"BothIds", 0x1234, 0x5678, 1, "both"},
                                         IdCase{"AnyProduct", 0x1234, -1, 2, "otherProduct"},
                                         IdCase{"TheOtherVendor", 0x4321, 0x5678, 1, "otherVendor"},
                                         IdCase{"TheOtherProduct", 0x1234, 0x9ABC, 1, "otherProduct"},
                                         IdCase{"NoDeviceHasBoth", 0x4321, 0x9ABC, 0, nullptr}),
                         [](const testing::TestParamInfo<IdCase>& info) { return info.param.name; });

struct EmptyNameCase {
    std::string name;
    std::function<bool(THidDeviceController&, HidDevice*&)> checkOut;
};

class EmptyNameTest : public HidStackTest, public testing::WithParamInterface<EmptyNameCase> {};

TEST_P(EmptyNameTest, ChecksOutNothingEvenWhereTheNameIsEmpty)
{
    hidsim_identity nameless = InstrumentIdentity();
    nameless.product = "";
    nameless.manufacturer = "";
    Plug(nameless);
    StartController(QString());
    WaitForArrivals(1);
    HidDevice* device = nullptr;
    EXPECT_FALSE(GetParam().checkOut(*controller, device));
    EXPECT_EQ(device, nullptr);
    EXPECT_EQ(controller->NumCheckedInDevices(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    EmptyNames, EmptyNameTest,
    testing::Values(EmptyNameCase{"ProductName", [](THidDeviceController& c,
                                                    HidDevice*& d) { return c.CheckOutByProductName(d, QString()); }},
                    EmptyNameCase{"VendorName", [](THidDeviceController& c,
                                                   HidDevice*& d) { return c.CheckOutByVendorName(d, QString()); }}),
    [](const testing::TestParamInfo<EmptyNameCase>& info) { return info.param.name; });

} // namespace
