// A device offered to a caller's callback may be opened by it; what the controller does not lend out is
// closed again afterwards, while what is lent out (before, or by this very call) keeps its handles.

#include "HidStackTest.h"

#include "support/EventLoop.h"

#include <map>

namespace {

enum class Offer { CheckOutByCallback, CountByCallback, Enumerate };

struct OfferCase {
    const char* name;
    Offer offer;
    std::vector<QString> offered;
    bool matchKeepsHandles; // the device the callback answers true for
};

bool AllOpen(const THidDevice* d)
{
    return d->HidFileHandle() >= 0 && d->HidOverlappedRead() >= 0 && d->HidOverlappedWrite() >= 0;
}

bool AllClosed(const THidDevice* d)
{
    return d->HidFileHandle() < 0 && d->HidOverlappedRead() < 0 && d->HidOverlappedWrite() < 0;
}

class OfferedDeviceHandlesTest : public HidStackTest, public ::testing::WithParamInterface<OfferCase> {};

TEST_P(OfferedDeviceHandlesTest, OnlyALentOutDeviceKeepsTheHandlesOpenedWhileItWasOffered)
{
    const OfferCase& c = GetParam();
    Plug(InstrumentIdentity("lent"));
    Plug(InstrumentIdentity("other"));
    Plug(InstrumentIdentity("match"));
    StartController(QString());
    WaitForArrivals(3);
    HidDevice* lent = nullptr;
    ASSERT_TRUE(controller->CheckOutByIndex(lent, 0));

    std::vector<QString> offered;
    std::map<QString, THidDevice*> devices;
    // Opens every handle of the device offered; true for "match".
    const auto openAll = [&](HidDevice* d) {
        THidDevice* device = AsDevice(d);
        offered.push_back(device->SerialNumber());
        devices[device->SerialNumber()] = device;
        EXPECT_TRUE(device->OpenFile());
        EXPECT_TRUE(device->OpenFileEx(omhRead));
        EXPECT_TRUE(device->OpenFileEx(omhWrite));
        return device->SerialNumber() == "match";
    };
    HidDevice* checkedOutNow = nullptr;
    switch (c.offer) {
    case Offer::CheckOutByCallback:
        EXPECT_TRUE(controller->CheckOutByCallback(checkedOutNow, openAll));
        EXPECT_EQ(AsDevice(checkedOutNow), devices["match"]);
        break;
    case Offer::CountByCallback:
        EXPECT_EQ(controller->CountByCallback(openAll), 1);
        break;
    case Offer::Enumerate:
        controller->SetOnEnumerate([&](HidDevice* d, int) {
            openAll(d);
            return true;
        });
        EXPECT_EQ(controller->Enumerate(), 3);
        break;
    }

    EXPECT_EQ(offered, c.offered);
    ASSERT_EQ(devices.count("other"), 1u);
    EXPECT_TRUE(AllClosed(devices["other"]));
    EXPECT_EQ(AllOpen(devices["match"]), c.matchKeepsHandles);
    EXPECT_EQ(AllClosed(devices["match"]), !c.matchKeepsHandles);
    if (devices.count("lent") != 0) {
        EXPECT_TRUE(AllOpen(devices["lent"]));
    }
    if (checkedOutNow != nullptr)
        controller->CheckIn(checkedOutNow);
}

INSTANTIATE_TEST_SUITE_P(Offers, OfferedDeviceHandlesTest,
                         ::testing::Values(
                             // Devices already lent out are not offered for check-out.
                             OfferCase{"CheckOutByCallback", Offer::CheckOutByCallback, {"other", "match"}, true},
                             OfferCase{"CountByCallback", Offer::CountByCallback, {"lent", "other", "match"}, false},
                             OfferCase{"Enumerate", Offer::Enumerate, {"lent", "other", "match"}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
