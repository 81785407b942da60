#pragma once
// A sysfs tree in a temporary folder, laid out like the kernel's: devices under devices/, each hidraw
// node listed in class/hidraw/ by a relative link into its HID device.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

class FakeSysfs {
public:
    FakeSysfs();
    ~FakeSysfs();
    FakeSysfs(const FakeSysfs&) = delete;
    FakeSysfs& operator=(const FakeSysfs&) = delete;

    const std::filesystem::path& root() const { return m_root; }

    // Writes a file below the root, making its folders.
    void write(const std::string& relative, const std::string& content) const;

    // A USB device folder below devices/ with the given attribute files (name, content pairs).
    void addUsbDevice(const std::string& devicePath,
                      const std::vector<std::pair<std::string, std::string>>& attributes) const;

    // devices/<hidDevicePath>/hidraw/hidraw<number>, its class link, the HID device's uevent and, when
    // not empty, its report descriptor. Returns the node's syspath.
    std::filesystem::path addHidraw(int number, const std::string& hidDevicePath, const std::string& uevent,
                                    const std::vector<uint8_t>& descriptor) const;

private:
    std::filesystem::path m_root;
};
