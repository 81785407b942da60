/*
 * Loads the HID platform library at run time and fills one process-wide table of its function
 * pointers, kept in a function-local static Binding. BindHid and UnbindHid form a counted pair:
 * the first BindHid opens and binds, later ones only count, and the UnbindHid that brings the
 * count to zero closes the module and clears the table. Each BindHid needs its UnbindHid, even
 * when it returned false. HidBound and HidApi read the shared state.
 */
#include "hid/HidBinding.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <dlfcn.h>

namespace {

// Written on the GUI thread before any device exists, read by the readers afterwards.
struct Binding {
    // The dlopen handle is null while nothing is loaded, and HidBound tests only this.
    void* module = nullptr;
    // The number of BindHid calls not yet released.
    int useCount = 0;
    // All pointers are null after an unload.
    HidPlatformApi api;
};

Binding& TheBinding()
{
    static Binding binding;
    return binding;
}

QString ExecutableDirectory()
{
    // Without a QCoreApplication, the directory comes from the target of the /proc/self/exe link.
    if (QCoreApplication::instance() != nullptr)
        return QCoreApplication::applicationDirPath();
    return QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget()).absolutePath();
}

// dlsym yields void*, which is cast to the pointer's own type. A missing symbol only clears ok, so
// the remaining names are still looked up.
template <typename F> void BindSymbol(void* module, const char* name, F& pointer, bool& ok)
{
    pointer = reinterpret_cast<F>(dlsym(module, name));
    if (pointer == nullptr)
        ok = false;
}

bool BindAll(void* module, HidPlatformApi& api)
{
    bool ok = true;
    BindSymbol(module, "vrxhid_api_version", api.api_version, ok);
    BindSymbol(module, "vrxhid_enumerate", api.enumerate, ok);
    BindSymbol(module, "vrxhid_free_list", api.free_list, ok);
    BindSymbol(module, "vrxhid_monitor_fd", api.monitor_fd, ok);
    BindSymbol(module, "vrxhid_monitor_drain", api.monitor_drain, ok);
    BindSymbol(module, "vrxhid_open", api.open, ok);
    BindSymbol(module, "vrxhid_close", api.close, ok);
    BindSymbol(module, "vrxhid_read", api.read, ok);
    BindSymbol(module, "vrxhid_write", api.write, ok);
    BindSymbol(module, "vrxhid_get_feature", api.get_feature, ok);
    BindSymbol(module, "vrxhid_set_feature", api.set_feature, ok);
    BindSymbol(module, "vrxhid_get_input_report", api.get_input_report, ok);
    BindSymbol(module, "vrxhid_set_output_report", api.set_output_report, ok);
    BindSymbol(module, "vrxhid_device_control", api.device_control, ok);
    BindSymbol(module, "vrxhid_input_queue_length", api.input_queue_length, ok);
    BindSymbol(module, "vrxhid_driver_version", api.driver_version, ok);
    BindSymbol(module, "vrxhid_parse_descriptor", api.parse_descriptor, ok);
    BindSymbol(module, "vrxhid_free_preparsed", api.free_preparsed, ok);
    BindSymbol(module, "vrxhid_get_caps", api.get_caps, ok);
    BindSymbol(module, "vrxhid_get_link_collection_nodes", api.get_link_collection_nodes, ok);
    BindSymbol(module, "vrxhid_get_specific_button_caps", api.get_specific_button_caps, ok);
    BindSymbol(module, "vrxhid_get_specific_value_caps", api.get_specific_value_caps, ok);
    BindSymbol(module, "vrxhid_max_data_list_length", api.max_data_list_length, ok);
    BindSymbol(module, "vrxhid_max_usage_list_length", api.max_usage_list_length, ok);
    BindSymbol(module, "vrxhid_get_data", api.get_data, ok);
    BindSymbol(module, "vrxhid_set_data", api.set_data, ok);
    BindSymbol(module, "vrxhid_get_usages", api.get_usages, ok);
    BindSymbol(module, "vrxhid_get_usages_ex", api.get_usages_ex, ok);
    BindSymbol(module, "vrxhid_set_usages", api.set_usages, ok);
    BindSymbol(module, "vrxhid_unset_usages", api.unset_usages, ok);
    BindSymbol(module, "vrxhid_usage_list_difference", api.usage_list_difference, ok);
    BindSymbol(module, "vrxhid_translate_usages_to_i8042_scan_codes", api.translate_usages_to_i8042_scan_codes, ok);
    BindSymbol(module, "vrxhid_get_usage_value", api.get_usage_value, ok);
    BindSymbol(module, "vrxhid_set_usage_value", api.set_usage_value, ok);
    BindSymbol(module, "vrxhid_get_scaled_usage_value", api.get_scaled_usage_value, ok);
    BindSymbol(module, "vrxhid_set_scaled_usage_value", api.set_scaled_usage_value, ok);
    BindSymbol(module, "vrxhid_get_usage_value_array", api.get_usage_value_array, ok);
    BindSymbol(module, "vrxhid_set_usage_value_array", api.set_usage_value_array, ok);
    BindSymbol(module, "vrxhid_get_extended_attributes", api.get_extended_attributes, ok);
    BindSymbol(module, "vrxhid_initialize_report_for_id", api.initialize_report_for_id, ok);
    // A library built for another version of the interface would misread the records it fills.
    return ok && api.api_version() == VRXHID_API_VERSION;
}

} // namespace

QString HidLibraryPath()
{
    const QString named = qEnvironmentVariable("VRX_HID_LIBRARY");
    if (!named.isEmpty())
        return named;
    return ExecutableDirectory() + QStringLiteral("/libvrxhid.so");
}

bool BindHid()
{
    Binding& b = TheBinding();
    // Only the first user tries to load. After a failed load, later users get false without a
    // retry until every user has released.
    if (++b.useCount > 1)
        return HidBound();
    // A file that cannot be loaded leaves the count where it is: the later releases balance it.
    b.module = dlopen(HidLibraryPath().toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
    if (b.module == nullptr)
        return false;
    // The UnbindHid here takes back this call's count, closes the module and nulls the table, so
    // no half-bound table is left.
    if (!BindAll(b.module, b.api)) {
        UnbindHid();
        return false;
    }
    return true;
}

void UnbindHid()
{
    Binding& b = TheBinding();
    // A release that leaves other users changes nothing else.
    if (--b.useCount > 0)
        return;
    // Resetting to 0 keeps extra releases from driving the count negative. An example is the
    // caller's own UnbindHid after BindAll failed and already released inside BindHid.
    b.useCount = 0;
    if (b.module != nullptr)
        dlclose(b.module);
    b.module = nullptr;
    b.api = HidPlatformApi{};
}

bool HidBound()
{
    return TheBinding().module != nullptr;
}

const HidPlatformApi& HidApi()
{
    // The reference stays valid for the whole program; its contents become null pointers after the
    // last release.
    return TheBinding().api;
}
