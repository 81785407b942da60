// Report descriptors and reports come from devices: any descriptor, and any report bytes of the length its
// capabilities give, must go through every parser operation without a crash and without a read or write
// outside the report (every buffer is allocated to its exact size, so AddressSanitizer sees a byte too
// far). The collection tree must hold together, the difference of two usage lists stay within them, and the
// scan codes of any keys come whole.
// The input is a descriptor length (2 bytes), the descriptor, then bytes that choose the report
// contents, usage pages, usages and collections.
#include "platform/hidplatform.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

class Input {
public:
    Input(const uint8_t* data, size_t size) : data(data), size(size) {}

    uint8_t byte() { return size == 0 ? 0 : data[pos++ % size]; }
    uint16_t word() { return static_cast<uint16_t>(byte() | byte() << 8); }

private:
    const uint8_t* data;
    size_t size;
    size_t pos = 0;
};

template <typename T> std::unique_ptr<T[]> exactly(size_t count)
{
    return std::unique_ptr<T[]>(new T[count]());
}

void check(bool holds)
{
    if (!holds)
        std::abort();
}

void exercise(const vrxhid_preparsed* parsed, const vrxhid_caps& caps, uint32_t type, Input& in)
{
    const uint16_t lengths[] = {caps.InputReportByteLength, caps.OutputReportByteLength, caps.FeatureReportByteLength};
    const uint32_t length = type < 3 ? lengths[type] : in.byte();
    auto report = exactly<uint8_t>(length);
    for (uint32_t i = 0; i < length; ++i)
        report[i] = in.byte();
    uint8_t* r = report.get();

    const uint16_t page = in.byte() % 2 ? in.word() : 0;
    const uint16_t link = in.byte() % 2 ? in.byte() % 4 : 0;
    const uint16_t usage = in.word();
    const uint32_t room = in.byte() % 8;

    uint16_t capsRoom = static_cast<uint16_t>(room);
    auto buttonCaps = exactly<vrxhid_button_caps>(room);
    if (vrxhid_get_specific_button_caps(parsed, type, page, link, usage, buttonCaps.get(), &capsRoom) ==
        VRXHID_STATUS_SUCCESS)
        check(capsRoom <= room);
    capsRoom = static_cast<uint16_t>(room);
    auto valueCaps = exactly<vrxhid_value_caps>(room);
    vrxhid_get_specific_value_caps(parsed, type, page, link, usage, valueCaps.get(), &capsRoom);
    check(capsRoom <= room);

    vrxhid_max_data_list_length(parsed, type);
    vrxhid_max_usage_list_length(parsed, type, page);

    uint32_t n = room;
    auto data = exactly<vrxhid_data>(room);
    if (vrxhid_get_data(parsed, type, data.get(), &n, r, length) == VRXHID_STATUS_SUCCESS) {
        check(n <= room);
        n = room;
        vrxhid_set_data(parsed, type, data.get(), &n, r, length);
    }
    n = room;
    auto usages = exactly<uint16_t>(room);
    if (vrxhid_get_usages(parsed, type, page, link, usages.get(), &n, r, length) == VRXHID_STATUS_SUCCESS)
        check(n <= room);
    n = room;
    auto pairs = exactly<vrxhid_usage_and_page>(room);
    vrxhid_get_usages_ex(parsed, type, link, pairs.get(), &n, r, length);

    for (uint32_t i = 0; i < room; ++i)
        usages[i] = in.word();
    n = room;
    vrxhid_set_usages(parsed, type, page, link, usages.get(), &n, r, length);
    n = room;
    vrxhid_unset_usages(parsed, type, page, link, usages.get(), &n, r, length);

    uint32_t raw = 0;
    vrxhid_get_usage_value(parsed, type, page, link, usage, &raw, r, length);
    vrxhid_set_usage_value(parsed, type, page, link, usage, raw ^ in.word(), r, length);
    int32_t physical = 0;
    vrxhid_get_scaled_usage_value(parsed, type, page, link, usage, &physical, r, length);
    vrxhid_set_scaled_usage_value(parsed, type, page, link, usage, static_cast<int32_t>(in.word()) - 0x8000, r, length);

    const uint16_t arrayBytes = in.word() % 512;
    auto bytes = exactly<uint8_t>(arrayBytes);
    vrxhid_get_usage_value_array(parsed, type, page, link, usage, bytes.get(), arrayBytes, r, length);
    vrxhid_set_usage_value_array(parsed, type, page, link, usage, bytes.get(), arrayBytes, r, length);

    uint32_t attributeBytes = in.byte();
    auto attributes = exactly<uint64_t>((attributeBytes + 7) / 8);
    vrxhid_get_extended_attributes(parsed, type, usage, reinterpret_cast<vrxhid_extended_attributes*>(attributes.get()),
                                   &attributeBytes);

    vrxhid_initialize_report_for_id(parsed, type, in.byte(), r, length);
}

