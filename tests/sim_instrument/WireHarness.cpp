/*
 * Drives the simulated endpoint the way the program does, on one simulated clock shared by
 * instrument and endpoint. Write pushes output reports in, and Take collects everything that has
 * become due. Advance and Drain move the clock and call Take, and Ask combines a write with a
 * drain. The partial reply and the pending line-feed flag persist between Take calls, so one reply
 * may span several input reports.
 */
#include "WireHarness.h"

#include "protocol/Helper.h"

#include <QString>
#include <QStringList>

#include <algorithm>

namespace vrxsim::test {

InstrumentConfig QuietConfig()
{
    InstrumentConfig config = DemoConfig();
    config.bootMs = 0;
    config.noiseScale = 0.0;
    return config;
}

// Members are built in declaration order: the clock first, then the instrument, then the endpoint
// that refers to both.
WireHarness::WireHarness(InstrumentConfig config, EndpointOptions options)
    : instrument(std::move(config), clock), endpoint(instrument, clock, std::move(options))
{}

void WireHarness::Write(std::string_view command, uint16_t outputReportLength)
{
    const std::string text = std::string(command) + '\n';
    // One byte of each report carries the identifier, so 65 leaves 64 bytes of text per report.
    const size_t chunk = outputReportLength - 1u;
    std::vector<uint8_t> report(outputReportLength, 0);
    for (size_t start = 0; start < text.size(); start += chunk) {
        const size_t n = std::min(chunk, text.size() - start);
        report[0] = 0;
        std::copy_n(text.begin() + static_cast<std::ptrdiff_t>(start), n, report.begin() + 1);
        endpoint.OnOutputReport(report.data(), report.size());
    }
}

void WireHarness::Take()
{
    for (EndpointEvent& event : endpoint.TakeDue()) {
        if (event.kind != EndpointEvent::Kind::Input) {
            busEvents.push_back(std::move(event));
            continue;
        }
        const Report& report = event.report;
        inputReports.push_back(report);
        // With numbered reports the first byte is the report identifier, not reply data.
        const size_t first = endpoint.Options().shape.numbered ? 1 : 0;
        const bool tail = m_lineFeedMayFollow && first < report.size() && report[first] == '\n';
        m_lineFeedMayFollow = false;
        if (tail)
            continue;
        for (size_t i = first; i < report.size(); ++i) {
            if (report[i] <= 13) {
                replies.push_back(m_partial);
                m_partial.clear();
                // Set only when a carriage return is followed by nothing but zero padding, so a
                // next report starting with LF is treated as this reply's tail.
                m_lineFeedMayFollow =
                    report[i] == '\r' && std::all_of(report.begin() + static_cast<std::ptrdiff_t>(i) + 1, report.end(),
                                                     [](uint8_t b) { return b == 0; });
                break;
            }
            m_partial += static_cast<char>(report[i]);
        }
    }
}

void WireHarness::Advance(int64_t ms)
{
    clock.Advance(ms);
    Take();
}

void WireHarness::Drain(int limit)
{
    Take();
    for (int i = 0; i < limit; ++i) {
        const auto next = endpoint.NextDueMs();
        if (!next)
            return;
        // max keeps the clock from moving backwards when an event is already overdue.
        clock.Set(std::max(clock.NowMs(), *next));
        Take();
    }
}

std::string WireHarness::Ask(std::string_view command)
{
    const size_t before = replies.size();
    Write(command);
    Drain();
    // Returns the first reply completed after the write, not the last.
    return replies.size() > before ? replies[before] : std::string();
}

std::vector<std::string> Fields(const std::string& reply, char delimiter, bool strict)
{
    QStringList list;
    // Trimmed first, as the program does before splitting.
    SplitDelimited(QChar::fromLatin1(delimiter), QString::fromLatin1(reply).trimmed(), list, strict);
    std::vector<std::string> fields;
    for (const QString& field : list)
        fields.push_back(field.toStdString());
    return fields;
}

} // namespace vrxsim::test
