// Colours stored as one integer, red + 256 * green + 65536 * blue.

#include "ui/DialogColor.h"

#include <gtest/gtest.h>

namespace {

struct ColorCase {
    int red, green, blue;
    int stored;
};

class StoredColor : public testing::TestWithParam<ColorCase> {};

TEST_P(StoredColor, ConvertsBothWays)
{
    const ColorCase& c = GetParam();
    EXPECT_EQ(TColorFromColor(QColor(c.red, c.green, c.blue)), c.stored);
    EXPECT_EQ(ColorFromTColor(c.stored), QColor(c.red, c.green, c.blue));
}

// Red sits in the low byte: a reversed order would swap red and blue in every row.
INSTANTIATE_TEST_SUITE_P(Table, StoredColor,
                         testing::Values(ColorCase{0, 0, 0, 0}, ColorCase{255, 0, 0, 255}, ColorCase{0, 255, 0, 65280},
                                         ColorCase{0, 0, 255, 16711680},
                                         ColorCase{75, 25, 230, 75 + 256 * 25 + 65536 * 230},
                                         ColorCase{255, 255, 255, 16777215}));

TEST(StoredColor, OnlyTheLowThreeBytesCount)
{
    EXPECT_EQ(ColorFromTColor(16777216 + 255), QColor(255, 0, 0));
    EXPECT_EQ(ColorFromTColor(-1), QColor(255, 255, 255));
}

TEST(StoredColor, AColourGivenInAnotherModelIsStoredByItsRgb)
{
    EXPECT_EQ(TColorFromColor(QColor::fromHsv(0, 255, 255)), 255);
}

} // namespace
