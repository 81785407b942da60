#pragma once
// A test's or benchmark's hold on the far end of one simulated node: what the program wrote comes out
// here, and input reports go in.

#include "hidsim/hidsim.h"

#include <cstdint>
#include <vector>

#include <linux/sockios.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

class HidSimFarEnd {
public:
    explicit HidSimFarEnd(int device) : m_fd(hidsim_far_fd(device)) {}
    ~HidSimFarEnd()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    HidSimFarEnd(const HidSimFarEnd&) = delete;
    HidSimFarEnd& operator=(const HidSimFarEnd&) = delete;

    bool Valid() const { return m_fd >= 0; }
    int Fd() const { return m_fd; }

    // Delivers one input report as the node hands it to its reader. Without wait, a full queue fails
    // at once instead of waiting for room. False when the node hung up.
    bool Send(const std::vector<uint8_t>& report, bool wait = true) const
    {
        const int flags = MSG_NOSIGNAL | (wait ? 0 : MSG_DONTWAIT);
        return ::send(m_fd, report.data(), report.size(), flags) == static_cast<ssize_t>(report.size());
    }

    // Bytes sent from here that the program has not read yet.
    int Unread() const
    {
        int bytes = 0;
        return ::ioctl(m_fd, SIOCOUTQ, &bytes) == 0 ? bytes : -1;
    }

    // One output report as the program wrote it; empty when none came within boundMs or the node hung up.
    std::vector<uint8_t> Receive(int boundMs) const
    {
        pollfd p{m_fd, POLLIN, 0};
        if (::poll(&p, 1, boundMs) <= 0)
            return {};
        std::vector<uint8_t> report(65536);
        const ssize_t n = ::recv(m_fd, report.data(), report.size(), MSG_DONTWAIT);
        report.resize(n > 0 ? static_cast<size_t>(n) : 0);
        return report;
    }

private:
    int m_fd;
};
