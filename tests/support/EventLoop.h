#pragma once
// Waiting in tests: spin the Qt event loop until a condition holds, never longer than a bound.

#include <functional>

// True once the condition holds; false when the bound (ms) ran out first.
bool SpinEventLoopUntil(const std::function<bool()>& condition, int boundMs = 5000);
