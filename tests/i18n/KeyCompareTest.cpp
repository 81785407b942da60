// Key comparison: ASCII letters folded, everything else by code unit, a prefix first.

#include "i18n/KeyCompare.h"

#include <gtest/gtest.h>

using namespace i18n;

// One comparison to check: two keys and the sign CompareKeys must give them, -1, 0 or 1.
struct KeyCase {
    const char16_t* a;
    const char16_t* b;
    int sign; // of CompareKeys(a, b)
};

class CompareKeysTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(CompareKeysTest, OrdersAsTheTableSortsItsKeys)
{
    const KeyCase& c = GetParam();
    const QString a = QString::fromUtf16(c.a);
    const QString b = QString::fromUtf16(c.b);
    const int r = CompareKeys(a, b);
    // (r > 0) - (r < 0) turns any result into -1, 0 or 1, so CompareKeys may return any magnitude;
    // r = -7 gives 0 - 1 = -1.
    EXPECT_EQ((r > 0) - (r < 0), c.sign) << a.toStdString() << " vs " << b.toStdString();
    // SameKey must agree with CompareKeys on equality in every case.
    EXPECT_EQ(SameKey(a, b), c.sign == 0);
    // Swapping the arguments must flip the sign, so a sort built on CompareKeys sees one
    // consistent order.
    const int back = CompareKeys(b, a);
    EXPECT_EQ((back > 0) - (back < 0), -c.sign);
}

// Digits compare as code units, not numbers: "IDS_107" precedes "IDS_25" because '1' (0x31) < '2'
// (0x32). "[" (0x5B) follows "z", which folds to 'Z' (0x5A). "é" (0xE9) follows "É" (0xC9).
INSTANTIATE_TEST_SUITE_P(
    Keys, CompareKeysTest,
    ::testing::Values(KeyCase{u"ids_2", u"IDS_2", 0}, KeyCase{u"IDS_107", u"IDS_25", -1},
                      KeyCase{u"IDS_0", u"IDS_107", -1}, KeyCase{u"IDS_25", u"IDS_3", -1},
                      KeyCase{u"IDS_1", u"IDS_10", -1}, KeyCase{u"", u"a", -1}, KeyCase{u"", u"", 0},
                      // Cyrillic is compared by code unit, never folded.
                      KeyCase{u"ключ", u"КЛЮЧ", 1}, KeyCase{u"ключ", u"ключ", 0},
                      // Folding upper-cases: '_' (0x5F) sorts after 'A'..'Z' but before 'a'..'z' folded.
                      KeyCase{u"a_", u"A_", 0}, KeyCase{u"_", u"a", 1}, KeyCase{u"[", u"z", 1},
                      // Latin letters beyond ASCII keep their case.
                      KeyCase{u"é", u"É", 1}));

// Only a-z change: the digits, the space, '_', Cyrillic and é come back unchanged.
TEST(AsciiUpperCase, LeavesEverythingButAsciiLettersAlone)
{
    EXPECT_EQ(AsciiUpperCase(u"ids_68 Ключ é"), QString::fromUtf16(u"IDS_68 Ключ é"));
}

struct ValueCase {
    const char16_t* a;
    const char16_t* b;
    int sign; // of CompareValues(a, b)
};

// Prints a failing ValueCase as its two strings, joined by " vs ".
void PrintTo(const ValueCase& c, std::ostream* os)
{
    *os << QString::fromUtf16(c.a).toStdString() << " vs " << QString::fromUtf16(c.b).toStdString();
}

class CompareValuesTest : public ::testing::TestWithParam<ValueCase> {};

// Unlike keys, values keep their case: "close" follows "Close" because 'c' (0x63) > 'C' (0x43).
// "_" (0x5F) precedes "a" (0x61), where as a key it follows it.
TEST_P(CompareValuesTest, OrdersByCodeUnitWithCase)
{
    const ValueCase& c = GetParam();
    const QString a = QString::fromUtf16(c.a);
    const QString b = QString::fromUtf16(c.b);
    const int r = CompareValues(a, b);
    EXPECT_EQ((r > 0) - (r < 0), c.sign) << a.toStdString() << " vs " << b.toStdString();
    const int back = CompareValues(b, a);
    EXPECT_EQ((back > 0) - (back < 0), -c.sign);
}

INSTANTIATE_TEST_SUITE_P(Values, CompareValuesTest,
                         ::testing::Values(ValueCase{u"Close", u"Close", 0}, ValueCase{u"close", u"Close", 1},
                                           ValueCase{u"Close", u"Closed", -1}, ValueCase{u"", u"a", -1},
                                           ValueCase{u"_", u"a", -1}, ValueCase{u"ключ", u"КЛЮЧ", 1},
                                           ValueCase{u"Z", u"a", -1}));
