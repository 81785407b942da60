/*
 * Wraps one parsed descriptor handle for a test. The constructor parses, the destructor frees, and
 * every helper passes the same handle to the library's C calls. Lengths and counts go in and out
 * through uint32_t variables the helpers own, so tests work with vectors and Bytes instead.
 * Failures are recorded with EXPECT rather than ASSERT, so a test continues after a failed parse
 * or lookup.
 */
#pragma once
// A report descriptor parsed through the platform library's C interface, freed at the end of the test,
// with short forms of the operations the parser tests call most.

#include "platform/hidplatform.h"
#include "support/HidDescriptors.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using hiddescriptors::Bytes;

class Parsed {
public:
    explicit Parsed(const Bytes& descriptor)
    {
        // A failed parse is recorded but does not stop construction; the destructor still frees
        // whatever the call left in parsed.
        EXPECT_EQ(vrxhid_parse_descriptor(descriptor.data(), descriptor.size(), &parsed), VRXHID_STATUS_SUCCESS);
    }
    ~Parsed() { vrxhid_free_preparsed(parsed); }
    Parsed(const Parsed&) = delete;
    // Copying is deleted because the destructor frees the handle, and two copies would free it
    // twice.
    Parsed& operator=(const Parsed&) = delete;

    const vrxhid_preparsed* get() const { return parsed; }

    vrxhid_caps caps() const
    {
        vrxhid_caps caps{};
        // Every call re-queries the library, so each caller of caps (including report) records its
        // own failure.
        EXPECT_EQ(vrxhid_get_caps(parsed, &caps), VRXHID_STATUS_SUCCESS);
        return caps;
    }

    // A zeroed report of the longest length of a kind.
    Bytes report(uint32_t type) const
    {
        const vrxhid_caps c = caps();
        // type is used directly as an index into this array, so it has to be 0, 1 or 2, for input,
        // output and feature in that order.
        const uint16_t lengths[] = {c.InputReportByteLength, c.OutputReportByteLength, c.FeatureReportByteLength};
        return Bytes(lengths[type], 0);
    }

    // The buttons of a page that are on; the status goes to *status when asked for.
    std::vector<uint16_t> usages(uint32_t type, uint16_t page, const Bytes& report, uint32_t* status = nullptr) const
    {
        // Room for at most 64 usages; length goes in as that capacity and comes back as the count
        // the call filled in.
        std::vector<uint16_t> list(64);
        uint32_t length = static_cast<uint32_t>(list.size());
        const uint32_t s = vrxhid_get_usages(parsed, type, page, 0, list.data(), &length, report.data(),
                                             static_cast<uint32_t>(report.size()));
        // With a status pointer the caller checks the result itself; without one, anything but
        // success fails the test.
        if (status != nullptr)
            *status = s;
        else
            EXPECT_EQ(s, VRXHID_STATUS_SUCCESS);
        // On failure the list is emptied rather than left holding 64 zeroes.
        list.resize(s == VRXHID_STATUS_SUCCESS ? length : 0);
        return list;
    }

    uint32_t setUsages(uint32_t type, uint16_t page, const std::vector<uint16_t>& list, Bytes& report,
                       uint32_t* done = nullptr) const
    {
        // length goes in as the number of usages to set.
        uint32_t length = static_cast<uint32_t>(list.size());
        const uint32_t s = vrxhid_set_usages(parsed, type, page, 0, list.data(), &length, report.data(),
                                             static_cast<uint32_t>(report.size()));
        // done receives the count the call leaves in length.
        if (done != nullptr)
            *done = length;
        return s;
    }

    uint32_t unsetUsages(uint32_t type, uint16_t page, const std::vector<uint16_t>& list, Bytes& report) const
    {
        uint32_t length = static_cast<uint32_t>(list.size());
        return vrxhid_unset_usages(parsed, type, page, 0, list.data(), &length, report.data(),
                                   static_cast<uint32_t>(report.size()));
    }

    uint32_t value(uint32_t type, uint16_t page, uint16_t usage, const Bytes& report, uint32_t& raw) const
    {
        return vrxhid_get_usage_value(parsed, type, page, 0, usage, &raw, report.data(),
                                      static_cast<uint32_t>(report.size()));
    }

    uint32_t scaled(uint32_t type, uint16_t page, uint16_t usage, const Bytes& report, int32_t& physical) const
    {
        return vrxhid_get_scaled_usage_value(parsed, type, page, 0, usage, &physical, report.data(),
                                             static_cast<uint32_t>(report.size()));
    }

    uint32_t setValue(uint32_t type, uint16_t page, uint16_t usage, uint32_t raw, Bytes& report) const
    {
        return vrxhid_set_usage_value(parsed, type, page, 0, usage, raw, report.data(),
                                      static_cast<uint32_t>(report.size()));
    }

    uint32_t setScaled(uint32_t type, uint16_t page, uint16_t usage, int32_t physical, Bytes& report) const
    {
        return vrxhid_set_scaled_usage_value(parsed, type, page, 0, usage, physical, report.data(),
                                             static_cast<uint32_t>(report.size()));
    }

private:
    vrxhid_preparsed* parsed = nullptr;
};

// Short names for the three report kinds, to pass as the type argument of the helpers above.
constexpr uint32_t Input = VRXHID_REPORT_INPUT;
constexpr uint32_t Output = VRXHID_REPORT_OUTPUT;
constexpr uint32_t Feature = VRXHID_REPORT_FEATURE;
