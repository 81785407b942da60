#pragma once
// One axis of the chart, with the Windows chart's rules: an automatic axis spans the values of the active
// series; SetMinMax and Scroll fix the range and switch Automatic off. Labels are written with the
// user's locale (LocaleFormat): a date-time axis with a DateTimeFormat ("h:nn:ss") reads its values as
// date-times (days since 1899-12-30), any other axis uses AxisValuesFormat ("#,##0.####"). Increment is
// the smallest step between labels; the axis takes a larger one when labels would crowd.

#include <QString>

class QCPAxis;
class TChart;

class TChartAxis {
public:
    TChartAxis(TChart& chart, QCPAxis* axis, bool horizontal);
    TChartAxis(const TChartAxis&) = delete;
    TChartAxis& operator=(const TChartAxis&) = delete;

    bool Automatic() const { return m_automatic; }
    void SetAutomatic(bool automatic);
    // The range shown; an automatic axis is fitted to the data first.
    double Minimum() const;
    double Maximum() const;
    // Swapped when given in the wrong order; an empty range is widened (DegenerateHalfSpan each side).
    void SetMinMax(double minimum, double maximum);
    // Moves the range by `offset`. With `checkLimits`, only while the data reach beyond the end the axis
    // moves towards (the largest X or Y of the active series for a positive offset, the smallest for a
    // negative one).
    void Scroll(double offset, bool checkLimits);

    double Increment() const { return m_increment; }
    void SetIncrement(double increment);
    bool DateTime() const { return m_dateTime; }
    void SetDateTime(bool dateTime);
    QString DateTimeFormat() const { return m_dateTimeFormat; }
    void SetDateTimeFormat(const QString& format);
    QString AxisValuesFormat() const { return m_valuesFormat; }
    void SetAxisValuesFormat(const QString& format);
    // The text of the label at `value`.
    QString LabelText(double value) const;

    bool Visible() const;
    void SetVisible(bool visible);

    // Widget pixel of a value along the axis, and back.
    double CalcPosValue(double value) const;
    double CalcPosPoint(double pixel) const;

    // Half the span given to an axis whose data hold a single value: one second on a date-time axis,
    // 1 otherwise.
    double DegenerateHalfSpan() const;

    QCPAxis* Axis() const { return m_axis; }

private:
    friend class TChart;
    // Sets the range without touching Automatic.
    void SetRange(double minimum, double maximum);

    TChart& m_chart;
    QCPAxis* m_axis;
    bool m_horizontal;
    bool m_automatic = true;
    bool m_dateTime = false;
    double m_increment = 0;
    QString m_dateTimeFormat;
    QString m_valuesFormat = QStringLiteral("#,##0.###");
};
