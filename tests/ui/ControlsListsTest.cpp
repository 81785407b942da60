// The string lists inside controls: Items, Lines, Strings, TitleCaptions and Tabs are TStrings edited
// line by line, and a whole list can be assigned through the published property.
#include "ui/ComboBox.h"
#include "ui/Memo.h"
#include "ui/PageControl.h"
#include "ui/Published.h"
#include "ui/ValueListEditor.h"

#include "support/PrintQt.h"

#include <QHeaderView>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

// Overwrites the target line by line and trims it from the end, never clearing it: how the translation
// components replace a list.
void ReplaceInPlace(TStrings& target, const QString& commaText)
{
    // Parses the comma text into a scratch list, so quoted items such as "type A1" stay whole even
    // with a space inside.
    TStringList lines;
    lines.SetCommaText(commaText);
    // Lines that already exist are overwritten with Put and only the extra ones are appended, so
    // the target never passes through an empty list; for example, three old items and two new ones
    // give two Puts and no Add.
    for (int k = 0; k < lines.Count(); ++k) {
        if (k < target.Count())
            target.Put(k, lines.Get(k));
        else
            target.Add(lines.Get(k));
    }
    // Removes surplus lines from the end, so the kept lines never change index: with three old
    // items and two new ones, a single Delete removes index 2.
    while (target.Count() > lines.Count())
        target.Delete(target.Count() - 1);
}

// The names are given in other cases ("items", "LINES") than Items is written elsewhere in this
// file, so the test needs property lookup to ignore case.
TEST(ControlLists, ArePublishedAsTStrings)
{
    TComboBox combo(nullptr, "cbTCouple");
    TMemo memo(nullptr, "NotesMemo");
    TValueListEditor editor(nullptr, "SensorView");
    // The value list editor appears twice because it publishes two lists, Strings and
    // TitleCaptions.
    for (auto [obj, name] : {std::pair<QObject*, const char*>{&combo, "items"},
                             {&memo, "LINES"},
                             {&editor, "Strings"},
                             {&editor, "TitleCaptions"}}) {
        const auto prop = rtti::findProp(obj, name);
        ASSERT_TRUE(prop) << name;
        // The declared type is checked here and the class of the object actually read is checked
        // below, so a property declared as TStrings that returns some other object still fails.
        EXPECT_EQ(prop->typeName, "TStrings");
        // The property must be writable for the whole-list assignment that the next test performs.
        EXPECT_TRUE(prop->writable()) << name;
        EXPECT_TRUE(rtti::inheritsFrom(rtti::readObject(obj, name), "TStrings")) << name;
    }
}

TEST(ControlLists, WholeListAssignmentThroughTheProperty)
{
    TComboBox combo(nullptr, "cbTFunction");
    // The Cyrillic items check that non-ASCII text survives both the assignment and CommaText.
    TStringList russian({"КВД", "МТШ-90", "Полином"});
    EXPECT_TRUE(rtti::writeObject(&combo, "Items", &russian));
    EXPECT_EQ(combo.Items()->ToStringList(), russian.ToStringList());
    EXPECT_NE(combo.Items(), &russian); // copied, not taken over
    // No item holds a space, comma or quote, so CommaText writes every item bare, without quotes.
    EXPECT_EQ(combo.Items()->CommaText(), "КВД,МТШ-90,Полином");
}

TEST(ControlLists, ComboItemsReplacedInPlaceKeepTheChoice)
{
    TComboBox combo(nullptr, "cbTCouple");
    // The quotes keep each spaced caption as a single item, so the list holds three items.
    combo.Items()->SetCommaText("\"type A1\",\"type A2\",\"type A3\"");
    // ReplaceInPlace only Puts over index 1 and deletes index 2, so index 1 stays valid; Text must
    // then follow the new caption at that index, "тип А2".
    combo.SetItemIndex(1);
    ReplaceInPlace(*combo.Items(), "\"тип А1\",\"тип А2\"");
    EXPECT_EQ(combo.Items()->ToStringList(), QStringList({"тип А1", "тип А2"}));
    EXPECT_EQ(combo.ItemIndex(), 1);
    EXPECT_EQ(combo.Text(), "тип А2");
}

// One row of the table below; its name is printed by PrintTo when a case fails.
struct MemoCase {
    const char* name;
    QString text;      // the memo's text before
    QStringList lines; // what Lines shows
};

// gtest finds this overload through argument-dependent lookup and prints the case's name in
// failure messages instead of the struct's raw bytes.
void PrintTo(const MemoCase& c, std::ostream* os)
{
    *os << c.name;
}

class MemoLinesCount : public ::testing::TestWithParam<MemoCase> {};

TEST_P(MemoLinesCount, FinalLineBreakAddsNoLine)
{
    TMemo memo(nullptr, "Memo");
    memo.SetText(GetParam().text);
    EXPECT_EQ(memo.Lines()->ToStringList(), GetParam().lines);
    // Count is checked separately from the list's contents.
    EXPECT_EQ(memo.Lines()->Count(), GetParam().lines.size());
}

