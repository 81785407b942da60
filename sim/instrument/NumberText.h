#pragma once
// Number reading and writing as the instrument's firmware does it: independent of the process locale
// (the simulator may run inside the program, which sets the C locale from the environment).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vrxsim {

// Leading and trailing blanks and control characters removed.
std::string_view Trim(std::string_view text);

// Optional blanks, an optional sign, digits with at most one '.', an optional exponent, optional blanks;
// anything else is refused.
std::optional<double> ParseNumber(std::string_view text);

// What a C library's atof makes of the text: the longest leading number ("100,05" gives 100), 0 when
// the text does not start with one.
double ParseNumberLeniently(std::string_view text);

// A decimal integer with optional blanks around it and an optional sign.
std::optional<long> ParseInteger(std::string_view text);

// Fixed notation with the given decimals; "nan", "inf" and "-inf" for the special values.
std::string FormatFixed(double value, int decimals);

// The shortest text that reads back as the same double ("100.0123", "0.0039083", "-5.775E-07").
std::string FormatExact(double value);

// Fields cut at the delimiter, each trimmed; an empty text gives no field.
std::vector<std::string_view> SplitFields(std::string_view text, char delimiter);

} // namespace vrxsim
