// The C entry points of the report parser, exported by every HID platform library: pointer checks, the
// parsed descriptor behind its opaque handle, and no exception across the interface.

#pragma GCC visibility push(default)
#include "platform/hidplatform.h"
#pragma GCC visibility pop

#include "platform/parser/ReportOperations.h"
#include "platform/parser/ScanCodeTranslation.h"

#include <new>

// The heap object behind each opaque handle: vrxhid_parse_descriptor makes it,
// vrxhid_free_preparsed deletes it, and every entry point checks its tag through descriptorOf
// before touching the descriptor.
struct vrxhid_preparsed {
    // Tells a handle of ours from a stray pointer that happens to be readable.
    static constexpr uint32_t Tag = 0x56524850; // "VRHP"
    // Set on construction and zeroed by vrxhid_free_preparsed just before the delete.
    uint32_t tag = Tag;
    vrx::platform::ParsedDescriptor descriptor;
};

namespace {

using namespace vrx::platform;

const ParsedDescriptor* descriptorOf(const vrxhid_preparsed* parsed)
{
    // A null handle or one whose tag does not match gives null, which callers turn into
    // VRXHID_STATUS_INVALID_PREPARSED_DATA or 0.
    return parsed != nullptr && parsed->tag == vrxhid_preparsed::Tag ? &parsed->descriptor : nullptr;
}

// Runs an operation on a valid handle, with the count behind `length` (0 when it is null) written back.
template <typename Count, typename Operation>
uint32_t withCount(const vrxhid_preparsed* parsed, Count* length, Operation operation)
{
    const ParsedDescriptor* d = descriptorOf(parsed);
    // The caller's count goes in as the operation's capacity; a null length means capacity 0.
    Count count = length != nullptr ? *length : 0;
    if (d == nullptr) {
        // An invalid handle reports zero entries, so callers never read a stale count.
        if (length != nullptr)
            *length = 0;
        return VRXHID_STATUS_INVALID_PREPARSED_DATA;
    }
    // Whatever count the operation leaves is written back: a length of 8 the operation lowers to 3
    // comes back as 3. Count is uint16_t or uint32_t to match each entry point's length type.
    const uint32_t status = operation(*d, count);
    if (length != nullptr)
        *length = count;
    return status;
}

template <typename Operation> uint32_t withDescriptor(const vrxhid_preparsed* parsed, Operation operation)
{
    const ParsedDescriptor* d = descriptorOf(parsed);
    // Same handle check as withCount for operations that take no count.
    return d != nullptr ? operation(*d) : VRXHID_STATUS_INVALID_PREPARSED_DATA;
}

} // namespace

