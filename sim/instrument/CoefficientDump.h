#pragma once
// A module's coefficient dump ("mem:allcoef?") and its restore: one line without control bytes, ':'
// or '\'' (the program's restore path cuts at ':' and routes the text inside single quotes):
// "v1;<ch1>;<ch2>;<ch3>;g=<gain>,o=<offset>", each <ch> "type,mode,size,level,c1,...,c14".

#include "instrument/ChannelSettings.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace vrxsim {

struct ModuleCoefficients {
    std::array<ChannelSettings, 3> channels;
    double gain = 1.0;
    double offset = 0.0;
};

std::string FormatDump(const ModuleCoefficients& module);

// Leading blanks are accepted; none when the layout or a value is wrong for the module's kind.
std::optional<ModuleCoefficients> ParseDump(std::string_view text, bool kvlu);

} // namespace vrxsim