// The collection tree: within its room, and every link a node index.
void exerciseCollections(const vrxhid_preparsed* parsed, const vrxhid_caps& caps, Input& in)
{
    const uint32_t room = in.byte() % 2 ? caps.NumberLinkCollectionNodes : in.byte();
    auto nodes = exactly<vrxhid_link_collection_node>(room);
    uint32_t n = room;
    const uint32_t status = vrxhid_get_link_collection_nodes(parsed, nodes.get(), &n);
    check(n == caps.NumberLinkCollectionNodes);
    if (status != VRXHID_STATUS_SUCCESS)
        return;
    check(n <= room);
    uint32_t children = 0;
    for (uint32_t i = 0; i < n; ++i) {
        const vrxhid_link_collection_node& node = nodes[i];
        check(node.Parent < n && node.NextSibling < n && node.FirstChild < n);
        check((node.FirstChild == 0) == (node.NumberOfChildren == 0));
        children += node.NumberOfChildren;
    }
    check(children < n || n == 0);
}

// Two lists of any usages, the outputs of exactly the length given.
void exerciseDifference(Input& in)
{
    const uint32_t length = in.byte() % 16;
    auto previous = exactly<uint16_t>(length);
    auto current = exactly<uint16_t>(length);
    for (uint32_t i = 0; i < length; ++i) {
        previous[i] = in.byte() % 4 ? in.byte() % 8 : 0;
        current[i] = in.byte() % 4 ? in.byte() % 8 : 0;
    }
    auto breaks = exactly<uint16_t>(length);
    auto makes = exactly<uint16_t>(length);
    check(vrxhid_usage_list_difference(previous.get(), current.get(), breaks.get(), makes.get(), length) ==
          VRXHID_STATUS_SUCCESS);
}

// Any usages, as a keyboard's report gives them, in either direction from any state: every key's codes
// are one to six bytes, and the state holds only the modifier and lock bits.
void exerciseScanCodes(Input& in)
{
    const uint32_t length = in.byte() % 16;
    auto changed = exactly<uint16_t>(length);
    for (uint32_t i = 0; i < length; ++i)
        changed[i] = in.byte() % 8 ? static_cast<uint16_t>(in.byte() | (in.byte() % 8 ? 0 : in.byte() << 8)) : 0;
    uint32_t state = in.word() & 0x7FF;
    const auto insert = [](void*, const uint8_t* codes, uint32_t n) { check(codes != nullptr && n >= 1 && n <= 6); };
    const uint32_t status =
        vrxhid_translate_usages_to_i8042_scan_codes(changed.get(), length, in.byte() % 3, &state, insert, nullptr);
    check(status == VRXHID_STATUS_SUCCESS || status == VRXHID_STATUS_I8042_TRANS_UNKNOWN);
    check((state & ~0x7FFu) == 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const size_t descriptorSize = std::min<size_t>(data[0] | data[1] << 8, size - 2);
    auto descriptor = exactly<uint8_t>(descriptorSize);
    std::copy(data + 2, data + 2 + descriptorSize, descriptor.get());

    vrxhid_preparsed* parsed = nullptr;
    if (vrxhid_parse_descriptor(descriptor.get(), descriptorSize, &parsed) != VRXHID_STATUS_SUCCESS)
        return 0;
    vrxhid_caps caps{};
    vrxhid_get_caps(parsed, &caps);
    Input in(data + 2 + descriptorSize, size - 2 - descriptorSize);
    exerciseCollections(parsed, caps, in);
    for (uint32_t type = 0; type < 4; ++type)
        exercise(parsed, caps, type, in);
    exerciseDifference(in);
    exerciseScanCodes(in);
    vrxhid_free_preparsed(parsed);
    return 0;
}
