// A labelled edit's label sits on the side its position names, its spacing away from the edit, and
// follows the edit when it moves, resizes, hides or is disabled.
#include "ui/Edits.h"
#include "ui/Labels.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>

namespace {

struct LabelSide {
    const char* name;
    TLabeledEdit::TLabelPosition position;
};

void PrintTo(const LabelSide& c, std::ostream* os)
{
    *os << c.name;
}

const LabelSide LabelSides[] = {
    {"Above", TLabeledEdit::lpAbove},
    {"Below", TLabeledEdit::lpBelow},
    {"Left", TLabeledEdit::lpLeft},
    {"Right", TLabeledEdit::lpRight},
};

class LabelPlace : public ::testing::TestWithParam<LabelSide> {
protected:
    LabelPlace()
    {
        window.resize(600, 400);
        edit->EditLabel()->SetCaption(QStringLiteral("R, Ohm"));
        edit->setGeometry(200, 150, 120, 24);
        window.show(); // a hidden edit places its label when it is shown
    }

    // The gap between the edit and its label on the label's side, and whether the label is centred
    // across that side.
    int Gap() const
    {
        const QRect e = edit->geometry(), l = edit->EditLabel()->geometry();
        switch (GetParam().position) {
        case TLabeledEdit::lpAbove:
            return e.top() - (l.bottom() + 1);
        case TLabeledEdit::lpBelow:
            return l.top() - (e.bottom() + 1);
        case TLabeledEdit::lpLeft:
            return e.left() - (l.right() + 1);
        case TLabeledEdit::lpRight:
            return l.left() - (e.right() + 1);
        }
        return -1;
    }

    bool Aligned() const
    {
        const QRect e = edit->geometry(), l = edit->EditLabel()->geometry();
        const bool vertical =
            GetParam().position == TLabeledEdit::lpAbove || GetParam().position == TLabeledEdit::lpBelow;
        return vertical ? l.left() == e.left() : std::abs(l.center().y() - e.center().y()) <= 1;
    }

    QWidget window;
    TLabeledEdit* edit = new TLabeledEdit(nullptr, "edRx", &window);
};

TEST_P(LabelPlace, OnItsSideAtItsSpacing)
{
    edit->SetLabelPosition(GetParam().position);
    const int spacing = edit->LabelSpacing();
    EXPECT_EQ(Gap(), spacing);
    EXPECT_TRUE(Aligned());

    edit->SetLabelSpacing(spacing + 7);
    EXPECT_EQ(Gap(), spacing + 7);
    EXPECT_TRUE(Aligned());

    edit->setGeometry(60, 90, 160, 30);
    EXPECT_EQ(Gap(), spacing + 7);
    EXPECT_TRUE(Aligned());
}

INSTANTIATE_TEST_SUITE_P(Sides, LabelPlace, ::testing::ValuesIn(LabelSides),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LabeledEdit, TheLabelIsShownAndEnabledWithTheEdit)
{
    QWidget window;
    auto* edit = new TLabeledEdit(nullptr, "edTemp", &window);
    window.show();
    edit->setEnabled(false);
    EXPECT_FALSE(edit->EditLabel()->isEnabled());
    edit->setEnabled(true);
    EXPECT_TRUE(edit->EditLabel()->isEnabled());
    edit->setVisible(false);
    EXPECT_FALSE(edit->EditLabel()->isVisible());
    edit->setVisible(true);
    EXPECT_TRUE(edit->EditLabel()->isVisible());
}

} // namespace
