/*
 * Builds the output by copying the format text and replacing each field with the next argument in
 * order; the field's type letter has to match the argument's kind. Floating-point fields are laid
 * out by FloatToStrF with the given settings.
 */
#include "base/Format.h"

#include "base/FloatFormat.h"
#include "base/FormatField.h"

namespace {

constexpr int DefaultFixedDecimals = 2;
constexpr int DefaultExponentPrecision = 15;
constexpr int ExponentDigits = 3;

} // namespace

QString Format(QStringView format, std::initializer_list<TVarRec> args, const TFormatSettings& settings)
{
    QString out;
    auto arg = args.begin();
    for (qsizetype pos = 0; pos < format.size();) {
        if (format[pos] != u'%') {
            out += format[pos++];
            continue;
        }
        ++pos;
        if (pos < format.size() && format[pos] == u'%') {
            out += u'%';
            ++pos;
            continue;
        }
        const bool left = pos < format.size() && format[pos] == u'-';
        if (left)
            ++pos;
        const int width = ReadFieldCount(format, pos);
        int precision = -1;
        if (pos < format.size() && format[pos] == u'.') {
            ++pos;
            precision = ReadFieldCount(format, pos);
        }
        // A format that ends inside a field, or a field with no argument left for it, is an error.
        if (pos >= format.size() || arg == args.end())
            ThrowFormatError(format);
        const QChar type = format[pos++].toLower();

        QString field;
        if (type == u'd' && arg->Integer()) {
            const qint64 value = *arg->Integer();
            // The magnitude is taken as unsigned so that the lowest qint64 negates without
            // overflow; with precision 4, -42 becomes "0042" and then "-0042".
            field = QString::number(value < 0 ? -quint64(value) : quint64(value));
            if (precision > field.size())
                field = field.rightJustified(precision, u'0');
            if (value < 0)
                field.prepend(u'-');
        } else if (type == u's' && arg->Text()) {
            field = precision >= 0 ? arg->Text()->left(precision) : *arg->Text();
        } else if (type == u'f' && arg->Float()) {
            field = FloatToStrF(*arg->Float(), TFloatFormat::Fixed, MaxFloatPrecision,
                                precision < 0 ? DefaultFixedDecimals : precision, settings);
        } else if (type == u'e' && arg->Float()) {
            field = FloatToStrF(*arg->Float(), TFloatFormat::Exponent,
                                precision < 0 ? DefaultExponentPrecision : precision, ExponentDigits, settings);
        } else {
            ThrowFormatError(format);
        }
        ++arg;
        // Padding is with blanks up to width only; a longer field is not cut, and a width of 0
        // adds nothing.
        out += left ? field.leftJustified(width) : field.rightJustified(width);
    }
    return out;
}
