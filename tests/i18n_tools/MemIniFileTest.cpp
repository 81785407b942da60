/*
 * Tests TtrMemIniFile, an in-memory INI store, by checking several behaviours: how lines parse
 * into sorted, case-insensitive sections; how typed values are read and written; and how writes
 * that would not survive a round trip are refused. It also covers change tracking, loading bytes
 * in several encodings from a file or a stream, and writing the file back as 8-bit text or UTF-8.
 * The fixture gives each test a fresh temporary directory, with helpers that store and read raw
 * bytes there. Free helpers fill an object through SetStrings or turn it into its text image
 * through GetStrings, so most checks compare line lists. Tests that change the global format
 * settings or the process limits put them back before they end.
 */
#include "i18n/MemIniFile.h"

#include "base/LocaleFormats.h"
#include "base/Strings.h"
#include "support/DecimalCommaLocale.h"
#include "support/PrintQt.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <functional>
#include <limits>
#include <stdexcept>
#include <sys/resource.h>

namespace {

// Cyrillic value used by the load cases; each encoding must give it back unchanged.
const QString Russian = QStringLiteral("Настройки программы");

class MemIniFileTest : public testing::Test {
protected:
    // Stops the test before any Store or Path call uses a directory that was never created.
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    // Every file lives in the fixture's directory; lang.lng is the file most tests load and
    // update.
    QString Path(const char* name = "lang.lng") const { return m_dir.filePath(QString::fromLatin1(name)); }

