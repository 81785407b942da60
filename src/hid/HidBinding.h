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
