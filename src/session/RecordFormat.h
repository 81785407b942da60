#pragma once
// Reading the lines of a record file. Fields are separated by ";" and nothing else; blanks around a field
// are part of it. A line is
// - empty: no characters;
// - a header: more than one field, the first beginning with ">"; fields 3 on are channel labels (blanks
//   around them trimmed), each one of the 24 grid labels exactly;
// - a data line otherwise: the day number, the time of day "hh:nn:ss", then one value per label of the
//   section's header.
// A line of several fields whose first field is empty is neither (error code 4).
//
// Fields are read as byte views without making strings: the forms the program writes take a fast path,
// and anything else the same rules as the rest of the program (TryStrToInt, TryStrToTime, StrToDouble
// with the point format), so that both read every text alike. Safe to call from any thread.

#include <cstdint>
#include <string_view>
#include <vector>

namespace RecordFormat {

using Field = std::string_view;

enum class LineKind : uint8_t { Empty, Header, Data, Malformed };

// The longest line a record may hold, without its end. The longest the program writes is under 8 KiB (a
// header of the 24 labels, or a data line of 24 values as wide as a double gets); a longer line is no
// record line, and reading it would cost memory many times its size.
constexpr int64_t MaxLineBytes = 64 << 10;

// Error codes of a record that cannot be read.
enum ErrorCode : int {
    NoError = 0,
    UnknownLabel = 1, // a header label that is none of the 24
    BadDataLine = 2,  // a data line of fewer than three fields, or a day or time that does not read
    BadLine = 4,      // any other line that cannot be read, or one longer than MaxLineBytes
};

// Cuts a line into its fields (`fields` is cleared first); an empty line has none.
void SplitFields(std::string_view line, std::vector<Field>& fields);
LineKind KindOf(const std::vector<Field>& fields);
// The index (0 to 23) of a grid label, compared exactly; -1 for anything else.
int FindChannelLabel(Field label);
// The grid rows (label index + 1) of a header's labels, in order; false at a label that is none of the
// 24.
bool ParseHeaderLine(const std::vector<Field>& fields, std::vector<int>& rows);
// X = origin + (day - 1) days + time of day, and the values from field 3 on; false when there are fewer
// than three fields or the day or the time does not read.
bool ParseDataLine(const std::vector<Field>& fields, double origin, double& x, std::vector<double>& values);

// Whether the last value of a data line that lost its line end may have lost digits with it: it holds
// nothing but blanks, or it is a number with fewer decimals than its reference (the same value on the data
// line above, `above`, when it has as many fields; else the value before it on the line). The program
// writes every value with five decimals, and a reading cut inside would pass for a whole, wrong, one.
bool LastValueCutShort(const std::vector<Field>& fields, const std::vector<Field>& above);

// The single readings, as ParseDataLine reads them.
bool ParseDay(Field field, int& day);
bool ParseTimeOfDay(Field field, double& time);
// "." decimal point; a text holding "inf" in any letter case is infinity, one that is no number NaN.
double ParseValue(Field field);

} // namespace RecordFormat
