#pragma once
// Report exchange with one hidraw node. Every call returns -errno on failure and never blocks.

#include <cstddef>
#include <sys/types.h>

namespace vrx::platform {

int openNode(const char* node);
void closeNode(int fd);

// One input report; 0 once the device is gone and its queued reports are read; -EAGAIN when none waits.
ssize_t readReport(int fd, void* buffer, size_t size);
ssize_t writeReport(int fd, const void* report, size_t size);

// Report requests over the control pipe; byte 0 of the buffer is the report identifier.
enum class ReportRequest { GetFeature, SetFeature, GetInput, SetOutput };
ssize_t requestReport(int fd, ReportRequest request, void* buffer, size_t size);

// One of the node's device-control requests (see vrxhid_device_control).
ssize_t deviceControl(int fd, unsigned long code, const void* in, size_t inSize, void* out, size_t outSize);

// The input reports hidraw keeps unread for each open file of a node: a fixed number, which no request
// changes. -ENOTTY for a descriptor that is no hidraw node.
int inputQueueLength(int fd);

} // namespace vrx::platform
