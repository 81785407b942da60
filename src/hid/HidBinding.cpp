#include "hid/HidBinding.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <dlfcn.h>

namespace {

// Written on the GUI thread before any device exists, read by the readers afterwards.
struct Binding {
    void* module = nullptr;
    int useCount = 0;
    HidPlatformApi api;
};

Binding& TheBinding()
{
    static Binding binding;
    return binding;
}

QString ExecutableDirectory()
{
    if (QCoreApplication::instance() != nullptr)
        return QCoreApplication::applicationDirPath();
    return QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget()).absolutePath();
}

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
    if (++b.useCount > 1)
        return HidBound();
    // A file that cannot be loaded leaves the count where it is: the later releases balance it.
    b.module = dlopen(HidLibraryPath().toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
    if (b.module == nullptr)
        return false;
    if (!BindAll(b.module, b.api)) {
        UnbindHid();
        return false;
    }
    return true;
}

void UnbindHid()
{
    Binding& b = TheBinding();
    if (--b.useCount > 0)
        return;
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
    return TheBinding().api;
}
