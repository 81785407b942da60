// The program's choice of a page: a sheet whose tab is hidden is not shown, so the page shown is always
// one the user can see and leave.
#include "ui/PageControl.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct PageChoice {
    const char* name;
    int index;    // chosen by the program
    int expected; // the active page afterwards
};

void PrintTo(const PageChoice& c, std::ostream* os)
{
    *os << c.name;
}

// Three sheets, the second one's tab hidden; the first is active.
const PageChoice PageChoices[] = {
    {"AVisibleSheet", 2, 2},
    {"AHiddenSheet", 1, 0},
};

class SheetChoices : public ::testing::TestWithParam<PageChoice> {};

TEST_P(SheetChoices, ShowOnlyASheetTheUserCanSee)
{
    TPageControl pages(nullptr, "PageControl");
    TTabSheet* sheets[] = {new TTabSheet(nullptr, "GraphTab", &pages), new TTabSheet(nullptr, "Table", &pages),
                           new TTabSheet(nullptr, "ConsoleTab", &pages)};
    sheets[1]->SetTabVisible(false);
    pages.resize(400, 300);
    pages.show();
    ASSERT_EQ(pages.ActivePageIndex(), 0);
    pages.SetActivePageIndex(GetParam().index);
    EXPECT_EQ(pages.ActivePageIndex(), GetParam().expected);
    EXPECT_TRUE(pages.ActivePage()->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Choices, SheetChoices, ::testing::ValuesIn(PageChoices),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
