/*
 * Parses a report descriptor with the report parser and keeps only the input, output and feature
 * report lengths (kinds 0, 1 and 2) and whether reports are numbered.
 */
#include "platform/parser/ReportDescriptor.h"

#include "platform/parser/ReportParser.h"

namespace vrx::platform {

ReportLengths parseReportDescriptor(std::span<const uint8_t> descriptor)
{
    const ParsedDescriptor parsed = parseDescriptor(descriptor);
    ReportLengths lengths;
    lengths.input = parsed.reportLength(0);
    lengths.output = parsed.reportLength(1);
    lengths.feature = parsed.reportLength(2);
    lengths.numbered = parsed.numbered;
    return lengths;
}

} // namespace vrx::platform
