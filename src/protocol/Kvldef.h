#pragma once
// The instrument's measuring modules as the program keeps them. A module has three channels of one of
// two kinds: `kvlu` (voltage and resistance inputs for thermocouples and resistance thermometers) or
// `kvli` (current inputs turned into temperature by a two-point scaling). Channel settings are cached as
// the texts the instrument exchanges plus small codes; the sensor, mode and conversion tables give the
// names the module settings page shows and sends. Names mix Cyrillic and Latin letters exactly as the
// instrument's documentation writes them, so they must not be "corrected" to one script.

#include <QString>

#include <array>
#include <span>
#include <string_view>

#include <boost/variant.hpp>

// A fixed list of names; reading outside it gives "???" instead of failing.
class NameTable {
public:
    constexpr NameTable() = default;
    constexpr explicit NameTable(std::span<const std::u16string_view> names) : m_names(names) {}

    int size() const { return int(m_names.size()); }
    bool empty() const { return m_names.empty(); }
    QString operator[](int index) const;

private:
    std::span<const std::u16string_view> m_names;
};

namespace kvlu {

inline constexpr int SensorTypeCount = 23; // types 0 ("нет", none) to 22
inline constexpr int MeasModeCount = 3;    // modes 0 "V", 1 "R1", 2 "R2"
inline constexpr int MaxCoefCount = 14;

struct SensorPrm {
    std::array<QString, MaxCoefCount> coef;
};

class Channel {
public:
    SensorPrm prm;
    QString filterSize;  // 1 to 100
    QString filterLevel; // mV or Ohm

    int GetMeasMode() const { return measMode; }
    int GetSensorType() const { return sensorType; }
    // A resistance mode drops a thermocouple type and the voltage mode a resistance type (to 0, none).
    void SetMeasMode(int mode);
    // A sensor type above 0 selects the mode it is measured in.
    void SetSensorType(int type);
    int CoefCount() const;
    // Empty for no sensor type.
    NameTable CoefNames() const;

private:
    int measMode = -1;   // -1 unset
    int sensorType = -1; // -1 unset
};

QString SensorName(int type);
QString MeasModeName(int mode);
// The value when it names a table row, else -1.
int CheckSensorType(int type);
int CheckMeasMode(int mode);
// A coefficient of a sensor type as the instrument is sent it and the user sees it.
QString CoefToStr(int sensorType, int index, double value);

} // namespace kvlu

namespace kvli {

inline constexpr int ConvFuncCount = 4; // 0 none, 1 linear, 2 quadratic, 3 square root
inline constexpr int ScaleCoefCount = 4;

struct SensorPrm {
    std::array<QString, ScaleCoefCount> coef;
};

class Channel {
public:
    SensorPrm prm;
    QString filterSize;
    QString filterLevel;

    int GetConvFunc() const { return convFunc; }
    void SetConvFunc(int function) { convFunc = function; }
    // Always the four scaling points.
    NameTable CoefNames() const;

private:
    int convFunc = -1; // -1 unset
};

QString ConvFuncName(int function);
int CheckConvFunc(int function);
QString CoefToStr(double value);

} // namespace kvli

// A filter length (which 0) or threshold (any other which) as it is written to the instrument.
QString FilterValueToStr(double value, int which);

using ModuleChannel = boost::variant<kvlu::Channel, kvli::Channel>;

// One fitted module; all three channels are always of the module's kind.
struct ModuleKvl {
    std::array<bool, 3> chRead{}; // channel settings read from the module (cache valid)
    bool isKvlu = true;
    QString serialNo;
    QString version; // "v" and the version from the identity reply
    std::array<ModuleChannel, 3> channels;

    // Fresh channels of one kind; the read flags, serial number and version stay.
    void InitKvlu();
    void InitKvli();
};
