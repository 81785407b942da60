#pragma once
// Small cursor helpers for reading command lines.

#include <optional>
#include <string_view>

namespace vrxsim {

// Removes the prefix from the text when the text starts with it.
inline bool TakePrefix(std::string_view& text, std::string_view prefix)
{
    if (!text.starts_with(prefix))
        return false;
    text.remove_prefix(prefix.size());
    return true;
}

// Removes and returns the decimal digits at the start of the text (at most six).
inline std::optional<int> TakeDigits(std::string_view& text)
{
    int value = 0;
    size_t n = 0;
    while (n < text.size() && n < 6 && text[n] >= '0' && text[n] <= '9')
        value = value * 10 + (text[n++] - '0');
    if (n == 0)
        return std::nullopt;
    text.remove_prefix(n);
    return value;
}

} // namespace vrxsim
