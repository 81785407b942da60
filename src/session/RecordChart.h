#pragma once
// The chart as the recorder sees it: where a recording's time axis starts and the points of every cycle.

#include "base/DateTime.h"

#include <vector>

class RecordChart {
public:
    virtual ~RecordChart() = default;
    // True when no curve, shown or hidden, holds a point.
    virtual bool Empty() const = 0;
    // The largest X of any curve; a recording on a chart that is not empty continues from it.
    virtual double LastPointX() const = 0;
    // An empty chart's time axis placed for a recording whose time origin is `origin`.
    virtual void StartAt(TDateTime origin) = 0;
    // One cycle: a point at t for every finite value (rows[i] holds values[i]), then the view follows.
    virtual void AddCycle(TDateTime t, const std::vector<int>& rows, const std::vector<double>& values) = 0;
};
