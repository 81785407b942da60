// Comma and delimited texts come from translation files and instrument replies: any text must split
// without hanging or crashing, and a list written out as delimited text must read back unchanged.

#include "base/Strings.h"

#include <QString>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    // The first byte chooses the delimiter and strict mode, the rest is the text.
    const char delimiter = static_cast<char>(data[0] & 0x7f);
    const bool strict = (data[1] & 1) != 0;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data + 2), qsizetype(size - 2));

    TStringList list;
    list.SetCommaText(text);

    list.SetDelimiter(QChar(delimiter));
    list.SetStrictDelimiter(strict);
    list.SetDelimitedText(text);

    // Writing the fields out and reading them back gives the same fields, for a printable delimiter
    // (blanks and control characters separate fields anyway) and a text without a NUL (it ends a text,
    // as on Windows).
    if (delimiter > ' ' && delimiter != '"' && !text.contains(QChar(0))) {
        TStringList again;
        again.SetDelimiter(QChar(delimiter));
        again.SetStrictDelimiter(strict);
        again.SetDelimitedText(list.DelimitedText());
        if (again.Count() != list.Count())
            std::abort();
        for (int i = 0; i < list.Count(); ++i)
            if (again.Get(i) != list.Get(i))
                std::abort();
    }
    return 0;
}