extern "C" {

uint32_t vrxhid_parse_descriptor(const uint8_t* descriptor, size_t size, vrxhid_preparsed** parsed)
{
    // Without a place for the handle, nothing is allocated.
    if (parsed == nullptr)
        return VRXHID_STATUS_INTERNAL_ERROR;
    *parsed = nullptr;
    try {
        auto* made = new vrxhid_preparsed;
        // A null descriptor still gives a valid handle, holding a default-built ParsedDescriptor;
        // size is then ignored.
        if (descriptor != nullptr)
            made->descriptor = parseDescriptor({descriptor, size});
        *parsed = made;
        return VRXHID_STATUS_SUCCESS;
    } catch (const std::bad_alloc&) {
        // On allocation failure *parsed stays null from the assignment above.
        return VRXHID_STATUS_INTERNAL_ERROR;
    }
}

void vrxhid_free_preparsed(vrxhid_preparsed* parsed)
{
    // A null pointer or one without our tag is ignored.
    if (descriptorOf(parsed) != nullptr) {
        parsed->tag = 0;
        delete parsed;
    }
}

uint32_t vrxhid_get_caps(const vrxhid_preparsed* parsed, vrxhid_caps* caps)
{
    // A null caps pointer is reported as too small a buffer, not as a bad handle.
    if (caps == nullptr)
        return VRXHID_STATUS_BUFFER_TOO_SMALL;
    *caps = vrxhid_caps{};
    // caps is already zeroed, so an invalid handle leaves it empty as well as returning the handle
    // status.
    return withDescriptor(parsed, [&](const ParsedDescriptor& d) { return getCaps(d, *caps); });
}

uint32_t vrxhid_get_link_collection_nodes(const vrxhid_preparsed* parsed, vrxhid_link_collection_node* nodes,
                                          uint32_t* length)
{
    // The node count travels through withCount as uint32_t.
    return withCount(parsed, length,
                     [&](const ParsedDescriptor& d, uint32_t& n) { return getLinkCollectionNodes(d, nodes, n); });
}

uint32_t vrxhid_get_specific_button_caps(const vrxhid_preparsed* parsed, uint32_t report_type, uint16_t usage_page,
                                         uint16_t link_collection, uint16_t usage, vrxhid_button_caps* caps,
                                         uint16_t* length)
{
    // Button and value caps lists carry 16-bit counts; withCount is instantiated with uint16_t
    // here.
    return withCount(parsed, length, [&](const ParsedDescriptor& d, uint16_t& n) {
        return getButtonCaps(d, report_type, usage_page, link_collection, usage, caps, n);
    });
}

uint32_t vrxhid_get_specific_value_caps(const vrxhid_preparsed* parsed, uint32_t report_type, uint16_t usage_page,
                                        uint16_t link_collection, uint16_t usage, vrxhid_value_caps* caps,
                                        uint16_t* length)
{
    return withCount(parsed, length, [&](const ParsedDescriptor& d, uint16_t& n) {
        return getValueCaps(d, report_type, usage_page, link_collection, usage, caps, n);
    });
}

uint32_t vrxhid_max_data_list_length(const vrxhid_preparsed* parsed, uint32_t report_type)
{
    const ParsedDescriptor* d = descriptorOf(parsed);
    // Returns a length, not a status, so an invalid handle reads as 0.
    return d != nullptr ? maxDataListLength(*d, report_type) : 0;
}

uint32_t vrxhid_max_usage_list_length(const vrxhid_preparsed* parsed, uint32_t report_type, uint16_t usage_page)
{
    const ParsedDescriptor* d = descriptorOf(parsed);
    // As above, an invalid handle gives 0 rather than a status.
    return d != nullptr ? maxUsageListLength(*d, report_type, usage_page) : 0;
}

uint32_t vrxhid_get_data(const vrxhid_preparsed* parsed, uint32_t report_type, vrxhid_data* list, uint32_t* length,
                         const uint8_t* report, uint32_t report_length)
{
    // length is the capacity of list in and the count of entries produced out.
    return withCount(parsed, length, [&](const ParsedDescriptor& d, uint32_t& n) {
        return getData(d, report_type, list, n, report, report_length);
    });
}

uint32_t vrxhid_set_data(const vrxhid_preparsed* parsed, uint32_t report_type, const vrxhid_data* list,
                         uint32_t* length, uint8_t* report, uint32_t report_length)
{
    return withCount(parsed, length, [&](const ParsedDescriptor& d, uint32_t& n) {
        // length goes in as the number of entries in list; setData leaves the count that withCount
        // passes back.
        return setData(d, report_type, list, n, report, report_length);
    });
}

uint32_t vrxhid_get_usages(const vrxhid_preparsed* parsed, uint32_t report_type, uint16_t usage_page,
                           uint16_t link_collection, uint16_t* list, uint32_t* length, const uint8_t* report,
                           uint32_t report_length)
{
    return withCount(parsed, length, [&](const ParsedDescriptor& d, uint32_t& n) {
        // Usages are filtered by the one usage page given; getUsagesEx below returns page and
        // usage pairs instead.
        return getUsages(d, report_type, usage_page, link_collection, list, n, report, report_length);
    });
}

uint32_t vrxhid_get_usages_ex(const vrxhid_preparsed* parsed, uint32_t report_type, uint16_t link_collection,
                              vrxhid_usage_and_page* list, uint32_t* length, const uint8_t* report,
                              uint32_t report_length)
{
    return withCount(parsed, length, [&](const ParsedDescriptor& d, uint32_t& n) {
        return getUsagesEx(d, report_type, link_collection, list, n, report, report_length);
    });
}

uint32_t vrxhid_set_usages(const vrxhid_preparsed* parsed, uint32_t report_type, uint16_t usage_page,
                           uint16_t link_collection, const uint16_t* list, uint32_t* length, uint8_t* report,
                           uint32_t report_length)
{
    return withCount(parsed, length, [&](const ParsedDescriptor& d, uint32_t& n) {
        // Same count handling as vrxhid_set_usages, with unsetUsages doing the work.
        return setUsages(d, report_type, usage_page, link_collection, list, n, report, report_length);
    });
}

uint32_t vrxhid_unset_usages(const vrxhid_preparsed* parsed, uint32_t report_type, uint16_t usage_page,
                             uint16_t link_collection, const uint16_t* list, uint32_t* length, uint8_t* report,
                             uint32_t report_length)
{
    return withCount(parsed, length, [&](const ParsedDescriptor& d, uint32_t& n) {
        return unsetUsages(d, report_type, usage_page, link_collection, list, n, report, report_length);
    });
}

uint32_t vrxhid_usage_list_difference(const uint16_t* previous, const uint16_t* current, uint16_t* breaks,
                                      uint16_t* makes, uint32_t length)
{
    // Takes no handle, so only allocation failure is turned into a status here.
    try {
        usageListDifference(previous, current, breaks, makes, length);
        return VRXHID_STATUS_SUCCESS;
    } catch (const std::bad_alloc&) {
        return VRXHID_STATUS_INTERNAL_ERROR;
    }
}

uint32_t vrxhid_translate_usages_to_i8042_scan_codes(const uint16_t* changed, uint32_t length, uint32_t direction,
                                                     uint32_t* modifier_state, vrxhid_insert_scan_codes insert,
                                                     void* context)
{
    uint32_t unkept = 0;
    // Any direction other than VRXHID_KEYBOARD_BREAK counts as a make; with a null modifier_state
    // a local zero is passed instead, so modifier changes from this call are not kept.
    return translateUsagesToScanCodes(changed, length, direction != VRXHID_KEYBOARD_BREAK,
                                      modifier_state != nullptr ? *modifier_state : unkept, insert, context);
}

uint32_t vrxhid_get_usage_value(const vrxhid_preparsed* parsed, uint32_t report_type, uint16_t usage_page,
                                uint16_t link_collection, uint16_t usage, uint32_t* value, const uint8_t* report,
                                uint32_t report_length)
{
    // A null value sends the result into scratch, so the call still returns the status but the
    // value is discarded.
    uint32_t scratch = 0;
    return withDescriptor(parsed, [&](const ParsedDescriptor& d) {
        return getUsageValue(d, report_type, usage_page, link_collection, usage, value != nullptr ? *value : scratch,
                             report, report_length);
    });
}

uint32_t vrxhid_set_usage_value(const vrxhid_preparsed* parsed, uint32_t report_type, uint16_t usage_page,
                                uint16_t link_collection, uint16_t usage, uint32_t value, uint8_t* report,
                                uint32_t report_length)
{
    return withDescriptor(parsed, [&](const ParsedDescriptor& d) {
        // The value is passed by copy; only the report buffer is changed.
        return setUsageValue(d, report_type, usage_page, link_collection, usage, value, report, report_length);
    });
}

uint32_t vrxhid_get_scaled_usage_value(const vrxhid_preparsed* parsed, uint32_t report_type, uint16_t usage_page,
                                       uint16_t link_collection, uint16_t usage, int32_t* value, const uint8_t* report,
                                       uint32_t report_length)
{
    // Same as vrxhid_get_usage_value for the signed, scaled result.
    int32_t scratch = 0;
    return withDescriptor(parsed, [&](const ParsedDescriptor& d) {
        return getScaledUsageValue(d, report_type, usage_page, link_collection, usage,
                                   value != nullptr ? *value : scratch, report, report_length);
    });
}

uint32_t vrxhid_set_scaled_usage_value(const vrxhid_preparsed* parsed, uint32_t report_type, uint16_t usage_page,
                                       uint16_t link_collection, uint16_t usage, int32_t value, uint8_t* report,
                                       uint32_t report_length)
{
    return withDescriptor(parsed, [&](const ParsedDescriptor& d) {
        return setScaledUsageValue(d, report_type, usage_page, link_collection, usage, value, report, report_length);
    });
}

uint32_t vrxhid_get_usage_value_array(const vrxhid_preparsed* parsed, uint32_t report_type, uint16_t usage_page,
                                      uint16_t link_collection, uint16_t usage, uint8_t* bytes, uint16_t byte_length,
                                      const uint8_t* report, uint32_t report_length)
{
    return withDescriptor(parsed, [&](const ParsedDescriptor& d) {
        // byte_length bounds the caller's bytes buffer and report_length bounds the report.
        return getUsageValueArray(d, report_type, usage_page, link_collection, usage, bytes, byte_length, report,
                                  report_length);
    });
}

uint32_t vrxhid_set_usage_value_array(const vrxhid_preparsed* parsed, uint32_t report_type, uint16_t usage_page,
                                      uint16_t link_collection, uint16_t usage, const uint8_t* bytes,
                                      uint16_t byte_length, uint8_t* report, uint32_t report_length)
{
    return withDescriptor(parsed, [&](const ParsedDescriptor& d) {
        // The setting counterpart of vrxhid_get_usage_value_array, with the same bounds.
        return setUsageValueArray(d, report_type, usage_page, link_collection, usage, bytes, byte_length, report,
                                  report_length);
    });
}

uint32_t vrxhid_get_extended_attributes(const vrxhid_preparsed* parsed, uint32_t report_type, uint16_t data_index,
                                        vrxhid_extended_attributes* attributes, uint32_t* length)
{
    // length is the capacity of attributes in and the count written back out, as withCount handles
    // it.
    return withCount(parsed, length, [&](const ParsedDescriptor& d, uint32_t& n) {
        return getExtendedAttributes(d, report_type, data_index, attributes, n);
    });
}

uint32_t vrxhid_initialize_report_for_id(const vrxhid_preparsed* parsed, uint32_t report_type, uint8_t report_id,
                                         uint8_t* report, uint32_t report_length)
{
    return withDescriptor(parsed, [&](const ParsedDescriptor& d) {
        // Only the handle is checked here; report_type, report_id and the buffer go to
        // initializeReportForId as given.
        return initializeReportForId(d, report_type, report_id, report, report_length);
    });
}
}
