#pragma once
// Turns a reply into input reports: the reply's bytes (text and terminator) cut into payloads of the
// input report length less the identifier byte, the last one zero-padded. For a device with numbered
// reports each report starts with its identifier, as hidraw delivers it.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace vrxsim {

using Report = std::vector<uint8_t>;

struct ReportShape {
    uint16_t inputReportLength = 65; // identifier byte included
    bool numbered = false;
    bool padded = true; // false: each report ends after its last reply byte
};

inline constexpr uint8_t kReportId = 1;

// The payload bytes available per report (at least 1).
size_t PayloadSize(const ReportShape& shape);

// Cuts the bytes into reports.
std::vector<Report> FrameBytes(std::string_view bytes, const ReportShape& shape);

} // namespace vrxsim
