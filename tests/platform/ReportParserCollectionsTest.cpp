// The collection tree of a descriptor, and the difference of two lists of buttons that are on.

#include "Parsed.h"

#include <cstddef>
#include <string>
#include <vector>

namespace {

namespace d = hiddescriptors;

// Collection types as the Collection items give them, 0xA1 followed by 0x00 for Physical up to
// 0x03 for Report; CollectionType must hold these same values.
constexpr uint8_t Physical = 0, Application = 1, Logical = 2, ReportCollection = 3;

// parent is 0 both for top-level nodes and for children of node 0. nextSibling and firstChild are
// 0 where there is no such node, which is unambiguous because node 0 is never a sibling or a
// child.
struct Node {
    uint16_t usagePage, usage;
    uint16_t parent, children, nextSibling, firstChild;
    uint8_t type;
};

// Two top-level collections after the first, a grandchild, and three children of node 0 declared in the
// order 1, 3, 4.
const Bytes tree = {
    0x05, 0x01, 0x09, 0x05, 0xA1, 0x01, // 0: Generic Desktop, Game Pad, Collection (Application)
    0x09, 0x01, 0xA1, 0x02,             //   1: Pointer, Collection (Logical)
    0x09, 0x30, 0xA1, 0x00, 0xC0,       //     2: X, Collection (Physical), End Collection
    0xC0,                               //   End Collection
    0x05, 0x09, 0x09, 0x01, 0xA1, 0x03, //   3: Buttons, Button 1, Collection (Report)
    0xC0,                               //   End Collection
    0x09, 0x02, 0xA1, 0x02, 0xC0,       //   4: Button 2, Collection (Logical), End Collection
    0xC0,                               // End Collection
    0x05, 0x0C, 0x09, 0x01, 0xA1, 0x01, // 5: Consumer, Consumer Control, Collection (Application)
    0x09, 0xE9, 0xA1, 0x02, 0xC0,       //   6: Volume Increment, Collection (Logical), End Collection
    0xC0,                               // End Collection
    0x06, 0x00, 0xFF, 0x09, 0x01,       // 7: vendor 0xFF00, usage 1,
    0xA1, 0x01, 0xC0,                   //    Collection (Application), End Collection
};

// A physical collection named by a delimiter set of X and Y: X is its usage.
const Bytes delimited = {
    0x05, 0x01, 0x09, 0x02, 0xA1, 0x01, // Generic Desktop, Mouse, Collection (Application)
    0xA9, 0x01, 0x09, 0x30, 0x09, 0x31, //   Delimiter (open), X, Y
    0xA9, 0x00, 0xA1, 0x00, 0xC0,       //   Delimiter (close), Collection (Physical), End Collection
    0xC0,
};

// nodes lists the expected nodes in declaration order, which is also the order of their indices.
struct TreeCase {
    std::string name;
    Bytes descriptor;
    std::vector<Node> nodes;
};

class CollectionTreeTest : public testing::TestWithParam<TreeCase> {};

TEST_P(CollectionTreeTest, NodesDescribeEveryCollectionAndItsPlaceInTheTree)
{
    const TreeCase& c = GetParam();
    const Parsed parsed(c.descriptor);
    // The record's node count must equal the number of expected nodes.
    EXPECT_EQ(parsed.caps().NumberLinkCollectionNodes, c.nodes.size());
    // One node more room than needed, so the returned length shows the count written rather than
    // the room. The empty case still passes a one-node buffer and expects 0.
    std::vector<vrxhid_link_collection_node> nodes(c.nodes.size() + 1);
    uint32_t length = static_cast<uint32_t>(nodes.size());
    ASSERT_EQ(vrxhid_get_link_collection_nodes(parsed.get(), nodes.data(), &length), VRXHID_STATUS_SUCCESS);
    ASSERT_EQ(length, c.nodes.size());
    for (size_t i = 0; i < c.nodes.size(); ++i) {
        const Node& want = c.nodes[i];
        const vrxhid_link_collection_node& got = nodes[i];
        SCOPED_TRACE("node " + std::to_string(i));
        EXPECT_EQ(got.LinkUsagePage, want.usagePage);
        EXPECT_EQ(got.LinkUsage, want.usage);
        EXPECT_EQ(got.Parent, want.parent);
        EXPECT_EQ(got.NumberOfChildren, want.children);
        EXPECT_EQ(got.NextSibling, want.nextSibling);
        EXPECT_EQ(got.FirstChild, want.firstChild);
        EXPECT_EQ(got.CollectionType, want.type);
        EXPECT_EQ(got.IsAlias, 0u);
    }
}

// In Tree, node 0's children chain backwards: FirstChild 4, then 4 to 3, 3 to 1, and 1 to 0 for
// none. The top-level nodes chain forwards: 0 to 5, then 5 to 7. DelimiterSet names the physical
// collection by X, the first of X and Y, with IsAlias still 0.
INSTANTIATE_TEST_SUITE_P(
    Descriptors, CollectionTreeTest,
    testing::Values(
        TreeCase{"Keyboard", d::keyboard, {{0x01, 0x06, 0, 0, 0, 0, Application}}},
        TreeCase{"Mouse", d::mouse, {{0x01, 0x02, 0, 1, 0, 1, Application}, {0x01, 0x01, 0, 0, 0, 0, Physical}}},
        TreeCase{"Joystick", d::joystick, {{0x01, 0x04, 0, 1, 0, 1, Application}, {0x01, 0x01, 0, 0, 0, 0, Physical}}},
        TreeCase{"Instrument", d::instrument, {{0xFF00, 0x01, 0, 0, 0, 0, Application}}},
        TreeCase{"Numbered", d::numbered, {{0x01, 0x05, 0, 0, 0, 0, Application}}},
        // Children chain from the last declared; later top-level collections chain from node 0 in order.
        TreeCase{"Tree",
                 tree,
                 {{0x01, 0x05, 0, 3, 5, 4, Application},
                  {0x01, 0x01, 0, 1, 0, 2, Logical},
                  {0x01, 0x30, 1, 0, 0, 0, Physical},
                  {0x09, 0x01, 0, 0, 1, 0, ReportCollection},
                  {0x09, 0x02, 0, 0, 3, 0, Logical},
                  {0x0C, 0x01, 0, 1, 7, 6, Application},
                  {0x0C, 0xE9, 5, 0, 0, 0, Logical},
                  {0xFF00, 0x01, 0, 0, 0, 0, Application}}},
        TreeCase{
            "DelimiterSet", delimited, {{0x01, 0x02, 0, 1, 0, 1, Application}, {0x01, 0x30, 0, 0, 0, 0, Physical}}},
        TreeCase{"Empty", {}, {}}),
    [](const testing::TestParamInfo<TreeCase>& info) { return info.param.name; });

// room is the length passed in, nullList swaps the list for nullptr, and status and length are
// what the call should return.
struct RoomCase {
    std::string name;
    Bytes descriptor;
    bool nullList;
    uint32_t room;
    uint32_t status;
    uint32_t length; // on return
};

class CollectionRoomTest : public testing::TestWithParam<RoomCase> {};

TEST_P(CollectionRoomTest, ShortListGetsTheCountNeededAndNothingWritten)
{
    const RoomCase& c = GetParam();
    const Parsed parsed(c.descriptor);
    vrxhid_link_collection_node untouched{};
    untouched.LinkUsage = 0xABCD;
    untouched.NextSibling = 0x1234;
    // Every entry, including one past the room, starts with marker values. Those from written on
    // must keep them, so a short list receives no partial nodes.
    std::vector<vrxhid_link_collection_node> nodes(c.room + 1, untouched);
    uint32_t length = c.room;
    EXPECT_EQ(vrxhid_get_link_collection_nodes(parsed.get(), c.nullList ? nullptr : nodes.data(), &length), c.status);
    EXPECT_EQ(length, c.length);
    // Nodes are written only on success with a real list; otherwise none are.
    const size_t written = c.status == VRXHID_STATUS_SUCCESS && !c.nullList ? c.length : 0;
    for (size_t i = written; i < nodes.size(); ++i) {
        EXPECT_EQ(nodes[i].LinkUsage, 0xABCD) << i;
        EXPECT_EQ(nodes[i].NextSibling, 0x1234) << i;
    }
}

// Too little room, none, or a null list gives BUFFER_TOO_SMALL with the count needed. That is 8
// for the tree given room 7, 2 for the mouse, and 1 for the keyboard despite a room of 4 beside
// the null list. A null list succeeds only when there are no collections.
INSTANTIATE_TEST_SUITE_P(Rooms, CollectionRoomTest,
                         testing::Values(RoomCase{"Exact", tree, false, 8, VRXHID_STATUS_SUCCESS, 8},
                                         RoomCase{"Larger", d::mouse, false, 5, VRXHID_STATUS_SUCCESS, 2},
                                         RoomCase{"OneShort", tree, false, 7, VRXHID_STATUS_BUFFER_TOO_SMALL, 8},
                                         RoomCase{"None", d::mouse, false, 0, VRXHID_STATUS_BUFFER_TOO_SMALL, 2},
                                         RoomCase{"NullList", d::keyboard, true, 4, VRXHID_STATUS_BUFFER_TOO_SMALL, 1},
                                         RoomCase{"NullListNoCollections", {}, true, 0, VRXHID_STATUS_SUCCESS, 0}),
                         [](const testing::TestParamInfo<RoomCase>& info) { return info.param.name; });

TEST(CollectionNodes, StrayHandleIsRefusedWithLengthZero)
{
    uint32_t stray[4] = {};
    vrxhid_link_collection_node node{};
    uint32_t length = 1;
    // A zeroed block that is not parsed data is refused, as is a null pointer below; in both cases
    // length is cleared to 0 rather than left at the room.
    EXPECT_EQ(vrxhid_get_link_collection_nodes(reinterpret_cast<const vrxhid_preparsed*>(stray), &node, &length),
              VRXHID_STATUS_INVALID_PREPARSED_DATA);
    EXPECT_EQ(length, 0u);
    length = 1;
    EXPECT_EQ(vrxhid_get_link_collection_nodes(nullptr, &node, &length), VRXHID_STATUS_INVALID_PREPARSED_DATA);
    EXPECT_EQ(length, 0u);
}

using Usages = std::vector<uint16_t>;

// breaks should hold the usages only previous has and makes those only current has, each in list
// order and padded with 0 to length.
struct DifferenceCase {
    std::string name;
    Usages previous, current; // at least `length` long
    uint32_t length;
    Usages breaks, makes; // `length` long
};

class UsageListDifferenceTest : public testing::TestWithParam<DifferenceCase> {};

TEST_P(UsageListDifferenceTest, BreaksAndMakesAreTheUsagesOnlyOneListHolds)
{
    const DifferenceCase& c = GetParam();
    constexpr uint16_t Untouched = 0xEEEE;
    // Both outputs get two entries past length filled with 0xEEEE. The expected lists are padded
    // the same way, so any write past length fails the comparison.
    Usages breaks(c.length + 2, Untouched), makes(c.length + 2, Untouched);
    EXPECT_EQ(vrxhid_usage_list_difference(c.previous.data(), c.current.data(), breaks.data(), makes.data(), c.length),
              VRXHID_STATUS_SUCCESS);
    Usages wantBreaks = c.breaks, wantMakes = c.makes;
    wantBreaks.resize(c.length + 2, Untouched);
    wantMakes.resize(c.length + 2, Untouched);
    EXPECT_EQ(breaks, wantBreaks);
    EXPECT_EQ(makes, wantMakes);
}

// In RepeatedUsageOnce, 6 appears twice and 8 three times, yet each is reported once, followed by
// zeros. In LengthEndsTheList only {1, 2} and {2, 3} are compared, giving break 1 and make 3.
// NothingChanged shows that order does not matter for a match.
INSTANTIATE_TEST_SUITE_P(
    Lists, UsageListDifferenceTest,
    testing::Values(DifferenceCase{"NothingChanged", {4, 5, 0, 0}, {5, 4, 0, 0}, 4, {0, 0, 0, 0}, {0, 0, 0, 0}},
                    DifferenceCase{"KeyPressed", {4, 0, 0}, {4, 7, 0}, 3, {0, 0, 0}, {7, 0, 0}},
                    DifferenceCase{"KeyReleased", {4, 7, 0}, {7, 0, 0}, 3, {4, 0, 0}, {0, 0, 0}},
                    // Full lists carry no terminating 0.
                    DifferenceCase{"AllReplaced", {1, 2, 3}, {4, 5, 6}, 3, {1, 2, 3}, {4, 5, 6}},
                    DifferenceCase{"OrderOfTheListKept", {9, 3, 7}, {0, 0, 0}, 3, {9, 3, 7}, {0, 0, 0}},
                    // What stands after a list's first 0 is not in the list.
                    DifferenceCase{"ZeroEndsTheList", {3, 0, 9}, {9, 0, 3}, 3, {3, 0, 0}, {9, 0, 0}},
                    DifferenceCase{"FirstZeroEmptiesTheList", {0, 5, 6}, {5, 6, 0}, 3, {0, 0, 0}, {5, 6, 0}},
                    // Nothing past `length` is read or written.
                    DifferenceCase{"LengthEndsTheList", {1, 2, 3, 4}, {2, 3, 4, 5}, 2, {1, 0}, {3, 0}},
                    DifferenceCase{"LengthZero", {1}, {2}, 0, {}, {}},
                    DifferenceCase{"RepeatedUsageOnce", {6, 6, 0}, {8, 8, 8}, 3, {6, 0, 0}, {8, 0, 0}}),
    [](const testing::TestParamInfo<DifferenceCase>& info) { return info.param.name; });

TEST(UsageListDifference, NullListsAreEmptyAndAnOutputMayBeAnInput)
{
    Usages previous = {1, 2, 0}, current = {2, 3, 0}, makes(3, 0xEEEE);
    // Breaks written over the previous list itself: the makes still see the previous list as it was.
    EXPECT_EQ(vrxhid_usage_list_difference(previous.data(), current.data(), previous.data(), makes.data(), 3),
              VRXHID_STATUS_SUCCESS);
    // 1 is the break, written over previous as {1, 0, 0}. 3 is the only make; 2 is not made, so
    // the makes were found against the list as it stood before.
    EXPECT_EQ(previous, (Usages{1, 0, 0}));
    EXPECT_EQ(makes, (Usages{3, 0, 0}));

    Usages breaks(2, 0xEEEE);
    makes.assign(2, 0xEEEE);
    current = {5, 0};
    // A null previous is an empty list: nothing breaks, and the 5 of current is made.
    EXPECT_EQ(vrxhid_usage_list_difference(nullptr, current.data(), breaks.data(), makes.data(), 2),
              VRXHID_STATUS_SUCCESS);
    EXPECT_EQ(breaks, (Usages{0, 0}));
    EXPECT_EQ(makes, (Usages{5, 0}));
    // A null current is empty too, so nothing is made, and a null breaks list is accepted even
    // though 5 has gone from the list.
    EXPECT_EQ(vrxhid_usage_list_difference(current.data(), nullptr, nullptr, makes.data(), 2), VRXHID_STATUS_SUCCESS);
    EXPECT_EQ(makes, (Usages{0, 0}));
}

} // namespace
