/*
 * Checks kernelRelease against /proc/sys/kernel/osrelease, including its refusal to truncate when
 * the buffer lacks room for the terminator.
 */
#include "platform/linux/KernelRelease.h"

#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <fstream>
#include <string>

using namespace vrx::platform;

namespace {

TEST(KernelRelease, IsTheRunningKernelsWholeOrNothing)
{
    std::string expected;
    // getline drops the file's trailing newline, leaving just the release text.
    std::getline(std::ifstream("/proc/sys/kernel/osrelease"), expected);
    ASSERT_FALSE(expected.empty());
    const int length = static_cast<int>(expected.size());

    std::array<char, 256> buffer{};
    ASSERT_EQ(kernelRelease(buffer.data(), buffer.size()), length);
    EXPECT_EQ(std::string(buffer.data()), expected);
    // Its terminator must fit too: a release cut short would name another kernel.
    buffer.fill('x');
    // A size equal to the text length leaves no room for the terminator, so the call must fail
    // without touching the buffer, which buffer[0] still being 'x' confirms.
    EXPECT_EQ(kernelRelease(buffer.data(), expected.size()), -ERANGE);
    EXPECT_EQ(buffer[0], 'x');
    EXPECT_EQ(kernelRelease(buffer.data(), expected.size() + 1), length);
    EXPECT_EQ(buffer[expected.size()], '\0');
    EXPECT_EQ(kernelRelease(nullptr, buffer.size()), -EINVAL);
}

} // namespace
