// The room controls take as on Windows: a label is as wide as its caption (unless it wraps its words or a
// layout places it), the last panel of a status bar reaches the bar's right end, and a separator among
// tool buttons shows no caption.
#include "ui/Buttons.h"
#include "ui/Form.h"
#include "ui/Labels.h"
#include "ui/StatusBar.h"

#include <QHBoxLayout>
#include <QImage>
#include <gtest/gtest.h>

namespace {

TEST(AutoSizedLabel, IsAsWideAsItsCaptionWhateverWidthItWasGiven)
{
    TToolForm form("Form1");
    TLabel label(&form, "Label1", &form);
    label.SetCaption(QStringLiteral("A caption longer than the designed width"));
    // The designed width of 40 is narrower than the caption, so a wider width after show() proves
    // the width was widened, while the height and position stay as they were set.
    label.setGeometry(8, 10, 40, 20);
    const int captionWidth = label.sizeHint().width();
    EXPECT_GT(captionWidth, 40);
    form.show();
    EXPECT_EQ(label.width(), captionWidth);
    EXPECT_EQ(label.height(), 20) << "only the width follows the caption";
    EXPECT_EQ(label.pos(), QPoint(8, 10));

    // A new caption or font resizes the label at once, without another show().
    label.SetCaption(QStringLiteral("Short"));
    EXPECT_EQ(label.width(), label.sizeHint().width());
    QFont larger = label.font();
    larger.setPointSize(larger.pointSize() * 2);
    label.setFont(larger);
    EXPECT_EQ(label.width(), label.sizeHint().width());

    // With AutoSize off, the label keeps any width it is given, even one wider than its caption.
    label.SetAutoSize(false);
    label.resize(200, 20);
    EXPECT_EQ(label.width(), 200);
}

TEST(AutoSizedLabel, KeepsTheWidthAWrappingLabelOrALayoutGivesIt)
{
    TToolForm form("Form1");
    TLabel wrapping(&form, "Label1", &form);
    wrapping.setWordWrap(true);
    wrapping.SetCaption(QStringLiteral("Words that wrap within the width the label was given"));
    // Its caption is longer than 60 pixels, but a wrapping label keeps the width it was given.
    wrapping.setGeometry(8, 10, 60, 60);
    QWidget panel(&form);
    panel.setGeometry(100, 0, 300, 100);
    TLabel placed(&form, "Label2", &panel);
    // The label sits in a layout nested inside the panel's own layout, so a label placed by a
    // nested layout also keeps the layout's width.
    auto* inner = new QHBoxLayout;
    inner->addWidget(&placed);
    (new QHBoxLayout(&panel))->addLayout(inner);
    placed.SetCaption(QStringLiteral("x"));
    form.show();
    EXPECT_EQ(wrapping.width(), 60);
    // "x" is only a few pixels wide and the panel is 300 wide, so a label sized to its caption
    // would fail here.
    EXPECT_GT(placed.width(), 2 * placed.sizeHint().width()) << "the layout's room, not the caption's";
}

TEST(StatusBarPanels, SitSideBySideAndTheLastReachesTheEnd)
{
    TToolForm form("Form1");
    TStatusBar bar(&form, "StatusBar", &form);
    TStatusPanel* first = bar.AddPanel(180);
    TStatusPanel* last = bar.AddPanel(50);
    bar.setGeometry(0, 0, 720, 22);
    form.show();
    EXPECT_EQ(first->geometry(), QRect(0, 0, 180, 22));
    // The last panel starts where the first one ends (180) and fills the rest of the bar, 720 −
    // 180 = 540, although it was added with 50.
    EXPECT_EQ(last->geometry(), QRect(180, 0, 540, 22));
    EXPECT_EQ(last->Width(), 50) << "the width it was given stays its Width";

    first->SetWidth(300);
    // Widening the first panel moves the last one to x 300 and leaves it 720 − 300 = 420 pixels.
    EXPECT_EQ(last->geometry(), QRect(300, 0, 420, 22));
    // At 250 pixels the first panel, 300 wide, is cut to 250; the last panel starts beyond the end
    // of the bar, so its width is 0.
    bar.resize(250, 22);
    EXPECT_EQ(first->width(), 250) << "a bar too narrow cuts its panels at its end";
    EXPECT_EQ(last->width(), 0);
}

// What the button draws, on white.
QImage Drawn(TToolButton& button)
{
    // Both images start out white and have the button's size, so only what the button paints can
    // make two of them differ.
    QImage image(button.size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    button.render(&image);
    return image;
}

TEST(ToolButtonSeparator, ShowsNoCaption)
{
    TToolForm form("Form1");
    TToolButton separator(&form, "ToolButton1", &form);
    separator.SetStyle(TToolButton::tbsSeparator);
    // The reference is a separator that never had a caption; the other separator gets its caption
    // after its style is set.
    TToolButton blank(&form, "ToolButton2", &form);
    blank.SetStyle(TToolButton::tbsSeparator);
    blank.SetCaption(QString());
    separator.SetCaption(QStringLiteral("ToolButton1"));
    form.show();
    EXPECT_FALSE(separator.isEnabled());
    EXPECT_EQ(separator.width(), 8);
    // Equal heights give images of equal size, so the two images can be compared pixel for pixel.
    separator.setFixedHeight(24);
    blank.setFixedHeight(24);
    EXPECT_EQ(Drawn(separator), Drawn(blank));

    // Both become buttons of the same size, so the captions are the only difference left between
    // the two images.
    separator.SetStyle(TToolButton::tbsButton);
    separator.setFixedWidth(80);
    blank.setFixedWidth(80);
    blank.SetStyle(TToolButton::tbsButton);
    EXPECT_TRUE(separator.isEnabled());
    EXPECT_NE(Drawn(separator), Drawn(blank)) << "a button shows its caption";
}

} // namespace
