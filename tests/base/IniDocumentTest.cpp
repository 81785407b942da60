/*
 * Checks IniDocument, which parses profile text, reads values with Value, changes single lines
 * with SetValue and gives the text back with Serialize. Names match without regard to case, blanks
 * and one pair of matching quotes are trimmed from values, and the first of repeated sections or
 * keys is used. Writes change only the line concerned, or insert one after the section's last key,
 * keeping the file's line ends and its UTF-8 or UTF-16 encoding. Text of mixed encodings is
 * reported by Unreadable, kept byte for byte, and refuses writes. The read and write tables run as
 * parameterized suites, one named test per row.
 */
#include "base/IniDocument.h"

#include <QStringEncoder>

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

namespace {

// An expected of nullopt means the key must not be found at all; an empty string is a found value.
struct ReadCase {
    const char* name;
    const char* text;
    const char* section;
    const char* key;
    std::optional<const char*> expected;
};

// An empty fixture; each test takes its row from GetParam.
class IniRead : public testing::TestWithParam<ReadCase> {};

TEST_P(IniRead, FindsValueByWindowsRules)
{
    const ReadCase& c = GetParam();
    const std::optional<QString> value =
        IniDocument::Parse(c.text).Value(QString::fromUtf8(c.section), QString::fromUtf8(c.key));
    // ASSERT stops the test on a mismatch, so the value is dereferenced below only when both sides
    // hold one.
    ASSERT_EQ(value.has_value(), c.expected.has_value());
    if (value) {
        EXPECT_EQ(value->toStdString(), *c.expected);
    }
}

// A value splits at its first '=' only. A later section with the same name is never searched, not
// even for keys the first section lacks. Keys written before any header cannot be reached, even
// with an empty section name.
const ReadCase readCases[] = {
    {"plain", "[App]\nPollTime=2000\n", "App", "PollTime", "2000"},
    {"names_ignore_case", "[APP]\npolltime=2000\n", "app", "POLLTIME", "2000"},
    {"blanks_around_names_and_values", "  [ App ]  \n  PollTime  =  2000  \n", "App", "PollTime", "2000"},
    {"tabs_trimmed", "[App]\n\tKey\t=\tv\t\n", "App", "Key", "v"},
    {"crlf_lines", "[App]\r\nEn=1\r\nLog=0\r\n", "App", "Log", "0"},
    {"cr_only_lines", "[App]\rEn=1\rLog=0\r", "App", "Log", "0"},
    {"empty_value_is_not_missing", "[App]\nKey=\n", "App", "Key", ""},
    {"value_keeps_later_equals", "[App]\nKey=b=c\n", "App", "Key", "b=c"},
    {"double_quotes_dropped", "[USB]\nProductName=\" Vrx \"\n", "USB", "ProductName", " Vrx "},
    {"single_quotes_dropped", "[USB]\nProductName='vrx'\n", "USB", "ProductName", "vrx"},
    {"unmatched_quotes_kept", "[USB]\nProductName=\"vrx'\n", "USB", "ProductName", "\"vrx'"},
    {"lone_quote_kept", "[USB]\nProductName=\"\n", "USB", "ProductName", "\""},
    {"first_key_wins", "[App]\nKey=1\nkey=2\n", "App", "KEY", "1"},
    {"first_section_wins", "[App]\nA=1\n[Chart]\nB=2\n[app]\nA=3\nC=4\n", "App", "A", "1"},
    {"key_of_repeated_section_hidden", "[App]\nA=1\n[app]\nC=4\n", "App", "C", std::nullopt},
    {"key_in_other_section", "[App]\nA=1\n[Chart]\nB=2\n", "App", "B", std::nullopt},
    {"comment_is_no_key", "[App]\n;Key=1\n", "App", ";Key", std::nullopt},
    {"line_without_equals_is_no_key", "[App]\nKey\n", "App", "Key", std::nullopt},
    {"key_before_any_section_unreachable", "Key=1\n[App]\n", "", "Key", std::nullopt},
    {"header_without_bracket_is_no_section", "[App\nKey=1\n", "App", "Key", std::nullopt},
    {"text_after_header_ignored", "[App] ; main\nKey=1\n", "App", "Key", "1"},
    {"missing_section", "[App]\nKey=1\n", "Chart", "Key", std::nullopt},
    {"last_line_without_end", "[App]\nKey=7", "App", "Key", "7"},
    {"utf8_value", "[USB]\nProductName=термометр\n", "USB", "ProductName", "термометр"},
    {"empty_text", "", "App", "Key", std::nullopt},
    {"utf8_byte_order_mark", "\xEF\xBB\xBF[App]\nKey=1\n", "App", "Key", "1"},
    // Read as a replacement character right before "=" as before a blank.
    {"utf8_sequence_cut_short_at_the_end_of_a_name", "[App]\nKey\xF0=1\n", "App", "Key\xF0", "1"},
};

// The lambda names each instance after its row, so row names must be unique and contain only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, IniRead, testing::ValuesIn(readCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct WriteCase {
    const char* name;
    const char* before;
    const char* section;
    const char* key;
    const char* value;
    const char* after;
};

