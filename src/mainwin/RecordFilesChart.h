#pragma once
// The chart as the record files see it: emptied with the data, filled from an opened record file.

class TChartStore;

class RecordFilesChart {
public:
    virtual ~RecordFilesChart() = default;
    // Every curve emptied, the frame back before the start, the scroll bar at its end, the automatic Y
    // scale applied again (when it is on).
    virtual void ClearCurves() = 0;
    virtual int CurveCount() const = 0;
    // The points of an opened record, one column per curve, in place of the curves' (empty) points.
    virtual void TakePoints(TChartStore&& points) = 0;
    // The view of a record just opened: no tracked row, the whole record with an automatic Y scale.
    virtual void ShowOpenedRecord() = 0;
    virtual void UpdateTimeFormat() = 0;
};
