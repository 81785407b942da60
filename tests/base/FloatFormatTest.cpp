#include "base/FloatFormat.h"
#include "base/FormatSettings.h"

#include <QLocale>

#include "support/DecimalCommaLocale.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <tuple>

namespace {

constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double DenormMin = std::numeric_limits<double>::denorm_min();
constexpr double DoubleMax = std::numeric_limits<double>::max();

struct FormatCase {
    double value;
    TFloatFormat format;
    int precision;
    int digits;
    const char* expected;
};

void PrintTo(const FormatCase& c, std::ostream* os)
{
    *os << "FloatToStrF(" << c.value << ", " << int(c.format) << ", " << c.precision << ", " << c.digits
        << ") == " << c.expected;
}

constexpr auto Fixed = TFloatFormat::Fixed;
constexpr auto Exponent = TFloatFormat::Exponent;
constexpr auto General = TFloatFormat::General;

const FormatCase PointCases[] = {
    // Fixed: at most P significant digits and D decimals, then exactly D decimals.
    {1234.56789, Fixed, 7, 5, "1234.56800"},
    {-1234.56789, Fixed, 7, 5, "-1234.56800"},
    {100, Fixed, 7, 5, "100.00000"},
    {0.5, Fixed, 10, 8, "0.50000000"},
    {10, Fixed, 5, 0, "10"},
    {0.5, Fixed, 5, 3, "0.500"},
    {0.1, Fixed, 18, 18, "0.100000000000000006"},
    // Carries through every kept digit.
    {9.9999996, Fixed, 7, 5, "10.00000"},
    {999.99996, Fixed, 7, 5, "1000.00000"},
    {-999.99996, Fixed, 7, 5, "-1000.00000"},
    // Exact half-way values round away from zero; values just below half-way do not.
    {0.125, Fixed, 7, 2, "0.13"},
    {-0.125, Fixed, 7, 2, "-0.13"},
    {0.375, Fixed, 7, 2, "0.38"},
    {4.5, Fixed, 7, 0, "5"},
    {-4.5, Fixed, 7, 0, "-5"},
    {0.5, Fixed, 7, 0, "1"},
    {1.005, Fixed, 7, 2, "1.00"},
    {0.000005, Fixed, 7, 5, "0.00001"},
    {0.0000049999, Fixed, 7, 5, "0.00000"},
    // Zero, and values that round to zero, carry no sign.
    {0.0, Fixed, 7, 5, "0.00000"},
    {-0.0, Fixed, 7, 5, "0.00000"},
    {-1e-10, Fixed, 7, 5, "0.00000"},
    {1e-300, Fixed, 7, 5, "0.00000"},
    {DenormMin, Fixed, 7, 0, "0"},
    // More integer digits than P: the general form.
    {1234567, Fixed, 7, 5, "1234567.00000"},
    {1234567.5, Fixed, 7, 5, "1234568.00000"},
    {9999999.5, Fixed, 7, 5, "1E7"},
    {12345678, Fixed, 7, 2, "1.234568E7"},
    {-123456789, Fixed, 7, 5, "-1.234568E8"},
    {100000, Fixed, 5, 0, "1E5"},
    {99999.5, Fixed, 5, 0, "1E5"},
    {99999.4, Fixed, 5, 0, "99999"},
    {1e300, Fixed, 7, 5, "1E300"},
    {DoubleMax, Fixed, 7, 5, "1.797693E308"},
    // Out-of-range arguments are clamped: D to 0..18, P to 1..18.
    {1.5, Fixed, 7, 25, "1.500000000000000000"},
    {1.5, Fixed, 7, -3, "2"},
    {15, Fixed, 1, 0, "2E1"},
    {15, Fixed, 0, 0, "2E1"},

    // Exponent: one digit, P - 1 decimals, a signed exponent of at least D digits (at most 4 asked).
    {0.0039083, Exponent, 6, 2, "3.90830E-03"},
    {100, Exponent, 8, 2, "1.0000000E+02"},
    {0.0, Exponent, 6, 2, "0.00000E+00"},
    {-0.0, Exponent, 6, 2, "0.00000E+00"},
    {-1, Exponent, 6, 2, "-1.00000E+00"},
    {123, Exponent, 4, 0, "1.230E+2"},
    {123, Exponent, 4, 7, "1.230E+0002"},
    {1e300, Exponent, 5, 2, "1.0000E+300"},
    {9.99995, Exponent, 5, 2, "1.0000E+01"},
    {-9.99995, Exponent, 5, 2, "-1.0000E+01"},
    {DoubleMax, Exponent, 17, 3, "1.7976931348623157E+308"},
    {DenormMin, Exponent, 17, 0, "4.9406564584124654E-324"},
    {0.1, Exponent, 25, 2, "1.00000000000000006E-01"},
    {0.5, Exponent, 1, 2, "5E-01"},
    {1.5, Exponent, 1, 0, "2E+0"},

    // General: P significant digits without trailing zeros, scientific outside 1E-4 .. 10^P.
    {0.0, General, 15, 0, "0"},
    {-0.0, General, 15, 0, "0"},
    {0.1, General, 15, 0, "0.1"},
    {100, General, 15, 0, "100"},
    {-1234.5, General, 15, 0, "-1234.5"},
    {0.0001, General, 15, 0, "0.0001"},
    {0.00001, General, 15, 0, "1E-5"},
    {0.00001, General, 15, 2, "1E-05"},
    {1.5e-7, General, 15, 0, "1.5E-7"},
    {1e20, General, 15, 0, "1E20"},
    {123456789012345.0, General, 15, 0, "123456789012345"},
    {123456789012345678.0, General, 15, 0, "1.23456789012346E17"},
    {1.25, General, 2, 0, "1.3"},
    {1.15, General, 2, 0, "1.1"},
    {999999.5, General, 6, 0, "1E6"},

    // Values without digits, in every style.
    {Inf, Fixed, 7, 5, "INF"},
    {-Inf, Fixed, 7, 5, "-INF"},
    {NaN, Fixed, 7, 5, "NAN"},
    {-NaN, Fixed, 7, 5, "NAN"},
    {Inf, Exponent, 6, 2, "INF"},
    {-Inf, Exponent, 6, 2, "-INF"},
    {NaN, Exponent, 6, 2, "NAN"},
    {Inf, General, 15, 0, "INF"},
    {-Inf, General, 15, 0, "-INF"},
    {-NaN, General, 15, 0, "NAN"},
};

// The second parameter runs the case once more with the process in a decimal-comma locale: the text
// must not change, since only the format settings choose the separator.
class FloatToStrFTest : public ::testing::TestWithParam<std::tuple<FormatCase, bool>> {
protected:
    void SetUp() override
    {
        if (std::get<1>(GetParam()) && !m_locale.Enter())
            GTEST_SKIP() << "no decimal-comma locale (ru_RU.UTF-8) on this machine";
    }

