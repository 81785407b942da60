/* The HID platform library: the small C interface through which the program lists HID devices, hears of
 * arrivals and removals, and exchanges reports with one device. The program loads an implementation at
 * run time by name (libvrxhid.so for the machine's hidraw devices, libvrxhid-sim.so for the simulated
 * bus) and binds every function below, all or none. */
#ifndef VRX_HIDPLATFORM_H
#define VRX_HIDPLATFORM_H

#include <stddef.h>
#include <stdint.h>
#include <sys/types.h>

#ifdef __cplusplus
extern "C" {
#endif

#define VRXHID_API_VERSION 1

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

#ifdef __cplusplus
}
#endif

#endif