    // Writes raw bytes with no encoding, so a test sets the exact file content. A failed ASSERT
    // here returns only from this helper, but the failure is still recorded.
    void Store(const QByteArray& bytes, const char* name = "lang.lng") const
    {
        QFile file(Path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    // The marker "<missing>" differs from any expected content, the empty one included, so a file
    // that cannot be opened never passes for an empty one.
    QByteArray Stored(const char* name = "lang.lng") const
    {
        QFile file(Path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    // Removed together with its files when the fixture is destroyed.
    QTemporaryDir m_dir;
};

// Text image as GetStrings gives it: each header, its key=value lines, then an empty line.
QStringList Image(const TtrMemIniFile& ini)
{
    TStringList lines;
    ini.GetStrings(lines);
    return lines.ToStringList();
}

// Parses the given lines as a file's text.
void SetLines(TtrMemIniFile& ini, const QStringList& lines)
{
    TStringList list(lines);
    ini.SetStrings(list);
}

// Only the values, without keys, in the order the section stores them.
QStringList SectionValues(const TtrMemIniFile& ini, const QString& section)
{
    TStringList values;
    ini.ReadSectionValues(section, values);
    return values.ToStringList();
}

TEST_F(MemIniFileTest, ParsesLinesAsTheTextImageShows)
{
    // A header counts only when '[' is the first character. The later of two keys equal but for
    // case is stored first. A line starting with '=' gives an empty key, and a bare word gets an
    // empty value. A header repeated in another case joins the first spelling, "[Captions]".
    const struct {
        const char* name;
        QStringList lines;
        QStringList image;
    } cases[] = {
        {"sections and keys sorted", {"[b]", "y=2", "[a]", "x=1"}, {"[a]", "x=1", "", "[b]", "y=2", ""}},
        {"a repeated key: the later one first", {"[s]", "k=1", "K=2"}, {"[s]", "K=2", "k=1", ""}},
        {"a header with a leading blank is a key", {" [a]", "[s]", " [a]"}, {"[s]", " [a]=", ""}},
        {"split at the first '=', comments and empty lines dropped",
         {"[s]", "; note", "", "a=b=c", "=v", "bare"},
         {"[s]", "=v", "a=b=c", "bare=", ""}},
        {"keys after a repeated header join the first section",
         {"[Captions]", "x=1", "[Other]", "y=2", "[CAPTIONS]", "z=3"},
         {"[Captions]", "x=1", "z=3", "", "[Other]", "y=2", ""}},
        {"the empty section and a bracket inside a name",
         {"[]", "e=1", "[a]b]", "f=2"},
         {"[]", "e=1", "", "[a]b]", "f=2", ""}},
    };
    // A fresh object per case, so no sections carry over between cases.
    for (const auto& c : cases) {
        TtrMemIniFile ini{QString()};
        SetLines(ini, c.lines);
        EXPECT_EQ(Image(ini), c.image) << c.name;
    }
}

TEST_F(MemIniFileTest, ReadsTheKeyAddedLastAndValuesWithoutKeys)
{
    TtrMemIniFile ini{QString()};
    SetLines(ini, {"[s]", "k=1", "K=2", "x=1", "y=2", "[empty]"});
    // Section and key lookups ignore case; of k=1 and K=2, the one added last ("2") is read.
    EXPECT_EQ(ini.ReadString(QStringLiteral("S"), QStringLiteral("k"), QString()), QStringLiteral("2"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("s"), QStringLiteral("none"), QStringLiteral("я")), QStringLiteral("я"));
    // The duplicate key is kept, so all four values come back: K=2 first, then k=1, x=1 and y=2.
    EXPECT_EQ(SectionValues(ini, QStringLiteral("s")), (QStringList{"2", "1", "1", "2"}));
    EXPECT_TRUE(ini.SectionExists(QStringLiteral("s")));
    // A header with no keys below it does not count as a section.
    EXPECT_FALSE(ini.SectionExists(QStringLiteral("empty"))) << "a header without keys";
    EXPECT_TRUE(ini.ValueExists(QStringLiteral("s"), QStringLiteral("X")));
    EXPECT_FALSE(ini.ValueExists(QStringLiteral("empty"), QStringLiteral("x")));
}

TEST_F(MemIniFileTest, ReadsIntegersAndBooleans)
{
    // Hex is accepted with a 0x, 0X or $ prefix, and a leading blank is accepted. A trailing
    // blank, an empty value or a word gives the default -7. In these cases a nonzero number reads
    // as true, while 0 and anything that is not a number read as the default false.
    const struct {
        const char* value;
        int integer;
        bool boolean; // read with default false
    } cases[] = {
        {"0x1F", 31, true}, {"0X1F", 31, true}, {"$1F", 31, true},   {" 12", 12, true}, {"12 ", -7, false},
        {"", -7, false},    {"-1", -1, true},   {"true", -7, false}, {"0", 0, false},
    };
    for (const auto& c : cases) {
        TtrMemIniFile ini{QString()};
        SetLines(ini, {"[s]", QStringLiteral("k=") + QLatin1String(c.value)});
        EXPECT_EQ(ini.ReadInteger(QStringLiteral("s"), QStringLiteral("k"), -7), c.integer) << c.value;
        EXPECT_EQ(ini.ReadBool(QStringLiteral("s"), QStringLiteral("k"), false), c.boolean) << c.value;
    }
    TtrMemIniFile ini{QString()};
    // True is stored as "1". The keys are sorted, so Count comes before IsUTF8File in the image.
    ini.WriteBool(QStringLiteral("OPTIONS"), QStringLiteral("IsUTF8File"), true);
    ini.WriteInteger(QStringLiteral("OPTIONS"), QStringLiteral("Count"), -12);
    EXPECT_EQ(Image(ini), (QStringList{"[OPTIONS]", "Count=-12", "IsUTF8File=1", ""}));
}

// Dates, times and numbers are written in the user's locale and read back from that form; an empty value,
// another locale's form and anything else that does not convert read as the default.
TEST_F(MemIniFileTest, DatesTimesAndNumbersInTheUsersLocale)
{
    // The program's formats as they were, whichever way the test ends.
    struct SavedFormats {
        // Copies the three global format settings on construction; the destructor puts them back
        // even when an ASSERT or GTEST_SKIP ends the test early.
        TFormatSettings locale = LocaleFormat, point = PointFormat, display = DisplayFormat;
        ~SavedFormats()
        {
            LocaleFormat = locale;
            PointFormat = point;
            DisplayFormat = display;
        }
    } savedFormats;
    // Declared after savedFormats, so it is destroyed first, before the formats are restored.
    DecimalCommaLocale decimalComma;
    const TDateTime date = EncodeDate(2024, 3, 5);
    const TDateTime time = EncodeTime(14, 3, 22, 0);
    const QString s = QStringLiteral("s");
    const struct {
        const char* locale;  // empty: the process's locale switched to one with a decimal comma
        QStringList written; // by WriteDate, WriteDateTime, WriteTime and WriteFloat
        QStringList refused; // read as the default by ReadDate, ReadDateTime, ReadTime and ReadFloat
    } cases[] = {
        {"C",
         {"5 Mar 2024", "5 Mar 2024 14:03:22", "14:03:22", "-1234.56789012346"},
         {"05.03.2024", "3/5/24 2:03:22 PM", "14.03.22", "-1234,5"}},
        {"en_US",
         {"3/5/24", "3/5/24 2:03:22 PM", "2:03:22 PM", "-1234.56789012346"},
         {"5 Mar 2024", "5 Mar 2024 14:03:22", "2:03:22 XM", "1,234.5"}},
        {"",
         {"05.03.2024", "05.03.2024 14:03:22", "14:03:22", "-1234,56789012346"},
         {"3/5/24", "05.03.2024 14.03.22", "14.03.22", "-1234.5"}},
    };
    for (const auto& c : cases) {
        // Labels each failure with its locale; an empty name is the decimal-comma case.
        SCOPED_TRACE(*c.locale ? c.locale : "decimal comma");
        // A named locale replaces only LocaleFormat. The decimal-comma case switches the process's
        // locale and rebuilds the program's formats from it.
        if (*c.locale) {
            LocaleFormat = LocaleFormatSettings(QLocale(QString::fromLatin1(c.locale)));
        } else {
            // The skip comes after the first two locales have already been checked.
            if (!decimalComma.Enter())
                GTEST_SKIP() << "the ru_RU.UTF-8 locale is not installed";
            InitProgramFormats();
        }
        TtrMemIniFile ini{QString()};
        // Each writer gets the full date and time but writes only its own part. This is why
        // ReadDate returns date alone and ReadTime returns time alone.
        ini.WriteDate(s, QStringLiteral("date"), date + time);
        ini.WriteDateTime(s, QStringLiteral("dateTime"), date + time);
        ini.WriteTime(s, QStringLiteral("time"), date + time);
        ini.WriteFloat(s, QStringLiteral("float"), -1234.56789012345678);
        EXPECT_EQ((QStringList{ini.ReadString(s, QStringLiteral("date"), QString()),
                               ini.ReadString(s, QStringLiteral("dateTime"), QString()),
                               ini.ReadString(s, QStringLiteral("time"), QString()),
                               ini.ReadString(s, QStringLiteral("float"), QString())}),
                  c.written);
        EXPECT_EQ(ini.ReadDate(s, QStringLiteral("date"), -1), date);
        EXPECT_EQ(ini.ReadDateTime(s, QStringLiteral("dateTime"), -1), date + time);
        EXPECT_EQ(ini.ReadTime(s, QStringLiteral("time"), -1), time);
        // Floats are written with 15 significant digits, so -1234.56789012345678 reads back as
        // -1234.56789012346.
        EXPECT_EQ(ini.ReadFloat(s, QStringLiteral("float"), -1), -1234.56789012346);

        // ReadDate, ReadDateTime, ReadTime and ReadFloat of the value, with the defaults -1, -2, -3 and -4.
        const auto reads = [&](const QString& value) {
            SetLines(ini, {"[s]", QStringLiteral("k=") + value});
            const QString k = QStringLiteral("k");
            return QList<double>{ini.ReadDate(s, k, -1), ini.ReadDateTime(s, k, -2), ini.ReadTime(s, k, -3),
                                 ini.ReadFloat(s, k, -4)};
        };
        // An empty value and a word give every reader its default.
        for (const QString& value : {QString(), QStringLiteral("x")})
            EXPECT_EQ(reads(value), (QList<double>{-1, -2, -3, -4})) << value.toStdString();
        // Each refused string is read only by its own reader. For example, kind 2 is ReadTime,
        // which must return its default -3.
        for (int kind = 0; kind < 4; ++kind)
            EXPECT_EQ(reads(c.refused[kind])[kind], -1 - kind) << c.refused[kind].toStdString();
        // c.written[1] is the date-and-time text; ReadDate refuses it although it begins with a
        // valid date.
        EXPECT_EQ(reads(c.written[1])[0], -1) << "a date followed by a time is no date";

        // Numbers that are not finite come back as they were written.
        for (const double special : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                                     std::numeric_limits<double>::quiet_NaN()}) {
            ini.WriteFloat(s, QStringLiteral("special"), special);
            const double back = ini.ReadFloat(s, QStringLiteral("special"), 0);
            EXPECT_TRUE(std::isnan(special) ? std::isnan(back) : back == special)
                << ini.ReadString(s, QStringLiteral("special"), QString()).toStdString();
        }
    }
}

TEST_F(MemIniFileTest, WritesReplaceTheKeyAndReadBack)
{
    const struct {
        QString section, key, value;
    } cases[] = {
        {"Captions", "TCalcFrm.cbMod.Items", "a~!@#b~!@#"},
        {"s", "", "empty key"},
        {"s", "[k", "a value not closing a header"},
        {"s", " ;k", "a blank before the semicolon"},
        {"a]b", "k", "a=b"},
        {"", "k", ""},
    };
    for (const auto& c : cases) {
        TtrMemIniFile ini{QString()};
        // Writing "old" first shows that the second write replaces the key instead of adding one;
        // the size check below confirms that one value remains.
        ini.WriteString(c.section, c.key, QStringLiteral("old"));
        ini.WriteString(c.section, c.key, c.value);
        // The copy parses the first object's image, so an empty key, "[k", " ;k" and the section
        // "a]b" must all survive the text form.
        TtrMemIniFile copy{QString()};
        TStringList image;
        ini.GetStrings(image);
        copy.SetStrings(image);
        EXPECT_EQ(Image(copy), Image(ini)) << c.key.toStdString();
        EXPECT_EQ(copy.ReadString(c.section, c.key, QStringLiteral("missing")), c.value) << c.key.toStdString();
        EXPECT_EQ(SectionValues(copy, c.section).size(), 1) << c.key.toStdString();
    }
}

TEST_F(MemIniFileTest, RefusesWhatWouldNotReadBack)
{
    // Each write would produce a line that parses differently or cannot be stored. Examples are a
    // key holding '=' or starting with ';', or "[k" with a value ending in ']' (which reads as a
    // header). A CR, LF or NUL in any part is also refused.
    const struct {
        QString section, key, value;
    } cases[] = {
        {"s", "a=b", "v"},
        {"s", ";k", "v"},
        {"s", "[k", "v]"},
        {"s", "k\r", "v"},
        {"s", "k", "line\nbreak"},
        {"s", "k", QString("nul") + QChar(0) + "x"},
        {"s\n", "k", "v"},
        {QString("s") + QChar(0), "k", "v"},
        {"s", QString("k") + QChar(0), "v"},
        {"s", "k", "v\r"},
    };
    for (const auto& c : cases) {
        TtrMemIniFile ini{QString()};
        SetLines(ini, {"[s]", "k=old"});
        // Clearing the flag first shows that a refused write does not mark a change.
        ini.SetChanged(false);
        EXPECT_THROW(ini.WriteString(c.section, c.key, c.value), std::invalid_argument) << c.key.toStdString();
        // The exception leaves the content exactly as it was.
        EXPECT_EQ(Image(ini), (QStringList{"[s]", "k=old", ""})) << c.key.toStdString();
        EXPECT_FALSE(ini.Changed()) << c.key.toStdString();
    }
}

TEST_F(MemIniFileTest, DeletesAFieldOfEveryValueInADelimitedSection)
{
    // Fields are split by "~!@#", and the chosen field goes together with its delimiter. Text
    // after the last delimiter is dropped: "a~!@#b~!@#tail" without field 5 gives "a~!@#b~!@#". A
    // field after a control character counts like any other.
    const struct {
        const char* value;
        int index;
        const char* result;
    } cases[] = {
        {"a~!@#b~!@#c~!@#", 1, "a~!@#c~!@#"},   {"a~!@#b~!@#c~!@#", 0, "b~!@#c~!@#"},
        {"a~!@#b~!@#tail", 5, "a~!@#b~!@#"},    {"no delimiter", 0, ""},
        {"a\u0001~!@#b~!@#", 1, "a\u0001~!@#"}, {"~!@#~!@#", 0, "~!@#"},
    };
    for (const auto& c : cases) {
        TtrMemIniFile ini{QString()};
        SetLines(ini, {"[Captions]", QStringLiteral("k=") + QString::fromUtf8(c.value), "[Other]", "k=a~!@#b~!@#"});
        ini.SetChanged(false);
        // The section name is matched ignoring case, and [Other], which holds a matching key, is
        // left alone.
        ini.DeleteValueInDelimitedSection(QStringLiteral("captions"), QStringLiteral("~!@#"), c.index);
        EXPECT_EQ(ini.ReadString(QStringLiteral("Captions"), QStringLiteral("k"), QString()),
                  QString::fromUtf8(c.result))
            << c.value << " without field " << c.index;
        EXPECT_EQ(ini.ReadString(QStringLiteral("Other"), QStringLiteral("k"), QString()),
                  QStringLiteral("a~!@#b~!@#"));
        // Every case marks a change, even when the value comes out the same.
        EXPECT_TRUE(ini.Changed());
    }
    TtrMemIniFile ini{QString()};
    // An empty delimiter is refused with an exception.
    EXPECT_THROW(ini.DeleteValueInDelimitedSection(QStringLiteral("Captions"), QString(), 0), std::invalid_argument);
}

TEST_F(MemIniFileTest, TracksChangesAsTheyHappen)
{
    TtrMemIniFile ini{QString()};
    SetLines(ini, {"[s]", "k=1"});
    // The cases run in order on one object. Deleting any key of an existing section marks a
    // change, even an unknown key, while an unknown section does not.
    const struct {
        const char* name;
        std::function<void()> change;
        bool changed;
    } cases[] = {
        {"unknown section erased", [&] { ini.EraseSection(QStringLiteral("none")); }, false},
        {"key of an unknown section deleted", [&] { ini.DeleteKey(QStringLiteral("none"), QStringLiteral("k")); },
         false},
        {"unknown key of a section deleted", [&] { ini.DeleteKey(QStringLiteral("s"), QStringLiteral("x")); }, true},
        {"key deleted", [&] { ini.DeleteKey(QStringLiteral("S"), QStringLiteral("K")); }, true},
        {"section erased", [&] { ini.EraseSection(QStringLiteral("S")); }, true},
    };
    for (const auto& c : cases) {
        ini.SetChanged(false);
        c.change();
        EXPECT_EQ(ini.Changed(), c.changed) << c.name;
    }
    // After the last case erases [s], no sections remain.
    EXPECT_TRUE(Image(ini).isEmpty());
}

struct LoadCase {
    const char* name;
    QByteArray bytes;
    QString value; // of [s] k
};

// Each QChar is one UTF-16 code unit. It is split into its high and low bytes, which are appended
// in the chosen order after the matching byte order mark.
QByteArray Utf16(const QString& text, bool bigEndian)
{
    QByteArray bytes = bigEndian ? QByteArray("\xFE\xFF", 2) : QByteArray("\xFF\xFE", 2);
    for (const QChar c : text) {
        const char high = char(c.unicode() >> 8), low = char(c.unicode() & 0xFF);
        bytes.append(bigEndian ? high : low).append(bigEndian ? low : high);
    }
    return bytes;
}

std::vector<LoadCase> LoadCases()
{
    // Starts with an empty line and ends with [OPTIONS] IsUTF8File=1, which is what marks unmarked
    // bytes as UTF-8.
    const QString text =
        QStringLiteral("\r\n[s]\r\nk=") + Russian + QStringLiteral("\r\n[OPTIONS]\r\nIsUTF8File=1\r\n");
    // Without a mark or the flag, bytes read through the 8-bit code page, so UTF-8 bytes become
    // two characters each. The NUL case has length 12 so that the NUL and the later k=b stay in
    // the array, though they are never read.
    return {
        {"UTF-8 with mark and an empty first line", "\xEF\xBB\xBF" + text.toUtf8(), Russian},
        {"UTF-8 with mark, first section not OPTIONS", "\xEF\xBB\xBF[s]\r\nk=" + Russian.toUtf8(), Russian},
        {"UTF-8 without mark, said by OPTIONS", text.toUtf8(), Russian},
        {"UTF-16 LE", Utf16(text, false), Russian},
        {"UTF-16 BE", Utf16(QStringLiteral("[s]\nk=") + Russian, true), Russian},
        {"8-bit", "[s]\r\nk=caf\xE9 \x80\r\n", QStringLiteral("café €")},
        {"8-bit, UTF-8 bytes without the flag", "[s]\nk=\xC3\xA9", QStringLiteral("Ã©")},
        {"NUL ends the text", QByteArray("[s]\nk=a\0\nk=b", 12), QStringLiteral("a")},
    };
}

TEST_F(MemIniFileTest, LoadsEveryEncodingFromFileAndStream)
{
    for (const LoadCase& c : LoadCases()) {
        Store(c.bytes);
        const TtrMemIniFile fromFile(Path());
        EXPECT_EQ(fromFile.ReadString(QStringLiteral("s"), QStringLiteral("k"), QString()), c.value) << c.name;

        // From the stream's position on: what stands before it is not read.
        QByteArray streamed = "[junk]\r\nk=x\r\n" + c.bytes;
        QBuffer buffer(&streamed);
        ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
        ASSERT_TRUE(buffer.seek(13));
        TtrMemIniFile fromStream{QString()};
        // Loading must replace this [old] section, since the images are compared whole.
        SetLines(fromStream, {"[old]", "k=1"});
        fromStream.LoadFromStream(buffer);
        EXPECT_EQ(Image(fromStream), Image(fromFile)) << c.name;
    }
}

TEST_F(MemIniFileTest, EmptyOrMissingFileHoldsNoSections)
{
    Store(QByteArray());
    // An empty file gives no sections and leaves the object unchanged.
    const TtrMemIniFile fresh(Path());
    EXPECT_TRUE(Image(fresh).isEmpty());
    EXPECT_FALSE(fresh.Changed());

    // A missing file counts as changed from the start.
    TtrMemIniFile ini(Path("missing.lng"));
    EXPECT_TRUE(ini.Changed());
    ini.WriteString(QStringLiteral("s"), QStringLiteral("k"), QStringLiteral("v"));
    // Renaming with reload reads the empty file, which drops the k=v just written.
    ini.Rename(Path(), true);
    EXPECT_TRUE(Image(ini).isEmpty()) << "reloading an empty file keeps nothing of the old text";
    EXPECT_EQ(ini.FileName(), Path());
}

TEST_F(MemIniFileTest, UnreadableFileIsReportedAndKeepsTheSections)
{
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("dir.lng")));
    // A directory cannot be read as a file, so the constructor throws. A missing file, by
    // contrast, only gives an empty object.
    EXPECT_THROW(TtrMemIniFile{Path("dir.lng")}, EIniFileException);
    TtrMemIniFile ini{QString()};
    SetLines(ini, {"[s]", "k=1"});
    EXPECT_THROW(ini.Rename(Path("dir.lng"), true), EIniFileException);
    // Unlike the constructor and Rename, LoadFromFile reports a missing file.
    EXPECT_THROW(ini.LoadFromFile(Path("missing.lng")), EIniFileException);
    // A stream whose reading fails: its first bytes cannot be read (the process's own memory at address 0).
    QFile failing(QStringLiteral("/proc/self/mem"));
    ASSERT_TRUE(failing.open(QIODevice::ReadOnly));
    EXPECT_THROW(ini.LoadFromStream(failing), EIniFileException);
    // After three failed loads, the sections loaded earlier are still there.
    EXPECT_EQ(Image(ini), (QStringList{"[s]", "k=1", ""}));
}

TEST_F(MemIniFileTest, UpdateFileWritesAnsiOrElseUtf8)
{
    const struct {
        const char* name;
        QStringList lines;
        QByteArray bytes;
    } cases[] = {
        {"8-bit",
         {"[b]", "y=caf\u00e9 \u20ac \u0081", "[a]", "x=1"},
         "[a]\r\nx=1\r\n\r\n[b]\r\ny=caf\xE9 \x80 \x81\r\n\r\n"},
        {"a character beyond the code page", {"[s]", "k=Ж"}, "\xEF\xBB\xBF[s]\r\nk=\xD0\x96\r\n\r\n"},
        {"said to be UTF-8",
         {"[OPTIONS]", "IsUTF8File=1", "[s]", "k=\u00e9"},
         "\xEF\xBB\xBF[OPTIONS]\r\nIsUTF8File=1\r\n\r\n[s]\r\nk=\xC3\xA9\r\n\r\n"},
        {"nothing", {}, ""},
    };
    for (const auto& c : cases) {
        // The "old" content is parsed on construction and then replaced by SetLines.
        Store("old");
        TtrMemIniFile ini(Path());
        SetLines(ini, c.lines);
        ini.UpdateFile();
        EXPECT_EQ(Stored(), c.bytes) << c.name;
        // A successful update clears the changed flag.
        EXPECT_FALSE(ini.Changed()) << c.name;
        EXPECT_EQ(Image(TtrMemIniFile(Path())), Image(ini)) << c.name << ": reads back";
    }
}

TEST_F(MemIniFileTest, KeysEqualButForCaseReadBackReversedWithoutChangingTheEncoding)
{
    TtrMemIniFile ini(Path());
    // The later key, isutf8file=0, is the one read. Yet the image lists it first, so reparsed,
    // IsUTF8File=1 becomes the later key and is the one read.
    SetLines(ini, {"[OPTIONS]", "IsUTF8File=1", "isutf8file=0", "[s]", "k=caf\u00e9"});
    EXPECT_FALSE(ini.ReadBool(QStringLiteral("OPTIONS"), QStringLiteral("IsUTF8File"), true));
    // UTF-8 is written to match what the reloaded file will read, not the false read above.
    ini.UpdateFile();
    EXPECT_TRUE(Stored().startsWith("\xEF\xBB\xBF")) << "read back, the other key is the one read";
    const TtrMemIniFile back(Path());
    EXPECT_TRUE(back.ReadBool(QStringLiteral("OPTIONS"), QStringLiteral("IsUTF8File"), false));
    EXPECT_EQ(back.ReadString(QStringLiteral("s"), QStringLiteral("k"), QString()), QStringLiteral("café"));
}

TEST_F(MemIniFileTest, RenameChoosesTheFileUpdateWrites)
{
    Store("[first]\r\na=1\r\n", "first.lng");
    Store("[second]\r\nb=2\r\n", "second.lng");
    TtrMemIniFile ini(Path("first.lng"));
    // Renaming without reload keeps first.lng's sections, and UpdateFile then writes them to
    // copy.lng.
    ini.Rename(Path("copy.lng"), false);
    ini.UpdateFile();
    EXPECT_EQ(Stored("copy.lng"), "[first]\r\na=1\r\n\r\n");
    ini.Rename(Path("second.lng"), true);
    EXPECT_EQ(Image(ini), (QStringList{"[second]", "b=2", ""}));
    // A reload from a missing file empties the object without throwing.
    ini.Rename(Path("missing.lng"), true);
    EXPECT_TRUE(Image(ini).isEmpty());
}

TEST_F(MemIniFileTest, FailedUpdateLeavesOldFileWholeAndIsReported)
{
    const QByteArray old = "[s]\r\nk=old\r\n";
    Store(old);
    TtrMemIniFile ini(Path());
    // 64 characters make the new content larger than the 16-byte limit set below.
    ini.WriteString(QStringLiteral("s"), QStringLiteral("k"), QString(64, u'x'));

    // A file size limit makes the write of the new content fail whoever runs the test.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // With SIGXFSZ ignored, going over the limit makes the write fail instead of ending the
    // process.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered, so it can be raised back to the saved value.
    small.rlim_cur = 16;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    QString message;
    try {
        ini.UpdateFile();
    } catch (const EIniFileException& e) {
        message = e.Message();
    }
    // The limit and the handler are restored before any expectation is checked, whether or not
    // UpdateFile threw.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    // The message names the file that failed.
    EXPECT_TRUE(message.contains(Path())) << message.toStdString();
    EXPECT_TRUE(ini.Changed());
    EXPECT_EQ(Stored(), old);
    // Even hidden files are listed, to show that no other file stays behind in the directory.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("lang.lng")});

    // A path inside a directory that does not exist cannot be written either.
    ini.Rename(Path("missing/lang.lng"), false);
    EXPECT_THROW(ini.UpdateFile(), EIniFileException);
}

// A file loaded into an object replaces its sections with the file's, decoded as a load by name decodes
// it, and leaves the object's own file name alone.
TEST_F(MemIniFileTest, LoadFromFileTakesTheFilesSectionsAndKeepsTheName)
{
    const struct {
        const char* what;
        QByteArray bytes;
        QStringList image;
    } cases[] = {
        {"8-bit", "[b]\r\ny=caf\xE9\r\n[a]\r\nx=1\r\n", {"[a]", "x=1", "", "[b]", "y=café", ""}},
        {"UTF-8 saying so",
         "[OPTIONS]\r\nIsUTF8File=1\r\n[s]\r\nk=\xD0\xB4\xD0\xB0\r\n",
         {"[OPTIONS]", "IsUTF8File=1", "", "[s]", "k=да", ""}},
    };
    for (const auto& c : cases) {
        Store(c.bytes, "other.lng");
        // The object is named after lang.lng, but its sections come from other.lng.
        TtrMemIniFile ini(Path());
        SetLines(ini, {"[old]", "k=1"});
        ini.LoadFromFile(Path("other.lng"));
        EXPECT_EQ(Image(ini), c.image) << c.what;
        EXPECT_EQ(ini.FileName(), Path()) << c.what;
        // The loaded sections differ from the object's own file, so the object counts as changed.
        EXPECT_TRUE(ini.Changed()) << c.what;
    }
}

} // namespace
