// Which HID devices are instruments of the family.

#include "session/DeviceMatch.h"

#include <gtest/gtest.h>

namespace {

struct MatchCase {
    const char* vendor;
    const char* product;
    const char* extra;
    bool accepted;
};

class DeviceMatch : public ::testing::TestWithParam<MatchCase> {};

// The vendor name matches without regard to case but is not trimmed, so "norvad " fails. "vrx-lab"
// passes only when the third argument names it, and an empty product fails even with an empty
// third argument.
TEST_P(DeviceMatch, ByVendorAndProductName)
{
    const MatchCase& c = GetParam();
    EXPECT_EQ(IsInstrument(c.vendor, c.product, c.extra), c.accepted) << c.vendor << " / " << c.product;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DeviceMatch,
    ::testing::Values(MatchCase{"norvad", "vrx", "vrx", true}, MatchCase{"NORVAD", "Vrx", "vrx", true},
                      MatchCase{"Norvad", "NORVAD-MK", "vrx", true}, MatchCase{"norvad", "vrx-lab", "vrx", false},
                      MatchCase{"norvad", "Vrx-Lab", "vrx-lab", true}, MatchCase{"norvad", "", "", false},
                      MatchCase{"other", "vrx", "vrx", false}, MatchCase{"norvad ", "vrx", "vrx", false}));

} // namespace
