/* Control of the simulated HID bus in libvrxhid-sim.so. Tests and the instrument model plug devices into
 * the bus, take them out, set fault knobs, and talk to a device from the far end of its node. Every
 * function may be called from any thread.
 *
 * The far end of a node is one end of an AF_UNIX/SOCK_SEQPACKET socket pair: each read gives one output
 * report exactly as the program wrote it (report identifier first, 0 for a device without numbered
 * reports); each write delivers one input report as hidraw would (with the report identifier byte first
 * only for a device with numbered reports). Unplugging hangs the pair up in both directions. */
#ifndef VRX_HIDSIM_H
#define VRX_HIDSIM_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* What the bus lists for a device. Null strings count as empty. */
typedef struct hidsim_identity {
    const char* manufacturer;
    const char* product;
    const char* serial;
    uint16_t vendor_id;
    uint16_t product_id;
    uint16_t version;
    uint16_t input_report_length;  /* report identifier byte included, as Windows counts it */
    uint16_t output_report_length; /* likewise */
    int numbered_reports;          /* nonzero: reports carry their identifier byte on the wire */
    /* The device's report descriptor; when given, the report lengths and numbering come from it instead.
     * Without one, the bus makes a vendor-defined one with byte fields of the lengths above. */
    const uint8_t* descriptor;
    uint32_t descriptor_size;
} hidsim_identity;

/* Plugs a device in at the end of the bus; enumeration lists devices in plug order. Returns the
 * device id (> 0), never reused, or -errno (-EINVAL for a descriptor longer than a node can have). */
int hidsim_plug(const hidsim_identity* identity);

/* Takes a device out: its node hangs up and it leaves the enumeration. Returns 0, or -ENOENT. */
int hidsim_unplug(int device);

/* Makes the next count writes of the program to the device fail with EIO. Returns 0, or -ENOENT. */
int hidsim_fail_writes(int device, int count);

/* Makes the next open of the device's node fail with the given error (EACCES, ENOENT, ...).
 * Returns 0, or -ENOENT. */
int hidsim_fail_next_open(int device, int error);

/* Makes every open of the device's node fail with the given error (EACCES: no access rule for the user
 * yet) until it is called with 0. Lifting the refusal signals a change, as udev does when it applies a
 * rule to a node ("udevadm trigger"). Returns 0, or -ENOENT. */
int hidsim_refuse_open(int device, int error);

/* Makes the next count enumerations fail with the given error (ENOMEM, EIO, ...), as when the system's
 * device lists cannot be read. hidsim_reset clears it. */
void hidsim_fail_enumerations(int count, int error);

/* Makes the next count reads of the program, from any device, fail with the given error (EIO, EAGAIN,
 * EINTR, ...) without taking a report from the node, as a failing or interrupted read does. hidsim_reset
 * clears it. */
void hidsim_fail_reads(int count, int error);

/* How long a write of the program waits for room when the far end stops reading, before it fails with
 * ETIMEDOUT as a USB write does (5000 ms unless set). */
void hidsim_set_write_timeout(int milliseconds);

/* The release the bus gives as that of the layer serving its nodes ("hidsim" unless set). Null makes the
 * request fail with ENOENT, as when the system's release cannot be read. */
void hidsim_set_driver_version(const char* release);

/* A new descriptor on the far end of the device's node, owned by the caller (close it). Blocking, so
 * that a reader can wait in read() or poll(). Returns -ENOENT for a device not plugged in. */
int hidsim_far_fd(int device);

/* The device's control pipe, over which the program reads feature and input reports and sends feature
 * and output reports. kind is VRXHID_REPORT_INPUT, VRXHID_REPORT_OUTPUT or VRXHID_REPORT_FEATURE
 * (hidparser.h); byte 0 of a report is its identifier (0 for a device without numbered reports). The
 * device answers a request for a report it holds, cut to the length asked for, and stalls (EPIPE) for any
 * other; each report the program sends is held in place of the one of its kind and identifier. */

/* Gives the device a report to answer with. Returns 0, -ENOENT for a device not plugged in, or -EINVAL
 * for an unknown kind, an empty report or one longer than a request can carry. */
int hidsim_set_report(int device, uint32_t kind, const void* report, size_t size);

/* The report of that kind and identifier the device holds, copied up to size bytes. Returns its length,
 * -ENOENT for a device not plugged in, -ENODATA when it holds none, or -EINVAL for an unknown kind. */
int hidsim_get_report(int device, uint32_t kind, uint8_t report_id, void* buffer, size_t size);

/* Unplugs every device and clears every fault knob, the write time-out and the driver's release. */
void hidsim_reset(void);

#ifdef __cplusplus
}
#endif

#endif
