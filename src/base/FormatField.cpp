/*
 * Reads the width and precision counts for the format parsers and raises their common error.
 */
#include "base/FormatField.h"

#include "base/ConvertError.h"

namespace {

constexpr int MaxFieldCount = 10000;

} // namespace

void ThrowFormatError(QStringView format)
{
    throw EConvertError(QStringLiteral("Format '%1' invalid or incompatible with argument").arg(format).toStdString());
}

int ReadFieldCount(QStringView format, qsizetype& pos)
{
    int value = 0;
    while (pos < format.size() && format[pos] >= u'0' && format[pos] <= u'9') {
        value = value * 10 + (format[pos++].unicode() - u'0');
        // Checked after each digit, so the value never passes 100009 and the int cannot overflow.
        if (value > MaxFieldCount)
            ThrowFormatError(format);
    }
    return value;
}
