/*
 * Feeds byte-level report descriptors to parseReportDescriptor and compares the input, output and
 * feature lengths it returns. Judging by the expected values, each length is the longest report of
 * its kind plus one byte for the report ID. A further test parses every prefix of a long
 * descriptor to catch out-of-bounds reads and to check that a cut never yields longer reports than
 * the whole.
 */
#include "platform/parser/ReportDescriptor.h"
#include "support/HidDescriptors.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

using vrx::platform::parseReportDescriptor;
using vrx::platform::ReportLengths;

namespace vrx::platform {
// GoogleTest finds this overload in the type's namespace and uses it to print a mismatch readably,
// instead of as raw bytes.
void PrintTo(const ReportLengths& lengths, std::ostream* out)
{
    *out << "{input " << lengths.input << ", output " << lengths.output << ", feature " << lengths.feature
         << (lengths.numbered ? ", numbered}" : ", unnumbered}");
}
} // namespace vrx::platform

namespace {

using Bytes = std::vector<uint8_t>;

// Concatenates descriptor pieces in the order given.
Bytes join(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// The instrument's kind of descriptor: one vendor-defined collection, 64 bytes in, 64 bytes out.
const Bytes& vendorDefined64 = hiddescriptors::instrument;

// Reports with several IDs, where the longest of each kind is counted and one byte is added for
// the ID, so 63 + 1 = 64 in, 7 + 1 = 8 out and 32 + 1 = 33 feature. ID 1's later 3 bits add to its
// earlier 16 bytes but still fall short of ID 2's length.
const Bytes severalReportIds = {
    0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01, 0x85, 0x01, 0x75, 0x08, 0x95, 0x10, 0x81, 0x02, // id 1: 16 bytes in
    0x85, 0x02, 0x75, 0x08, 0x95, 0x3F, 0x81, 0x02,                                           // id 2: 63 bytes in
    0x85, 0x03, 0x75, 0x08, 0x95, 0x07, 0x91, 0x02,                                           // id 3: 7 bytes out
    0x85, 0x04, 0x75, 0x08, 0x95, 0x20, 0xB1, 0x02,                                           // id 4: 32 bytes feature
    0x85, 0x01, 0x75, 0x01, 0x95, 0x03, 0x81, 0x02, // id 1 again: 3 more bits in, 17 bytes in all
    0xC0,
};

// name becomes the test's name through the lambda at the end of the instantiation, so it must be
// unique and made of letters and digits.
struct DescriptorCase {
    std::string name;
    Bytes descriptor;
    ReportLengths expected;
};

class ReportDescriptorTest : public testing::TestWithParam<DescriptorCase> {};

TEST_P(ReportDescriptorTest, GivesLengthsAsWindowsCountsThem)
{
    // Relies on ReportLengths having an operator== that compares all four fields.
    EXPECT_EQ(parseReportDescriptor(GetParam().descriptor), GetParam().expected);
}

// In the unnumbered cases the lengths still include the extra byte: 3 + 16 bits round up to 3
// bytes, giving 4 in, and 9 feature bits make 2 bytes, giving 3. In the cases whose names end in
// EndsTheParse, the expected lengths keep what was counted before the faulty item instead of
// dropping to zero.
INSTANTIATE_TEST_SUITE_P(
    Descriptors, ReportDescriptorTest,
    testing::Values(
        DescriptorCase{"Empty", {}, {0, 0, 0, false}},
        DescriptorCase{"UnnumberedVendorDefined64", vendorDefined64, {65, 65, 0, false}},
        DescriptorCase{"SeveralReportIdsTakeTheLongest", severalReportIds, {64, 8, 33, true}},
        DescriptorCase{"BitsRoundUpToWholeBytes",
                       {0x75, 0x01, 0x95, 0x03, 0x81, 0x02,  // 3 bits
                        0x75, 0x08, 0x95, 0x02, 0x81, 0x02,  // 16 bits
                        0x75, 0x03, 0x95, 0x03, 0xB1, 0x02}, // 9 bits feature
                       {4, 0, 3, false}},
        DescriptorCase{"PopRestoresSizeAndCount",
                       {0x75, 0x08, 0x95, 0x04, 0xA4,       // 4 bytes, pushed
                        0x75, 0x10, 0x95, 0x08, 0x81, 0x02, // 16 bytes in
                        0xB4, 0x91, 0x02},                  // popped: 4 bytes out
                       {17, 5, 0, false}},
        DescriptorCase{"PopRestoresTheReportId",
                       {0x75, 0x08, 0x95, 0x02, 0x85, 0x01, 0xA4, 0x85, 0x02, 0x95, 0x0A, 0x81, 0x02,  // id 2: 10
                        0xB4, 0x81, 0x02, 0x81, 0x02, 0x81, 0x02, 0x81, 0x02, 0x81, 0x02, 0x81, 0x02}, // id 1: 12
                       {13, 0, 0, true}},
        DescriptorCase{"LongItemsAreSkippedWhole",
                       {0x75, 0x08, 0x95, 0x02, 0xFE, 0x02, 0x10, 0x81, 0x02, 0x81, 0x02},
                       {3, 0, 0, false}},
        DescriptorCase{"FourByteItemData",
                       {0x77, 0x08, 0x00, 0x00, 0x00, 0x97, 0x00, 0x01, 0x00, 0x00, 0x81, 0x02},
                       {257, 0, 0, false}},
        DescriptorCase{"HugeSizeTimesCountIsCapped",
                       {0x77, 0xFF, 0xFF, 0xFF, 0xFF, 0x97, 0xFF, 0xFF, 0xFF, 0xFF, 0x81, 0x02, 0x81, 0x02},
                       {UINT16_MAX, 0, 0, false}},
        DescriptorCase{"TruncatedShortItemEndsTheParse", {0x75, 0x08, 0x95, 0x40, 0x81, 0x02, 0x91}, {65, 0, 0, false}},
        DescriptorCase{
            "TruncatedItemDataEndsTheParse", {0x75, 0x08, 0x95, 0x40, 0x81, 0x02, 0x26, 0xFF}, {65, 0, 0, false}},
        DescriptorCase{"TruncatedLongItemEndsTheParse",
                       {0x75, 0x08, 0x95, 0x01, 0x81, 0x02, 0xFE, 0x05, 0x10, 0x81, 0x02},
                       {2, 0, 0, false}},
        DescriptorCase{"LongItemWithoutSizeEndsTheParse", {0x75, 0x08, 0x95, 0x01, 0x81, 0x02, 0xFE}, {2, 0, 0, false}},
        DescriptorCase{"ReportIdZeroEndsTheParse",
                       {0x75, 0x08, 0x95, 0x01, 0x81, 0x02, 0x85, 0x00, 0x81, 0x02, 0x81, 0x02},
                       {2, 0, 0, false}},
        DescriptorCase{"ReportIdAbove255EndsTheParse",
                       {0x75, 0x08, 0x95, 0x01, 0x81, 0x02, 0x86, 0x00, 0x01, 0x81, 0x02},
                       {2, 0, 0, false}},
        DescriptorCase{
            "PopWithoutPushEndsTheParse", {0x75, 0x08, 0x95, 0x01, 0x81, 0x02, 0xB4, 0x81, 0x02}, {2, 0, 0, false}},
        DescriptorCase{"EndCollectionWithoutCollectionEndsTheParse",
                       {0x75, 0x08, 0x95, 0x01, 0x81, 0x02, 0xC0, 0x81, 0x02},
                       {2, 0, 0, false}},
        DescriptorCase{"FifthNestedPushEndsTheParse",
                       {0x75, 0x08, 0x95, 0x01, 0xA4, 0xA4, 0xA4, 0xA4, 0x81, 0x02, 0xA4, 0x81, 0x02},
                       {2, 0, 0, false}}),
    [](const testing::TestParamInfo<DescriptorCase>& info) { return info.param.name; });

// Each cut is parsed from a buffer of exactly its length, so that a read past the end shows under
// AddressSanitizer. A cut can only lose reports, never grow them.
TEST(ReportDescriptorCuts, EveryCutStaysInBoundsAndWithinTheWhole)
{
    // A seven-byte piece of the same kind the long-item cases use sits between the two
    // descriptors, so some cuts land inside it too.
    const Bytes whole = join({severalReportIds, {0xFE, 0x04, 0x20, 1, 2, 3, 4}, vendorDefined64});
    const ReportLengths all = parseReportDescriptor(whole);
    for (size_t length = 0; length <= whole.size(); ++length) {
        // A heap array of exactly length bytes, unlike a vector, has no spare capacity where an
        // overread could go unnoticed.
        const auto cut = std::make_unique<uint8_t[]>(length);
        std::copy_n(whole.begin(), length, cut.get());
        // Length 0 is included, so the empty cut must also parse without reading anything.
        const ReportLengths lengths = parseReportDescriptor({cut.get(), length});
        // The streamed text names the failing cut length in the failure message.
        EXPECT_LE(lengths.input, all.input) << "cut at " << length;
        EXPECT_LE(lengths.output, all.output) << "cut at " << length;
        EXPECT_LE(lengths.feature, all.feature) << "cut at " << length;
    }
}

} // namespace
