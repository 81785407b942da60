// The device's report parser operations: the platform library's parser on the device's report descriptor,
// with the report kind, usage page, collection and usage the device holds as parameters.

#include "hid/HidBinding.h"
#include "hid/HidDeviceObject.h"

namespace {

// Overload for reports the library only reads, so the getters keep the caller's report const.
const uint8_t* Bytes(const void* report)
{
    return static_cast<const uint8_t*>(report);
}

// Overload for reports the setters and InitializeReportForID fill in, giving the library a
// writable pointer.
uint8_t* Bytes(void* report)
{
    return static_cast<uint8_t*>(report);
}

// The parser's operations need the device accessible, as every request to it does.
template <typename Call> uint32_t Parse(bool accessible, Call call)
{
    // Both checks come before PreparsedData is reached: if either fails the library is not called
    // and HIDP_STATUS_NULL comes back; otherwise the library's status is returned as is.
    return accessible && HidBound() ? call(HidApi()) : HIDP_STATUS_NULL;
}

} // namespace

// Narrows the query with all four device parameters; Count goes to the library by address, so
// after the call it holds whatever the library wrote back.
uint32_t THidDevice::GetSpecificButtonCaps(HIDP_BUTTON_CAPS* ButtonCaps, uint16_t& Count)
{
    return Parse(CanAccess(), [&](const HidPlatformApi& api) {
        return api.get_specific_button_caps(PreparsedData(), FReportTypeParam, FUsagePageParam, FLinkCollectionParam,
                                            FUsageParam, ButtonCaps, &Count);
    });
}

// Same four filters as GetSpecificButtonCaps, for value capabilities.
uint32_t THidDevice::GetSpecificValueCaps(HIDP_VALUE_CAPS* ValueCaps, uint16_t& Count)
{
    return Parse(CanAccess(), [&](const HidPlatformApi& api) {
        return api.get_specific_value_caps(PreparsedData(), FReportTypeParam, FUsagePageParam, FLinkCollectionParam,
                                           FUsageParam, ValueCaps, &Count);
    });
}

// Passes zero for usage page, link collection and usage, so only FReportTypeParam comes from the
// device and changing the other three parameters leaves this query unchanged.
uint32_t THidDevice::GetButtonCaps(HIDP_BUTTON_CAPS* ButtonCaps, uint16_t& Count)
{
    return Parse(CanAccess(), [&](const HidPlatformApi& api) {
        return api.get_specific_button_caps(PreparsedData(), FReportTypeParam, 0, 0, 0, ButtonCaps, &Count);
    });
}

// Value counterpart of GetButtonCaps, with the same three zeros.
uint32_t THidDevice::GetValueCaps(HIDP_VALUE_CAPS* ValueCaps, uint16_t& Count)
{
    return Parse(CanAccess(), [&](const HidPlatformApi& api) {
        return api.get_specific_value_caps(PreparsedData(), FReportTypeParam, 0, 0, 0, ValueCaps, &Count);
    });
}

// Of the device's parameters only FReportTypeParam is used; DataLength goes by address and may be
// rewritten by the library.
uint32_t THidDevice::GetData(HIDP_DATA* DataList, uint32_t& DataLength, const void* Report, uint32_t ReportLength)
{
    return Parse(CanAccess(), [&](const HidPlatformApi& api) {
        return api.get_data(PreparsedData(), FReportTypeParam, DataList, &DataLength, Bytes(Report), ReportLength);
    });
}

// Fills Report through the writable Bytes overload; DataLength goes by address as in GetData.
uint32_t THidDevice::SetData(const HIDP_DATA* DataList, uint32_t& DataLength, void* Report, uint32_t ReportLength)
{
    return Parse(CanAccess(), [&](const HidPlatformApi& api) {
        return api.set_data(PreparsedData(), FReportTypeParam, DataList, &DataLength, Bytes(Report), ReportLength);
    });
}

// Filters by report type, usage page and link collection; FUsageParam plays no part here.
uint32_t THidDevice::GetUsages(USAGE* UsageList, uint32_t& UsageLength, const void* Report, uint32_t ReportLength)
{
    return Parse(CanAccess(), [&](const HidPlatformApi& api) {
        return api.get_usages(PreparsedData(), FReportTypeParam, FUsagePageParam, FLinkCollectionParam, UsageList,
                              &UsageLength, Bytes(Report), ReportLength);
    });
}

