#pragma once
// The instrument's notion of time in milliseconds. Tests move it by hand; the bus driver follows the
// machine's monotonic clock.

#include <cstdint>

namespace vrxsim {

class SimClock {
public:
    int64_t NowMs() const { return now_; }
    void Advance(int64_t ms) { now_ += ms; }
    void Set(int64_t ms) { now_ = ms; }

private:
    int64_t now_ = 0;
};

} // namespace vrxsim
