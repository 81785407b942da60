// The tab switching rules when a change the program makes fails half-way: the switch is not left
// believing the program is still changing tabs (the user's next switch would then go unasked), and
// where the failed change left the tabs is the new starting point.
#include "ui/TabSwitch.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

class FailedProgramChange : public ::testing::Test {
protected:
    // The user moves to `tab`, as Qt reports it.
    void UserSwitchesTo(int tab)
    {
        index = tab;
        tabs.Reported(
            [this] {
                events << QStringLiteral("changing");
                return true;
            },
            [this] { events << QStringLiteral("change"); });
    }

    int index = 0;
    QStringList events;
    TabSwitch tabs{[this] { return index; }, [this](int tab) { index = tab; }};
};

TEST_F(FailedProgramChange, LeavesTheUsersNextSwitchAsked)
{
    tabs.Programmatic([] {});
    EXPECT_THROW(tabs.Programmatic([] { throw std::runtime_error("no page"); }), std::runtime_error);
    UserSwitchesTo(1);
    EXPECT_EQ(events, (QStringList{"changing", "change"}));
}

TEST_F(FailedProgramChange, StartsFromTheTabItLeft)
{
    tabs.Programmatic([] {});
    EXPECT_THROW(tabs.Programmatic([this] {
        index = 2;
        throw std::runtime_error("after the switch");
    }),
                 std::runtime_error);
    UserSwitchesTo(2); // Qt reports the switch the program made
    EXPECT_TRUE(events.isEmpty());
    EXPECT_EQ(tabs.VisibleIndex(), 2);
}

} // namespace
