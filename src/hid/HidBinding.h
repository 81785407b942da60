#pragma once
// The run-time binding of the HID platform library. The first user loads the library and binds every
// function, all or none; later users only count; the last release unloads it. Without the library, or
// with one that lacks a function, the program simply finds no HID device.

#include "platform/hidplatform.h"

#include <QString>

struct HidPlatformApi {
    decltype(&vrxhid_api_version) api_version = nullptr;
    decltype(&vrxhid_enumerate) enumerate = nullptr;
    decltype(&vrxhid_free_list) free_list = nullptr;
    decltype(&vrxhid_monitor_fd) monitor_fd = nullptr;
    decltype(&vrxhid_monitor_drain) monitor_drain = nullptr;
    decltype(&vrxhid_open) open = nullptr;
    decltype(&vrxhid_close) close = nullptr;
    decltype(&vrxhid_read) read = nullptr;
    decltype(&vrxhid_write) write = nullptr;
    decltype(&vrxhid_get_feature) get_feature = nullptr;
    decltype(&vrxhid_set_feature) set_feature = nullptr;
    decltype(&vrxhid_get_input_report) get_input_report = nullptr;
    decltype(&vrxhid_set_output_report) set_output_report = nullptr;
    decltype(&vrxhid_device_control) device_control = nullptr;
    decltype(&vrxhid_input_queue_length) input_queue_length = nullptr;
    decltype(&vrxhid_driver_version) driver_version = nullptr;
    // The report parser.
    decltype(&vrxhid_parse_descriptor) parse_descriptor = nullptr;
    decltype(&vrxhid_free_preparsed) free_preparsed = nullptr;
    decltype(&vrxhid_get_caps) get_caps = nullptr;
    decltype(&vrxhid_get_link_collection_nodes) get_link_collection_nodes = nullptr;
    decltype(&vrxhid_get_specific_button_caps) get_specific_button_caps = nullptr;
    decltype(&vrxhid_get_specific_value_caps) get_specific_value_caps = nullptr;
    decltype(&vrxhid_max_data_list_length) max_data_list_length = nullptr;
    decltype(&vrxhid_max_usage_list_length) max_usage_list_length = nullptr;
    decltype(&vrxhid_get_data) get_data = nullptr;
    decltype(&vrxhid_set_data) set_data = nullptr;
    decltype(&vrxhid_get_usages) get_usages = nullptr;
    decltype(&vrxhid_get_usages_ex) get_usages_ex = nullptr;
    decltype(&vrxhid_set_usages) set_usages = nullptr;
    decltype(&vrxhid_unset_usages) unset_usages = nullptr;
    decltype(&vrxhid_usage_list_difference) usage_list_difference = nullptr;
    decltype(&vrxhid_translate_usages_to_i8042_scan_codes) translate_usages_to_i8042_scan_codes = nullptr;
    decltype(&vrxhid_get_usage_value) get_usage_value = nullptr;
    decltype(&vrxhid_set_usage_value) set_usage_value = nullptr;
    decltype(&vrxhid_get_scaled_usage_value) get_scaled_usage_value = nullptr;
    decltype(&vrxhid_set_scaled_usage_value) set_scaled_usage_value = nullptr;
    decltype(&vrxhid_get_usage_value_array) get_usage_value_array = nullptr;
    decltype(&vrxhid_set_usage_value_array) set_usage_value_array = nullptr;
    decltype(&vrxhid_get_extended_attributes) get_extended_attributes = nullptr;
    decltype(&vrxhid_initialize_report_for_id) initialize_report_for_id = nullptr;
};

// The file loaded: VRX_HID_LIBRARY when it is set and not empty, else libvrxhid.so in the executable's
// directory.
QString HidLibraryPath();

// Adds a user; the first one loads and binds. Returns HidBound(). Called on the GUI thread only.
bool BindHid();
// Releases a user; the last one unloads the library.
void UnbindHid();
// True while the library is loaded and completely bound.
bool HidBound();
// The bound functions; every pointer is set while HidBound() holds.
const HidPlatformApi& HidApi();
