#include "protocol/Kvldef.h"

#include "base/FloatFormat.h"
#include "base/LocaleFormats.h"

#include <algorithm>

namespace {

// Index 0 of the three code tables is code -1, "???". Cyrillic and Latin letters are mixed on purpose
// ("ТП B" has a Latin B, "TCП" a Latin TC): the texts are what the instrument and its users know.
constexpr std::u16string_view SensorNames[] = {u"???",    u"нет",  u"ТП А1", u"ТП А2",   u"ТП А3",   u"ТП B",
                                               u"ТП E",   u"ТП J", u"ТП K",  u"ТП L",    u"ТП M",    u"ТП N",
                                               u"ТП R",   u"ТП S", u"ТП T",  u"ТП AuPt", u"ТП PtPd", u"ТП ППО",
                                               u"ТП ПРО", u"TCП",  u"TCМ",   u"TCН",     u"ЭTC",     u"термистор NTC"};
constexpr std::u16string_view MeasModeNames[] = {u"???", u"V", u"R1", u"R2"};
constexpr std::u16string_view ConvFuncNames[] = {u"???", u"нет", u"Линейный", u"Квадратичный", u"Корень"};
// Indexed like SensorNames, at code + 1. Types 1 to 15 take one coefficient, 16 eleven, 17
// fourteen, 18 to 20 four, 21 seven and 22 four. These counts match the lengths of the lists
// CoefNames returns for those types.
constexpr int CoefCounts[] = {0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 11, 14, 4, 4, 4, 7, 4};

constexpr std::u16string_view TcCoefNames[] = {u"Tck"};
constexpr std::u16string_view RefTc1200CoefNames[] = {u"Tck",  u"E300", u"E400",  u"E500",  u"E600", u"E700",
                                                      u"E800", u"E900", u"E1000", u"E1100", u"E1200"};
constexpr std::u16string_view RefTc1800CoefNames[] = {u"Tck",   u"E600",  u"E700",  u"E800",  u"E900",
                                                      u"E1000", u"E1100", u"E1200", u"E1300", u"E1400",
                                                      u"E1500", u"E1600", u"E1700", u"E1800"};
constexpr std::u16string_view RtdCoefNames[] = {u"Ro", u"A", u"B", u"C"};
constexpr std::u16string_view SprtCoefNames[] = {u"R0.01", u"a", u"b", u"c", u"d", u"W660", u"M"};
constexpr std::u16string_view NtcCoefNames[] = {u"a", u"b", u"c", u"d"};
constexpr std::u16string_view ScaleCoefNames[] = {u"Ток 1", u"Температура 1", u"Ток 2", u"Температура 2"};

static_assert(std::size(SensorNames) == kvlu::SensorTypeCount + 1);
static_assert(std::size(CoefCounts) == kvlu::SensorTypeCount + 1);
static_assert(std::size(MeasModeNames) == kvlu::MeasModeCount + 1);
static_assert(std::size(ConvFuncNames) == kvli::ConvFuncCount + 1);
static_assert(std::size(ScaleCoefNames) == kvli::ScaleCoefCount);
// The longest list fills the coef array of SensorPrm exactly. The other lists are not checked
// against CoefCounts.
static_assert(std::size(RefTc1800CoefNames) == kvlu::MaxCoefCount);

// The row of code `code` (-1 first) in a table of codes -1 .. count - 2.
QString CodeName(std::span<const std::u16string_view> table, int code)
{
    const NameTable names(table);
    return code < names.size() - 1 ? names[code + 1] : names[-1];
}

int CheckCode(int code, int count)
{
    return code >= 0 && code < count ? code : -1;
}

// Numbers exchanged with the instrument always carry a decimal point.
QString Format(double value, TFloatFormat format, int precision, int digits)
{
    return FloatToStrF(value, format, precision, digits, PointFormat);
}

} // namespace

QString NameTable::operator[](int index) const
{
    if (index < 0 || index >= size())
        return QStringLiteral("???");
    const std::u16string_view name = m_names[size_t(index)];
    return QString::fromUtf16(name.data(), qsizetype(name.size()));
}