uint32_t THidDevice::GetButtons(USAGE* UsageList, uint32_t& UsageLength, const void* Report, uint32_t ReportLength)
{
    // Buttons and usages are the same query: the result is exactly GetUsages's, including
    // HIDP_STATUS_NULL on an inaccessible device.
    return GetUsages(UsageList, UsageLength, Report, ReportLength);
}

uint32_t THidDevice::SetUsages(const USAGE* UsageList, uint32_t& UsageLength, void* Report, uint32_t ReportLength)
{
    return Parse(CanAccess(), [&](const HidPlatformApi& api) {
        return api.set_usages(PreparsedData(), FReportTypeParam, FUsagePageParam, FLinkCollectionParam, UsageList,
                              &UsageLength, Bytes(Report), ReportLength);
    });
}

uint32_t THidDevice::SetButtons(const USAGE* UsageList, uint32_t& UsageLength, void* Report, uint32_t ReportLength)
{
    // Forwards to SetUsages with nothing added.
    return SetUsages(UsageList, UsageLength, Report, ReportLength);
}

uint32_t THidDevice::UnsetUsages(const USAGE* UsageList, uint32_t& UsageLength, void* Report, uint32_t ReportLength)
{
    return Parse(CanAccess(), [&](const HidPlatformApi& api) {
        // Same three filters as SetUsages, sent to the library's unset_usages.
        return api.unset_usages(PreparsedData(), FReportTypeParam, FUsagePageParam, FLinkCollectionParam, UsageList,
                                &UsageLength, Bytes(Report), ReportLength);
    });
}

uint32_t THidDevice::UnsetButtons(const USAGE* UsageList, uint32_t& UsageLength, void* Report, uint32_t ReportLength)
{
    return UnsetUsages(UsageList, UsageLength, Report, ReportLength);
}

uint32_t THidDevice::GetUsagesEx(USAGE_AND_PAGE* UsageList, uint32_t& UsageLength, const void* Report,
                                 uint32_t ReportLength)
{
    return Parse(CanAccess(), [&](const HidPlatformApi& api) {
        // No usage page filter: entries come back as USAGE_AND_PAGE, and only report type and link
        // collection narrow the list.
        return api.get_usages_ex(PreparsedData(), FReportTypeParam, FLinkCollectionParam, UsageList, &UsageLength,
                                 Bytes(Report), ReportLength);
    });
}

uint32_t THidDevice::GetButtonsEx(USAGE_AND_PAGE* UsageList, uint32_t& UsageLength, const void* Report,
                                  uint32_t ReportLength)
{
    return GetUsagesEx(UsageList, UsageLength, Report, ReportLength);
}

uint32_t THidDevice::GetUsageValue(uint32_t& UsageValue, const void* Report, uint32_t ReportLength)
{
    return Parse(CanAccess(), [&](const HidPlatformApi& api) {
        // The single-value calls use all four device parameters, so FUsageParam must already name
        // the usage before the call.
        return api.get_usage_value(PreparsedData(), FReportTypeParam, FUsagePageParam, FLinkCollectionParam,
                                   FUsageParam, &UsageValue, Bytes(Report), ReportLength);
    });
}

uint32_t THidDevice::GetScaledUsageValue(int32_t& UsageValue, const void* Report, uint32_t ReportLength)
{
    return Parse(CanAccess(), [&](const HidPlatformApi& api) {
        // Signed counterpart of GetUsageValue, written back through the int32_t's address.
        return api.get_scaled_usage_value(PreparsedData(), FReportTypeParam, FUsagePageParam, FLinkCollectionParam,
                                          FUsageParam, &UsageValue, Bytes(Report), ReportLength);
    });
}

