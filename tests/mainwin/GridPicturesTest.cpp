// The channel grid as drawn: the picture of each switch cell follows its state (polling off and on, and
// locked while recording; shown, hidden; tracked), and the module's Roman numeral stands only on the
// module's first row.

#include "WindowFixture.h"

#include "session/ChannelRows.h"
#include "ui/StringGrid.h"

#include <QImage>

#include <gtest/gtest.h>

#include <functional>

namespace {

class GridPictures : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        Open();
        window->resize(1200, 800);
        window->show();
    }

    // The 16 x 16 picture of a cell as the grid paints it: centred, one pixel below the cell's top.
    QImage Picture(int col, int row) const
    {
        TStringGrid* grid = window->plotPageControls().GGrid;
        const QRect cell = grid->visualRect(grid->model()->index(row, col));
        const QImage drawn = grid->viewport()->grab(cell).toImage();
        return drawn.copy(cell.width() / 2 - 8, 1, 16, 16);
    }
};

struct PictureCase {
    const char* name;
    int col;
    std::function<void(TMainFrm&)> state; // of row 3, before the cell is drawn
    int picture;                          // the same number: the same picture
};

constexpr int Row = 3;

// The states one after the other; each case sets what it needs.
const PictureCase PictureCases[] = {
    {"PollingOff", ColPolling, [](TMainFrm& w) { w.channelTable().SetPolled(Row, false); }, 0},
    {"PollingOn", ColPolling, [](TMainFrm& w) { w.channelTable().SetPolled(Row, true); }, 1},
    {"PollingOnWhileRecording", ColPolling, [](TMainFrm& w) { w.RecordBtnClick(); }, 5},
    {"PollingOffWhileRecording", ColPolling, [](TMainFrm& w) { w.channelTable().SetPolled(Row, false); }, 4},
    {"VisibilityNeverTouched", ColVisibility, [](TMainFrm& w) { w.RecordBtnClick(); }, 3},
    {"Hidden", ColVisibility, [](TMainFrm& w) { w.channelTable().SetVisible(Row, false); }, 2},
    {"Shown", ColVisibility, [](TMainFrm& w) { w.channelTable().SetVisible(Row, true); }, 3},
    {"NotTracked", ColTracking, [](TMainFrm&) {}, 2},
    {"Tracked", ColTracking, [](TMainFrm& w) { w.channelTable().SetTrackedRow(Row); }, 6},
};

// Cells of the same state draw the same picture; cells of different states never do.
TEST_F(GridPictures, FollowTheStateOfEachSwitch)
{
    std::vector<QImage> pictures;
    for (const PictureCase& c : PictureCases) {
        c.state(*window);
        pictures.push_back(Picture(c.col, Row));
    }
    ASSERT_FALSE(window->recorder().Recording());
    for (size_t i = 0; i < std::size(PictureCases); ++i)
        for (size_t j = i + 1; j < std::size(PictureCases); ++j) {
            const PictureCase& a = PictureCases[i];
            const PictureCase& b = PictureCases[j];
            EXPECT_EQ(pictures[i] == pictures[j], a.picture == b.picture) << a.name << " and " << b.name;
        }
}

TEST_F(GridPictures, TheRomanNumeralStandsOnEachModulesFirstRowOnly)
{
    const TStringGrid& grid = *window->plotPageControls().GGrid;
    for (int row = 1; row <= ChannelRowCount; ++row) {
        const QString expected = row == 1    ? QStringLiteral("I")
                                 : row == 7  ? QStringLiteral("II")
                                 : row == 13 ? QStringLiteral("III")
                                 : row == 19 ? QStringLiteral("IV")
                                             : QString();
        EXPECT_EQ(grid.Cells(ColModule, row), expected) << row;
    }
}

} // namespace
