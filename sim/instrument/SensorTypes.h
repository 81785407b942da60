#pragma once
// The sensor types and conversion functions the modules know, numbered as the program numbers them.

#include "instrument/Thermocouple.h"

#include <optional>
#include <string_view>
#include <vector>

namespace vrxsim {

constexpr int kKvluSensorTypes = 23;  // 0 .. 22
constexpr int kKvliConvFunctions = 4; // 0 .. 3
constexpr int kCoefficients = 14;     // per channel
constexpr int kKvliCoefficients = 4;

enum class MeasMode { V = 0, R1 = 1, R2 = 2 };

constexpr int kTypeNone = 0;
constexpr int kTypeRefTc1200 = 16;
constexpr int kTypeRefTc1800 = 17;
constexpr int kTypePt = 18;
constexpr int kTypeCu = 19;
constexpr int kTypeNi = 20;
constexpr int kTypeSprt = 21;
constexpr int kTypeNtc = 22;

inline bool IsThermocouple(int type)
{
    return type >= 1 && type <= kTypeRefTc1800;
}

// The measuring mode a sensor type is read in; none for type 0.
std::optional<MeasMode> ModeOfSensorType(int type);

// The letter types whose reference functions are modelled; none for the others (А1, А2, А3, L, M,
// AuPt, PtPd), which answer a status code instead of a temperature.
std::optional<TcType> ModelledThermocouple(int type);

// Coefficient names as the calibration log writes them (ASCII).
std::vector<std::string_view> KvluCoefNames(int type);
std::vector<std::string_view> KvliCoefNames();

} // namespace vrxsim
