#pragma once
// Lists the machine's hidraw nodes from sysfs alone, without opening them: most nodes are readable only
// by root, yet the program must see every HID device to pick out its instruments.

#include "platform/hidplatform.h"

#include <filesystem>
#include <vector>

namespace vrx::platform {

// Fills `devices` with the hidraw nodes below `sysfsRoot` (the real one is /sys), in the order of their
// node numbers. A node whose identity or report descriptor cannot be read is left out. Returns 0, or
// -errno when the list itself cannot be read; a machine without hidraw nodes gives an empty list.
int enumerateHidraw(const std::filesystem::path& sysfsRoot, std::vector<vrxhid_device_info>& devices);

} // namespace vrx::platform
