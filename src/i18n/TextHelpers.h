#pragma once
// Text helpers of the translation components: fields split at any of several separator characters,
// deleting and moving one language's field of an entry or of a whole list, the two text transforms of
// the pseudo-translation test mode, and C-style unescaping.

#include <QString>

class TStrings;

namespace i18n {

// Fields are separated by single characters of separators; a separator at the start of a field is
// stepped over, so a leading separator opens no empty first field while two in a row enclose an empty
// one. The 0-based position where field n (1-based) starts; -1 when the text has fewer fields.
qsizetype FieldPosition(int n, QStringView text, QStringView separators);
// Field n: from its start up to the next separator or the end; empty when missing.
QString ExtractField(int n, QStringView text, QStringView separators);

// The entry without the field of language n; it keeps its number of delimiters and ends with an empty
// field. The list form does this to every entry.
QString DeleteLangField(const QString& entry, int n, QChar delim);
void DeleteLangColumn(TStrings& list, int n, QChar delim);
// The entry with language field `from` taken out and put in at position `to` (the fields between shift
// by one); unchanged when the positions are equal or outside the entry's language fields.
QString MoveLangField(const QString& entry, int from, int to, QChar delim);
void MoveLangColumn(TStrings& list, int from, int to, QChar delim);

// Upper-case letters become lower case, every other character upper case.
QString FlipCase(const QString& text);
// Each character followed by fill characters, percent of the length in all, the later characters
// getting the larger shares; a text holding "%" (a format) stays as it is.
QString ExpandChars(const QString& text, QChar fill, double percent);
// \" \' \? \\ \a \b \f \n \r \t \v, 1 to 3 octal digits and \x with 1 or 2 hexadecimal digits; any other
// escape, \x without a digit and a final backslash stay as written.
QString UnescapeCString(const QString& text);

} // namespace i18n
