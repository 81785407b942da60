// Every control's string list assigned whole through its published property, as a translation does: the
// lines are copied and replace all the control had. Then the rows of the value list and the lines the log
// adds after text that has no line break yet.
#include "ui/ComboBox.h"
#include "ui/Memo.h"
#include "ui/PageControl.h"
#include "ui/Published.h"
#include "ui/ValueListEditor.h"

#include "support/PrintQt.h"

#include <QHeaderView>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

namespace {

struct ListProperty {
    const char* name;
    const char* property;
    std::function<std::unique_ptr<QObject>()> make;
};

void PrintTo(const ListProperty& c, std::ostream* os)
{
    *os << c.name;
}

QStringList Lines(QObject& control, const char* property)
{
    return static_cast<TStrings*>(rtti::readObject(&control, QString::fromLatin1(property)))->ToStringList();
}

const ListProperty ListProperties[] = {
    {"ComboItems", "Items", [] { return std::make_unique<TComboBox>(nullptr, "cbTFunction"); }},
    {"MemoLines", "Lines", [] { return std::make_unique<TMemo>(nullptr, "NotesMemo"); }},
    {"ValueListStrings", "Strings", [] { return std::make_unique<TValueListEditor>(nullptr, "SensorView"); }},
    {"ValueListTitles", "TitleCaptions", [] { return std::make_unique<TValueListEditor>(nullptr, "SensorView"); }},
    {"TabControlTabs", "Tabs", [] { return std::make_unique<TTabControl>(nullptr, "TabControl"); }},
};

class WholeLists : public ::testing::TestWithParam<ListProperty> {};

TEST_P(WholeLists, ReplaceTheControlsLinesWithACopy)
{
    const ListProperty& c = GetParam();
    const std::unique_ptr<QObject> control = c.make();
    const QString property = QString::fromLatin1(c.property);
    TStringList longer({"R0=100", "A=3.9e-3", "B=-5.8e-7"});
    ASSERT_TRUE(rtti::writeObject(control.get(), property, &longer));
    EXPECT_EQ(Lines(*control, c.property), longer.ToStringList());

    TStringList shorter({"W660=0.7", "M=0"});
    ASSERT_TRUE(rtti::writeObject(control.get(), property, &shorter));
    EXPECT_EQ(Lines(*control, c.property), shorter.ToStringList());
    EXPECT_NE(rtti::readObject(control.get(), property), &shorter); // copied, not taken over
}

INSTANTIATE_TEST_SUITE_P(Controls, WholeLists, ::testing::ValuesIn(ListProperties),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ValueListRows, DeletedOneByOneAndTitlesWrittenAsRowZero)
{
    TValueListEditor view(nullptr, "SensorView");
    view.Strings()->SetCommaText("R0=100,A=3.9e-3,B=-5.8e-7");
    view.Strings()->Delete(1);
    EXPECT_EQ(view.Strings()->ToStringList(), (QStringList{"R0=100", "B=-5.8e-7"}));
    EXPECT_EQ(view.RowCount(), 3);
    EXPECT_EQ(view.Cells(1, 2), "-5.8e-7");

    view.SetCells(0, 0, "Coefficient");
    view.SetCells(1, 0, "Number");
    EXPECT_EQ(view.TitleCaptions()->ToStringList(), (QStringList{"Coefficient", "Number"}));
    EXPECT_EQ(view.horizontalHeaderItem(0)->text(), "Coefficient");
    EXPECT_EQ(view.horizontalHeaderItem(1)->text(), "Number");
    EXPECT_EQ(view.Strings()->ToStringList(), (QStringList{"R0=100", "B=-5.8e-7"})); // no row changed

    // A title list cut short gets its missing captions when row 0 is written.
    view.TitleCaptions()->Clear();
    view.SetCells(1, 0, "Value");
    EXPECT_EQ(view.TitleCaptions()->ToStringList(), (QStringList{"", "Value"}));
    EXPECT_EQ(view.horizontalHeaderItem(1)->text(), "Value");
}

TEST(ValueListRows, CellsOutsideTheTableAreEmptyAndNotWritten)
{
    TValueListEditor view(nullptr, "SensorView");
    view.Strings()->SetCommaText("R0=100");
    for (auto [col, row] : {std::pair{2, 1}, {2, 0}, {-1, 1}, {1, -1}, {1, 2}}) {
        view.SetCells(col, row, "x");
        EXPECT_EQ(view.Cells(col, row), "") << col << "," << row;
    }
    EXPECT_EQ(view.Strings()->ToStringList(), QStringList{"R0=100"});
    EXPECT_EQ(view.TitleCaptions()->ToStringList(), (QStringList{"Key", "Value"}));
}

struct LogStart {
    const char* name;
    QString text;      // the log before the line is added
    QStringList lines; // afterwards
};

void PrintTo(const LogStart& c, std::ostream* os)
{
    *os << c.name;
}

const LogStart LogStarts[] = {
    {"Empty", "", {"rx: 1"}},
    {"LineEnded", "tx: msta?\n", {"tx: msta?", "rx: 1"}},
    {"LineNotEnded", "tx: msta?", {"tx: msta?", "rx: 1"}},
    {"EmptyLineEnded", "\n", {"", "rx: 1"}},
};

class LogAddLine : public ::testing::TestWithParam<LogStart> {};

// A line added to the log never runs on from text that has no line break yet.
TEST_P(LogAddLine, StartsALineOfItsOwn)
{
    TRichEdit log(nullptr, "LogMemo");
    log.setPlainText(GetParam().text);
    log.AddLine("rx: 1", Qt::blue);
    EXPECT_EQ(log.Lines()->ToStringList(), GetParam().lines);
    EXPECT_TRUE(log.toPlainText().endsWith(u'\n'));
}

INSTANTIATE_TEST_SUITE_P(Starts, LogAddLine, ::testing::ValuesIn(LogStarts),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
