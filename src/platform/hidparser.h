/* The report parser of the HID platform library: what a device's report descriptor says about its reports,
 * the reading and writing of its controls in report bytes, and what keyboard keys give as i8042 scan codes.
 * Everything here is a pure function of the descriptor bytes, report bytes and usages given; nothing
 * touches a device.
 *
 * Reports are laid out as the program sees them: byte 0 is the report identifier (0 for a device without
 * numbered reports), the report's fields follow from byte 1 on, and a report buffer is exactly as long as
 * the capabilities record says for its kind. Usages are 16-bit identifiers within a 16-bit usage page.
 *
 * Every operation returns one of the VRXHID_STATUS codes. A null list or count pointer counts as a list of
 * length 0. Part of hidplatform.h; include that. */
#ifndef VRX_HIDPARSER_H
#define VRX_HIDPARSER_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define VRXHID_STATUS_SUCCESS 0x00110000u
/* The control holds its null value (outside its logical range), or the device cannot be reached. */
#define VRXHID_STATUS_NULL 0x80110001u
#define VRXHID_STATUS_INVALID_PREPARSED_DATA 0xC0110001u
#define VRXHID_STATUS_INVALID_REPORT_TYPE 0xC0110002u
#define VRXHID_STATUS_INVALID_REPORT_LENGTH 0xC0110003u
#define VRXHID_STATUS_USAGE_NOT_FOUND 0xC0110004u
#define VRXHID_STATUS_VALUE_OUT_OF_RANGE 0xC0110005u
#define VRXHID_STATUS_BAD_LOG_PHY_VALUES 0xC0110006u
#define VRXHID_STATUS_BUFFER_TOO_SMALL 0xC0110007u
#define VRXHID_STATUS_INTERNAL_ERROR 0xC0110008u
/* A keyboard usage that has no i8042 scan code. */
#define VRXHID_STATUS_I8042_TRANS_UNKNOWN 0xC0110009u
#define VRXHID_STATUS_INCOMPATIBLE_REPORT_ID 0xC011000Au
#define VRXHID_STATUS_NOT_VALUE_ARRAY 0xC011000Bu
#define VRXHID_STATUS_IS_VALUE_ARRAY 0xC011000Cu
#define VRXHID_STATUS_DATA_INDEX_NOT_FOUND 0xC011000Du
#define VRXHID_STATUS_DATA_INDEX_OUT_OF_RANGE 0xC011000Eu
#define VRXHID_STATUS_BUTTON_NOT_PRESSED 0xC011000Fu
#define VRXHID_STATUS_REPORT_DOES_NOT_EXIST 0xC0110010u
#define VRXHID_STATUS_NOT_IMPLEMENTED 0xC0110020u

/* Report kinds. */
#define VRXHID_REPORT_INPUT 0u
#define VRXHID_REPORT_OUTPUT 1u
#define VRXHID_REPORT_FEATURE 2u

/* A parsed report descriptor; made by vrxhid_parse_descriptor, freed by vrxhid_free_preparsed. */
typedef struct vrxhid_preparsed vrxhid_preparsed;

/* The capabilities of the device's collection: usage of its first top-level collection, the longest report
 * of each kind in bytes with the identifier byte (0 when there is none of that kind), the number of
 * collections, and per kind the number of button and value capabilities and of data indices. */
typedef struct vrxhid_caps {
    uint16_t Usage;
    uint16_t UsagePage;
    uint16_t InputReportByteLength;
    uint16_t OutputReportByteLength;
    uint16_t FeatureReportByteLength;
    uint16_t Reserved[17];
    uint16_t NumberLinkCollectionNodes;
    uint16_t NumberInputButtonCaps;
    uint16_t NumberInputValueCaps;
    uint16_t NumberInputDataIndices;
    uint16_t NumberOutputButtonCaps;
    uint16_t NumberOutputValueCaps;
    uint16_t NumberOutputDataIndices;
    uint16_t NumberFeatureButtonCaps;
    uint16_t NumberFeatureValueCaps;
    uint16_t NumberFeatureDataIndices;
} vrxhid_caps;