class IniWrite : public testing::TestWithParam<WriteCase> {};

TEST_P(IniWrite, ChangesOnlyTheLineConcerned)
{
    const WriteCase& c = GetParam();
    IniDocument doc = IniDocument::Parse(c.before);
    doc.SetValue(QString::fromUtf8(c.section), QString::fromUtf8(c.key), QString::fromUtf8(c.value));
    EXPECT_EQ(doc.Serialize().toStdString(), c.after);
    EXPECT_EQ(doc.Value(QString::fromUtf8(c.section), QString::fromUtf8(c.key)).value_or("<none>").toStdString(),
              c.value);
}

// A rewritten key line becomes key=value with the key spelled as the file had it and no blanks, as
// in POLLTIME=5000. A new section follows a blank line, using the file's own line end even when
// the last line had none.
const WriteCase writeCases[] = {
    {"new_file", "", "App", "En", "1", "[App]\nEn=1\n"},
    {"replace_keeps_spelling_comments_and_crlf", "; settings\r\n[App]\r\n  POLLTIME = 2000 \r\n;x\r\nLog=0\r\n", "app",
     "PollTime", "5000", "; settings\r\n[App]\r\nPOLLTIME=5000\r\n;x\r\nLog=0\r\n"},
    {"new_key_after_last_key_of_section", "[App]\nEn=1\n\n; chart\n[Chart]\nMaxY=5\n", "App", "Log", "0",
     "[App]\nEn=1\nLog=0\n\n; chart\n[Chart]\nMaxY=5\n"},
    {"new_key_in_empty_section", "[App]\n\n[Chart]\n", "App", "En", "1", "[App]\nEn=1\n\n[Chart]\n"},
    {"new_section_after_blank_line", "[App]\nEn=1\n", "Chart", "Frame", "1", "[App]\nEn=1\n\n[Chart]\nFrame=1\n"},
    {"new_section_uses_file_line_end", "[App]\r\nEn=1", "Chart", "Frame", "1",
     "[App]\r\nEn=1\r\n\r\n[Chart]\r\nFrame=1\r\n"},
    {"first_of_repeated_sections", "[App]\nA=1\n[app]\nA=2\n", "APP", "A", "3", "[App]\nA=3\n[app]\nA=2\n"},
    {"first_of_repeated_keys", "[App]\nA=1\na=2\n", "App", "A", "3", "[App]\nA=3\na=2\n"},
    {"malformed_lines_kept", "[App\ngarbage\n[App]\nno equals\n", "App", "En", "0",
     "[App\ngarbage\n[App]\nEn=0\nno equals\n"},
    {"value_with_equals", "[App]\n", "App", "Key", "a=b", "[App]\nKey=a=b\n"},
    {"empty_value", "[App]\nKey=1\n", "App", "Key", "", "[App]\nKey=\n"},
};

