/*
 * Collects the bytes of successive output reports, skipping each report's identifier byte, until
 * an LF completes a command; the text, the over-length flag and the report count then start
 * afresh.
 */
#include "instrument/CommandAssembler.h"

namespace vrxsim {

std::optional<AssembledCommand> CommandAssembler::Feed(const uint8_t* report, size_t size)
{
    // A report holding only its identifier carries no chunk and is not counted.
    if (size <= 1)
        return std::nullopt;
    ++m_reports;
    for (size_t i = 1; i < size; ++i) {
        const char c = static_cast<char>(report[i]);
        if (c == '\n') {
            AssembledCommand command{std::move(m_partial), m_tooLong};
            if (!command.text.empty() && command.text.back() == '\r')
                command.text.pop_back();
            // Reset clears the moved-from buffer, so the next command starts empty.
            Reset();
            return command;
        }
        // Bytes beyond kMaxCommand are dropped but flagged; the line still ends at its LF.
        if (m_partial.size() < kMaxCommand)
            m_partial += c;
        else
            m_tooLong = true;
    }
    return std::nullopt;
}

void CommandAssembler::Reset()
{
    m_partial.clear();
    m_tooLong = false;
    m_reports = 0;
}

} // namespace vrxsim
