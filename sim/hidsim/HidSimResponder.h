#pragma once
// A far end that answers at once: a thread that collects each command the program writes (the output
// report payloads up to the first line feed; the rest of that report is ignored) and sends the answer
// back as input reports of a device without numbered reports, cut into payload-sized, zero-padded
// chunks. For tests and benchmarks that need a partner but not the instrument model.

#include "hidsim/HidSimFarEnd.h"

#include <algorithm>
#include <functional>
#include <string>
#include <thread>

#include <sys/eventfd.h>

class HidSimResponder {
public:
    using Answer = std::function<std::string(const std::string& command)>;

    HidSimResponder(int device, uint16_t inputReportLength, Answer answer)
        : m_far(device),
          m_payload(inputReportLength > 1 ? inputReportLength - 1u : 1u),
          m_answer(std::move(answer)),
          m_wake(::eventfd(0, EFD_CLOEXEC)),
          m_thread([this] { Run(); })
    {}

    ~HidSimResponder()
    {
        const uint64_t one = 1;
        (void)!::write(m_wake, &one, sizeof one);
        m_thread.join();
        ::close(m_wake);
    }

    HidSimResponder(const HidSimResponder&) = delete;
    HidSimResponder& operator=(const HidSimResponder&) = delete;

private:
    void Run()
    {
        std::string command;
        std::vector<uint8_t> report(65536);
        for (;;) {
            pollfd fds[2] = {{m_far.Fd(), POLLIN, 0}, {m_wake, POLLIN, 0}};
            if (::poll(fds, 2, -1) < 0 || fds[1].revents != 0)
                return;
            const ssize_t n = ::recv(m_far.Fd(), report.data(), report.size(), 0);
            if (n <= 0)
                return; // hung up
            for (ssize_t i = 1; i < n; ++i) {
                if (report[static_cast<size_t>(i)] == '\n') {
                    Reply(m_answer(command));
                    command.clear();
                    break;
                }
                command.push_back(static_cast<char>(report[static_cast<size_t>(i)]));
            }
        }
    }

    void Reply(const std::string& text)
    {
        for (size_t at = 0; at < text.size(); at += m_payload) {
            std::vector<uint8_t> chunk(m_payload, 0);
            std::copy_n(text.begin() + static_cast<std::ptrdiff_t>(at), std::min(m_payload, text.size() - at),
                        chunk.begin());
            if (!m_far.Send(chunk))
                return;
        }
    }

    HidSimFarEnd m_far;
    const size_t m_payload;
    const Answer m_answer;
    const int m_wake;
    std::thread m_thread;
};
