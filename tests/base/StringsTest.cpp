/*
 * Tests TStringList, a list of strings with Windows-style conversions: comma text, delimited text
 * and line-break text. It also covers indexed editing, case-insensitive lookup, sorting under
 * duplicate rules, and change notification across nested updates. Parameterised suites run tables
 * of cases through SetCommaText, CommaText and SetDelimitedText, and each case prints by its name
 * through a PrintTo overload. The single tests check that bad edits throw EListError and leave the
 * list as it was.
 */
#include "base/Strings.h"

#include <gtest/gtest.h>

namespace {

struct SplitCase {
    const char* name;
    QString text;
    QStringList lines;
};

// Lets gtest print the case's name in a failure message instead of a dump of its bytes.
void PrintTo(const SplitCase& c, std::ostream* os)
{
    *os << c.name;
}

class CommaTextRead : public ::testing::TestWithParam<SplitCase> {};

TEST_P(CommaTextRead, SplitsLikeWindows)
{
    TStringList list;
    // A line added beforehand proves that SetCommaText replaces the list instead of appending to
    // it.
    list.Add("left over");
    list.SetCommaText(GetParam().text);
    EXPECT_EQ(list.ToStringList(), GetParam().lines);
}

// Commas, blanks and control characters all separate unquoted items. Quotes group text, two quotes
// inside stand for one, a trailing comma adds an empty item, and a NUL ends the text.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommaTextRead,
    ::testing::Values(SplitCase{"plain", "a,b,c", {"a", "b", "c"}},
                      SplitCase{"blanks separate unquoted items", "a b,c", {"a", "b", "c"}},
                      SplitCase{"runs of blanks count once", "  a   b ,  c  ", {"a", "b", "c"}},
                      SplitCase{"control characters separate too", "a\tb\nc", {"a", "b", "c"}},
                      SplitCase{"quoted item keeps blanks and commas", "\"a b\",\"c,d\"", {"a b", "c,d"}},
                      SplitCase{"doubled quotes stand for one", "\"say \"\"hi\"\"\",x", {"say \"hi\"", "x"}},
                      SplitCase{"two commas enclose an empty item", "a,,b", {"a", "", "b"}},
                      SplitCase{"a final comma adds an empty item", "a,", {"a", ""}},
                      SplitCase{"a lone comma gives two empty items", ",", {"", ""}},
                      SplitCase{"empty text gives no items", "", {}}, SplitCase{"blanks only give no items", "   ", {}},
                      SplitCase{"two quotes give one empty item", "\"\"", {""}},
                      SplitCase{"unclosed quote runs to the end", "x,\"open, end", {"x", "open, end"}},
                      SplitCase{"text after a closing quote is the next item", "\"a\"b", {"a", "b"}},
                      SplitCase{"a NUL ends the text", QString("a,b") + QChar(0) + "c,d", {"a", "b"}},
                      SplitCase{"Cyrillic items", "КВД,\"МТШ-90\",Полином", {"КВД", "МТШ-90", "Полином"}}),
    [](const auto& info) { return std::to_string(info.index); });

struct JoinCase {
    const char* name;
    QStringList lines;
    QString text;
};

void PrintTo(const JoinCase& c, std::ostream* os)
{
    *os << c.name;
}

class CommaTextWrite : public ::testing::TestWithParam<JoinCase> {};

TEST_P(CommaTextWrite, QuotesWhatNeedsQuotingAndReadsBack)
{
    TStringList list(GetParam().lines);
    EXPECT_EQ(list.CommaText(), GetParam().text);

    // Reading CommaText back must give the original lines, so quoting and splitting stay in
    // agreement.
    TStringList back;
    back.SetCommaText(list.CommaText());
    EXPECT_EQ(back.ToStringList(), GetParam().lines);
}

// An item is quoted when it holds a blank, comma, quote or control character, or when it is the
// only line and is empty. A lone empty line written unquoted would read back as no items, while
// empty lines among others stay unquoted.
INSTANTIATE_TEST_SUITE_P(Cases, CommaTextWrite,
                         ::testing::Values(JoinCase{"empty list", {}, ""}, JoinCase{"one empty line", {""}, "\"\""},
                                           JoinCase{"plain lines", {"I", "II", "III"}, "I,II,III"},
                                           JoinCase{"blank inside", {"type A1", "x"}, "\"type A1\",x"},
                                           JoinCase{"comma inside", {"a,b"}, "\"a,b\""},
                                           JoinCase{"quote inside is doubled", {"say \"hi\""}, "\"say \"\"hi\"\"\""},
                                           JoinCase{"tab inside", {"a\tb"}, "\"a\tb\""},
                                           JoinCase{"empty lines among others stay unquoted", {"", "x", ""}, ",x,"},
                                           JoinCase{"trailing blank", {"Calculate "}, "\"Calculate \""}),
                         [](const auto& info) { return std::to_string(info.index); });

