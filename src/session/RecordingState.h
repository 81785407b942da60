#pragma once
// The recording as the record files see it: whether it runs, holding the record while it is saved before
// the window closes, and a new section of the record when a file is opened into a recording's record.

#include "base/DateTime.h"

class RecordingState {
public:
    virtual ~RecordingState() = default;
    virtual bool Recording() const = 0;
    // Holds the record as it is, the recording staying on: no poll cycle starts and no reply is recorded
    // until ReleaseRecord, when polling goes on as before.
    virtual void HoldRecord() = 0;
    virtual void ReleaseRecord() = 0;
    // The time origin for a new section: the start of this month on an empty chart, else its last point.
    virtual void InitTimeBase() = 0;
    // The header of a new section into the record.
    virtual void StartRecordTable() = 0;
    // X of day 1 at 00:00:00 of the record's data lines.
    virtual TDateTime TimeOrigin() const = 0;
};
