/*
 * Implements the number rules on top of the base conversions: commas become points before reading,
 * echoes use the fewest decimals that reproduce the double, deviations get three decimals, and a
 * failing translated format gives way to the window's own.
 */
#include "calc/NumberRules.h"

#include "base/CFormat.h"
#include "base/ConvertError.h"
#include "base/FloatFormat.h"
#include "base/LocaleFormats.h"
#include "base/NumberParse.h"
#include "protocol/Helper.h"

#include <cmath>

namespace {

// The most decimals fixed notation writes.
constexpr int MostDecimals = 18;

} // namespace

bool AcceptNumber(const QString& text, double& value)
{
    // The value is stored even when it is refused, so callers must check the result before using
    // it.
    value = StrToDouble(CommaToPoint(text), PointFormat);
    return IsFiniteValue(value);
}

QString NormalizedNumber(const QString& text)
{
    return CommaToPoint(text).trimmed();
}

bool ParseNumber(const QString& text, double& value)
{
    double parsed = 0;
    if (!TryStrToFloat(text, parsed, PointFormat) || !IsFiniteValue(parsed))
        return false;
    value = parsed;
    return true;
}

InputEcho EchoInput(const QString& normalised, double value, int decimals)
{
    const auto fixed = [value](int count, const TFormatSettings& format) {
        return FloatToStrF(value, TFloatFormat::Fixed, MaxFloatPrecision, count, format);
    };
    // Fixed notation rounds the value's exact binary expansion: 4.0965 is 4.09649999... and shows as 4.096
    // with three decimals. The fewest decimals that read back as the same double show the number typed.
    for (int count = decimals; count <= MostDecimals; ++count) {
        double shown = 0;
        // The comparison is exact and done in point notation, which ParseNumber reads; the display
        // format only shapes the returned text.
        if (ParseNumber(fixed(count, PointFormat), shown) && shown == value)
            return {fixed(count, DisplayFormat), normalised};
    }
    return {fixed(MostDecimals, DisplayFormat), fixed(MostDecimals, PointFormat)};
}

QString DeviationText(double delta)
{
    constexpr int Decimals = 3;
    if (!std::isfinite(delta))
        return QStringLiteral("---");
    // No digits at three decimals means the delta rounds to zero; setting it to 0 makes -0.0004
    // print as " 0.000".
    if (FloatToDecimal(delta, MaxFloatPrecision, Decimals).Digits.empty())
        delta = 0;
    return CFormat(u"%6.3f", {delta});
}

QString FormatTranslated(const QString& translated, const QString& fallback, std::initializer_list<TVarRec> args)
{
    try {
        return CFormat(translated, args);
    } catch (const EConvertError&) {
        return CFormat(fallback, args);
    }
}
