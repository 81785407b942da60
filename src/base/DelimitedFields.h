#pragma once
// Cutting a delimited text into fields, the one algorithm behind the string list's DelimitedText and the
// protocol's SplitDelimited: a field starting with the quote character runs to the matching closing
// quote (two quotes in a row stand for one; without a closing quote it runs to the end). When not
// strict, blanks and control characters (codes 1 to 32) separate fields as well as the delimiter, and
// runs of them count once; when strict only the delimiter does. Two delimiters in a row give an empty
// field, and so does a delimiter ending the text. A NUL character ends the text, as it ends a Windows
// string.

#include <QChar>
#include <QStringList>
#include <QStringView>

QStringList SplitDelimitedFields(QStringView text, QChar delimiter, QChar quote, bool strict);
