#pragma once
// How the calculators read the numbers the user types and the instrument answers, and how they fill
// the translated message formats.

#include "base/FormatArg.h"

#include <QString>

#include <initializer_list>

// The decimal input rule of the calculators: a decimal comma or point, an exponent; accepted only when
// the value is a finite number ("inf" and "nan" are refused).
bool AcceptNumber(const QString& text, double& value);

// The text as it is sent to the instrument or written back into a control: every comma turned into a
// point, blanks around it removed.
QString NormalizedNumber(const QString& text);

// A number in point notation without the infinity rule (an instrument's reply, or a thermocouple
// window's input after NormalizedNumber); false for anything else, "inf" and "nan" included.
bool ParseNumber(const QString& text, double& value);

// An input the calculator reads back to the user after Calculate: `shown` in fixed notation with at least
// `decimals` decimals in the user's notation, and more where the typed number has more, so that the screen
// never shows a rounded number beside a result computed from the unrounded one. `sent` is what the
// instrument is asked with: `normalised` (the typed text with a point), unless the number is too small for
// 18 decimals to show it; then the number as shown, with a point.
struct InputEcho {
    QString shown;
    QString sent;
};
InputEcho EchoInput(const QString& normalised, double value, int decimals);

// A deviation as the fitting windows show it, "%6.3f", without the minus sign printf gives a negative
// deviation that rounds to zero ("-0.000" reads as a point below the curve); "---" when it is not a
// finite number.
QString DeviationText(double delta);

// A translated printf format filled with the arguments it is meant for. A translation whose conversions
// do not match them (other types, more of them, a malformed field) never reads past the arguments: the
// window's own format is used instead.
QString FormatTranslated(const QString& translated, const QString& fallback, std::initializer_list<TVarRec> args);
