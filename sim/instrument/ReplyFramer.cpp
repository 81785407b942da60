/*
 * Cuts a reply's bytes into input reports of at most PayloadSize bytes each. Each report starts
 * with kReportId when the shape is numbered, and is zero-filled to full length when padded. An
 * empty reply gives no report.
 */
#include "instrument/ReplyFramer.h"

#include <algorithm>

namespace vrxsim {

size_t PayloadSize(const ReportShape& shape)
{
    // A report length of 0 or 1 leaves no room past the identifier, so one byte per report is used
    // instead; 65 gives 64.
    return shape.inputReportLength > 1 ? shape.inputReportLength - 1u : 1u;
}

std::vector<Report> FrameBytes(std::string_view bytes, const ReportShape& shape)
{
    std::vector<Report> reports;
    const size_t payload = PayloadSize(shape);
    for (size_t start = 0; start < bytes.size(); start += payload) {
        const size_t n = std::min(payload, bytes.size() - start);
        Report report;
        if (shape.numbered)
            report.push_back(kReportId);
        report.insert(report.end(), bytes.begin() + static_cast<std::ptrdiff_t>(start),
                      bytes.begin() + static_cast<std::ptrdiff_t>(start + n));
        if (shape.padded)
            report.resize((shape.numbered ? 1 : 0) + payload, 0);
        reports.push_back(std::move(report));
    }
    return reports;
}

} // namespace vrxsim
