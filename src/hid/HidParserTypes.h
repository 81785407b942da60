#pragma once
// The report parser's records, report kinds and status codes under the names the device's interface
// uses; the parser itself is the platform library's (hidparser.h), reached through the binding.

#include "platform/hidplatform.h"
#include "protocol/HidDevice.h"

#include <cstdint>
#include <memory>

using USAGE = uint16_t;
using USAGE_AND_PAGE = vrxhid_usage_and_page;
using HIDP_BUTTON_CAPS = vrxhid_button_caps;
using HIDP_VALUE_CAPS = vrxhid_value_caps;
using HIDP_DATA = vrxhid_data;
using HIDP_EXTENDED_ATTRIBUTES = vrxhid_extended_attributes;
using HIDP_UNKNOWN_TOKEN = vrxhid_unknown_token;
// The parsed report descriptor of a device (opaque).
using PHIDP_PREPARSED_DATA = const vrxhid_preparsed*;

enum HIDP_REPORT_TYPE : uint32_t {
    HidP_Input = VRXHID_REPORT_INPUT,
    HidP_Output = VRXHID_REPORT_OUTPUT,
    HidP_Feature = VRXHID_REPORT_FEATURE,
};

constexpr uint32_t HIDP_STATUS_SUCCESS = VRXHID_STATUS_SUCCESS;
constexpr uint32_t HIDP_STATUS_NULL = VRXHID_STATUS_NULL;
constexpr uint32_t HIDP_STATUS_INVALID_PREPARSED_DATA = VRXHID_STATUS_INVALID_PREPARSED_DATA;
constexpr uint32_t HIDP_STATUS_INVALID_REPORT_TYPE = VRXHID_STATUS_INVALID_REPORT_TYPE;
constexpr uint32_t HIDP_STATUS_INVALID_REPORT_LENGTH = VRXHID_STATUS_INVALID_REPORT_LENGTH;
constexpr uint32_t HIDP_STATUS_USAGE_NOT_FOUND = VRXHID_STATUS_USAGE_NOT_FOUND;
constexpr uint32_t HIDP_STATUS_VALUE_OUT_OF_RANGE = VRXHID_STATUS_VALUE_OUT_OF_RANGE;
constexpr uint32_t HIDP_STATUS_BAD_LOG_PHY_VALUES = VRXHID_STATUS_BAD_LOG_PHY_VALUES;
constexpr uint32_t HIDP_STATUS_BUFFER_TOO_SMALL = VRXHID_STATUS_BUFFER_TOO_SMALL;
constexpr uint32_t HIDP_STATUS_INTERNAL_ERROR = VRXHID_STATUS_INTERNAL_ERROR;
constexpr uint32_t HIDP_STATUS_I8042_TRANS_UNKNOWN = VRXHID_STATUS_I8042_TRANS_UNKNOWN;
constexpr uint32_t HIDP_STATUS_INCOMPATIBLE_REPORT_ID = VRXHID_STATUS_INCOMPATIBLE_REPORT_ID;
constexpr uint32_t HIDP_STATUS_NOT_VALUE_ARRAY = VRXHID_STATUS_NOT_VALUE_ARRAY;
constexpr uint32_t HIDP_STATUS_IS_VALUE_ARRAY = VRXHID_STATUS_IS_VALUE_ARRAY;
constexpr uint32_t HIDP_STATUS_DATA_INDEX_NOT_FOUND = VRXHID_STATUS_DATA_INDEX_NOT_FOUND;
constexpr uint32_t HIDP_STATUS_DATA_INDEX_OUT_OF_RANGE = VRXHID_STATUS_DATA_INDEX_OUT_OF_RANGE;
constexpr uint32_t HIDP_STATUS_BUTTON_NOT_PRESSED = VRXHID_STATUS_BUTTON_NOT_PRESSED;
constexpr uint32_t HIDP_STATUS_REPORT_DOES_NOT_EXIST = VRXHID_STATUS_REPORT_DOES_NOT_EXIST;
constexpr uint32_t HIDP_STATUS_NOT_IMPLEMENTED = VRXHID_STATUS_NOT_IMPLEMENTED;

// Owns a parsed descriptor; frees it through the binding.
struct HidPreparsedDataDeleter {
    void operator()(vrxhid_preparsed* parsed) const;
};
using HidPreparsedData = std::unique_ptr<vrxhid_preparsed, HidPreparsedDataDeleter>;

// Parses a descriptor with the bound library; null when the library is not bound or memory ran out.
HidPreparsedData ParseReportDescriptor(const void* descriptor, size_t size);

// The capabilities record the parser gives; all zeros for null.
HIDP_CAPS CapsOf(PHIDP_PREPARSED_DATA parsed);
