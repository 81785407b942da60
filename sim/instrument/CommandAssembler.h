#pragma once
// Turns the output reports the program writes into command lines. A report is the report identifier
// byte and a chunk of the command; a command is every byte up to the first LF, and the rest of the
// report that holds the LF is ignored (the program leaves stale bytes of the previous chunk there).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace vrxsim {

struct AssembledCommand {
    std::string text;     // without the LF (and without a CR before it)
    bool tooLong = false; // longer than the instrument's line buffer
};

class CommandAssembler {
public:
    static constexpr size_t kMaxCommand = 2048;

    // The command that this report completes, if it does.
    std::optional<AssembledCommand> Feed(const uint8_t* report, size_t size);

    // The bytes of the command received so far.
    const std::string& Partial() const { return m_partial; }
    // How many reports the command received so far spans.
    int PartialReports() const { return m_reports; }

    void Reset();

private:
    std::string m_partial;
    bool m_tooLong = false;
    int m_reports = 0;
};

} // namespace vrxsim
