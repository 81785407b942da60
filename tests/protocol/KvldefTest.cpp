#include "protocol/Kvldef.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <vector>

namespace {

// Inf and NaN check that the formatters write INF, -INF and NAN rather than digits.
constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Reads indices 0 to size()-1 through NameTable's operator[], so the list mirrors exactly what
// indexing returns inside the range.
QStringList Names(const NameTable& table)
{
    QStringList names;
    for (int i = 0; i < table.size(); ++i)
        names << table[i];
    return names;
}

// --- ModuleKvl ---

TEST(ModuleKvl, StartsAsAnUnreadKvluModule)
{
    // A default module must be kvlu with empty identity texts, and all three channels must be
    // kvlu::Channel with mode and type -1 and every text empty.
    const ModuleKvl module;
    EXPECT_TRUE(module.isKvlu);
    EXPECT_TRUE(module.serialNo.isEmpty());
    EXPECT_TRUE(module.version.isEmpty());
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(module.chRead[i]);
        // boost::get on a pointer yields nullptr instead of throwing when the variant holds the
        // other kind, so ASSERT_NE can report the channel index.
        const auto* channel = boost::get<kvlu::Channel>(&module.channels[i]);
        ASSERT_NE(channel, nullptr) << i;
        EXPECT_EQ(channel->GetMeasMode(), -1);
        EXPECT_EQ(channel->GetSensorType(), -1);
        EXPECT_TRUE(channel->filterSize.isEmpty());
        EXPECT_TRUE(channel->filterLevel.isEmpty());
        for (const QString& coef : channel->prm.coef)
            EXPECT_TRUE(coef.isEmpty());
    }
}

TEST(ModuleKvl, InitReplacesTheChannelsAndKeepsIdentityAndReadFlags)
{
    // Identity, read flags and one channel value are set first, so the test can tell which fields
    // the Init calls reset and which they keep.
    ModuleKvl module;
    module.chRead = {true, false, true};
    module.serialNo = QStringLiteral("123");
    module.version = QStringLiteral("v1.2");
    boost::get<kvlu::Channel>(module.channels[1]).SetSensorType(7);

    // After InitKvli, every channel must be a kvli::Channel with conversion function -1, whatever
    // sensor type channel 1 had before.
    module.InitKvli();
    EXPECT_FALSE(module.isKvlu);
    for (const ModuleChannel& channel : module.channels) {
        const auto* kvliChannel = boost::get<kvli::Channel>(&channel);
        ASSERT_NE(kvliChannel, nullptr);
        EXPECT_EQ(kvliChannel->GetConvFunc(), -1);
    }
    // A kvli coefficient is changed before switching back, and InitKvlu must still yield kvlu
    // channels whose sensor type is -1.
    boost::get<kvli::Channel>(module.channels[2]).prm.coef[0] = QStringLiteral("4.00");

    module.InitKvlu();
    EXPECT_TRUE(module.isKvlu);
    for (const ModuleChannel& channel : module.channels) {
        const auto* kvluChannel = boost::get<kvlu::Channel>(&channel);
        ASSERT_NE(kvluChannel, nullptr);
        EXPECT_EQ(kvluChannel->GetSensorType(), -1);
    }
    // The read flags, serial number and version must survive both switches unchanged.
    EXPECT_EQ(module.chRead, (std::array<bool, 3>{true, false, true}));
    EXPECT_EQ(module.serialNo, QStringLiteral("123"));
    EXPECT_EQ(module.version, QStringLiteral("v1.2"));
}

// --- Keeping mode and sensor type consistent ---

struct ConsistencyCase {
    // The channel starts from typeBefore and modeBefore, the setter chosen by setMode receives
    // value, and modeAfter and typeAfter are the expected results.
    int typeBefore;
    int modeBefore;
    bool setMode; // else set the type
    int value;
    int modeAfter;
    int typeAfter;
};

// Prints a row as the call being tested, for example "type 5 mode 0, SetMeasMode(2)", instead of
// raw bytes.
void PrintTo(const ConsistencyCase& c, std::ostream* os)
{
    *os << "type " << c.typeBefore << " mode " << c.modeBefore << (c.setMode ? ", SetMeasMode(" : ", SetSensorType(")
        << c.value << ")";
}

