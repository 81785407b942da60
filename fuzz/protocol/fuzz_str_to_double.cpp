// StrToDouble on any text, with a decimal point or comma. Every number it reads must come back unchanged
// when written with 17 significant digits (exponent and general styles) and read again, infinities
// included; any precision and digit count must format without failing.

#include "base/FloatFormat.h"
#include "base/FormatSettings.h"
#include "protocol/Helper.h"

#include <QString>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    TFormatSettings format;
    format.DecimalSeparator = (data[0] & 1) ? u',' : u'.';
    const int precision = (data[0] >> 1) % 24 - 2; // also outside 1 .. 18
    const int digits = data[1] % 24 - 2;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data + 2), qsizetype(size - 2));

    const double value = StrToDouble(text, format);
    for (TFloatFormat style : {TFloatFormat::General, TFloatFormat::Exponent, TFloatFormat::Fixed})
        if (FloatToStrF(value, style, precision, digits, format).isEmpty())
            std::abort();
    if (std::isnan(value))
        return 0;
    for (TFloatFormat style : {TFloatFormat::Exponent, TFloatFormat::General}) {
        const double again = StrToDouble(FloatToStrF(value, style, 17, 0, format), format);
        if (again != value)
            std::abort();
    }
    return 0;
}