TEST(CommaText, IgnoresTheListsOwnDelimiterSettings)
{
    // CommaText always uses comma, double quote and non-strict rules whatever the list's settings,
    // and SetCommaText leaves those settings alone. DelimitedText uses them: "c;d" holds the ';'
    // delimiter, so it gets the ' quote, and "a b" stays bare because the list is strict.
    TStringList list({"a b", "c;d"});
    list.SetDelimiter(u';');
    list.SetQuoteChar(u'\'');
    list.SetStrictDelimiter(true);
    EXPECT_EQ(list.CommaText(), "\"a b\",c;d");
    EXPECT_EQ(list.DelimitedText(), "a b;'c;d'");
    list.SetCommaText("x y");
    EXPECT_EQ(list.ToStringList(), QStringList({"x", "y"}));
    EXPECT_EQ(list.Delimiter(), u';');
    EXPECT_TRUE(list.StrictDelimiter());
}

struct DelimitedCase {
    const char* name;
    QChar delimiter;
    bool strict;
    QString text;
    QStringList lines;
};

void PrintTo(const DelimitedCase& c, std::ostream* os)
{
    *os << c.name;
}

class DelimitedTextRead : public ::testing::TestWithParam<DelimitedCase> {};

TEST_P(DelimitedTextRead, SplitsFields)
{
    const DelimitedCase& c = GetParam();
    TStringList list;
    list.SetDelimiter(c.delimiter);
    list.SetStrictDelimiter(c.strict);
    list.SetDelimitedText(c.text);
    EXPECT_EQ(list.ToStringList(), c.lines);
}

// Without strict mode, blanks around fields are dropped and a blank delimiter merges runs of
// blanks; in strict mode they stay part of the field.
INSTANTIATE_TEST_SUITE_P(
    Cases, DelimitedTextRead,
    ::testing::Values(
        DelimitedCase{"blank delimiter, runs of blanks", u' ', false, "  20.512  1.234 0", {"20.512", "1.234", "0"}},
        DelimitedCase{"strict keeps blanks inside", u',', true, "KVLU,123, 1.2", {"KVLU", "123", " 1.2"}},
        DelimitedCase{"not strict drops them", u',', false, "KVLU,123, 1.2", {"KVLU", "123", "1.2"}},
        DelimitedCase{"final delimiter", u',', false, "1,2,", {"1", "2", ""}},
        DelimitedCase{"strict final delimiter", u',', true, "1,2,", {"1", "2", ""}},
        DelimitedCase{"strict leading blanks stay", u';', true, " a ;b", {" a ", "b"}},
        DelimitedCase{"point delimiter", u'.', false, "II.3.V", {"II", "3", "V"}},
        DelimitedCase{"strict quoted field", u',', true, "\"a,b\",c", {"a,b", "c"}}),
    [](const auto& info) { return std::to_string(info.index); });

TEST(DelimitedText, StrictWriteQuotesOnlyDelimiterAndQuote)
{
    // In strict mode, only items holding the delimiter or the quote are quoted. A blank inside is
    // not quoted, and the final empty item is written as nothing after the last ';'.
    TStringList list({"a b", "c;d", ""});
    list.SetDelimiter(u';');
    list.SetStrictDelimiter(true);
    EXPECT_EQ(list.DelimitedText(), "a b;\"c;d\";");
}

TEST(Text, SplitsAtEveryLineBreakAndJoinsWithCrLf)
{
    TStringList list;
    // CR LF, LF and a lone CR each end a line, and a final break adds no empty line. Text writes
    // CR LF after every line, including the last.
    list.SetText("a\r\nb\nc\rd\r\n");
    EXPECT_EQ(list.ToStringList(), QStringList({"a", "b", "c", "d"}));
    EXPECT_EQ(list.Text(), "a\r\nb\r\nc\r\nd\r\n");

    // The CR before CR LF ends its own line, giving the empty line in the middle.
    list.SetText("a\r\r\nb");
    EXPECT_EQ(list.ToStringList(), QStringList({"a", "", "b"}));
    list.SetText("\n");
    EXPECT_EQ(list.ToStringList(), QStringList({""}));
    // The NUL ends the text, so "y" after it is never read.
    list.SetText(QString("x") + QChar(0) + "\ny");
    EXPECT_EQ(list.ToStringList(), QStringList({"x"}));
    list.SetText("");
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.Text(), "");
}

