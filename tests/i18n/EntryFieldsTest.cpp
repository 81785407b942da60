// Entry fields, line-break escapes, splitting, joining and merging of entries.

#include "i18n/EntryFields.h"
#include "I18nTestSupport.h"

#include <gtest/gtest.h>

using namespace i18n;

// One row of the field table: an entry with "|" as its delimiter, the index of the field asked
// for, and the field expected.
struct FieldCase {
    const char16_t* text;
    int n;
    const char16_t* expected;
};

class ExtractLangFieldTest : public ::testing::TestWithParam<FieldCase> {};

// Field n is the text between the n-th delimiter and the next one, and it counts only when a
// delimiter ends it. So "k|a" gives "k" for 0 but "" for 1. A negative index, or a text without
// any "|", gives "".
TEST_P(ExtractLangFieldTest, ReadsOnlyFieldsFollowedByADelimiter)
{
    const FieldCase& c = GetParam();
    const QString text = QString::fromUtf16(c.text);
    EXPECT_EQ(ExtractLangField(text, u'|', c.n), QString::fromUtf16(c.expected));
    // The entry cut once reads every field as the single reads do.
    const EntryFields fields(text, u'|');
    EXPECT_EQ(fields[c.n], QString::fromUtf16(c.expected));
    // The count is the number of delimiters, so "k|a|b|" holds three fields and index 3 reads as
    // empty.
    EXPECT_EQ(fields.Count(), CountDelimiters(text, u'|'));
}

INSTANTIATE_TEST_SUITE_P(Fields, ExtractLangFieldTest,
                         ::testing::Values(FieldCase{u"k|a|b|", 0, u"k"}, FieldCase{u"k|a|b|", 1, u"a"},
                                           FieldCase{u"k|a|b|", 2, u"b"}, FieldCase{u"k|a|b|", 3, u""},
                                           FieldCase{u"k|a", 1, u""}, FieldCase{u"k|a", 0, u"k"},
                                           FieldCase{u"k||b|", 1, u""}, FieldCase{u"k|a|", -1, u""},
                                           FieldCase{u"no delimiter", 0, u""}, FieldCase{u"", 0, u""}));

TEST(LineBreaks, EscapeAndUnescapeKeepTheLength)
{
    const QString text = QStringLiteral("one\r\ntwo\rthree\nfour");
    const QString escaped = EscapeLineBreaks(text);
    // The literal is split so that the escape \x1A ends before "four"; otherwise its "f" would be
    // taken as one more hex digit.
    EXPECT_EQ(escaped, QStringLiteral("one\x19\x1Atwo\x19three\x1A"
                                      "four"));
    EXPECT_EQ(UnescapeLineBreaks(escaped), text);
    // A stored U+0019 reads back as CR whatever it came from.
    EXPECT_EQ(UnescapeLineBreaks(QStringLiteral("a\x19")), QStringLiteral("a\r"));
}

TEST(SplitAndJoin, FollowTheListRules)
{
    // A trailing empty piece is dropped but inner empty pieces stay; an empty text gives no pieces
    // at all.
    EXPECT_EQ(SplitString("a,,b,", ","), QStringList({"a", "", "b"}));
    EXPECT_EQ(SplitString("a,b", ","), QStringList({"a", "b"}));
    EXPECT_TRUE(SplitString("", ",").isEmpty());
    EXPECT_EQ(JoinStrings({"a", "", "b"}, "-", false), "a--b");
    EXPECT_EQ(JoinStrings({"a", "", "b"}, "-", true), "a-b");
}

TEST(MergeEntryValues, EmptyNewFieldsKeepTheOldOnesAndExtraFieldsAreAdded)
{
    const QChar d(1);
    // An empty new field keeps the old text ("a"), while a non-empty one replaces it ("x" becomes
    // "b").
    EXPECT_EQ(MergeEntryValues(Entry({"k", "a", "x"}), Entry({"k", "", "b"}), d), Entry({"k", "a", "b"}));
    EXPECT_EQ(MergeEntryValues(Entry({"K", "a", "x"}), Entry({"k", "", "", "c"}), d), Entry({"K", "a", "x", "c"}));
}

TEST(MergeEntryValues, UsesTheComponentsDelimiter)
{
    const QChar tab(u'\t');
    EXPECT_EQ(MergeEntryValues(Entry({"k", "a", "x"}, tab), Entry({"k", "", "b"}, tab), tab),
              Entry({"k", "a", "b"}, tab));
}

TEST(FindEntryByKey, FoldsAsciiLettersOnly)
{
    TStringList list({Entry({"Caption", "a"}), Entry({"Заголовок", "b"}), Entry({"ids_2", "c"})});
    // Keys must match whole, with only ASCII letters folded: "IDS_2" finds "ids_2" at 2, but
    // upper-case Cyrillic and the prefix "Cap" give -1.
    EXPECT_EQ(FindEntryByKey(list, Entry({"IDS_2", "x"}), QChar(1)), 2);
    EXPECT_EQ(FindEntryByKey(list, Entry({"CAPTION"}), QChar(1)), 0);
    EXPECT_EQ(FindEntryByKey(list, Entry({"ЗАГОЛОВОК"}), QChar(1)), -1);
    EXPECT_EQ(FindEntryByKey(list, Entry({"Заголовок"}), QChar(1)), 1);
    EXPECT_EQ(FindEntryByKey(list, Entry({"Cap"}), QChar(1)), -1);
}