uint32_t THidDevice::SetUsageValue(uint32_t UsageValue, void* Report, uint32_t ReportLength)
{
    return Parse(CanAccess(), [&](const HidPlatformApi& api) {
        // The value goes in by value and the result lands in Report.
        return api.set_usage_value(PreparsedData(), FReportTypeParam, FUsagePageParam, FLinkCollectionParam,
                                   FUsageParam, UsageValue, Bytes(Report), ReportLength);
    });
}

uint32_t THidDevice::SetScaledUsageValue(int32_t UsageValue, void* Report, uint32_t ReportLength)
{
    return Parse(CanAccess(), [&](const HidPlatformApi& api) {
        return api.set_scaled_usage_value(PreparsedData(), FReportTypeParam, FUsagePageParam, FLinkCollectionParam,
                                          FUsageParam, UsageValue, Bytes(Report), ReportLength);
    });
}

uint32_t THidDevice::GetUsageValueArray(uint8_t* UsageValue, uint16_t UsageValueByteLength, const void* Report,
                                        uint32_t ReportLength)
{
    return Parse(CanAccess(), [&](const HidPlatformApi& api) {
        // UsageValueByteLength is 16-bit, so a buffer longer than 65535 bytes cannot be described
        // to the library.
        return api.get_usage_value_array(PreparsedData(), FReportTypeParam, FUsagePageParam, FLinkCollectionParam,
                                         FUsageParam, UsageValue, UsageValueByteLength, Bytes(Report), ReportLength);
    });
}

uint32_t THidDevice::SetUsageValueArray(const uint8_t* UsageValue, uint16_t UsageValueByteLength, void* Report,
                                        uint32_t ReportLength)
{
    return Parse(CanAccess(), [&](const HidPlatformApi& api) {
        return api.set_usage_value_array(PreparsedData(), FReportTypeParam, FUsagePageParam, FLinkCollectionParam,
                                         FUsageParam, UsageValue, UsageValueByteLength, Bytes(Report), ReportLength);
    });
}

uint32_t THidDevice::GetExtendedAttributes(HIDP_REPORT_TYPE ReportType, uint16_t DataIndex,
                                           HIDP_EXTENDED_ATTRIBUTES* Attributes, uint32_t& LengthAttributes)
{
    // Every library the binding accepts has the parser whole, so the not-implemented answer only comes
    // when none is bound.
    if (!HidBound())
        return HIDP_STATUS_NOT_IMPLEMENTED;
    // Unlike the Parse-wrapped calls, CanAccess is not checked and the report type is the argument
    // rather than FReportTypeParam; a bound library gets the call even on an inaccessible device.
    return HidApi().get_extended_attributes(PreparsedData(), ReportType, DataIndex, Attributes, &LengthAttributes);
}

uint32_t THidDevice::InitializeReportForID(HIDP_REPORT_TYPE ReportType, uint8_t ReportID, void* Report,
                                           uint32_t ReportLength)
{
    if (!HidBound())
        return HIDP_STATUS_NOT_IMPLEMENTED;
    // ReportType and ReportID come from the caller, not from the device's parameters.
    return HidApi().initialize_report_for_id(PreparsedData(), ReportType, ReportID, Bytes(Report), ReportLength);
}

void THidDevice::SetReportTypeParam(HIDP_REPORT_TYPE ReportType)
{
    FReportTypeParam = ReportType;
    // Both list maxima depend on the report type, so they are recomputed right after it changes.
    UpdateListLengths();
}

void THidDevice::SetUsagePageParam(uint16_t UsagePage)
{
    FUsagePageParam = UsagePage;
    // Only the usage list maximum depends on the usage page, but all three are recomputed.
    UpdateListLengths();
}

void THidDevice::UpdateListLengths()
{
    // When the device is not accessible or no library is bound, the maxima keep their previous
    // values, which may belong to an older report type or usage page.
    if (!CanAccess() || !HidBound())
        return;
    FMaxDataListLength = HidApi().max_data_list_length(PreparsedData(), FReportTypeParam);
    FMaxUsageListLength = HidApi().max_usage_list_length(PreparsedData(), FReportTypeParam, FUsagePageParam);
    // Buttons share the usage list, as GetButtons forwards to GetUsages: a usage maximum of 12
    // gives a button maximum of 12.
    FMaxButtonListLength = FMaxUsageListLength;
}