/* The usages of a capability: one usage (NotRange) or a range of them (Range), with their strings,
 * designators and data indices. */
typedef union vrxhid_caps_usages {
    struct {
        uint16_t UsageMin, UsageMax;
        uint16_t StringMin, StringMax;
        uint16_t DesignatorMin, DesignatorMax;
        uint16_t DataIndexMin, DataIndexMax;
    } Range;
    struct {
        uint16_t Usage, Reserved1;
        uint16_t StringIndex, Reserved2;
        uint16_t DesignatorIndex, Reserved3;
        uint16_t DataIndex, Reserved4;
    } NotRange;
} vrxhid_caps_usages;

/* One group of buttons: 1-bit fields of one main item, or the selectors of an array. BitField holds the
 * main item's flags; LinkCollection the index of the innermost collection around it. */
typedef struct vrxhid_button_caps {
    uint16_t UsagePage;
    uint8_t ReportID;
    uint8_t IsAlias;
    uint16_t BitField;
    uint16_t LinkCollection;
    uint16_t LinkUsage;
    uint16_t LinkUsagePage;
    uint8_t IsRange;
    uint8_t IsStringRange;
    uint8_t IsDesignatorRange;
    uint8_t IsAbsolute;
    uint16_t ReportCount;
    uint16_t Reserved2;
    uint32_t Reserved[9];
    vrxhid_caps_usages u;
} vrxhid_button_caps;

/* One group of values. A value array is one usage (NotRange) over ReportCount fields of BitSize bits. */
typedef struct vrxhid_value_caps {
    uint16_t UsagePage;
    uint8_t ReportID;
    uint8_t IsAlias;
    uint16_t BitField;
    uint16_t LinkCollection;
    uint16_t LinkUsage;
    uint16_t LinkUsagePage;
    uint8_t IsRange;
    uint8_t IsStringRange;
    uint8_t IsDesignatorRange;
    uint8_t IsAbsolute;
    uint8_t HasNull;
    uint8_t Reserved;
    uint16_t BitSize;
    uint16_t ReportCount;
    uint16_t Reserved2[5];
    uint32_t UnitsExp;
    uint32_t Units;
    int32_t LogicalMin;
    int32_t LogicalMax;
    int32_t PhysicalMin;
    int32_t PhysicalMax;
    vrxhid_caps_usages u;
} vrxhid_value_caps;

/* One control in a data list: a button that is on (On = 1), or a value (RawValue). */
typedef struct vrxhid_data {
    uint16_t DataIndex;
    uint16_t Reserved;
    union {
        uint32_t RawValue;
        uint8_t On;
    };
} vrxhid_data;

typedef struct vrxhid_usage_and_page {
    uint16_t Usage;
    uint16_t UsagePage;
} vrxhid_usage_and_page;

/* A global item of a tag the HID class rules leave undefined, as it stood at a control's main item. */
typedef struct vrxhid_unknown_token {
    uint8_t Token; /* the item's prefix without its size bits */
    uint8_t Reserved[3];
    uint32_t BitField; /* the item's data */
} vrxhid_unknown_token;

/* The undefined global items of one control. The tokens follow the record in the caller's buffer, from
 * Data on; GlobalUnknowns points at the first. */
typedef struct vrxhid_extended_attributes {
    uint8_t NumGlobalUnknowns;
    uint8_t Reserved[3];
    vrxhid_unknown_token* GlobalUnknowns;
    uint32_t Data[1];
} vrxhid_extended_attributes;

/* One collection of the descriptor, in the order the collections open; index 0 is the first top-level
 * collection. Parent, NextSibling and FirstChild are node indices, 0 for none (node 0 is never a child).
 * The children of a node are chained from FirstChild through NextSibling from the last declared to the
 * first. A descriptor with more than one top-level collection chains the later ones from node 0 through
 * NextSibling in declaration order; they have no parent. CollectionType is the Collection item's data;
 * IsAlias is 0, since a collection takes the first usage of a delimiter set as its own. UserContext is
 * the caller's. */
