#pragma once
// What the simulated bus tells of a device besides what it was plugged in with: its report descriptor and
// lengths, the names and places a real node has in sysfs, and the answers to its device-control requests.

#include "hidsim/ControlPipe.h"
#include "hidsim/hidsim.h"
#include "platform/hidplatform.h"

#include <sys/types.h>

namespace hidsim {

// The descriptor and report lengths: from the identity's descriptor when it has one, else a vendor-defined
// descriptor for its lengths. False when memory ran out.
bool DescribeReports(const hidsim_identity& identity, vrxhid_device_info& info);

// Names, place and drivers of device `id`, made up the way the kernel makes them for a USB device.
void DescribeNode(int id, vrxhid_device_info& info);

// A device-control request answered from what the bus lists (descriptor, raw ids, name, physical address
// and unique id) and, for the report requests, by the device's control pipe.
ssize_t AnswerDeviceControl(const vrxhid_device_info& info, ControlPipe& controlPipe, unsigned long code,
                            const void* in, size_t inSize, void* out, size_t outSize);

} // namespace hidsim
