// The settings file is typed by users: any bytes must parse, keep every byte, and take a written value
// so that it reads back.

#include "base/IniDocument.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>
#include <cstdlib>
#include <stdexcept>

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    IniDocument doc = IniDocument::Parse(bytes);
    Check(doc.Serialize() == bytes);

    // The first two lines of the input name a section and a key; the value is the third line, free of
    // what the reader would strip (blanks around it, enclosing quotes).
    const QList<QByteArray> parts = bytes.split('\n');
    const QString section = QString::fromUtf8(parts.value(0));
    const QString key = QString::fromUtf8(parts.value(1));
    const QString value = QString::fromUtf8(parts.value(2)).remove(u'"').remove(u'\'').trimmed();
    (void)doc.Value(section, key);

    try {
        doc.SetValue(section, key, value);
    } catch (const std::invalid_argument&) {
        Check(doc.Serialize() == bytes);
        return 0;
    }
    Check(doc.Value(section, key) == value);
    Check(IniDocument::Parse(doc.Serialize()).Value(section, key) == value);
    return 0;
}