typedef struct vrxhid_link_collection_node {
    uint16_t LinkUsage;
    uint16_t LinkUsagePage;
    uint16_t Parent;
    uint16_t NumberOfChildren;
    uint16_t NextSibling;
    uint16_t FirstChild;
    uint32_t CollectionType : 8;
    uint32_t IsAlias : 1;
    uint32_t Reserved : 23;
    void* UserContext;
} vrxhid_link_collection_node;

/* Parses a report descriptor of any content. A malformed descriptor (an item cut short, an invalid report
 * identifier, a Pop without Push, Pushes nested too deep, an End Collection without a collection, more
 * capabilities or data indices than 16 bits count) gives what stands before the fault. Returns SUCCESS, or
 * INTERNAL_ERROR when memory runs out; *parsed is null on failure. */
uint32_t vrxhid_parse_descriptor(const uint8_t* descriptor, size_t size, vrxhid_preparsed** parsed);
void vrxhid_free_preparsed(vrxhid_preparsed* parsed);

uint32_t vrxhid_get_caps(const vrxhid_preparsed* parsed, vrxhid_caps* caps);

/* Every collection node (NumberLinkCollectionNodes of them). *length: room on entry, nodes on return;
 * BUFFER_TOO_SMALL with the number needed, nothing written, when they do not all fit. */
uint32_t vrxhid_get_link_collection_nodes(const vrxhid_preparsed* parsed, vrxhid_link_collection_node* nodes,
                                          uint32_t* length);

/* The capabilities of one kind that match usage page, collection index and usage (0 matches any), in
 * descriptor order. *length: room on entry, entries written on return. USAGE_NOT_FOUND when none match,
 * BUFFER_TOO_SMALL when not all fit. */
uint32_t vrxhid_get_specific_button_caps(const vrxhid_preparsed* parsed, uint32_t report_type, uint16_t usage_page,
                                         uint16_t link_collection, uint16_t usage, vrxhid_button_caps* caps,
                                         uint16_t* length);
uint32_t vrxhid_get_specific_value_caps(const vrxhid_preparsed* parsed, uint32_t report_type, uint16_t usage_page,
                                        uint16_t link_collection, uint16_t usage, vrxhid_value_caps* caps,
                                        uint16_t* length);

/* The longest list vrxhid_get_data can give for a kind, and vrxhid_get_usages for a kind and usage page (0:
 * every page); 0 when the kind is invalid. */
uint32_t vrxhid_max_data_list_length(const vrxhid_preparsed* parsed, uint32_t report_type);
uint32_t vrxhid_max_usage_list_length(const vrxhid_preparsed* parsed, uint32_t report_type, uint16_t usage_page);

/* In the operations below, a collection index of 0 means every collection. They act on the report whose
 * identifier is byte 0 of the buffer: REPORT_DOES_NOT_EXIST when the kind has no such report,
 * INCOMPATIBLE_REPORT_ID when the usage asked for lives only in other reports. */

/* Every button that is on and every value that is not an array, by data index. *length: room on entry,
 * entries on return (BUFFER_TOO_SMALL: the number needed; what fits is written). */
uint32_t vrxhid_get_data(const vrxhid_preparsed* parsed, uint32_t report_type, vrxhid_data* list, uint32_t* length,
                         const uint8_t* report, uint32_t report_length);
/* Sets buttons (On 1 sets, 0 clears) and values by data index, in list order; stops at the first failure
 * with *length the number of entries done. */
uint32_t vrxhid_set_data(const vrxhid_preparsed* parsed, uint32_t report_type, const vrxhid_data* list,
                         uint32_t* length, uint8_t* report, uint32_t report_length);