TEST(StringList, EditsLineByLineAndRejectsBadIndexes)
{
    TStringList list;
    // Add returns the new index. Insert at index Count (2 in a two-line list) appends, but one
    // past that throws.
    EXPECT_EQ(list.Add("b"), 0);
    list.Insert(0, "a");
    list.Insert(2, "c");
    list.Put(1, "B");
    EXPECT_EQ(list.ToStringList(), QStringList({"a", "B", "c"}));
    list.Delete(0);
    EXPECT_EQ(list.ToStringList(), QStringList({"B", "c"}));
    EXPECT_EQ(list.Strings(1), "c");

    // Index Count is already out of range for Get, Put and Delete, and the list is unchanged after
    // every throw.
    EXPECT_THROW(list.Get(2), EListError);
    EXPECT_THROW(list.Get(-1), EListError);
    EXPECT_THROW(list.Put(2, "x"), EListError);
    EXPECT_THROW(list.Insert(3, "x"), EListError);
    EXPECT_THROW(list.Delete(2), EListError);
    EXPECT_EQ(list.ToStringList(), QStringList({"B", "c"}));
}

TEST(StringList, IndexOfIgnoresCaseUnlessCaseSensitive)
{
    // Without case sensitivity, the first match in any letter case wins, Cyrillic included.
    TStringList list({"English", "Русский", "english"});
    EXPECT_EQ(list.IndexOf("ENGLISH"), 0);
    EXPECT_EQ(list.IndexOf("русский"), 1);
    EXPECT_EQ(list.IndexOf("German"), -1);
    list.SetCaseSensitive(true);
    EXPECT_EQ(list.IndexOf("english"), 2);
    EXPECT_EQ(list.IndexOf("ENGLISH"), -1);
}

TEST(StringList, SortedListKeepsOrderAndObeysDuplicates)
{
    TStringList list({"delta", "Alpha", "charlie"});
    // Sorting ignores letter case, so "Alpha" comes before "charlie".
    list.SetSorted(true);
    EXPECT_EQ(list.ToStringList(), QStringList({"Alpha", "charlie", "delta"}));
    // "Bravo" lands between "Alpha" and "charlie", and Add returns where it went.
    EXPECT_EQ(list.Add("Bravo"), 1);
    EXPECT_EQ(list.Add("ALPHA"), 0); // ignored: already there
    EXPECT_EQ(list.Count(), 4);
    EXPECT_EQ(list.IndexOf("CHARLIE"), 2);
    int index = -1;
    EXPECT_FALSE(list.Find("cat", index));
    // On a miss, Find still sets index to the place the string would take: "cat" sorts before
    // "charlie", so 2.
    EXPECT_EQ(index, 2);

    // A sorted list refuses placement by index.
    EXPECT_THROW(list.Insert(0, "x"), EListError);
    EXPECT_THROW(list.Put(0, "x"), EListError);
    list.SetDuplicates(TDuplicates::dupError);
    EXPECT_THROW(list.Add("bravo"), EListError);
    list.SetDuplicates(TDuplicates::dupAccept);
    list.Add("bravo");
    EXPECT_EQ(list.Count(), 5);

    list.SetSorted(false);
    list.Put(0, "zulu");
    EXPECT_EQ(list.Get(0), "zulu");
}

TEST(StringList, ChangedOnceForANestedUpdate)
{
    TStringList list;
    int changed = 0;
    // Changed is emitted once, when the outermost EndUpdate brings the count to zero, and once for
    // each Add made outside an update.
    QObject::connect(&list, &TStringList::Changed, [&changed] { ++changed; });
    list.BeginUpdate();
    list.BeginUpdate();
    list.Add("a");
    list.Add("b");
    list.EndUpdate();
    EXPECT_EQ(changed, 0);
    list.EndUpdate();
    EXPECT_EQ(changed, 1);
    list.Add("c");
    EXPECT_EQ(changed, 2);
    list.EndUpdate(); // unbalanced: ignored
    EXPECT_FALSE(list.Updating());
}

TEST(StringList, FailedBulkAddLeavesTheListUsable)
{
    TStringList list;
    list.SetSorted(true);
    list.SetDuplicates(TDuplicates::dupError);
    // The second "a" throws, but the update opened inside SetCommaText is still closed and the
    // lines added before it are kept.
    EXPECT_THROW(list.SetCommaText("a,b,a"), EListError);
    EXPECT_FALSE(list.Updating());
    EXPECT_EQ(list.ToStringList(), QStringList({"a", "b"}));
}

TEST(StringList, AssignAndAddStringsCopyLines)
{
    TStringList a({"x", "y"});
    TStringList b({"old"});
    b.Assign(a);
    EXPECT_EQ(b.ToStringList(), QStringList({"x", "y"}));
    // Assigning a list to itself keeps its lines, and adding a list to itself copies its lines
    // once.
    b.Assign(b);
    EXPECT_EQ(b.ToStringList(), QStringList({"x", "y"}));
    b.AddStrings(b);
    EXPECT_EQ(b.ToStringList(), QStringList({"x", "y", "x", "y"}));
}

} // namespace