namespace kvlu {

void Channel::SetMeasMode(int mode)
{
    measMode = mode;
    // Under mode 1 or 2 an unset type (-1) also becomes 0, while under mode 0 it stays -1. Modes
    // outside 0 to 2 leave the type alone. Types 18 to 22 are kept under either resistance mode.
    if ((mode == 0 && sensorType > 17) || ((mode == 1 || mode == 2) && sensorType < 18))
        sensorType = 0;
}

void Channel::SetSensorType(int type)
{
    sensorType = type;
    // Type 0 and negative types leave the mode unchanged. Any value from 22 upward selects mode 2,
    // even one past the table.
    if (type >= 1 && type <= 17)
        measMode = 0;
    else if (type >= 18 && type <= 21)
        measMode = 1;
    else if (type >= 22)
        measMode = 2;
}

int Channel::CoefCount() const
{
    // The +1 skips the row of code -1, so type 0 reads the second entry, which is 0. An unset type
    // gives 0 without indexing the table.
    return sensorType >= 0 && sensorType < SensorTypeCount ? CoefCounts[sensorType + 1] : 0;
}

NameTable Channel::CoefNames() const
{
    if (sensorType <= 0 || sensorType >= SensorTypeCount)
        return {};
    if (sensorType <= 15)
        return NameTable(TcCoefNames);
    if (sensorType == 16)
        return NameTable(RefTc1200CoefNames);
    if (sensorType == 17)
        return NameTable(RefTc1800CoefNames);
    if (sensorType <= 20)
        return NameTable(RtdCoefNames);
    if (sensorType == 21)
        return NameTable(SprtCoefNames);
    return NameTable(NtcCoefNames);
}

QString SensorName(int type)
{
    return CodeName(SensorNames, type);
}

QString MeasModeName(int mode)
{
    return CodeName(MeasModeNames, mode);
}

int CheckSensorType(int type)
{
    return CheckCode(type, SensorTypeCount);
}

int CheckMeasMode(int mode)
{
    return CheckCode(mode, MeasModeCount);
}

QString CoefToStr(int sensorType, int index, double value)
{
    // Uses the same type ranges as CoefNames, with `index` as the position in that type's list.
    // Type 0, unset types and anything below fall into this first branch.
    if (sensorType <= 0)
        return Format(value, TFloatFormat::Exponent, 8, 2);
    if (sensorType <= 17)
        return Format(value, TFloatFormat::Fixed, 7, 5);
    if (sensorType <= 20)
        return index == 0 ? Format(value, TFloatFormat::Fixed, 7, 5) : Format(value, TFloatFormat::Exponent, 6, 2);
    // For type 21, index 0 (R0.01) and index 5 (W660) are written in fixed point and the rest in
    // exponent form.
    if (sensorType == 21) {
        if (index == 0)
            return Format(value, TFloatFormat::Fixed, 8, 5);
        if (index == 5)
            return Format(value, TFloatFormat::Fixed, 10, 8);
        return Format(value, TFloatFormat::Exponent, 7, 2);
    }
    return Format(value, TFloatFormat::Exponent, 5, 2);
}

} // namespace kvlu

namespace kvli {

NameTable Channel::CoefNames() const
{
    return NameTable(ScaleCoefNames);
}

QString ConvFuncName(int function)
{
    return CodeName(ConvFuncNames, function);
}

int CheckConvFunc(int function)
{
    return CheckCode(function, ConvFuncCount);
}

QString CoefToStr(double value)
{
    return Format(value, TFloatFormat::Fixed, 7, 2);
}

} // namespace kvli

QString FilterValueToStr(double value, int which)
{
    return which == 0 ? Format(value, TFloatFormat::Fixed, 5, 0) : Format(value, TFloatFormat::Fixed, 5, 3);
}

void ModuleKvl::InitKvlu()
{
    // Every slot gets a default channel of the chosen kind, with codes -1 and empty texts, so all
    // three variants hold the alternative that isKvlu names.
    channels.fill(kvlu::Channel());
    isKvlu = true;
}

void ModuleKvl::InitKvli()
{
    channels.fill(kvli::Channel());
    isKvlu = false;
}