// Worked rows: {5, 0, true, 2, 2, 0} sets mode 2 on type 5 and clears the type to 0, while {5, 0,
// true, 0, 0, 5} keeps type 5 because mode 0 matches it. With an unset type, SetMeasMode(1) gives
// type 0 but SetMeasMode(0) leaves it at -1. Unsetting the mode to -1 keeps the type.
const ConsistencyCase ConsistencyCases[] = {
    // A sensor type selects its mode; 0 (none) and -1 (unset) leave the mode alone.
    {-1, -1, false, 22, 2, 22},
    {-1, -1, false, 20, 1, 20},
    {-1, -1, false, 7, 0, 7},
    {-1, -1, false, 1, 0, 1},
    {-1, -1, false, 17, 0, 17},
    {-1, -1, false, 18, 1, 18},
    {-1, -1, false, 21, 1, 21},
    {0, 2, false, 0, 2, 0},
    {0, 1, false, -1, 1, -1},
    // A mode drops a sensor type measured another way.
    {20, 1, true, 0, 0, 0},
    {5, 0, true, 2, 2, 0},
    {5, 0, true, 0, 0, 5},
    {17, 0, true, 1, 1, 0},
    {18, 1, true, 1, 1, 18},
    {18, 1, true, 0, 0, 0},
    {22, 2, true, 2, 2, 22},
    {-1, -1, true, 1, 1, 0},
    {-1, -1, true, 0, 0, -1},
    {5, 0, true, -1, -1, 5},
};

// Holds no state of its own, since each row builds its own channel.
class ChannelConsistencyTest : public ::testing::TestWithParam<ConsistencyCase> {};

TEST_P(ChannelConsistencyTest, SettersKeepModeAndTypeConsistent)
{
    const ConsistencyCase& c = GetParam();
    kvlu::Channel channel;
    // The type is set first and then overridden by modeBefore; the ASSERT makes sure this
    // SetMeasMode did not drop the type, or the start state would not be the one the row
    // describes.
    channel.SetSensorType(c.typeBefore);
    channel.SetMeasMode(c.modeBefore);
    ASSERT_EQ(channel.GetSensorType(), c.typeBefore);
    if (c.setMode)
        channel.SetMeasMode(c.value);
    else
        channel.SetSensorType(c.value);
    EXPECT_EQ(channel.GetMeasMode(), c.modeAfter);
    EXPECT_EQ(channel.GetSensorType(), c.typeAfter);
}

// Creates one test per row of ConsistencyCases.
INSTANTIATE_TEST_SUITE_P(Table, ChannelConsistencyTest, ::testing::ValuesIn(ConsistencyCases));

