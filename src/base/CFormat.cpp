/*
 * Formats text the printf way, taking the arguments in order. Each directive reads flags, width,
 * precision and skipped length modifiers, then takes one argument whose held kind must suit the
 * conversion: d and i an integer, s a text, and f, e and E a float. A kind that does not fit, a
 * missing argument or a directive cut off at the end throws. Arguments left over when the format
 * ends are ignored.
 */
#include "base/CFormat.h"

#include "base/DecimalLayout.h"
#include "base/FloatFormat.h"
#include "base/FormatField.h"
#include "base/FormatSettings.h"

#include <cmath>

namespace {

constexpr int DefaultPrecision = 6;
constexpr int ExponentDigits = 2;

struct Flags {
    bool left = false;
    bool plus = false;
    bool space = false;
    bool zero = false;
};

// Sign and digits of a number, padded to the width: zeros go between them with the "0" flag.
QString PadNumber(QString digits, bool negative, const Flags& flags, int width)
{
    // A negative value always shows '-'; otherwise the '+' flag wins over the space flag.
    const QString sign = negative      ? QStringLiteral("-")
                         : flags.plus  ? QStringLiteral("+")
                         : flags.space ? QStringLiteral(" ")
                                       : QString();
    // The zeros go between the sign and the digits, within the width less the sign. For -42 with
    // "%05d", "42" becomes "0042" and the field becomes "-0042". A longer text is not cut.
    if (flags.zero && !flags.left)
        digits = digits.rightJustified(width - sign.size(), u'0');
    const QString text = sign + digits;
    return flags.left ? text.leftJustified(width) : text.rightJustified(width);
}

QString NonFinite(double value)
{
    // NaN and infinity always carry a sign, '+' included, and they are never zero-padded.
    return QString(std::signbit(value) ? u'-' : u'+') + NonFiniteText(std::fabs(value));
}

} // namespace

QString CFormat(QStringView format, std::initializer_list<TVarRec> args)
{
    static const TFormatSettings point;
    QString out;
    auto arg = args.begin();
    for (qsizetype pos = 0; pos < format.size();) {
        if (format[pos] != u'%') {
            out += format[pos++];
            continue;
        }
        ++pos;
        // "%%" writes one percent sign and takes no argument.
        if (pos < format.size() && format[pos] == u'%') {
            out += u'%';
            ++pos;
            continue;
        }
        Flags flags;
        for (; pos < format.size(); ++pos) {
            const QChar c = format[pos];
            if (c == u'-')
                flags.left = true;
            else if (c == u'+')
                flags.plus = true;
            else if (c == u' ')
                flags.space = true;
            else if (c == u'0')
                flags.zero = true;
            else if (c != u'#')
                break;
        }
        const int width = ReadFieldCount(format, pos);
        // -1 means no precision was given.
        int precision = -1;
        if (pos < format.size() && format[pos] == u'.') {
            ++pos;
            precision = ReadFieldCount(format, pos);
        }
        // The length modifiers are skipped, because the argument's held kind decides the
        // conversion.
        while (pos < format.size() && (format[pos] == u'l' || format[pos] == u'h' || format[pos] == u'L'))
            ++pos;
        if (pos >= format.size() || arg == args.end())
            ThrowFormatError(format);
        const QChar type = format[pos++];

        QString field;
        if ((type == u'd' || type == u'i') && arg->Integer()) {
            const qint64 value = *arg->Integer();
            // Negating in unsigned arithmetic gives the magnitude even for the smallest qint64,
            // which has no positive counterpart.
            QString digits = QString::number(value < 0 ? -quint64(value) : quint64(value));
            if (precision >= 0) {
                // With an integer, the precision sets the least number of digits and turns off the
                // '0' flag. For example, "%.3d" of 7 gives "007".
                flags.zero = false;
                digits = digits.rightJustified(precision, u'0');
            }
            field = PadNumber(digits, value < 0, flags, width);
        } else if (type == u's' && arg->Text()) {
            // With a text, the precision cuts it to that many characters.
            const QString text = precision >= 0 ? arg->Text()->left(precision) : *arg->Text();
            field = flags.left ? text.leftJustified(width) : text.rightJustified(width);
        } else if ((type == u'f' || type == u'e' || type == u'E') && arg->Float()) {
            const double value = *arg->Float();
            const int decimals = precision < 0 ? DefaultPrecision : precision;
            if (!std::isfinite(value)) {
                field = flags.left ? NonFinite(value).leftJustified(width) : NonFinite(value).rightJustified(width);
            } else {
                QString digits;
                if (type == u'f') {
                    // Fixed notation with exactly `decimals` digits after a '.', taken from the
                    // magnitude, since the sign is added in PadNumber.
                    digits = LayOutDecimal(FloatToDecimal(std::fabs(value), MaxFloatPrecision, decimals), 1, decimals,
                                           decimals, u'.');
                } else {
                    // Exponent notation with decimals + 1 significant digits and a two-digit
                    // exponent. 'e' then lowers the 'E'.
                    digits = FloatToStrF(std::fabs(value), TFloatFormat::Exponent, decimals + 1, ExponentDigits, point);
                    if (type == u'e')
                        digits.replace(u'E', u'e');
                }
                field = PadNumber(digits, std::signbit(value), flags, width);
            }
        } else {
            ThrowFormatError(format);
        }
        // The argument moves on only after its field has been formatted.
        ++arg;
        out += field;
    }
    return out;
}
