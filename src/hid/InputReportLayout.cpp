/*
 * Reshapes a delivered report: the identifier byte comes from the wire or is 0, followed by the
 * payload cut or zero-padded to reportLength.
 */
#include "hid/InputReportLayout.h"

#include <algorithm>
#include <cstring>

void ShapeInputReport(const uint8_t* wire, size_t n, bool numbered, uint8_t* report, size_t reportLength)
{
    std::memset(report, 0, reportLength);
    if (numbered) {
        report[0] = wire[0];
        ++wire;
        --n;
    }
    std::memcpy(report + 1, wire, std::min(n, reportLength - 1));
}