/* The buttons of one usage page that are on. *length as for vrxhid_get_data. */
uint32_t vrxhid_get_usages(const vrxhid_preparsed* parsed, uint32_t report_type, uint16_t usage_page,
                           uint16_t link_collection, uint16_t* list, uint32_t* length, const uint8_t* report,
                           uint32_t report_length);
/* The buttons of every usage page that are on. */
uint32_t vrxhid_get_usages_ex(const vrxhid_preparsed* parsed, uint32_t report_type, uint16_t link_collection,
                              vrxhid_usage_and_page* list, uint32_t* length, const uint8_t* report,
                              uint32_t report_length);
/* Turns buttons on or off (usage 0 is skipped); stops at the first failure with *length the number of
 * usages done. BUFFER_TOO_SMALL: an array has no free field left; BUTTON_NOT_PRESSED: a button to turn
 * off is not on. */
uint32_t vrxhid_set_usages(const vrxhid_preparsed* parsed, uint32_t report_type, uint16_t usage_page,
                           uint16_t link_collection, const uint16_t* list, uint32_t* length, uint8_t* report,
                           uint32_t report_length);
uint32_t vrxhid_unset_usages(const vrxhid_preparsed* parsed, uint32_t report_type, uint16_t usage_page,
                             uint16_t link_collection, const uint16_t* list, uint32_t* length, uint8_t* report,
                             uint32_t report_length);

/* One value's field as it stands in the report (zero-extended), or set from the value's low bits.
 * IS_VALUE_ARRAY for a value array. */
uint32_t vrxhid_get_usage_value(const vrxhid_preparsed* parsed, uint32_t report_type, uint16_t usage_page,
                                uint16_t link_collection, uint16_t usage, uint32_t* value, const uint8_t* report,
                                uint32_t report_length);
uint32_t vrxhid_set_usage_value(const vrxhid_preparsed* parsed, uint32_t report_type, uint16_t usage_page,
                                uint16_t link_collection, uint16_t usage, uint32_t value, uint8_t* report,
                                uint32_t report_length);
/* One value in physical units: the logical range mapped linearly onto the physical range (the logical range
 * itself when both physical extents are 0), rounded to the nearest integer. NULL (or VALUE_OUT_OF_RANGE for
 * a control without a null state) when the field lies outside its logical range; BAD_LOG_PHY_VALUES when a
 * range is empty or reversed. Setting a value outside the physical range writes the null value and gives
 * NULL, or VALUE_OUT_OF_RANGE and writes nothing for a control without a null state. */
uint32_t vrxhid_get_scaled_usage_value(const vrxhid_preparsed* parsed, uint32_t report_type, uint16_t usage_page,
                                       uint16_t link_collection, uint16_t usage, int32_t* value, const uint8_t* report,
                                       uint32_t report_length);
uint32_t vrxhid_set_scaled_usage_value(const vrxhid_preparsed* parsed, uint32_t report_type, uint16_t usage_page,
                                       uint16_t link_collection, uint16_t usage, int32_t value, uint8_t* report,
                                       uint32_t report_length);
/* A value array's fields packed one after the other, BitSize bits each, as in the report. NOT_VALUE_ARRAY for
 * a single value; BUFFER_TOO_SMALL when the bytes cannot hold every field. */
uint32_t vrxhid_get_usage_value_array(const vrxhid_preparsed* parsed, uint32_t report_type, uint16_t usage_page,
                                      uint16_t link_collection, uint16_t usage, uint8_t* bytes, uint16_t byte_length,
                                      const uint8_t* report, uint32_t report_length);
uint32_t vrxhid_set_usage_value_array(const vrxhid_preparsed* parsed, uint32_t report_type, uint16_t usage_page,
                                      uint16_t link_collection, uint16_t usage, const uint8_t* bytes,
                                      uint16_t byte_length, uint8_t* report, uint32_t report_length);

/* The undefined global items that stood at the main item of the control with this data index. *length:
 * bytes of room on entry, bytes used on return (BUFFER_TOO_SMALL: the bytes needed, nothing written). */
