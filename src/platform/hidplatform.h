/* The HID platform library: the small C interface through which the program lists HID devices, hears of
 * arrivals and removals, exchanges reports with one device, and reads its reports' controls (the report
 * parser of hidparser.h). The program loads an implementation at
 * run time by name (libvrxhid.so for the machine's hidraw devices, libvrxhid-sim.so for the simulated
 * bus) and binds every function below, all or none. */
#ifndef VRX_HIDPLATFORM_H
#define VRX_HIDPLATFORM_H

#include <stddef.h>
#include <stdint.h>
#include <sys/types.h>

#include "hidparser.h"

#ifdef __cplusplus
extern "C" {
#endif

#define VRXHID_API_VERSION 5

#define VRXHID_KEY_MAX 512
#define VRXHID_NODE_MAX 128
#define VRXHID_STRING_MAX 256
#define VRXHID_DESCRIPTOR_MAX 4096

/* One HID node present on the machine, identified without opening it. Strings are UTF-8 and
 * zero-terminated; an absent string is empty. Report lengths count the report identifier byte, as
 * Windows counts them, and are 0 when the device has no report of that kind. */
typedef struct vrxhid_device_info {
    char key[VRXHID_KEY_MAX];   /* stable for one attachment (the hidraw syspath); a re-plug gets a new key */
    char node[VRXHID_NODE_MAX]; /* what vrxhid_open takes (/dev/hidrawN) */
    uint32_t bus;               /* BUS_USB, BUS_BLUETOOTH, ... */
    uint16_t vendor_id;
    uint16_t product_id;
    uint16_t version; /* bcdDevice */
    char manufacturer[VRXHID_STRING_MAX];
    char product[VRXHID_STRING_MAX];
    char serial[VRXHID_STRING_MAX];
    uint16_t input_report_length;
    uint16_t output_report_length;
    uint16_t feature_report_length;
    uint8_t numbered_reports; /* 1 when reports carry a report identifier byte on the wire */
    uint32_t descriptor_size;
    uint8_t descriptor[VRXHID_DESCRIPTOR_MAX];
    /* What the system says of the node beyond its identity; empty, 0 or -1 where it says nothing. */
    char name[VRXHID_STRING_MAX];           /* the HID layer's name of the device ("Maker Product") */
    char phys[VRXHID_STRING_MAX];           /* where it is attached ("usb-0000:00:14.0-2/input0") */
    char modalias[VRXHID_NODE_MAX];         /* the kernel's identifier for driver matching ("hid:b0003g...") */
    char device_name[VRXHID_NODE_MAX];      /* the HID device's kernel name ("0003:04D8:F708.0001") */
    char driver[VRXHID_NODE_MAX];           /* the driver bound to the HID device ("hid-generic") */
    char transport_driver[VRXHID_NODE_MAX]; /* the driver of the interface beneath it ("usbhid") */
    char port_path[VRXHID_NODE_MAX];        /* USB: the ports from the root hub down ("2", "1.4") */
    uint32_t bus_number;                    /* USB: the bus number */
    int32_t removable;                      /* USB: 1 removable, 0 fixed, -1 unknown */
} vrxhid_device_info;

/* The interface version this library implements (VRXHID_API_VERSION). */
int vrxhid_api_version(void);

/* Lists the HID nodes present. On success *list holds *count entries (free with vrxhid_free_list) and
 * 0 is returned; a node that cannot be identified is left out. Returns -errno on failure. */
int vrxhid_enumerate(vrxhid_device_info** list, size_t* count);
void vrxhid_free_list(vrxhid_device_info* list);

/* A descriptor that becomes readable when HID nodes arrive or leave (-1 when there is none), and the
 * call that drains it; the drain returns how many changes it consumed. */
int vrxhid_monitor_fd(void);
int vrxhid_monitor_drain(void);

/* Opens a node for reading and writing, non-blocking, close-on-exec. Returns a descriptor that poll()
 * accepts, or -errno. */
int vrxhid_open(const char* node);
void vrxhid_close(int fd);

/* Reads one input report as the node delivers it (report identifier first only for numbered reports).
 * Returns its length, 0 when the device is gone, or -errno (-EAGAIN when none is waiting). */
ssize_t vrxhid_read(int fd, void* buffer, size_t size);

/* Writes one output report; byte 0 is the report identifier (0 for unnumbered reports). Returns the
 * bytes written or -errno. */
ssize_t vrxhid_write(int fd, const void* report, size_t size);

/* Report requests over the control pipe. byte 0 of the buffer is the report identifier. They return the
 * length transferred or -errno. */
ssize_t vrxhid_get_feature(int fd, void* buffer, size_t size);
ssize_t vrxhid_set_feature(int fd, const void* report, size_t size);
ssize_t vrxhid_get_input_report(int fd, void* buffer, size_t size);
ssize_t vrxhid_set_output_report(int fd, const void* report, size_t size);

/* One of the node's own device-control requests, by its hidraw request code: the report descriptor's size
 * and bytes, the raw bus and ids, the raw name, physical address and unique id, and the feature, input and
 * output report requests. The request's data go in from `in` and come back into `out` (a request that
 * both sends and receives, such as a feature read, takes its report identifier from `in` when it gives
 * one); the buffer on the side the request fills must hold the size its code carries. Returns the bytes
 * the request gave back (or sent), -ENOTTY for any other code, or -errno. */
ssize_t vrxhid_device_control(int fd, unsigned long code, const void* in, size_t in_size, void* out, size_t out_size);

/* How many unread input reports the system keeps for a descriptor vrxhid_open gave. hidraw keeps a fixed
 * 64 for each open file, which no request changes. Returns the count, or -errno (-EBADF for a descriptor
 * that is not open, -ENOTTY for one that is no HID node). */
int vrxhid_input_queue_length(int fd);

/* The release of the layer that serves HID nodes, zero-terminated into buffer: on Linux the running
 * kernel's, whose hidraw and usbhid drivers do. Returns its length without the terminator, or -errno
 * (-ERANGE when it does not fit into size bytes). */
int vrxhid_driver_version(char* buffer, size_t size);

#ifdef __cplusplus
}
#endif

#endif
