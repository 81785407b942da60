#pragma once
// The instrument's notion of time in milliseconds. Tests move it by hand; the bus driver follows the
// machine's monotonic clock.

#include <cstdint>

namespace vrxsim {

class SimClock {
public:
    int64_t NowMs() const { return m_now; }
    void Advance(int64_t ms) { m_now += ms; }
    void Set(int64_t ms) { m_now = ms; }

private:
    int64_t m_now = 0;
};

} // namespace vrxsim
