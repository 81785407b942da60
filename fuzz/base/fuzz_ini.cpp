// The settings file is typed by users: any bytes must parse, keep every byte, and take a written value
// so that it reads back, in the encoding the text was read in (UTF-8, or UTF-16 after its byte-order
// mark). A text that cannot be read (mixed encodings, NUL) gives no value and takes none.

#include "base/IniDocument.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringDecoder>

#include <cstdint>
#include <cstdlib>
#include <stdexcept>

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

// The input as text, in the encoding its byte-order mark names.
QString Text(const QByteArray& bytes)
{
    if (bytes.startsWith("\xFF\xFE"))
        return QStringDecoder(QStringDecoder::Utf16LE).decode(bytes);
    if (bytes.startsWith("\xFE\xFF"))
        return QStringDecoder(QStringDecoder::Utf16BE).decode(bytes);
    return QString::fromUtf8(bytes);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    IniDocument doc = IniDocument::Parse(bytes);
    Check(doc.Serialize() == bytes);

    // The first two lines of the input name a section and a key; the value is the third line, free of
    // what the reader would strip (blanks around it, enclosing quotes).
    const QList<QString> parts = Text(bytes).split(u'\n');
    const QString section = parts.value(0);
    const QString key = parts.value(1);
    const QString value = parts.value(2).remove(u'"').remove(u'\'').trimmed();
    const bool readable = doc.Unreadable().isEmpty();
    Check(readable || !doc.Value(section, key).has_value());

    try {
        doc.SetValue(section, key, value);
    } catch (const std::invalid_argument&) {
        Check(doc.Serialize() == bytes);
        return 0;
    }
    Check(readable);
    Check(doc.Value(section, key) == value);
    const QByteArray written = doc.Serialize();
    // A UTF-16 text stays UTF-16 of its byte order.
    for (const char* mark : {"\xFF\xFE", "\xFE\xFF"})
        Check(!bytes.startsWith(mark) || written.startsWith(mark));
    Check(IniDocument::Parse(written).Value(section, key) == value);
    return 0;
}
