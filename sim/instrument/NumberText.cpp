/*
 * Reads and writes the numbers in command and reply text. NumberPrefixLength decides what counts
 * as a number (sign, digits with at most one point, an optional exponent), and ConvertPrefix turns
 * that text into a double with from_chars. ParseNumber needs the whole trimmed text to be one
 * number, ParseNumberLeniently takes a leading number or 0, ParseInteger takes a whole integer.
 * Formatting spells nan and inf out and gives either fixed decimals or the shortest round-trip
 * form.
 */
#include "instrument/NumberText.h"

#include <charconv>
#include <cmath>

namespace vrxsim {

namespace {

// Every byte up to the blank counts, control characters included; bytes above 127 do not.
bool IsBlankOrControl(char c)
{
    return static_cast<unsigned char>(c) <= 32;
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Length of the number at the start of the text (sign, digits with one point, exponent), 0 when there
// is none.
size_t NumberPrefixLength(std::string_view text)
{
    size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    size_t digits = 0;
    while (i < text.size() && IsDigit(text[i])) {
        ++i;
        ++digits;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && IsDigit(text[i])) {
            ++i;
            ++digits;
        }
    }
    // A lone sign or point has no digits and gives length 0.
    if (digits == 0)
        return 0;
    // An exponent counts only with digits: "1e" has length 1, "2.5e-3x" has length 6.
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-'))
            ++j;
        size_t expDigits = 0;
        while (j < text.size() && IsDigit(text[j])) {
            ++j;
            ++expDigits;
        }
        if (expDigits > 0)
            i = j;
    }
    return i;
}

double ConvertPrefix(std::string_view number)
{
    // from_chars takes no leading '+'.
    if (!number.empty() && number[0] == '+')
        number.remove_prefix(1);
    double value = 0;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
    // An out-of-range result becomes HUGE_VAL with the sign of the text.
    if (result.ec == std::errc::result_out_of_range)
        return number[0] == '-' ? -HUGE_VAL : HUGE_VAL;
    return value;
}

} // namespace

std::string_view Trim(std::string_view text)
{
    while (!text.empty() && IsBlankOrControl(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlankOrControl(text.back()))
        text.remove_suffix(1);
    return text;
}

// "12 " gives 12, but "12x" gives nothing.
std::optional<double> ParseNumber(std::string_view text)
{
    text = Trim(text);
    const size_t length = NumberPrefixLength(text);
    if (length == 0 || length != text.size())
        return std::nullopt;
    return ConvertPrefix(text);
}

// Trailing text is ignored: "12x" gives 12, "abc" gives 0.
double ParseNumberLeniently(std::string_view text)
{
    while (!text.empty() && IsBlankOrControl(text.front()))
        text.remove_prefix(1);
    const size_t length = NumberPrefixLength(text);
    return length == 0 ? 0.0 : ConvertPrefix(text.substr(0, length));
}

std::optional<long> ParseInteger(std::string_view text)
{
    text = Trim(text);
    // from_chars takes a '-' but no '+'; "1.5" and a lone "+" give nothing.
    if (!text.empty() && text[0] == '+')
        text.remove_prefix(1);
    long value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::string FormatFixed(double value, int decimals)
{
    if (std::isnan(value))
        return "nan";
    if (std::isinf(value))
        return value > 0 ? "inf" : "-inf";
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    return std::string(buffer, result.ptr);
}

std::string FormatExact(double value)
{
    if (std::isnan(value) || std::isinf(value))
        return FormatFixed(value, 0);
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text(buffer, result.ptr);
    for (char& c : text)
        if (c == 'e')
            c = 'E';
    return text;
}

// Blank text gives no fields; otherwise each field is trimmed, so "a, ,b" gives "a", "" and "b",
// and a trailing delimiter adds an empty last field.
std::vector<std::string_view> SplitFields(std::string_view text, char delimiter)
{
    std::vector<std::string_view> fields;
    if (Trim(text).empty())
        return fields;
    size_t start = 0;
    while (true) {
        const size_t end = text.find(delimiter, start);
        fields.push_back(Trim(text.substr(start, end == std::string_view::npos ? text.npos : end - start)));
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    return fields;
}

} // namespace vrxsim
