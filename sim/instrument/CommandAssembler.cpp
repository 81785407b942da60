#include "instrument/CommandAssembler.h"

namespace vrxsim {

std::optional<AssembledCommand> CommandAssembler::Feed(const uint8_t* report, size_t size)
{
    if (size <= 1)
        return std::nullopt;
    ++reports_;
    for (size_t i = 1; i < size; ++i) {
        const char c = static_cast<char>(report[i]);
        if (c == '\n') {
            AssembledCommand command{std::move(partial_), tooLong_};
            if (!command.text.empty() && command.text.back() == '\r')
                command.text.pop_back();
            Reset();
            return command;
        }
        if (partial_.size() < kMaxCommand)
            partial_ += c;
        else
            tooLong_ = true;
    }
    return std::nullopt;
}

void CommandAssembler::Reset()
{
    partial_.clear();
    tooLong_ = false;
    reports_ = 0;
}

} // namespace vrxsim
