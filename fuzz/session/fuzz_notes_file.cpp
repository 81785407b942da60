// Notes files of any bytes, read as the window reads the notes beside a record (from disk): a file longer
// than MaxNotesBytes, or whose text holds a run of more than MaxCombiningMarks combining marks, is refused,
// naming it, and leaves the notes as they were; one that is read gives
// the text its byte-order mark names (UTF-8, UTF-16 of either order), else the text of valid UTF-8 as
// it stands, else one character per byte (the 8-bit code page of most of its letters), none of them U+FFFD.
// Whatever is read is text that saves as the record's save writes notes (UTF-8 with its mark) and reads
// back the same.
//
// The first byte repeats the rest of the input 1 to 8 times (its low three bits), so that files reach
// past the size limit from inputs of at most 64 KB.

#include "session/RecordWriter.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

// The text after a mark, by the rules the reader promises: malformed UTF-8 or UTF-16 (a cut-off sequence
// or unit, a surrogate without its partner) as U+FFFD, marks repeated at the start dropped. None without
// a mark.
std::optional<QString> MarkedText(const QByteArray& bytes)
{
    QString text;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        text = QString::fromUtf8(QByteArrayView(bytes).sliced(3));
    } else if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        const bool little = bytes.startsWith("\xFF\xFE");
        const auto byte = [&](qsizetype i) { return char16_t(static_cast<unsigned char>(bytes[i])); };
        for (qsizetype i = 2; i + 1 < bytes.size(); i += 2)
            text += QChar(little ? char16_t(byte(i) | byte(i + 1) << 8) : char16_t(byte(i) << 8 | byte(i + 1)));
        if (bytes.size() % 2 != 0)
            text += QChar::ReplacementCharacter;
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
                ++i;
            else if (text[i].isSurrogate())
                text[i] = QChar::ReplacementCharacter;
        }
    } else {
        return std::nullopt;
    }
    qsizetype marks = 0;
    while (marks < text.size() && text[marks] == QChar::ByteOrderMark)
        ++marks;
    return text.mid(marks);
}

// The longest run of combining marks, counted in characters.
qsizetype LongestMarkRun(const QString& text)
{
    qsizetype longest = 0;
    qsizetype run = 0;
    for (const char32_t c : text.toUcs4()) {
        run = QChar::isMark(c) ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return longest;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const QByteArray bytes = QByteArray(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1))
                                 .repeated(1 + (data[0] & 7));

    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("record.txt"));
    QFile file(path);
    Check(file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size());
    file.close();

    const QString untouched = QStringLiteral("notes typed before");
    QString text = untouched;
    QString error;
    const bool read = ReadNotesFile(path, text, error);
    if (bytes.size() > MaxNotesBytes) {
        Check(!read && text == untouched && error.contains(QStringLiteral("record.txt")));
        return 0;
    }

    std::optional<QString> expected = MarkedText(bytes);
    if (!expected) {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString decoded = utf8.decode(bytes);
        // The 8-bit code page has no combining marks: one character per byte is all that is known of it.
        if (!utf8.hasError())
            expected = decoded;
        else
            Check(!read || (text.size() == bytes.size() && !text.contains(QChar::ReplacementCharacter)));
    }
    const bool tooManyMarks = expected && LongestMarkRun(*expected) > MaxCombiningMarks;
    Check(read == !tooManyMarks);
    if (!read) {
        Check(text == untouched && error.contains(QStringLiteral("record.txt")));
        return 0;
    }
    Check(error.isEmpty());
    if (expected)
        Check(text == *expected);

    // What the notes field shows is what saving writes and the next open reads.
    Check(text.isValidUtf16());
    Check(DecodeNotes(EncodeNotes(text)) == text);
    return 0;
}