uint32_t vrxhid_get_extended_attributes(const vrxhid_preparsed* parsed, uint32_t report_type, uint16_t data_index,
                                        vrxhid_extended_attributes* attributes, uint32_t* length);

/* Clears a report of one kind for one identifier: identifier in byte 0, every button off, every array
 * empty, every value 0 or, for a control with a null state, its null value. */
uint32_t vrxhid_initialize_report_for_id(const vrxhid_preparsed* parsed, uint32_t report_type, uint8_t report_id,
                                         uint8_t* report, uint32_t report_length);

/* The buttons that went up and came down between two readings of the same buttons: breaks gets the usages
 * of previous that are not in current, makes those of current that are not in previous, each usage once,
 * in list order. Every list is length usages long; previous and current end at their first usage 0, and
 * breaks and makes are filled up with 0 after their last usage. A null list counts as empty (a null breaks
 * or makes is not written); an output may be one of the inputs. SUCCESS, or INTERNAL_ERROR when memory
 * runs out; no descriptor involved. */
uint32_t vrxhid_usage_list_difference(const uint16_t* previous, const uint16_t* current, uint16_t* breaks,
                                      uint16_t* makes, uint32_t length);

/* Keys as an i8042 keyboard controller reports them: scan code set 1, each key's make code when it goes
 * down and its break code (the make code with bit 7 set, after the same prefix) when it comes up. */
#define VRXHID_KEYBOARD_BREAK 0u
#define VRXHID_KEYBOARD_MAKE 1u

/* What a translation keeps from one call to the next: the modifier keys held down and the locks that are
 * on. The eight modifier bits are in the order of their usages, 0xE0 to 0xE7. */
#define VRXHID_MODIFIER_LEFT_CONTROL 0x001u
#define VRXHID_MODIFIER_LEFT_SHIFT 0x002u
#define VRXHID_MODIFIER_LEFT_ALT 0x004u
#define VRXHID_MODIFIER_LEFT_GUI 0x008u
#define VRXHID_MODIFIER_RIGHT_CONTROL 0x010u
#define VRXHID_MODIFIER_RIGHT_SHIFT 0x020u
#define VRXHID_MODIFIER_RIGHT_ALT 0x040u
#define VRXHID_MODIFIER_RIGHT_GUI 0x080u
#define VRXHID_MODIFIER_CAPS_LOCK 0x100u
#define VRXHID_MODIFIER_SCROLL_LOCK 0x200u
#define VRXHID_MODIFIER_NUM_LOCK 0x400u

/* Receives the scan codes of one key, prefixes included. */
typedef void (*vrxhid_insert_scan_codes)(void* context, const uint8_t* codes, uint32_t length);

/* Translates keys of the keyboard page (0x07) that all went down (direction MAKE, or any value but BREAK)
 * or all came up (BREAK) into the scan codes an i8042 keyboard controller gives for them: one call of
 * insert per key, in list order, with context. The list ends at its first usage 0 or after length usages.
 * The modifier keys (usages 0xE0 to 0xE7) set their bit in *modifier_state while down; Caps Lock, Scroll
 * Lock and Num Lock turn their lock over at each make. Two keys depend on the modifiers held: Print Screen
 * (0x46) gives E0 2A E0 37 and E0 B7 E0 AA, only E0 37 and E0 B7 with Shift or Control, and the SysRq
 * codes 54 and D4 with Alt; Pause (0x48) gives E1 1D 45 E1 9D C5, or E0 46 E0 C6 with Control, when it
 * goes down and nothing when it comes up. A null modifier_state counts as no modifier held and keeps
 * nothing; a null insert drops the codes. I8042_TRANS_UNKNOWN at the first usage without a scan code (the
 * keys before it are translated), else SUCCESS. */
uint32_t vrxhid_translate_usages_to_i8042_scan_codes(const uint16_t* changed, uint32_t length, uint32_t direction,
                                                     uint32_t* modifier_state, vrxhid_insert_scan_codes insert,
                                                     void* context);

#ifdef __cplusplus
}
#endif

#endif