// Test names come from the index, because gtest accepts only letters, digits and underscores in
// parameter names and the case names contain spaces. Compare "" (no lines) with "\r\n" (one empty
// line): only the final break is dropped, never the line before it.
INSTANTIATE_TEST_SUITE_P(Cases, MemoLinesCount,
                         ::testing::Values(MemoCase{"empty", "", {}}, MemoCase{"one line without break", "a", {"a"}},
                                           MemoCase{"one line with break", "a\r\n", {"a"}},
                                           MemoCase{"empty line inside", "a\r\n\r\nb", {"a", "", "b"}},
                                           MemoCase{"lone line break", "\r\n", {""}},
                                           MemoCase{"LF and CR breaks", "a\nb\rc", {"a", "b", "c"}}),
                         [](const auto& info) { return std::to_string(info.index); });

TEST(MemoLines, EditLineByLine)
{
    TMemo memo(nullptr, "ClbLogMemo");
    memo.Lines()->Add("first");
    memo.Lines()->Add("third");
    // Each line added through Lines ends with CRLF in Text, even the last one, although Lines
    // shows no extra empty line for it.
    EXPECT_EQ(memo.Text(), "first\r\nthird\r\n");
    // Insert at 1 shifts "third" to index 2; Put then replaces index 0 without moving the others.
    memo.Lines()->Insert(1, "second");
    memo.Lines()->Put(0, "1st");
    EXPECT_EQ(memo.Lines()->ToStringList(), QStringList({"1st", "second", "third"}));
    memo.Lines()->Delete(2);
    // Deleting index 2 removes "third", and the remaining text still ends with a break.
    EXPECT_EQ(memo.Text(), "1st\r\nsecond\r\n");
    // Only two lines remain, so index 2 is one past the end; both this read and the negative
    // delete must raise EListError rather than return an empty string or do nothing.
    EXPECT_THROW(memo.Lines()->Get(2), EListError);
    EXPECT_THROW(memo.Lines()->Delete(-1), EListError);

    // After a last line without a break, Add starts a new line.
    memo.SetText("x");
    // Without the new break, "y" would be joined to "x" as "xy".
    memo.Lines()->Add("y");
    EXPECT_EQ(memo.Lines()->ToStringList(), QStringList({"x", "y"}));
    memo.Lines()->Delete(1);
    EXPECT_EQ(memo.Lines()->ToStringList(), QStringList({"x"}));

    // Setting CommaText replaces the whole memo; the quoted "b c" stays one line.
    memo.Lines()->SetCommaText("a,\"b c\"");
    EXPECT_EQ(memo.Lines()->ToStringList(), QStringList({"a", "b c"}));
    memo.Lines()->Clear();
    EXPECT_EQ(memo.Lines()->Count(), 0);
}

TEST(MemoLines, TextIsNeverMarkup)
{
    TRichEdit log(nullptr, "LogMemo");
    // Text added through Lines and through AddLine must both be stored literally; read as HTML,
    // these lines would show only "rx &" and "error".
    log.Lines()->Add("<b>rx</b> &amp;");
    log.AddLine("<i>error</i>", Qt::red);
    log.AddLine("plain", QColor());
    EXPECT_EQ(log.Lines()->ToStringList(), QStringList({"<b>rx</b> &amp;", "<i>error</i>", "plain"}));
    // Block 1 is the line added with Qt::red; its first fragment must carry that foreground. The
    // invalid QColor() line is only checked as plain text.
    const QTextBlock coloured = log.document()->findBlockByNumber(1);
    EXPECT_EQ(coloured.begin().fragment().charFormat().foreground().color(), QColor(Qt::red));
}

TEST(ValueList, StringsAreNameValueRowsUnderTheTitles)
{
    TValueListEditor view(nullptr, "SensorView");
    // Cells takes the column first and then the row; row 0 holds the titles.
    EXPECT_EQ(view.RowCount(), 2); // title row and one empty line
    view.Strings()->Add("R0=100.0");
    view.Strings()->Add("A=3.9083e-3");
    view.Strings()->Add("B");
    // Three strings give three data rows under the title row, and the starting empty line is no
    // longer counted.
    EXPECT_EQ(view.RowCount(), 4);
    EXPECT_EQ(view.Cells(0, 1), "R0");
    EXPECT_EQ(view.Cells(1, 2), "3.9083e-3");
    // A string without "=" is returned as a name with an empty value.
    EXPECT_EQ(view.Strings()->Get(2), "B=");
    // Editing a value cell writes back into Strings: row 1 is "R0", so that string becomes
    // "R0=99.5".
    view.SetCells(1, 1, "99.5");
    EXPECT_EQ(view.Strings()->Get(0), "R0=99.5");
    // The title row is read-only and the data rows can be edited.
    EXPECT_FALSE(view.item(0, 0)->flags() & Qt::ItemIsEditable);
    EXPECT_TRUE(view.item(0, 1)->flags() & Qt::ItemIsEditable);
    view.Strings()->Clear();
    // An empty list returns the editor to its starting shape: the title row plus one empty row.
    EXPECT_EQ(view.RowCount(), 2);
    EXPECT_EQ(view.Cells(1, 1), "");
}