    DecimalCommaLocale m_locale;
};

TEST_P(FloatToStrFTest, WritesTheWindowsText)
{
    const FormatCase& c = std::get<0>(GetParam());
    EXPECT_EQ(FloatToStrF(c.value, c.format, c.precision, c.digits, TFormatSettings()).toStdString(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(PointFormat, FloatToStrFTest,
                         ::testing::Combine(::testing::ValuesIn(PointCases), ::testing::Bool()));

TEST(FloatToStrF, TakesTheDecimalSeparatorFromTheSettings)
{
    TFormatSettings comma;
    comma.DecimalSeparator = u',';
    const FormatCase cases[] = {
        {1234.56789, Fixed, 7, 5, "1234,56800"},
        {10, Fixed, 5, 0, "10"},
        {0.0039083, Exponent, 6, 2, "3,90830E-03"},
        {1.5e-7, General, 15, 0, "1,5E-7"},
        {0.25, General, 15, 0, "0,25"},
        {12345678, Fixed, 7, 2, "1,234568E7"},
    };
    for (const FormatCase& c : cases)
        EXPECT_EQ(FloatToStrF(c.value, c.format, c.precision, c.digits, comma).toStdString(), c.expected);
}

struct DecimalCase {
    double value;
    int precision;
    int decimals;
    const char* digits;
    int exponent;
    bool negative;
};

TEST(FloatToDecimal, RoundsToSignificantDigitsOrDecimalsWhicheverIsFewer)
{
    const DecimalCase cases[] = {
        {1234.56789, 7, NoDecimalLimit, "1234568", 4, false},
        {1234.56789, 18, 2, "123457", 4, false},
        {-0.0039083, 6, NoDecimalLimit, "39083", -2, true},
        {0.006, 7, 2, "1", -1, false}, // rounds up to a new leading digit
        {0.004, 7, 2, "", 0, false},   // rounds to zero
        {-0.004, 7, 2, "", 0, false},  // rounds to zero, loses the sign
        {0.0004, 7, 2, "", 0, false},  // below the last kept decimal altogether
        {125, 18, -1, "13", 3, false}, // negative decimals round to tens
        {99.96, 3, NoDecimalLimit, "1", 3, false},
        {Inf, 7, 2, "", 0, false},
    };
    for (const DecimalCase& c : cases) {
        const TDecimalDigits d = FloatToDecimal(c.value, c.precision, c.decimals);
        EXPECT_EQ(d.Digits, c.digits) << c.value;
        EXPECT_EQ(d.Exponent, c.exponent) << c.value;
        EXPECT_EQ(d.Negative, c.negative) << c.value;
    }
}

// Reference: the value's complete decimal expansion, rounded half away from zero by hand.
TDecimalDigits ExactlyRounded(double value, int precision)
{
    std::array<char, 1000> buffer;
    const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), std::fabs(value),
                                   std::chars_format::scientific, 800)
                         .ptr;
    std::string digits = buffer[0] + std::string(buffer.data() + 2, 800);
    const std::string exponentText(std::find(buffer.data(), end, 'e') + 1, end);
    int exponent = std::stoi(exponentText) + 1;
    const bool up = digits[precision] >= '5';
    digits.resize(precision);
    if (up) {
        int i = precision - 1;
        for (; i >= 0 && digits[i] == '9'; --i)
            digits[i] = '0';
        if (i < 0) {
            digits.insert(digits.begin(), '1');
            ++exponent;
        } else {
            ++digits[i];
        }
    }
    digits.erase(digits.find_last_not_of('0') + 1);
    return {digits, exponent, value < 0};
}

TEST(FloatToDecimal, AgreesWithTheExactExpansionEverywhere)
{
    std::mt19937_64 random(20240611);
    std::uniform_int_distribution<int> precisions(1, MaxFloatPrecision);
    auto check = [&](double value) {
        if (!std::isfinite(value) || value == 0)
            return;
        const int precision = precisions(random);
        const TDecimalDigits expected = ExactlyRounded(value, precision);
        const TDecimalDigits actual = FloatToDecimal(value, precision);
        ASSERT_EQ(actual.Digits, expected.Digits) << value << " to " << precision << " digits";
        ASSERT_EQ(actual.Exponent, expected.Exponent) << value << " to " << precision << " digits";
        ASSERT_EQ(actual.Negative, expected.Negative) << value;
    };
    for (int i = 0; i < 20000; ++i) {
        double value;
        const std::uint64_t bits = random();
        std::memcpy(&value, &bits, sizeof value);
        check(value);
    }
    // Short decimals and exact binary fractions: the values that sit on or next to half-way points.
    for (int i = -20000; i <= 20000; ++i) {
        check(i / 1000.0);
        check(i / 1024.0);
        check(i * 0.125);
        check(i + 0.5);
        check(std::ldexp(double(i), -60));
    }
}

} // namespace
