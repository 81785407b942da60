#pragma once
// The recording as the record files see it: whether it runs, stopping it, and a new section of the
// record when a file is opened into a recording's record.

#include "base/DateTime.h"

class RecordingState {
public:
    virtual ~RecordingState() = default;
    virtual bool Recording() const = 0;
    // Stops a recording as the Record button does.
    virtual void Stop() = 0;
    // The time origin for a new section: the start of this month on an empty chart, else its last point.
    virtual void InitTimeBase() = 0;
    // The header of a new section into the record.
    virtual void StartRecordTable() = 0;
    // X of day 1 at 00:00:00 of the record's data lines.
    virtual TDateTime TimeOrigin() const = 0;
};
