/*
 * Builds a throwaway sysfs tree under the system temporary folder and removes it when the object
 * dies. Every helper funnels through write, which creates missing folders first, so callers may
 * add files in any order. addHidraw writes the node's uevent, the HID device's uevent and
 * descriptor, and a class/hidraw link back to the node.
 */
#include "FakeSysfs.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace fs = std::filesystem;

FakeSysfs::FakeSysfs()
{
    std::string pattern = (fs::temp_directory_path() / "vrx-sysfs-XXXXXX").string();
    // mkdtemp replaces the trailing XXXXXX in place, which is why the string's own buffer is
    // passed.
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot make a temporary folder");
    // Resolves links in the temporary path, so returned paths match what a reader that
    // canonicalises would see.
    m_root = fs::canonical(pattern);
}

FakeSysfs::~FakeSysfs()
{
    // The error_code overload keeps the destructor from throwing when removal fails.
    std::error_code ignored;
    fs::remove_all(m_root, ignored);
}

void FakeSysfs::write(const std::string& relative, const std::string& content) const
{
    const fs::path file = m_root / relative;
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << content;
}

void FakeSysfs::addUsbDevice(const std::string& devicePath,
                             const std::vector<std::pair<std::string, std::string>>& attributes) const
{
    // Each attribute gets a trailing newline, as the kernel's attribute files have.
    for (const auto& [name, content] : attributes)
        write("devices/" + devicePath + "/" + name, content + "\n");
}

fs::path FakeSysfs::addHidraw(int number, const std::string& hidDevicePath, const std::string& uevent,
                              const std::vector<uint8_t>& descriptor) const
{
    const std::string name = "hidraw" + std::to_string(number);
    const std::string node = "devices/" + hidDevicePath + "/hidraw/" + name;
    write(node + "/uevent", "MAJOR=243\nMINOR=" + std::to_string(number) + "\nDEVNAME=" + name + "\n");
    write("devices/" + hidDevicePath + "/uevent", uevent);
    if (!descriptor.empty())
        write("devices/" + hidDevicePath + "/report_descriptor", std::string(descriptor.begin(), descriptor.end()));
    fs::create_directories(m_root / "class/hidraw");
    // The link is relative, two levels up from class/hidraw to the root, so the tree still
    // resolves wherever the folder lives.
    fs::create_directory_symlink("../../" + node, m_root / "class/hidraw" / name);
    return m_root / node;
}
