/*
 * Creates and frees parsed descriptors through the bound platform library, and copies its
 * capabilities record byte for byte into HIDP_CAPS.
 */
#include "hid/HidParserTypes.h"

#include "hid/HidBinding.h"

#include <cstring>
#include <type_traits>

void HidPreparsedDataDeleter::operator()(vrxhid_preparsed* parsed) const
{
    // The controller destroys its devices before it releases the library.
    if (HidApi().free_preparsed != nullptr)
        HidApi().free_preparsed(parsed);
}

HidPreparsedData ParseReportDescriptor(const void* descriptor, size_t size)
{
    if (!HidBound())
        return nullptr;
    vrxhid_preparsed* parsed = nullptr;
    HidApi().parse_descriptor(static_cast<const uint8_t*>(descriptor), size, &parsed);
    return HidPreparsedData(parsed);
}

HIDP_CAPS CapsOf(PHIDP_PREPARSED_DATA parsed)
{
    // The memcpy below depends on both records having the same size and on HIDP_CAPS being
    // trivially copyable.
    static_assert(sizeof(HIDP_CAPS) == sizeof(vrxhid_caps) && std::is_trivially_copyable_v<HIDP_CAPS>);
    HIDP_CAPS caps;
    vrxhid_caps record{};
    if (parsed != nullptr && HidBound() && HidApi().get_caps(parsed, &record) == VRXHID_STATUS_SUCCESS)
        std::memcpy(static_cast<void*>(&caps), &record, sizeof caps);
    return caps;
}
