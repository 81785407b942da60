#include "calc/NumberRules.h"

#include "base/CFormat.h"
#include "base/ConvertError.h"
#include "base/LocaleFormats.h"
#include "base/NumberParse.h"
#include "protocol/Helper.h"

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

QString FormatTranslated(const QString& translated, const QString& fallback, std::initializer_list<TVarRec> args)
{
    try {
        return CFormat(translated, args);
    } catch (const EConvertError&) {
        return CFormat(fallback, args);
    }
}
