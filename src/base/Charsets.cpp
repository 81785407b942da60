/*
 * Maps Windows charset codes and names to iconv code-page names and converts 8-bit text to and
 * from QString through iconv, with UTF-16LE as the wide side. The Charsets table drives the name
 * and code lookups and codePageName; rows with a null code page, and codes not in the table, fall
 * back to windows-1252. decode and encode open a Converter for each call, while CodePageConverter
 * keeps a pair open. Both routes go through decodeWith and encodeWith into Converter::run.
 * DecodeUnicode uses Qt's decoder instead, then replaces unpaired surrogates.
 */
#include "base/Charsets.h"

#include <QStringDecoder>

#include <iconv.h>

#include <algorithm>
#include <array>
#include <cerrno>

namespace i18n {
namespace {

// The iconv name used wherever a charset has no code page of its own or is not in the table.
constexpr const char* SystemAnsiCodePage = "CP1252";

struct CharsetInfo {
    const char* name;
    int code;
    const char* codePage; // null: the system ANSI code page
};

// Keep the declared size equal to the number of rows: any extra rows would be zero-filled, with
// null names and code 0.
constexpr std::array<CharsetInfo, 19> Charsets{{
    {"ANSI_CHARSET", 0, "CP1252"},      {"DEFAULT_CHARSET", 1, nullptr},    {"SYMBOL_CHARSET", 2, nullptr},
    {"MAC_CHARSET", 77, "MACINTOSH"},   {"SHIFTJIS_CHARSET", 128, "CP932"}, {"HANGEUL_CHARSET", 129, "CP949"},
    {"JOHAB_CHARSET", 130, "JOHAB"},    {"GB2312_CHARSET", 134, "CP936"},   {"CHINESEBIG5_CHARSET", 136, "CP950"},
    {"GREEK_CHARSET", 161, "CP1253"},   {"TURKISH_CHARSET", 162, "CP1254"}, {"VIETNAMESE_CHARSET", 163, "CP1258"},
    {"HEBREW_CHARSET", 177, "CP1255"},  {"ARABIC_CHARSET", 178, "CP1256"},  {"BALTIC_CHARSET", 186, "CP1257"},
    {"RUSSIAN_CHARSET", 204, "CP1251"}, {"THAI_CHARSET", 222, "IBM874"},    {"EASTEUROPE_CHARSET", 238, "CP1250"},
    {"OEM_CHARSET", 255, nullptr},
}};

// One iconv conversion; closes the descriptor on every path.
class Converter {
public:
    // iconv_open gives (iconv_t)-1 when it cannot convert between the two names (an unknown code
    // page, say); valid() tests for that, and decodeWith and encodeWith check it before calling
    // run.
    Converter(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
    ~Converter()
    {
        if (valid())
            iconv_close(m_cd);
    }
    // Copying is deleted so that the descriptor is closed exactly once.
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    bool valid() const { return m_cd != reinterpret_cast<iconv_t>(-1); }

    // Converts everything: an input sequence the code page does not define (or that is cut off) gives
    // the substitute in the output, and the input goes on after one unit of `unit` bytes.
    QByteArray run(const QByteArray& input, int unit, const QByteArray& substitute)
    {
        QByteArray out;
        char* in = const_cast<char*>(input.constData());
        size_t inLeft = static_cast<size_t>(input.size());
        char buffer[1024];
        while (inLeft > 0) {
            char* outPtr = buffer;
            size_t outLeft = sizeof buffer;
            // iconv moves in, inLeft, outPtr and outLeft past whatever it converted, even when it
            // stops with an error.
            const size_t rc = iconv(m_cd, &in, &inLeft, &outPtr, &outLeft);
            // The bytes produced before a stop are kept on every path, including errors.
            out.append(buffer, static_cast<qsizetype>(outPtr - buffer));
            // A result other than -1 means iconv took all the input, so inLeft is 0 here.
            if (rc != static_cast<size_t>(-1))
                break;
            // E2BIG only means the 1024-byte buffer filled up; the pointers have already advanced,
            // so the loop continues with an empty buffer.
            if (errno == E2BIG)
                continue;
            // EILSEQ or EINVAL: one unit the code page does not define.
            out.append(substitute);
            // Clamped so that a cut-off sequence at the end (a lone lead byte, say) never moves
            // past the input; that clamped skip empties inLeft and ends the loop.
            const size_t skip = std::min(static_cast<size_t>(unit), inLeft);
            in += skip;
            inLeft -= skip;
            iconv(m_cd, nullptr, nullptr, nullptr, nullptr); // reset the shift state
        }
        flush(out);
        return out;
    }

private:
    // The bytes a stateful encoding still holds back.
    void flush(QByteArray& out)
    {
        char buffer[64];
        char* outPtr = buffer;
        size_t outLeft = sizeof buffer;
        // With a null input and a real output buffer, iconv writes the sequence that returns to
        // the initial shift state and resets the descriptor, so the next run starts fresh.
        iconv(m_cd, nullptr, nullptr, &outPtr, &outLeft);
        out.append(buffer, static_cast<qsizetype>(outPtr - buffer));
    }

    iconv_t m_cd;
};

// Decodes with one-byte units, so each byte that cannot be converted yields its own U+FFFD. Empty
// input or an invalid converter gives an empty string.
QString decodeWith(Converter& converter, const QByteArray& bytes)
{
    if (bytes.isEmpty() || !converter.valid())
        return {};
    const QByteArray replacement("\xFD\xFF", 2); // U+FFFD, little-endian
    const QByteArray utf16 = converter.run(bytes, 1, replacement);
    // The output is UTF-16 units, two bytes each.
    return QString(reinterpret_cast<const QChar*>(utf16.constData()), utf16.size() / 2);
}

// Feeds the string's 16-bit units to iconv as UTF-16LE bytes; the unit of 2 skips one whole unit
// for each character the code page cannot carry.
QByteArray encodeWith(Converter& converter, const QString& text)
{
    if (text.isEmpty() || !converter.valid())
        return {};
    const QByteArray utf16(reinterpret_cast<const char*>(text.constData()), text.size() * 2);
    return converter.run(utf16, 2, QByteArray("?"));
}

QString decode(const QByteArray& bytes, const char* codePage)
{
    if (bytes.isEmpty())
        return {};
    Converter converter("UTF-16LE", codePage);
    return decodeWith(converter, bytes);
}

QByteArray encode(const QString& text, const char* codePage)
{
    if (text.isEmpty())
        return {};
    Converter converter(codePage, "UTF-16LE");
    return encodeWith(converter, text);
}

// Returns the first row whose code matches and that names a code page. For example, 204 gives
// "CP1251", while 1, 2, 255 and any unlisted code give "CP1252".
const char* codePageName(int charset)
{
    for (const CharsetInfo& info : Charsets)
        if (info.code == charset && info.codePage)
            return info.codePage;
    return SystemAnsiCodePage;
}

} // namespace

// The match is case-sensitive, so "russian_charset" gives 1.
int CharsetFromName(const QString& name)
{
    return CharsetCode(name, Qt::CaseSensitive).value_or(DEFAULT_CHARSET);
}

std::optional<int> CharsetCode(const QString& name, Qt::CaseSensitivity cs)
{
    for (const CharsetInfo& info : Charsets)
        if (name.compare(QLatin1String(info.name), cs) == 0)
            return info.code;
    return std::nullopt;
}

// The codes in the table are distinct, so at most one row matches.
QString CharsetName(int code)
{
    const auto found =
        std::find_if(Charsets.begin(), Charsets.end(), [code](const CharsetInfo& c) { return c.code == code; });
    return found == Charsets.end() ? QString() : QString::fromLatin1(found->name);
}

QByteArray CodePageOfCharset(int charset)
{
    return codePageName(charset);
}

QString AnsiToWideByCharset(const QByteArray& bytes, int charset)
{
    return decode(bytes, codePageName(charset));
}

QByteArray WideToAnsiByCharset(const QString& text, int charset)
{
    return encode(text, codePageName(charset));
}

QString AnsiToWide(const QByteArray& bytes)
{
    return decode(bytes, SystemAnsiCodePage);
}

QByteArray WideToAnsi(const QString& text)
{
    return encode(text, SystemAnsiCodePage);
}

// Decodes each byte on its own through one shared converter. A result of exactly one unit that is
// not U+FFFD is kept. Anything else keeps the byte's own number: an undefined byte, a byte iconv
// cannot finish alone, or every byte when the converter could not be opened, in which case
// decodeWith returns empty text.
std::array<char16_t, 256> SingleByteTable(int charset)
{
    std::array<char16_t, 256> table{};
    Converter converter("UTF-16LE", codePageName(charset));
    for (int byte = 0; byte < 256; ++byte) {
        const QString decoded = decodeWith(converter, QByteArray(1, char(byte)));
        const bool defined = decoded.size() == 1 && decoded[0] != QChar::ReplacementCharacter;
        table[static_cast<size_t>(byte)] = defined ? decoded[0].unicode() : char16_t(byte);
    }
    return table;
}

// Builds the table, opening a converter, on each call; the text has exactly one character per
// byte.
QString SingleByteToWide(QByteArrayView bytes, int charset)
{
    const std::array<char16_t, 256> table = SingleByteTable(charset);
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char byte : bytes)
        *out++ = QChar(table[static_cast<unsigned char>(byte)]);
    return text;
}

// Holds one open converter for each direction. It is defined here so that the header does not need
// iconv.
struct CodePageConverter::Converters {
    explicit Converters(const char* codePage) : toWide("UTF-16LE", codePage), fromWide(codePage, "UTF-16LE") {}
    Converter toWide;
    Converter fromWide;
};

CodePageConverter::CodePageConverter(int charset) : m_converters(std::make_unique<Converters>(codePageName(charset)))
{}

// Defined here, where Converters is complete, as std::unique_ptr requires.
CodePageConverter::~CodePageConverter() = default;

// run ends by flushing, which resets the shift state, so successive calls do not affect each
// other.
QString CodePageConverter::ToWide(const QByteArray& bytes)
{
    return decodeWith(m_converters->toWide, bytes);
}

QByteArray CodePageConverter::FromWide(const QString& text)
{
    return encodeWith(m_converters->fromWide, text);
}

namespace {

// Every surrogate without its partner becomes U+FFFD.
void ReplaceLoneSurrogates(QString& text)
{
    // A high surrogate followed by a low one is skipped as a pair. Any other surrogate is
    // replaced. For example, high, 'B' becomes U+FFFD, 'B'.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            text[i] = QChar::ReplacementCharacter;
    }
}

} // namespace

QString DecodeUnicode(QStringConverter::Encoding encoding, QByteArrayView bytes)
{
    const bool utf16 = encoding == QStringConverter::Utf16LE || encoding == QStringConverter::Utf16BE;
    // A byte left over after the last whole UTF-16 unit is a cut-off unit, whatever comes before it.
    const bool cutOff = utf16 && bytes.size() % 2 != 0;
    // ConvertInitialBom drops only a mark at the very start. Stateless decodes the whole input in
    // this one call, with nothing held back for a later call.
    QStringDecoder decoder(encoding, QStringDecoder::Flag::ConvertInitialBom | QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(cutOff ? bytes.chopped(1) : bytes);
    if (cutOff)
        text += QChar::ReplacementCharacter;
    // Applied to the output of every encoding, so any unpaired surrogate ends as U+FFFD.
    ReplaceLoneSurrogates(text);
    return text;
}

} // namespace i18n