// Each check returns its argument when the code is in its table and -1 otherwise; here the values
// just past each end, the negatives and INT_MIN all give -1.
TEST(Check, PassesOnlyTableCodes)
{
    struct Case {
        // A plain function pointer lets all three checks share one table.
        int (*check)(int);
        int value;
        int expected;
    };
    const Case cases[] = {
        {kvlu::CheckMeasMode, 0, 0},     {kvlu::CheckMeasMode, 2, 2},     {kvlu::CheckMeasMode, 3, -1},
        {kvlu::CheckMeasMode, -1, -1},   {kvlu::CheckSensorType, 0, 0},   {kvlu::CheckSensorType, 22, 22},
        {kvlu::CheckSensorType, 23, -1}, {kvlu::CheckSensorType, -5, -1}, {kvli::CheckConvFunc, 3, 3},
        {kvli::CheckConvFunc, 4, -1},    {kvli::CheckConvFunc, -2, -1},   {kvli::CheckConvFunc, INT_MIN, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.check(c.value), c.expected) << c.value;
}

// --- Name tables ---

TEST(SensorName, ListsEveryTypeInItsExactScripts)
{
    // Written as code points: the Cyrillic and Latin letters that look alike must be the ones listed.
    const std::vector<QString> expected = {
        QString::fromUtf16(u"???"),
        QString::fromUtf16(u"\u043D\u0435\u0442"),
        QString::fromUtf16(u"\u0422\u041F \u04101"),
        QString::fromUtf16(u"\u0422\u041F \u04102"),
        QString::fromUtf16(u"\u0422\u041F \u04103"),
        QString::fromUtf16(u"\u0422\u041F B"),
        QString::fromUtf16(u"\u0422\u041F E"),
        QString::fromUtf16(u"\u0422\u041F J"),
        QString::fromUtf16(u"\u0422\u041F K"),
        QString::fromUtf16(u"\u0422\u041F L"),
        QString::fromUtf16(u"\u0422\u041F M"),
        QString::fromUtf16(u"\u0422\u041F N"),
        QString::fromUtf16(u"\u0422\u041F R"),
        QString::fromUtf16(u"\u0422\u041F S"),
        QString::fromUtf16(u"\u0422\u041F T"),
        QString::fromUtf16(u"\u0422\u041F AuPt"),
        QString::fromUtf16(u"\u0422\u041F PtPd"),
        QString::fromUtf16(u"\u0422\u041F \u041F\u041F\u041E"),
        QString::fromUtf16(u"\u0422\u041F \u041F\u0420\u041E"),
        QString::fromUtf16(u"TC\u041F"),
        QString::fromUtf16(u"TC\u041C"),
        QString::fromUtf16(u"TC\u041D"),
        QString::fromUtf16(u"\u042DTC"),
        QString::fromUtf16(u"\u0442\u0435\u0440\u043C\u0438\u0441\u0442\u043E\u0440 NTC")};
    // Entry t+1 of expected belongs to type t, so type -1 reads the placeholder at index 0.
    for (int type = -1; type < kvlu::SensorTypeCount; ++type)
        EXPECT_EQ(kvlu::SensorName(type), expected[size_t(type + 1)]) << type;
    // The same text written as a UTF-8 source literal must equal its code-point form in the table.
    EXPECT_EQ(kvlu::SensorName(16), QStringLiteral("ТП ППО"));
    EXPECT_EQ(kvlu::SensorName(1)[3], QChar(0x0410)); // Cyrillic A
    // Compared as QLatin1String, so a Cyrillic look-alike in the first two letters would fail.
    EXPECT_EQ(kvlu::SensorName(18).left(2), QLatin1String("TC"));
}

TEST(Names, OutOfRangeGivesThePlaceholder)
{
    for (int index : {-2, INT_MIN, INT_MAX}) {
        EXPECT_EQ(kvlu::SensorName(index), QStringLiteral("???"));
        EXPECT_EQ(kvlu::MeasModeName(index), QStringLiteral("???"));
        EXPECT_EQ(kvli::ConvFuncName(index), QStringLiteral("???"));
    }
    EXPECT_EQ(kvlu::SensorName(23), QStringLiteral("???"));
    EXPECT_EQ(kvlu::MeasModeName(3), QStringLiteral("???"));
    EXPECT_EQ(kvli::ConvFuncName(4), QStringLiteral("???"));

    kvlu::Channel channel;
    channel.SetSensorType(18);
    const NameTable names = channel.CoefNames();
    // NameTable's own indexing is range-checked too: -1, size() and index 0 of an empty table all
    // give the placeholder.
    EXPECT_EQ(names[-1], QStringLiteral("???"));
    EXPECT_EQ(names[names.size()], QStringLiteral("???"));
    EXPECT_EQ(NameTable()[0], QStringLiteral("???"));
}

TEST(Names, ModesAndConversionFunctions)
{
    const QStringList modes{"???", "V", "R1", "R2"};
    for (int mode = -1; mode < kvlu::MeasModeCount; ++mode)
        EXPECT_EQ(kvlu::MeasModeName(mode), modes[mode + 1]);
    // Written as code points like the sensor table, with index 0 for the placeholder of -1.
    const std::vector<QString> functions = {
        QString::fromUtf16(u"???"), QString::fromUtf16(u"\u043D\u0435\u0442"),
        QString::fromUtf16(u"\u041B\u0438\u043D\u0435\u0439\u043D\u044B\u0439"),
        QString::fromUtf16(u"\u041A\u0432\u0430\u0434\u0440\u0430\u0442\u0438\u0447\u043D\u044B\u0439"),
        QString::fromUtf16(u"\u041A\u043E\u0440\u0435\u043D\u044C")};
    for (int function = -1; function < kvli::ConvFuncCount; ++function)
        EXPECT_EQ(kvli::ConvFuncName(function), functions[size_t(function + 1)]);
}

// Expected lists start at type -1. Types -1 and 0 have none, types 1 to 15 have "Tck", 16 and 17
// have the 11-name and 14-name lists, 18 to 20 have the four-name list, 21 has seven names, 22 has
// four, and the first type past the table has none.
TEST(CoefNames, FollowTheSensorType)
{
    const QStringList tc{"Tck"};
    const QStringList refTc1200{"Tck",  "E300", "E400",  "E500",  "E600", "E700",
                                "E800", "E900", "E1000", "E1100", "E1200"};
    const QStringList refTc1800{"Tck",   "E600",  "E700",  "E800",  "E900",  "E1000", "E1100",
                                "E1200", "E1300", "E1400", "E1500", "E1600", "E1700", "E1800"};
    const QStringList rtd{"Ro", "A", "B", "C"};
    const QStringList sprt{"R0.01", "a", "b", "c", "d", "W660", "M"};
    const QStringList ntc{"a", "b", "c", "d"};
    std::vector<QStringList> expected{{}, {}};
    for (int type = 1; type <= 15; ++type)
        expected.push_back(tc);
    expected.insert(expected.end(), {refTc1200, refTc1800, rtd, rtd, rtd, sprt, ntc, {}});

    // The loop runs up to and including SensorTypeCount, so the empty last entry checks the type
    // just past the table.
    for (int type = -1; type <= kvlu::SensorTypeCount; ++type) {
        kvlu::Channel channel;
        channel.SetSensorType(type);
        const QStringList names = Names(channel.CoefNames());
        EXPECT_EQ(names, expected[size_t(type + 1)]) << type;
        // CoefCount must equal the number of names for every type, so the count and the list never
        // disagree.
        EXPECT_EQ(channel.CoefCount(), names.size()) << type;
    }
    kvlu::Channel channel;
    // Extreme sensor types must give zero coefficients and an empty name table.
    for (int type : {INT_MIN, INT_MAX}) {
        channel.SetSensorType(type);
        EXPECT_EQ(channel.CoefCount(), 0) << type;
        EXPECT_TRUE(channel.CoefNames().empty()) << type;
    }
    // Type 17 has Tck plus E600 to E1800 in steps of 100, which is 14 names; type 21 has 7.
    channel.SetSensorType(17);
    EXPECT_EQ(channel.CoefCount(), 14);
    channel.SetSensorType(21);
    EXPECT_EQ(channel.CoefCount(), 7);

    const std::vector<QString> scale = {
        QString::fromUtf16(u"\u0422\u043E\u043A 1"),
        QString::fromUtf16(u"\u0422\u0435\u043C\u043F\u0435\u0440\u0430\u0442\u0443\u0440\u0430 1"),
        QString::fromUtf16(u"\u0422\u043E\u043A 2"),
        QString::fromUtf16(u"\u0422\u0435\u043C\u043F\u0435\u0440\u0430\u0442\u0443\u0440\u0430 2")};
    // A default kvli channel has a fixed list of four names, and it has no sensor type to select a
    // list.
    const QStringList kvliNames = Names(kvli::Channel().CoefNames());
    EXPECT_EQ(kvliNames, QStringList(scale.begin(), scale.end()));
}

// --- Number texts ---

struct CoefCase {
    // sensorType and index choose the style, value is formatted, and expected is the exact text.
    int sensorType;
    int index;
    double value;
    const char* expected;
};

void PrintTo(const CoefCase& c, std::ostream* os)
{
    *os << "CoefToStr(" << c.sensorType << ", " << c.index << ", " << c.value << ")";
}

// The same type can use two styles depending on the index: for type 19, index 0 gives "100.00000"
// while index 1 gives "3.90830E-03". Infinities and NaN come out as INF, -INF and NAN in every
// style.
const CoefCase CoefCases[] = {
    {0, 0, 0.0039083, "3.9083000E-03"}, // no sensor: exponent (8, 2)
    {-1, 3, 1, "1.0000000E+00"},
    {7, 0, 1234.56789, "1234.56800"}, // thermocouples: fixed (7, 5)
    {16, 3, 12.3456789, "12.34568"},
    {17, 13, -0.25, "-0.25000"},
    {19, 0, 100, "100.00000"}, // resistance thermometers: Ro fixed (7, 5), A to C exponent (6, 2)
    {19, 1, 0.0039083, "3.90830E-03"},
    {20, 3, -4.183e-12, "-4.18300E-12"},
    {21, 0, 25.5, "25.50000"},         // SPRT: R0.01 fixed (8, 5)
    {21, 1, -2.5e-5, "-2.500000E-05"}, // a to d and M exponent (7, 2)
    {21, 6, 0.001, "1.000000E-03"},
    {21, 5, 0.5, "0.50000000"}, // W660 fixed (10, 8)
    {21, 5, 1.11807, "1.11807000"},
    {21, 7, 2, "2.000000E+00"},     // an index beyond the table: like the other SPRT coefficients
    {22, 0, 0.00123, "1.2300E-03"}, // thermistor and anything above: exponent (5, 2)
    {30, 0, 1, "1.0000E+00"},
    {7, 0, Inf, "INF"},
    {19, 1, -Inf, "-INF"},
    {22, 0, NaN, "NAN"},
};

class CoefToStrTest : public ::testing::TestWithParam<CoefCase> {};

TEST_P(CoefToStrTest, UsesTheStyleOfTheCoefficient)
{
    const CoefCase& c = GetParam();
    // Compared as std::string so that a failure prints both texts.
    EXPECT_EQ(kvlu::CoefToStr(c.sensorType, c.index, c.value).toStdString(), c.expected);
}

// Creates one test per row of CoefCases.
INSTANTIATE_TEST_SUITE_P(Table, CoefToStrTest, ::testing::ValuesIn(CoefCases));

TEST(KvliCoefToStr, WritesTwoDecimals)
{
    // kvli values use fixed notation with two decimals, rounding half away from zero where the
    // double allows it (-1234.567 gives -1234.57).
    EXPECT_EQ(kvli::CoefToStr(4), QStringLiteral("4.00"));
    EXPECT_EQ(kvli::CoefToStr(20.005), QStringLiteral("20.00")); // the double lies below 20.005
    EXPECT_EQ(kvli::CoefToStr(-1234.567), QStringLiteral("-1234.57"));
    // A large value switches to an exponent form, "1.234568E7", with no sign or zero padding in
    // the exponent, unlike the kvlu "E+00" style.
    EXPECT_EQ(kvli::CoefToStr(12345678), QStringLiteral("1.234568E7"));
    EXPECT_EQ(kvli::CoefToStr(-Inf), QStringLiteral("-INF"));
}

TEST(FilterValueToStr, LengthWithoutDecimalsThresholdWithThree)
{
    // With second argument 0 the value is rounded to a whole number, so 12.5 gives "13".
    EXPECT_EQ(FilterValueToStr(10, 0), QStringLiteral("10"));
    EXPECT_EQ(FilterValueToStr(0, 0), QStringLiteral("0"));
    EXPECT_EQ(FilterValueToStr(100, 0), QStringLiteral("100"));
    EXPECT_EQ(FilterValueToStr(12.5, 0), QStringLiteral("13"));
    // With second argument 1 the value gets three decimals, so 1.23456 gives "1.235" and 0 gives
    // "0.000".
    EXPECT_EQ(FilterValueToStr(0.5, 1), QStringLiteral("0.500"));
    EXPECT_EQ(FilterValueToStr(0, 1), QStringLiteral("0.000"));
    EXPECT_EQ(FilterValueToStr(1.23456, 1), QStringLiteral("1.235"));
    // NaN gives NAN, as in the coefficient formatters.
    EXPECT_EQ(FilterValueToStr(NaN, 1), QStringLiteral("NAN"));
}

} // namespace
