/*
 * Maps the program's sensor type numbers to what the simulator needs: the measuring mode, the
 * modelled thermocouple letter, and the coefficient names the calibration log writes for each
 * type.
 */
#include "instrument/SensorTypes.h"

namespace vrxsim {

std::optional<MeasMode> ModeOfSensorType(int type)
{
    if (IsThermocouple(type))
        return MeasMode::V;
    // Types 18 .. 21 read in R1 and the thermistor in R2; type 0, negatives and types above 22
    // give none.
    if (type >= kTypePt && type <= kTypeSprt)
        return MeasMode::R1;
    if (type == kTypeNtc)
        return MeasMode::R2;
    return std::nullopt;
}

std::optional<TcType> ModelledThermocouple(int type)
{
    switch (type) {
    case 4:
        return TcType::B;
    case 5:
        return TcType::E;
    case 6:
        return TcType::J;
    case 7:
        return TcType::K;
    case 10:
        return TcType::N;
    case 11:
        return TcType::R;
    case 12:
        return TcType::S;
    case 13:
        return TcType::T;
    default:
        return std::nullopt;
    }
}

std::vector<std::string_view> KvluCoefNames(int type)
{
    // Every letter thermocouple 1 .. 15, modelled or not, has only the cold-junction coefficient;
    // the reference types add one EMF per calibration point.
    if (type >= 1 && type <= 15)
        return {"Tck"};
    if (type == kTypeRefTc1200)
        return {"Tck", "E300", "E400", "E500", "E600", "E700", "E800", "E900", "E1000", "E1100", "E1200"};
    if (type == kTypeRefTc1800)
        return {"Tck",   "E600",  "E700",  "E800",  "E900",  "E1000", "E1100",
                "E1200", "E1300", "E1400", "E1500", "E1600", "E1700", "E1800"};
    if (type >= kTypePt && type <= kTypeNi)
        return {"R0", "A", "B", "C"};
    if (type == kTypeSprt)
        return {"R0.01", "a", "b", "c", "d", "W660", "M"};
    if (type == kTypeNtc)
        return {"a", "b", "c", "d"};
    return {};
}

std::vector<std::string_view> KvliCoefNames()
{
    return {"I1", "T1", "I2", "T2"};
}

} // namespace vrxsim
