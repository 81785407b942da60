/*
 * Constructs each timer with the next value of a file-local counter that is never reset.
 */
#include "protocol/Timer.h"

namespace {
unsigned lastTimerId = 0;
}

Timer::Timer() : WindowsTimer(1000, false), id(++lastTimerId)
{}
