/*
 * Declares the operations that read a parsed descriptor's layout and read or write report bytes
 * through it. Each one takes the ParsedDescriptor that parseDescriptor built, and most take a
 * report kind `type` that picks one of its per-kind lists. The value operations first check the
 * report buffer with checkReport. They then look for a capability in d.values[type] with findCap,
 * preferring one in the report whose identifier is in report[0]. A result is written out only when
 * the status is SUCCESS.
 */
#pragma once
// The parser's operations on a parsed descriptor and report bytes: the C interface of hidparser.h without
// its pointer checks. Lists come as a pointer and a count: room on entry, entries on return.

#include "platform/hidparser.h"
#include "platform/parser/ReportParser.h"

#include <cstdint>

namespace vrx::platform {

uint32_t getCaps(const ParsedDescriptor& d, vrxhid_caps& caps);
uint32_t getLinkCollectionNodes(const ParsedDescriptor& d, vrxhid_link_collection_node* nodes, uint32_t& length);
uint32_t getButtonCaps(const ParsedDescriptor& d, uint32_t type, uint16_t page, uint16_t link, uint16_t usage,
                       vrxhid_button_caps* caps, uint16_t& length);
uint32_t getValueCaps(const ParsedDescriptor& d, uint32_t type, uint16_t page, uint16_t link, uint16_t usage,
                      vrxhid_value_caps* caps, uint16_t& length);
uint32_t maxDataListLength(const ParsedDescriptor& d, uint32_t type);
uint32_t maxUsageListLength(const ParsedDescriptor& d, uint32_t type, uint16_t page);

uint32_t getData(const ParsedDescriptor& d, uint32_t type, vrxhid_data* list, uint32_t& length, const uint8_t* report,
                 uint32_t reportLength);
uint32_t setData(const ParsedDescriptor& d, uint32_t type, const vrxhid_data* list, uint32_t& length, uint8_t* report,
                 uint32_t reportLength);

uint32_t getUsages(const ParsedDescriptor& d, uint32_t type, uint16_t page, uint16_t link, uint16_t* list,
                   uint32_t& length, const uint8_t* report, uint32_t reportLength);
uint32_t getUsagesEx(const ParsedDescriptor& d, uint32_t type, uint16_t link, vrxhid_usage_and_page* list,
                     uint32_t& length, const uint8_t* report, uint32_t reportLength);
uint32_t setUsages(const ParsedDescriptor& d, uint32_t type, uint16_t page, uint16_t link, const uint16_t* list,
                   uint32_t& length, uint8_t* report, uint32_t reportLength);
uint32_t unsetUsages(const ParsedDescriptor& d, uint32_t type, uint16_t page, uint16_t link, const uint16_t* list,
                     uint32_t& length, uint8_t* report, uint32_t reportLength);

void usageListDifference(const uint16_t* previous, const uint16_t* current, uint16_t* breaks, uint16_t* makes,
                         uint32_t length);

// Gives the raw bits of the field that a usage names; for a usage inside a range, that is the
// field at the usage's offset into the range. A value array answers IS_VALUE_ARRAY and leaves
// `value` unset.
uint32_t getUsageValue(const ParsedDescriptor& d, uint32_t type, uint16_t page, uint16_t link, uint16_t usage,
                       uint32_t& value, const uint8_t* report, uint32_t reportLength);
// Writes `value` as raw bits into that same field, using the same lookup and giving the same
// statuses.
uint32_t setUsageValue(const ParsedDescriptor& d, uint32_t type, uint16_t page, uint16_t link, uint16_t usage,
                       uint32_t value, uint8_t* report, uint32_t reportLength);
// Maps the field's logical value linearly onto the physical range, rounding halves away from zero.
// Extents that can't form a scale give BAD_LOG_PHY_VALUES; a logical value outside its range gives
// NULL or VALUE_OUT_OF_RANGE.
uint32_t getScaledUsageValue(const ParsedDescriptor& d, uint32_t type, uint16_t page, uint16_t link, uint16_t usage,
                             int32_t& value, const uint8_t* report, uint32_t reportLength);
uint32_t setScaledUsageValue(const ParsedDescriptor& d, uint32_t type, uint16_t page, uint16_t link, uint16_t usage,
                             int32_t value, uint8_t* report, uint32_t reportLength);
// Value arrays: `bytes` holds the fields packed one after another, bitSize bits each, and needs
// room for all of them or the call answers BUFFER_TOO_SMALL; a single value answers
// NOT_VALUE_ARRAY.
uint32_t getUsageValueArray(const ParsedDescriptor& d, uint32_t type, uint16_t page, uint16_t link, uint16_t usage,
                            uint8_t* bytes, uint16_t byteLength, const uint8_t* report, uint32_t reportLength);
uint32_t setUsageValueArray(const ParsedDescriptor& d, uint32_t type, uint16_t page, uint16_t link, uint16_t usage,
                            const uint8_t* bytes, uint16_t byteLength, uint8_t* report, uint32_t reportLength);

uint32_t getExtendedAttributes(const ParsedDescriptor& d, uint32_t type, uint16_t dataIndex,
                               vrxhid_extended_attributes* attributes, uint32_t& length);
uint32_t initializeReportForId(const ParsedDescriptor& d, uint32_t type, uint8_t id, uint8_t* report,
                               uint32_t reportLength);

} // namespace vrx::platform
