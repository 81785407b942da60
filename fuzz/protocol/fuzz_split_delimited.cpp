// SplitDelimited on any text, delimiter and mode. Besides not crashing or looping, the fields must put
// the text back together where no quote is involved: strict fields joined by the delimiter give the
// text, and loose fields never hold the delimiter, a blank or a control character.

#include "protocol/Helper.h"

#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    const bool strict = data[0] & 1;
    const bool utf8 = data[0] & 2;
    const QChar delimiter{char16_t(data[1])};
    const char* bytes = reinterpret_cast<const char*>(data + 2);
    const auto length = qsizetype(size - 2);
    const QString text = utf8 ? QString::fromUtf8(bytes, length) : QString::fromLatin1(bytes, length);

    QStringList fields;
    SplitDelimited(delimiter, text, fields, strict);

    const QString visible = text.left(text.indexOf(QChar(0))); // a NUL ends the text
    if (visible.contains(u'"'))
        return 0;
    if (strict) {
        if (fields.join(delimiter) != visible)
            std::abort();
    } else {
        for (const QString& field : fields)
            for (QChar c : field)
                if (c == delimiter || c.unicode() <= 32)
                    std::abort();
    }
    return 0;
}
