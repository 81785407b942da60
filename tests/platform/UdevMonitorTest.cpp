#include "platform/linux/UdevMonitor.h"

#include <gtest/gtest.h>

#include <fcntl.h>

using vrx::platform::UdevMonitor;

// The program drains the monitor on its GUI thread: the drain must return at once when nothing waits.
TEST(UdevMonitor, DrainsWithoutBlocking)
{
    const auto monitor = UdevMonitor::create();
    if (!monitor)
        GTEST_SKIP() << "no udev event socket in this environment";
    ASSERT_GE(monitor->fd(), 0);
    EXPECT_TRUE(fcntl(monitor->fd(), F_GETFL) & O_NONBLOCK);
    EXPECT_EQ(monitor->drain(), 0);
}
