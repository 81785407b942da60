/*
 * Checks the number readers. TryStrToInt takes decimal text and several hex spellings within 32
 * bits and leaves its output unchanged on refusal. TryStrToFloat reads decimal text using the
 * settings' DecimalSeparator. StrToIntDef falls back to its default for text that is no number.
 */
#include "base/NumberParse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace {

TEST(TryStrToInt, WindowsIntegerTexts)
{
    // Hex is read as 32 unsigned bits, so $FFFFFFFF gives -1 and leading zeros are allowed, but a
    // ninth significant digit ($100000000) is refused. Decimal is checked against the int range on
    // its own terms, so 2147483648 fails.
    const struct {
        const char* text;
        std::optional<int> expected;
    } cases[] = {
        {"0", 0},
        {"  12", 12},
        {"-2147483648", -2147483647 - 1},
        {"2147483647", 2147483647},
        {"+7", 7},
        {"$1F", 31},
        {"x1f", 31},
        {"0X1F", 31},
        {"-0x10", -16},
        {"$FFFFFFFF", -1},
        {"$000000010", 16},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"$100000000", std::nullopt},
        {"12 ", std::nullopt},
        {"1e3", std::nullopt},
        {"1.0", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"$", std::nullopt},
        {"0x", std::nullopt},
        {"\xd9\xa3", std::nullopt}, // an Arabic-Indic digit three
    };
    for (const auto& c : cases) {
        // 12345 is a sentinel that no row expects, so a refusal is seen to leave the value
        // untouched.
        int value = 12345;
        const bool ok = TryStrToInt(QString::fromUtf8(c.text), value);
        EXPECT_EQ(ok, c.expected.has_value()) << "'" << c.text << "'";
        EXPECT_EQ(value, c.expected.value_or(12345)) << "'" << c.text << "'";
    }
    EXPECT_EQ(StrToIntDef(u"abc", -1), -1);
}

struct FloatCase {
    const char* text;
    std::optional<double> expected;
};

// The value is compared only when the text was accepted. The sign bit is checked as well because
// -0.0 == 0.0, so a lost sign would otherwise pass.
void ExpectFloats(const FloatCase* begin, const FloatCase* end, const TFormatSettings& format)
{
    for (const FloatCase* c = begin; c != end; ++c) {
        double value = 12345;
        const bool ok = TryStrToFloat(QString::fromUtf8(c->text), value, format);
        EXPECT_EQ(ok, c->expected.has_value()) << "'" << c->text << "'";
        if (ok && c->expected) {
            EXPECT_EQ(value, *c->expected) << "'" << c->text << "'";
            EXPECT_EQ(std::signbit(value), std::signbit(*c->expected)) << "'" << c->text << "'";
        }
    }
}

TEST(TryStrToFloat, PointFormatTexts)
{
    // Underflow gives zero with the sign kept, as 1e-400 and -1e-400 show, but overflow such as
    // 1e400 is refused. A separator only in front of the digits is allowed (".5"), a bare one is
    // not, and inf, nan and hex texts are refused.
    const FloatCase cases[] = {
        {"12.345", 12.345},
        {"  -1.5e-3 ", -0.0015},
        {"0.1", 0.1},
        {"+3", 3.0},
        {"1.", 1.0},
        {".5", 0.5},
        {"1E2", 100.0},
        {"1e+2", 100.0},
        {"-0", -0.0},
        {"1e-400", 0.0},
        {"-1e-400", -0.0},
        {"0.000000000000000000000000000000001e-300", 0.0},
        {"12,345", std::nullopt},
        {"1,000", std::nullopt},
        {"1.2.3", std::nullopt},
        {".", std::nullopt},
        {"", std::nullopt},
        {"  ", std::nullopt},
        {"+", std::nullopt},
        {"1e", std::nullopt},
        {"1e+", std::nullopt},
        {"e5", std::nullopt},
        {"1e400", std::nullopt},
        {"100000000000000000000000000000000000e300", std::nullopt},
        {"inf", std::nullopt},
        {"nan", std::nullopt},
        {"0x10", std::nullopt},
        {"1 2", std::nullopt},
    };
    ExpectFloats(std::begin(cases), std::end(cases), TFormatSettings());
}

TEST(TryStrToFloat, CommaFormatTexts)
{
    // Only the decimal separator changes; with it set to a comma, a point is refused.
    TFormatSettings comma;
    comma.DecimalSeparator = u',';
    const FloatCase cases[] = {
        {"12,345", 12.345},
        {"-0,5e1", -5.0},
        {"12.345", std::nullopt},
    };
    ExpectFloats(std::begin(cases), std::end(cases), comma);
}

} // namespace
