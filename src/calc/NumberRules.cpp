#include "calc/NumberRules.h"

#include "base/CFormat.h"
#include "base/ConvertError.h"
#include "base/FloatFormat.h"
#include "base/LocaleFormats.h"
#include "base/NumberParse.h"
#include "protocol/Helper.h"

#include <cmath>

bool AcceptNumber(const QString& text, double& value)
{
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

QString DeviationText(double delta)
{
    constexpr int Decimals = 3;
    if (!std::isfinite(delta))
        return QStringLiteral("---");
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
