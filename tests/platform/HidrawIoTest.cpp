#include "platform/linux/HidrawIo.h"

#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <pthread.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace vrx::platform;

namespace {

// A pipe stands in for a node: it keeps the boundaries of small writes and answers reads without blocking.
class HidrawIoTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(::pipe2(ends.data(), O_NONBLOCK | O_CLOEXEC), 0); }
    void TearDown() override
    {
        closeNode(ends[0]);
        closeNode(ends[1]);
    }

    std::array<int, 2> ends{-1, -1};
};

TEST(HidrawOpen, AMissingNodeGivesNoEntry)
{
    EXPECT_EQ(openNode("/dev/vrx-no-such-node"), -ENOENT);
    EXPECT_EQ(openNode(nullptr), -EINVAL);
}

TEST_F(HidrawIoTest, ReadsWhatWasWrittenAndAgainWhenEmpty)
{
    const std::array<uint8_t, 4> report = {0, 'K', '?', '\r'};
    EXPECT_EQ(writeReport(ends[1], report.data(), report.size()), 4);
    std::array<uint8_t, 65> buffer{};
    EXPECT_EQ(readReport(ends[0], buffer.data(), buffer.size()), 4);
    EXPECT_EQ(buffer[1], 'K');
    EXPECT_EQ(readReport(ends[0], buffer.data(), buffer.size()), -EAGAIN);
}

// hidraw answers a read on an unplugged node with EIO, as a pseudo-terminal does once its other side is
// closed; the program must see that as the device's end, not as a failed read to retry.
TEST(HidrawRead, EndOfDeviceReadsAsZero)
{
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    const int other = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
    ASSERT_GE(other, 0);
    std::array<uint8_t, 8> buffer{};
    EXPECT_EQ(readReport(master, buffer.data(), buffer.size()), -EAGAIN);
    ::close(other);
    EXPECT_EQ(readReport(master, buffer.data(), buffer.size()), 0);
    ::close(master);
}

// A request the kernel waits in (a report request goes to the device and back) can be cut short by a
// signal; the program must not take that for the device's failure.
TEST(HidrawRead, AReadInterruptedByASignalIsRetried)
{
    struct sigaction quiet {
    }, previous{};
    quiet.sa_handler = [](int) {};
    quiet.sa_flags = 0; // no restart by the kernel: the read itself must see EINTR
    ASSERT_EQ(::sigaction(SIGUSR1, &quiet, &previous), 0);
    std::array<int, 2> ends{-1, -1};
    ASSERT_EQ(::pipe2(ends.data(), O_CLOEXEC), 0); // blocking, so that the read waits
    const pthread_t reader = ::pthread_self();
    std::thread writer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        ::pthread_kill(reader, SIGUSR1);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        const uint8_t report[2] = {0, 'R'};
        EXPECT_EQ(::write(ends[1], report, sizeof report), 2);
    });
    std::array<uint8_t, 8> buffer{};
    EXPECT_EQ(readReport(ends[0], buffer.data(), buffer.size()), 2);
    EXPECT_EQ(buffer[1], 'R');
    writer.join();
    closeNode(ends[0]);
    closeNode(ends[1]);
    ::sigaction(SIGUSR1, &previous, nullptr);
}

TEST_F(HidrawIoTest, ErrorsComeBackAsNegativeErrno)
{
    std::array<uint8_t, 8> buffer{};
    EXPECT_EQ(readReport(-1, buffer.data(), buffer.size()), -EBADF);
    EXPECT_EQ(writeReport(ends[0], buffer.data(), buffer.size()), -EBADF);
    // Report requests are hidraw's own: other descriptors refuse them.
    for (const auto request :
         {ReportRequest::GetFeature, ReportRequest::SetFeature, ReportRequest::GetInput, ReportRequest::SetOutput})
        EXPECT_EQ(requestReport(ends[0], request, buffer.data(), buffer.size()), -ENOTTY);
    // So is the input queue: other descriptors have none to tell of.
    EXPECT_EQ(inputQueueLength(ends[0]), -ENOTTY);
    EXPECT_EQ(inputQueueLength(-1), -EBADF);
}

TEST_F(HidrawIoTest, ARequestTooLongForTheRequestCodeIsRefused)
{
    std::vector<uint8_t> buffer(1 << 14);
    EXPECT_EQ(requestReport(ends[0], ReportRequest::GetFeature, buffer.data(), buffer.size()), -EINVAL);
}

} // namespace
