// Fields at several separators, moving and deleting language fields, the test-mode text transforms and
// C-style unescaping.

#include "i18n/TextHelpers.h"
#include "I18nTestSupport.h"

#include <gtest/gtest.h>

using namespace i18n;

// ExtractField counts fields from 1, and its separator argument is a set of characters, so with
// "." plus QChar(1) either character ends a field. For example, "cbSensor.Items" + D + "a" + D
// yields cbSensor, Items and a for n = 1, 2 and 3. A field number of zero, or one past the last
// field, gives an empty string rather than failing.
TEST(ExtractField, CountsFieldsBetweenSeparatorsOfASet)
{
    const QString D(QChar(1));
    struct {
        QString text;
        int n;
        QString expected;
    } cases[] = {
        {"cbSensor.Items" + D + "a" + D, 1, "cbSensor"},
        {"cbSensor.Items" + D + "a" + D, 2, "Items"},
        {"cbSensor.Items" + D + "a" + D, 3, "a"},
        // A one-character last field is still a field.
        {"comp.X", 2, "X"},
        {"comp.X" + D, 2, "X"},
        // Two separators in a row enclose an empty field; a leading one opens none.
        {"a..b", 2, ""},
        {"a..b", 3, "b"},
        {".a", 1, "a"},
        {"a.b", 3, ""},
        {"", 1, ""},
        {"a.b", 0, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExtractField(c.n, c.text, QStringLiteral(".") + D), c.expected)
            << c.text.toStdString() << " field " << c.n;
    // FieldPosition returns the 0-based index where field n starts: in "a.b" field 2 begins at
    // index 2. Asking for a field the text does not have gives -1, where ExtractField gives an
    // empty string.
    EXPECT_EQ(FieldPosition(2, u"a.b", u"."), 2);
    EXPECT_EQ(FieldPosition(3, u"a.b", u"."), -1);
}

// Language fields are numbered from 1, counting only the fields after the key. Deleting one keeps
// the entry's field count by adding an empty field at the end. Moving one shifts the fields
// between the two positions.
TEST(LangFields, DeleteAndMoveOneLanguage)
{
    struct {
        QString entry;
        QString deletedFirst;
        QString movedThirdToFirst;
    } cases[] = {
        {Entry({"k", "first", "second"}), Entry({"k", "second", ""}), Entry({"k", "first", "second"})},
        {Entry({"k", "a", "b", "c"}), Entry({"k", "b", "c", ""}), Entry({"k", "c", "a", "b"})},
        // A final field without its delimiter reads as empty.
        {QString("k") + QChar(1) + "a" + QChar(1) + "tail", Entry({"k", ""}),
         QString("k") + QChar(1) + "a" + QChar(1) + "tail"},
    };
    for (const auto& c : cases) {
        // Deleting language 1 of k|a|b|c shifts b and c left and appends an empty field, giving
        // k|b|c|(empty).
        EXPECT_EQ(DeleteLangField(c.entry, 1, QChar(1)), c.deletedFirst) << c.entry.toStdString();
        // Moving language 3 to 1 turns a,b,c into c,a,b. Where the entry has no third language, as
        // in the two-language cases, the entry comes back unchanged.
        EXPECT_EQ(MoveLangField(c.entry, 3, 1, QChar(1)), c.movedThirdToFirst) << c.entry.toStdString();
    }
    // A move toward the end takes a out and shifts b and c left: a,b,c becomes b,c,a.
    EXPECT_EQ(MoveLangField(Entry({"k", "a", "b", "c"}), 1, 3, QChar(1)), Entry({"k", "b", "c", "a"}));
    EXPECT_EQ(MoveLangField(Entry({"k", "a", "b"}), 2, 2, QChar(1)), Entry({"k", "a", "b"}));

    TStringList list({Entry({"x", "1", "2"}), Entry({"y", "3", "4"})});
    // The column operations apply the single-entry move and delete to each line of the list, so
    // every entry keeps its own field count.
    MoveLangColumn(list, 2, 1, QChar(1));
    EXPECT_EQ(Lines(&list), (QStringList{Entry({"x", "2", "1"}), Entry({"y", "4", "3"})}));
    DeleteLangColumn(list, 2, QChar(1));
    EXPECT_EQ(Lines(&list), (QStringList{Entry({"x", "2", ""}), Entry({"y", "4", ""})}));
}

TEST(TestModeTransforms, FlipCaseAndExpandChars)
{
    // The case swap works letter by letter in any script, and leaves digits and spaces as they
    // are.
    EXPECT_EQ(FlipCase("Settings"), "sETTINGS");
    EXPECT_EQ(FlipCase(QString::fromUtf16(u"Настройки 1")), QString::fromUtf16(u"нАСТРОЙКИ 1"));
    struct {
        QString text;
        double percent;
        QString expected;
    } cases[] = {
        {"abc", 100, "a*b*c*"}, {"abc", 50, "abc*"},           {"abcd", 50, "abc*d*"}, {"ab", 250, "a**b***"},
        {"abc", 0, "abc"},      {"%d items", 100, "%d items"}, {"", 100, ""},
    };
    // The cases fit this rule: the filler total is length × percent / 100, rounded down, spread
    // evenly over the characters, with the remainder going one each to the last characters. For
    // example, "ab" at 250 gets 5 stars, 2 after a and 3 after b, and "abcd" at 50 gets 2, after c
    // and d. Text holding "%d" is left whole.
    for (const auto& c : cases)
        EXPECT_EQ(ExpandChars(c.text, u'*', c.percent), c.expected) << c.text.toStdString() << " " << c.percent;
}

TEST(UnescapeCString, ReadsTheCEscapes)
{
    struct {
        const char* text;
        QString expected;
    } cases[] = {
        {R"(\x41\101)", "AA"},
        {R"(line\nnext\ttab)", "line\nnext\ttab"},
        {R"(\"q\" \'a\' \? \\)", R"("q" 'a' ? \)"},
        {R"(\a\b\f\r\v)", QString("\a\b\f\r\v")},
        {R"(\x4a\x4A)", "JJ"},
        {R"(\0\7\1010)", QString(QChar(0)) + QChar(7) + "A0"},
        {R"(\q)", R"(\q)"},
        {R"(end\x)", R"(end\x)"},
        {R"(\xg)", R"(\xg)"},
        {R"(\8)", R"(\8)"},
        {R"(trailing\)", R"(trailing\)"},
    };
    // Hex escapes take digits in either case, and octal escapes take at most three digits, so
    // "\1010" gives A followed by a literal 0. An unknown escape, a \x with no hex digit, an 8
    // after the backslash or a trailing backslash all stay as written, never dropped.
    for (const auto& c : cases)
        EXPECT_EQ(UnescapeCString(QString::fromLatin1(c.text)), c.expected) << c.text;
}