INSTANTIATE_TEST_SUITE_P(Cases, IniWrite, testing::ValuesIn(writeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Parsing and serializing without any write must give back identical bytes. This holds even for
// empty text, mixed line ends, a byte-order mark and malformed lines.
TEST(IniDocument, KeepsEveryByteOfWhatItRead)
{
    const QByteArray texts[] = {
        QByteArrayLiteral(""),
        QByteArrayLiteral("\n\n"),
        QByteArrayLiteral("\xEF\xBB\xBF[App]\r\nEn=1\r\n"),
        QByteArrayLiteral("[A]\r\n\rmixed\n\r\nends"),
        QByteArrayLiteral("no section=1\n[\n]\n[]\n=\n;\n\x00\xff\xfe=\x80\n"),
        QByteArrayLiteral("\xFE\xFF\xFE\xFF"),
        QByteArrayLiteral("\xFF\xFE\xFF\xFE[\0A\0]\0"),
    };
    for (const QByteArray& text : texts)
        EXPECT_EQ(IniDocument::Parse(text).Serialize(), text);
}

// Writes one after another: each new key goes after its section's last key, ahead of the comments and
// blank lines that end the section, and every value written before still reads back. Names match without
// regard to case in any alphabet; the first of two equal sections takes the writes.
TEST(IniDocument, WritesInTurnKeepEveryValueReadable)
{
    // Section names that differ only in Cyrillic case are the same section, so the later one in
    // capitals is the hidden repeat of the first.
    IniDocument doc = IniDocument::Parse("; settings\n[Канал]\nA=1\n; end of channel\n\n[Chart]\nB=2\n"
                                         "[КАНАЛ]\nA=hidden\n");
    const struct {
        const char* section;
        const char* key;
        const char* value;
    } writes[] = {
        {"канал", "C", "3"}, {"Chart", "d", "4"}, {"КАНАЛ", "E", "5"}, {"канал", "c", "6"},
        {"New", "F", "7"},   {"Канал", "Ä", "8"}, {"канал", "ä", "9"}, {"new", "G", "10"},
    };
    // Writing "c" rewrites C=3 to 6, and "ä" rewrites Ä=8 to 9. E lands after C, ahead of the
    // comment and blank line. New and new share one section, appended once at the end after a
    // blank line.
    for (const auto& w : writes)
        doc.SetValue(QString::fromUtf8(w.section), QString::fromUtf8(w.key), QString::fromUtf8(w.value));

    EXPECT_EQ(doc.Serialize().toStdString(), "; settings\n[Канал]\nA=1\nC=6\nE=5\nÄ=9\n; end of channel\n\n"
                                             "[Chart]\nB=2\nd=4\n[КАНАЛ]\nA=hidden\n\n[New]\nF=7\nG=10\n");
    const struct {
        const char* section;
        const char* key;
        const char* value;
    } reads[] = {{"КАНАЛ", "a", "1"}, {"Канал", "C", "6"}, {"канал", "e", "5"}, {"Канал", "ä", "9"},
                 {"chart", "B", "2"}, {"CHART", "D", "4"}, {"NEW", "f", "7"},   {"New", "g", "10"}};
    for (const auto& r : reads)
        EXPECT_EQ(doc.Value(QString::fromUtf8(r.section), QString::fromUtf8(r.key)).value_or("<none>").toStdString(),
                  r.value)
            << r.section << " / " << r.key;
}

// Each row holds a line break, an empty or blank key, or a name that would read back as another
// kind of line or split a key. SetValue must throw invalid_argument and leave the text byte for
// byte as it was.
TEST(IniDocument, RefusesWhatWouldNotReadBack)
{
    const struct {
        const char* section;
        const char* key;
        const char* value;
    } cases[] = {
        {"App", "Key", "1\n[Chart]"}, {"App", "Key", "1\r"}, {"App", "K\ney", "1"},
        {"A\npp", "Key", "1"},        {"App", "", "1"},      {"App", "  ", "1"},
        {"App", "a=b", "1"},          {"App", "[Key", "1"},  {"App", ";Key", "1"},
        {"App]", "Key", "1"},
    };
    for (const auto& c : cases) {
        IniDocument doc = IniDocument::Parse("[App]\nKey=0\n");
        EXPECT_THROW(doc.SetValue(QString::fromUtf8(c.section), QString::fromUtf8(c.key), QString::fromUtf8(c.value)),
                     std::invalid_argument)
            << c.section << " / " << c.key << " / " << c.value;
        EXPECT_EQ(doc.Serialize(), "[App]\nKey=0\n");
    }
}

// UTF-16 after its byte-order mark, as Windows editors save a profile, in either byte order.
QByteArray Utf16(const char* text, QStringConverter::Encoding order)
{
    // WriteBom puts the byte-order mark first, which the reader relies on to tell UTF-16 from
    // 8-bit text.
    QStringEncoder encoder(order, QStringEncoder::Flag::WriteBom);
    return encoder.encode(QString::fromUtf8(text));
}

// UTF-16 reads as the same text in UTF-8 does, and stays UTF-16 of its byte order when written: the values
// written changed, every other character as it was.
TEST(IniDocument, ReadsAndWritesUtf16AfterItsMark)
{
    for (const auto order : {QStringConverter::Utf16LE, QStringConverter::Utf16BE}) {
        const QByteArray text =
            Utf16("; настройки\r\n[App]\r\nPollTime = 1000\r\n[USB]\r\nProductName=Термо\r\n", order);
        IniDocument doc = IniDocument::Parse(text);
        EXPECT_TRUE(doc.Unreadable().isEmpty()) << doc.Unreadable().toStdString();
        EXPECT_EQ(doc.Value(u"app", u"POLLTIME").value_or("<none>").toStdString(), "1000");
        EXPECT_EQ(doc.Value(u"USB", u"ProductName").value_or("<none>").toStdString(), "Термо");
        // Before any write, the UTF-16 text serializes to the same bytes, mark included.
        EXPECT_EQ(doc.Serialize(), text);

        // PollTime is rewritten in its own line, and Chart is appended with CRLF line ends. All of
        // it stays in the document's byte order while the Cyrillic lines are unchanged.
        doc.SetValue(u"App", u"PollTime", u"20000");
        doc.SetValue(u"Chart", u"MaxY", u"500");
        EXPECT_EQ(doc.Serialize(), Utf16("; настройки\r\n[App]\r\nPollTime=20000\r\n[USB]\r\nProductName=Термо\r\n"
                                         "\r\n[Chart]\r\nMaxY=500\r\n",
                                         order));
    }
}

// A text that mixes encodings cannot be read, and is left as it is: no value is read from any part of it
// and none is written into it.
TEST(IniDocument, LeavesTextOfMixedEncodingsAsItIs)
{
    // Each case appends to valid UTF-16 or 8-bit text something that no single encoding can read.
    const QByteArray utf16 = Utf16("[App]\r\nLog=1\r\n", QStringConverter::Utf16LE);
    const struct {
        const char* name;
        QByteArray text;
    } cases[] = {
        {"8-bit lines after UTF-16", utf16 + "\n[App]\nPollTime=1000\n"},
        {"a surrogate without its pair", utf16 + QByteArray("\x00\xD8[\0A\0p\0p\0]\0", 12)},
        {"a NUL character in UTF-16", utf16 + QByteArray("\0\0", 2)},
        {"UTF-16 without its mark", utf16.mid(2) + QByteArray("P\0o\0l\0l\0T\0i\0m\0e\0=\0001\0", 20)},
        {"NUL bytes after 8-bit lines", QByteArray("[App]\nPollTime=1000\n\0\0\0\0", 24)},
    };
    // Unreadable must give a non-empty report. No value may be read and any write must throw,
    // while Serialize still returns the original bytes.
    for (const auto& c : cases) {
        IniDocument doc = IniDocument::Parse(c.text);
        EXPECT_FALSE(doc.Unreadable().isEmpty()) << c.name;
        EXPECT_FALSE(doc.Value(u"App", u"PollTime").has_value()) << c.name;
        EXPECT_FALSE(doc.Value(u"App", u"Log").has_value()) << c.name;
        EXPECT_THROW(doc.SetValue(u"App", u"PollTime", u"2000"), std::invalid_argument) << c.name;
        EXPECT_EQ(doc.Serialize(), c.text) << c.name;
    }
}

} // namespace
