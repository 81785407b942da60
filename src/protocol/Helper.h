#pragma once
// Small text helpers shared by the protocol, the main window and the calculators: number reading that
// understands infinity, decimal-comma normalisation, cutting delimited text into fields (the one way
// every instrument reply and record line is split), Roman module numbers and channel names ("II.3").
// None of them depends on the process locale.

#include <QChar>
#include <QString>
#include <QStringList>

struct TFormatSettings;

// False for plus or minus infinity and for NaN.
bool IsFiniteValue(double value);

// A text holding "inf" in any letter case is plus infinity, except that one starting (after blanks) with
// "-inf" is minus infinity, so that "-INF" reads back as written. Otherwise the text must be: blanks, an
// optional sign, digits with at most one decimal separator of `format` among them, an optional exponent
// ("e" or "E", optional sign, digits), blanks; anything else, and a value beyond the range of a double,
// gives NaN. A value too small for a double reads as zero.
double StrToDouble(const QString& text, const TFormatSettings& format);

// Every "," replaced by ".".
QString CommaToPoint(const QString& text);

// Empties `list` and fills it with the fields of `text`. A field starting with a double quote runs to the
// matching closing quote (two quotes in a row stand for one). When not strict, blanks and control
// characters separate fields as well as the delimiter and runs of them count once; when strict only the
// delimiter does. Two delimiters in a row give an empty field, and so does a delimiter ending the text.
// A NUL character ends the text.
void SplitDelimited(QChar delimiter, const QString& text, QStringList& list, bool strict);

// "I" 1, "V" 5, "X" 10, "L" 50, "C" 100, "D" 500, "M" 1000 (upper case only); anything else 0.
int RomanDigit(QChar c);

// The Roman number at the start of the text in any letter case: "IV" 4, "II.3" 2, "" 0.
int RomanToInt(const QString& text);

// "I" to "X" for 1 to 10; any other value the empty text.
QString IntToRoman(unsigned value);

// "II.3" for module 2, channel 3.
QString ChannelName(unsigned module, unsigned channel);

// Reads "IV.3" (or a grid label "IV.3.T") as module 4, channel 3; the channel is read as a decimal integer.
// Only modules 1 to 4 and channels 1 to 3 are accepted; otherwise false, with `module` and `channel`
// left as they were.
bool ParseChannelName(const QString& text, unsigned& module, unsigned& channel);

// The 24 labels of the channel grid rows: "I.1.V", "I.1.T", "I.2.V", ... "IV.3.T". Label k belongs to
// module k / 6 + 1, channel (k mod 6) / 2 + 1, and to the primary reading V when k is even.
QStringList ChannelLabels();
