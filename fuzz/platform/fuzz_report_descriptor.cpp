// Report descriptors come from devices, so any bytes at all must parse within bounds.
#include "platform/parser/ReportDescriptor.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using vrx::platform::parseReportDescriptor;
using vrx::platform::ReportLengths;

namespace {

// A report that exists holds at least one byte besides its identifier.
bool plausible(uint16_t length)
{
    return length == 0 || length >= 2;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const ReportLengths whole = parseReportDescriptor({data, size});
    if (!plausible(whole.input) || !plausible(whole.output) || !plausible(whole.feature))
        std::abort();
    // Cutting a descriptor short can only lose reports.
    const ReportLengths half = parseReportDescriptor({data, size / 2});
    if (half.input > whole.input || half.output > whole.output || half.feature > whole.feature)
        std::abort();
    return 0;
}
