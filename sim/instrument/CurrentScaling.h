#pragma once
// Two-point scaling of a kvli current input: x = (I - I1) / (I2 - I1) and, by conversion function,
// no temperature, T1 + x (T2 - T1), T1 + x² (T2 - T1) or T1 + √x (T2 - T1).

namespace vrxsim {

enum class ConvFunction { None = 0, Linear = 1, Quadratic = 2, SquareRoot = 3 };

struct ScalePoints {
    double i1; // mA
    double t1; // °C
    double i2;
    double t2;
};

struct ScaledTemperature {
    double temperature; // NaN when there is none
    int status;         // 0, or the measurement status code (3 under range, 4 no valid scaling)
};

ScaledTemperature ScaleCurrent(ConvFunction function, const ScalePoints& points, double milliamps);

// The current a transmitter with this characteristic drives at temperature t.
double CurrentForTemperature(ConvFunction function, const ScalePoints& points, double t);

} // namespace vrxsim