TEST(ValueList, TitleCaptionsAreTheHeader)
{
    TValueListEditor view(nullptr, "SensorView");
    EXPECT_EQ(view.Cells(0, 0), "Key");
    // The header follows each Put that ReplaceInPlace makes.
    ReplaceInPlace(*view.TitleCaptions(), "Parameter,Value");
    EXPECT_EQ(view.horizontalHeaderItem(0)->text(), "Parameter");
    TStringList russian({"Параметр", "Значение"});
    // Whole-list assignment also reaches the header, and row 0 of the cells mirrors it.
    EXPECT_TRUE(rtti::writeObject(&view, "TitleCaptions", &russian));
    EXPECT_EQ(view.horizontalHeaderItem(1)->text(), "Значение");
    EXPECT_EQ(view.Cells(1, 0), "Значение");
}

TEST(TabControlTabs, AreAStringList)
{
    TTabControl bar(nullptr, "TabControl");
    bar.Tabs()->SetCommaText("I,II,III");
    // count() is read from the control itself, so the tabs must follow the list and not only the
    // list's Count.
    EXPECT_EQ(bar.count(), 3);
    bar.Tabs()->Put(1, "2");
    bar.Tabs()->Delete(0);
    // Put renames index 1 to "2"; deleting index 0 then moves it to the front.
    EXPECT_EQ(bar.Tabs()->ToStringList(), QStringList({"2", "III"}));
}

} // namespace

namespace {

// A word of hundreds of characters makes the memo wrap anywhere (at words it would take seconds to lay
// out), whether it is set, added or typed; long lines of short words keep wrapping at words, and a new
// text is wrapped at words again.
TEST(Memo, WrapsAnywhereOnlyForAVeryLongWord)
{
    TMemo memo(nullptr, "NotesMemo");
    memo.resize(200, 100);
    // 600 characters with no space between them make the very long word.
    const QString longWord(600, u'x');
    // A long line whose every word is short, which must keep wrapping at words.
    const QString shortWords = QStringLiteral("notes of a bath ").repeated(400);
    // WrapAtWordBoundaryOrAnywhere counts as wrapping at words: it breaks inside a word only when
    // that word cannot fit.
    const auto wrapsAtWords = [&] { return memo.wordWrapMode() == QTextOption::WrapAtWordBoundaryOrAnywhere; };
    memo.SetText(shortWords + QStringLiteral("\r\nnext"));
    EXPECT_TRUE(wrapsAtWords());
    // The long word is on the second line; a single such line is enough to switch the mode.
    memo.SetText(QStringLiteral("a\r\n") + longWord);
    EXPECT_EQ(memo.wordWrapMode(), QTextOption::WrapAnywhere);
    memo.SetText(shortWords);
    EXPECT_TRUE(wrapsAtWords());
    // 801 characters on one line, but the space splits them into two 400-character words, so
    // wrapping stays at words.
    memo.Lines()->Add(QString(400, u'y') + QStringLiteral(" ") + QString(400, u'z'));
    EXPECT_TRUE(wrapsAtWords());
    memo.Lines()->Add(longWord);
    EXPECT_EQ(memo.wordWrapMode(), QTextOption::WrapAnywhere);
    memo.SetText(QStringLiteral("short"));
    EXPECT_TRUE(wrapsAtWords());
    // Typing through a cursor bypasses both SetText and Lines, so the mode must follow edits made
    // to the document itself. The 600 single inserts build the long word one character at a time.
    QTextCursor cursor(memo.document());
    cursor.movePosition(QTextCursor::End);
    for (int i = 0; i < 600; ++i)
        cursor.insertText(QStringLiteral("w"));
    EXPECT_EQ(memo.wordWrapMode(), QTextOption::WrapAnywhere);
}

TEST(Memo, ColorIsTheBackground)
{
    TRichEdit console(nullptr, "edConsole");
    // The integer packs red + 256*green + 65536*blue; 40 in each byte gives grey (40, 40, 40),
    // which must land in the Base role.
    EXPECT_TRUE(rtti::writeInteger(&console, "Color", 40 | 40 << 8 | 40 << 16));
    EXPECT_EQ(console.palette().color(QPalette::Base), QColor(40, 40, 40));
    // The font colour goes to the Text role and leaves Base unchanged.
    console.Font()->SetColor(0x00FF00); // green text
    EXPECT_EQ(console.palette().color(QPalette::Text), QColor(0, 255, 0));
    EXPECT_EQ(console.palette().color(QPalette::Base), QColor(40, 40, 40));
}

} // namespace
