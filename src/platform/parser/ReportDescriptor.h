#pragma once
// Report lengths of a HID device, computed from its report descriptor the way Windows reports them in
// its capabilities record.

#include <cstddef>
#include <cstdint>
#include <span>

namespace vrx::platform {

struct ReportLengths {
    // The longest report of each kind in bytes, the report identifier byte included (also for a device
    // without numbered reports, whose reports Windows shows behind an identifier 0); 0 when the device has
    // no report of that kind.
    uint16_t input = 0;
    uint16_t output = 0;
    uint16_t feature = 0;
    // Whether the descriptor declares report identifiers, so that reports carry one on the wire.
    bool numbered = false;

    friend bool operator==(const ReportLengths&, const ReportLengths&) = default;
};

// Reads a report descriptor of any content with the report parser. A malformed descriptor (an item cut
// short, an invalid report identifier, a Pop without a Push, Pushes nested too deep, an End Collection
// without a collection) gives the lengths of the part before the fault.
ReportLengths parseReportDescriptor(std::span<const uint8_t> descriptor);

} // namespace vrx::platform
