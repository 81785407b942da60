// A control's font properties written with the value they already have change nothing: the control keeps
// following its window's font (a translation writes every stored property, changed or not). A font given
// in pixels reads back in points.
#include "ui/Font.h"
#include "ui/Labels.h"

#include <QSignalSpy>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace {

struct FontWrite {
    const char* name;
    std::function<void(TFont&)> same;  // writes the value the font has
    std::function<void(TFont&)> other; // writes another value
    bool otherDetaches;                // the other value gives the control a font of its own
};

void PrintTo(const FontWrite& c, std::ostream* os)
{
    *os << c.name;
}

const FontWrite FontWriteCases[] = {
    {"Name", [](TFont& f) { f.SetName(f.Name()); }, [](TFont& f) { f.SetName("Courier New"); }, true},
    {"Size", [](TFont& f) { f.SetSize(f.Size()); }, [](TFont& f) { f.SetSize(f.Size() + 3); }, true},
    {"Style", [](TFont& f) { f.SetStyle(f.Style()); }, [](TFont& f) { f.SetStyle(TFont::fsBold); }, true},
    {"Color", [](TFont& f) { f.SetColor(f.Color()); }, [](TFont& f) { f.SetColor(0x0000FF); }, false},
    {"Charset", [](TFont& f) { f.SetCharset(f.Charset()); }, [](TFont& f) { f.SetCharset(204); }, false},
};

class FontWrites : public ::testing::TestWithParam<FontWrite> {
protected:
    QWidget window;
    TLabel* label = new TLabel(nullptr, "Label1", &window);
};

TEST_P(FontWrites, OfTheSameValueChangeNothing)
{
    TFont& font = *label->Font();
    QSignalSpy changes(&font, &TFont::Changed);
    GetParam().same(font);
    EXPECT_EQ(changes.size(), 0);
    EXPECT_TRUE(label->ParentFont());
    QFont windowFont = window.font();
    windowFont.setPointSize(windowFont.pointSize() + 5);
    window.setFont(windowFont);
    EXPECT_EQ(label->font().pointSize(), windowFont.pointSize()); // still following the window
}

TEST_P(FontWrites, OfAnotherValueAreTold)
{
    TFont& font = *label->Font();
    QSignalSpy changes(&font, &TFont::Changed);
    GetParam().other(font);
    EXPECT_EQ(changes.size(), 1);
    EXPECT_EQ(label->ParentFont(), !GetParam().otherDetaches);
}

INSTANTIATE_TEST_SUITE_P(Properties, FontWrites, ::testing::ValuesIn(FontWriteCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Windows counts 96 pixels per inch: 16 pixels are 12 points, 13 pixels round to 10.
TEST(FontSize, GivenInPixelsReadsInPoints)
{
    for (auto [pixels, points] : {std::pair{16, 12}, {13, 10}, {20, 15}}) {
        QWidget control;
        TFont font(&control);
        QFont qfont = control.font();
        qfont.setPixelSize(pixels);
        control.setFont(qfont);
        EXPECT_EQ(font.Size(), points) << pixels;
    }
}

} // namespace
