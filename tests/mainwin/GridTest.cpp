// The channel grid: what a press of any mouse button on each column does, the rows' colours, the header
// and label texts and the switch cells' pictures as drawn, the module numerals, the settings file's
// channel sections after clicks, and live readings in the grid of a recording whose polling was switched
// on by clicks.

#include "SimulatorFixture.h"

#include "base/IniFile.h"
#include "mainwin/ChannelGrid.h"
#include "session/ChannelRows.h"
#include "support/EventLoop.h"
#include "ui/Chart.h"
#include "ui/DialogColor.h"
#include "ui/StringGrid.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

// Presses a mouse button over the middle of a cell, as the user does.
void PressCell(TMainFrm& window, int col, int row, Qt::MouseButton button = Qt::LeftButton)
{
    // Both events go to the viewport, where an item view takes its mouse input, so the grid reacts
    // as it would to a real click; visualRect is already in viewport coordinates, so the centre
    // needs no mapping as the local position.
    TStringGrid* grid = window.plotPageControls().GGrid;
    const QPoint centre = grid->visualRect(grid->model()->index(row, col)).center();
    QMouseEvent press(QEvent::MouseButtonPress, centre, grid->viewport()->mapToGlobal(centre), button, button,
                      Qt::NoModifier);
    // sendEvent delivers at once, so the grid's handlers have run when PressCell returns and a
    // test can read the cells straight after a press.
    QApplication::sendEvent(grid->viewport(), &press);
    // The release reports no button still held, as after a real click, while naming the button
    // that went up.
    QMouseEvent release(QEvent::MouseButtonRelease, centre, grid->viewport()->mapToGlobal(centre), button, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(grid->viewport(), &release);
}

// Row 0 is the header, so RowTexts(window, 0) gives the header texts; comparing whole rows before
// and after presses shows that no cell in them changed.
QStringList RowTexts(const TMainFrm& window, int row)
{
    QStringList texts;
    for (int col = 0; col < GridColumnCount; ++col)
        texts << window.plotPageControls().GGrid->Cells(col, row);
    return texts;
}

// Each test starts with the window open at 1200 x 800 and shown, so the grid is laid out and its
// cells can be pressed and grabbed.
class GridWindow : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        OpenShown();
    }

    // OpenShown is kept apart from SetUp so a test can close and reset the window, then open it
    // again on the same settings file.
    void OpenShown()
    {
        Open();
        window->resize(1200, 800);
        window->show();
    }

    // Cells takes the column first, unlike the model's index(row, col).
    QString Cell(int col, int row) const { return window->plotPageControls().GGrid->Cells(col, row); }
};

// Every case runs for each mouse button: they all act alike.
class ChannelGrid : public GridWindow, public ::testing::WithParamInterface<Qt::MouseButton> {
protected:
    // Every press in a parameterised test uses the button under test.
    void Press(int col, int row) { PressCell(*window, col, row, GetParam()); }
};

TEST_P(ChannelGrid, PollingTogglesOnlyWhileNotRecording)
{
    // Hidden first: switching Polling on shows the curve again.
    Press(ColVisibility, 3);
    // Series are numbered from 0, so row 3's curve is Series(2).
    ASSERT_FALSE(window->chartPanel().Series(2)->Active());
    // A valid reading stored while polling is off; turning polling on shows it with four decimals,
    // "21.5000".
    window->channelTable().SetValue(3, 21.5, true);

    Press(ColPolling, 3);
    EXPECT_EQ(Cell(ColPolling, 3), CellOn);
    EXPECT_EQ(Cell(ColVisibility, 3), CellOn);
    EXPECT_TRUE(window->chartPanel().Series(2)->Active());
    EXPECT_EQ(Cell(ColResult, 3), "21.5000");

    // Turning polling off clears the Result cell to NoValue while the stored reading is not shown.
    Press(ColPolling, 3);
    EXPECT_EQ(Cell(ColPolling, 3), CellOff);
    EXPECT_EQ(Cell(ColResult, 3), NoValue);

    // While recording, a press on Polling leaves it as it was; once recording stops, the same
    // press switches it on.
    window->RecordBtnClick();
    ASSERT_TRUE(window->recorder().Recording());
    Press(ColPolling, 3);
    EXPECT_EQ(Cell(ColPolling, 3), CellOff);
    window->RecordBtnClick();
    Press(ColPolling, 3);
    EXPECT_EQ(Cell(ColPolling, 3), CellOn);
}

TEST_P(ChannelGrid, ColorComesFromTheColourDialog)
{
    // The answers are used in order: 0x123456 for the first press, a cancel for the second and 255
    // for the third.
    dialogs.ColorAnswers = {0x123456, std::nullopt, 255};
    Press(ColColor, 5);
    EXPECT_EQ(Cell(ColColor, 5), QString::number(0x123456));
    // The cell keeps the number in decimal, and the curve reads its bytes from low to high as red,
    // green, blue: 0x123456 gives red 0x56, green 0x34, blue 0x12.
    EXPECT_EQ(window->chartPanel().Series(4)->Color(), QColor(0x56, 0x34, 0x12));

    // Cancelled: nothing changes.
    Press(ColColor, 5);
    EXPECT_EQ(Cell(ColColor, 5), QString::number(0x123456));

    // A black curve offers black.
    window->channelTable().SetColor(6, 0);
    Press(ColColor, 6);
    EXPECT_EQ(Cell(ColColor, 6), "255");
    EXPECT_EQ(window->chartPanel().Series(5)->Color(), QColor(255, 0, 0));
    // The dialog is offered the cell's current colour each time: row 5's default DefaultColors[4],
    // then the 0x123456 just chosen on the cancelled press, then 0 for row 6 set to black.
    EXPECT_EQ(dialogs.Journal, QStringList({QStringLiteral("color: %1").arg(DefaultColors[4]),
                                            QStringLiteral("color: %1").arg(0x123456), "color: 0"}));
}

TEST_P(ChannelGrid, VisibilityStartsEmptyAndOnThenToggles)
{
    for (int row = 1; row <= ChannelRowCount; ++row) {
        // An empty Visibility cell counts as shown: every curve is active, and the first press
        // writes CellOff.
        EXPECT_EQ(Cell(ColVisibility, row), "") << row;
        EXPECT_TRUE(window->chartPanel().Series(row - 1)->Active()) << row;
    }
    Press(ColVisibility, 2);
    EXPECT_EQ(Cell(ColVisibility, 2), CellOff);
    EXPECT_FALSE(window->chartPanel().Series(1)->Active());
    Press(ColVisibility, 2);
    EXPECT_EQ(Cell(ColVisibility, 2), CellOn);
    EXPECT_TRUE(window->chartPanel().Series(1)->Active());
}

// A curve shown again whose newest point lies beyond the frame's end: the frame follows it.
TEST_P(ChannelGrid, ShowingACurveAgainFollowsItsNewestPoint)
{
    // Row 2 is hidden first, so the points added to its curve do not move the frame, as the
    // assertion below checks.
    Press(ColVisibility, 2);
    const double end = window->plotPageControls().Chart->BottomAxis().Maximum();
    const double newest = end + 1;
    // The two points are one second apart, as times count in days.
    window->chartPanel().Series(1)->AddXY(newest - 1 / SecsPerDay, 1);
    window->chartPanel().Series(1)->AddXY(newest, 2);
    ASSERT_DOUBLE_EQ(window->plotPageControls().Chart->BottomAxis().Maximum(), end);

    Press(ColVisibility, 2);
    // Shown again, the frame takes in the newest point: it lies between the axis minimum and
    // maximum.
    EXPECT_GE(window->plotPageControls().Chart->BottomAxis().Maximum(), newest);
    EXPECT_LE(window->plotPageControls().Chart->BottomAxis().Minimum(), newest);
}

TEST_P(ChannelGrid, TrackingFollowsOneVisibleRow)
{
    Press(ColTracking, 5);
    // Only one row is tracked at a time: tracking row 8 leaves row 5 untracked, and the tracked
    // series is Series(7), row 8's curve.
    Press(ColTracking, 8);
    EXPECT_EQ(window->channelTable().TrackedRow(), 8);
    EXPECT_EQ(window->chartPanel().TrackedSeries(), window->chartPanel().Series(7));
    for (int row = 1; row <= ChannelRowCount; ++row)
        EXPECT_EQ(Cell(ColTracking, row), row == 8 ? CellOn : CellOff) << row;

    // A press on the tracked row untracks it; TrackedRow 0 means no row is tracked.
    Press(ColTracking, 8);
    EXPECT_EQ(window->channelTable().TrackedRow(), 0);
    EXPECT_EQ(window->chartPanel().TrackedSeries(), nullptr);
    EXPECT_EQ(Cell(ColTracking, 8), CellOff);

    // A hidden row cannot be tracked; hiding the tracked row leaves none.
    Press(ColVisibility, 4);
    Press(ColTracking, 4);
    EXPECT_EQ(window->channelTable().TrackedRow(), 0);
    EXPECT_EQ(Cell(ColTracking, 4), CellOff);
    Press(ColTracking, 9);
    Press(ColVisibility, 9);
    EXPECT_EQ(window->channelTable().TrackedRow(), 0);
    EXPECT_EQ(Cell(ColTracking, 9), CellOff);
}

TEST_P(ChannelGrid, TrackingUndoesAZoom)
{
    TChartSeries* series = window->chartPanel().Series(0);
    // Ten points one second apart, starting at day 1.
    for (int i = 0; i < 10; ++i)
        series->AddXY(1 + i / SecsPerDay, i);
    window->plotPageControls().Chart->Refresh();
    window->plotPageControls().Chart->ZoomRect(QRect(100, 100, 200, 200));
    ASSERT_TRUE(window->plotPageControls().Chart->Zoomed());
    Press(ColTracking, 1);
    EXPECT_FALSE(window->plotPageControls().Chart->Zoomed());
    // After tracking, the frame ends at the newest point plus FrameLength() / 60: here 1 + 9 /
    // SecsPerDay plus that.
    EXPECT_DOUBLE_EQ(window->plotPageControls().Chart->BottomAxis().Maximum(),
                     1 + 9 / SecsPerDay + window->chartPanel().FrameLength() / 60);
}

TEST_P(ChannelGrid, TheHeaderAndTheLabelAndResultColumnsDoNothing)
{
    // One colour answer is queued, so a press that opened the dialog would both change a cell and
    // be written to the journal; an empty journal and unchanged texts show that no press did.
    dialogs.ColorAnswers = {255};
    const QStringList header = RowTexts(*window, 0);
    const QStringList row = RowTexts(*window, 7);
    for (int col = 0; col < GridColumnCount; ++col)
        Press(col, 0);
    for (int col : {ColModule, ColChannel, ColKind, ColResult})
        Press(col, 7);
    EXPECT_EQ(RowTexts(*window, 0), header);
    EXPECT_EQ(RowTexts(*window, 7), row);
    EXPECT_TRUE(dialogs.Journal.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(EveryButton, ChannelGrid, ::testing::Values(Qt::LeftButton, Qt::RightButton, Qt::MiddleButton),
                         [](const auto& info) {
                             // The names come from the button, because gtest needs a plain name
                             // for each instance.
                             return info.param == Qt::LeftButton    ? std::string("Left")
                                    : info.param == Qt::RightButton ? std::string("Right")
                                                                    : std::string("Middle");
                         });

// Polling and Color are kept; Visibility and Tracking are not.
TEST_F(GridWindow, PollingAndColourClicksAreSavedAndRestored)
{
    dialogs.ColorAnswers = {0x00ff80};
    PressCell(*window, ColPolling, 3);
    PressCell(*window, ColPolling, 24);
    PressCell(*window, ColColor, 5);
    PressCell(*window, ColVisibility, 6);
    PressCell(*window, ColTracking, 7);
    // Resetting the window writes the settings file, which is then read directly before the window
    // opens again on it.
    window->close();
    window.reset();

    const TIniFile ini(IniPath());
    // Each row has its own section, numbered as the row: row 3's polling is kept under Channel3.
    EXPECT_EQ(ini.ReadString("Channel3", "Active", ""), "1");
    EXPECT_EQ(ini.ReadString("Channel24", "Active", ""), "1");
    EXPECT_EQ(ini.ReadString("Channel5", "Color", ""), QString::number(0x00ff80));

    OpenShown();
    for (int row = 1; row <= ChannelRowCount; ++row) {
        const bool polled = row == 3 || row == 24;
        EXPECT_EQ(window->plotPageControls().GGrid->Cells(ColPolling, row), polled ? CellOn : CellOff) << row;
        // Rows whose colour was not chosen come back with their defaults, indexed from 0 by row -
        // 1.
        const int color = row == 5 ? 0x00ff80 : DefaultColors[row - 1];
        EXPECT_EQ(window->plotPageControls().GGrid->Cells(ColColor, row), QString::number(color)) << row;
        EXPECT_EQ(window->chartPanel().Series(row - 1)->Color(), ColorFromTColor(color)) << row;
        // Visibility comes back empty, that is shown, and no row is tracked, whatever was pressed
        // before closing.
        EXPECT_EQ(window->plotPageControls().GGrid->Cells(ColVisibility, row), "") << row;
        EXPECT_EQ(window->plotPageControls().GGrid->Cells(ColTracking, row), CellOff) << row;
    }
    EXPECT_EQ(window->channelTable().TrackedRow(), 0);
}

struct CellColourCase {
    const char* name;
    int col;
    int row;
    QPoint probe;  // within a 60 x 20 cell
    QColor colour; // invalid: the grid's fixed-cell colour
};

class CellColours : public GridWindow, public ::testing::WithParamInterface<CellColourCase> {};

// The image is filled with magenta first, so any pixel the drawing leaves untouched stays magenta
// and fails any colour the cases expect.
QImage DrawnCell(TMainFrm& window, int col, int row)
{
    QImage image(60, 20, QImage::Format_RGB32);
    image.fill(Qt::magenta);
    QPainter painter(&image);
    // DrawCell paints onto the image directly, so the result does not depend on the window's size
    // or scrolling.
    window.channelGrid().DrawCell(painter, col, row, image.rect());
    return image;
}

TEST_P(CellColours, FollowModuleKindAndValue)
{
    const CellColourCase& c = GetParam();
    // Row 2's colour is set so the SwatchOfAChosenColour case sees 0x123456 drawn, bytes reversed,
    // as 0x56, 0x34, 0x12.
    window->channelTable().SetColor(2, 0x123456);
    // An invalid case colour means the header's fill, taken from the grid palette's Button role.
    const QColor expected =
        c.colour.isValid() ? c.colour : window->plotPageControls().GGrid->palette().color(QPalette::Button);
    EXPECT_EQ(DrawnCell(*window, c.col, c.row).pixelColor(c.probe), expected);
}

// Most cases probe at (2, 2), near the corner, to read the cell's fill; the two colour-cell cases
// probe the same cell's middle, at (30, 10), for the swatch and its margin, at (5, 10), for the
// row's tint.
INSTANTIATE_TEST_SUITE_P(Cases, CellColours,
                         ::testing::Values(CellColourCase{"Header", 4, 0, {2, 2}, QColor()},
                                           CellColourCase{"ModuleIRowLabel", 0, 1, {2, 2}, QColor(206, 217, 242)},
                                           CellColourCase{"ModuleIIChannelLabel", 1, 8, {2, 2}, QColor(216, 219, 222)},
                                           CellColourCase{"ModuleIIIVRow", 2, 13, {2, 2}, QColor(234, 239, 250)},
                                           CellColourCase{"ModuleIIITRow", 5, 14, {2, 2}, QColor(223, 230, 247)},
                                           CellColourCase{"ModuleIVVRow", 7, 19, {2, 2}, QColor(239, 239, 239)},
                                           CellColourCase{"ModuleIVTRow", 3, 24, {2, 2}, QColor(230, 230, 230)},
                                           CellColourCase{"ColourSwatch", 4, 1, {30, 10}, QColor(75, 25, 230)},
                                           CellColourCase{"ColourCellMargin", 4, 1, {5, 10}, QColor(234, 239, 250)},
                                           CellColourCase{
                                               "SwatchOfAChosenColour", 4, 2, {30, 10}, QColor(0x56, 0x34, 0x12)}),
                         [](const auto& info) { return std::string(info.param.name); });

// The 16 x 16 picture of a cell as the grid paints it: centred, one pixel below the cell's top.
QImage Picture(const TMainFrm& window, int col, int row)
{
    // The copy starts 8 pixels left of the cell's middle: a cell 60 pixels wide gives a 16 x 16
    // picture from x 22.
    TStringGrid* grid = window.plotPageControls().GGrid;
    const QRect cell = grid->visualRect(grid->model()->index(row, col));
    const QImage drawn = grid->viewport()->grab(cell).toImage();
    return drawn.copy(cell.width() / 2 - 8, 1, 16, 16);
}

struct PictureCase {
    const char* name;
    int col;
    std::function<void(TMainFrm&)> state; // of row 3, before the cell is drawn
    int picture;                          // the same number: the same picture
};

constexpr int PictureRow = 3;

// The states one after the other; each case sets what it needs.
const PictureCase PictureCases[] = {
    {"PollingOff", ColPolling, [](TMainFrm& w) { w.channelTable().SetPolled(PictureRow, false); }, 0},
    {"PollingOn", ColPolling, [](TMainFrm& w) { w.channelTable().SetPolled(PictureRow, true); }, 1},
    {"PollingOnWhileRecording", ColPolling, [](TMainFrm& w) { w.RecordBtnClick(); }, 5},
    {"PollingOffWhileRecording", ColPolling, [](TMainFrm& w) { w.channelTable().SetPolled(PictureRow, false); }, 4},
    {"VisibilityNeverTouched", ColVisibility, [](TMainFrm& w) { w.RecordBtnClick(); }, 3},
    {"Hidden", ColVisibility, [](TMainFrm& w) { w.channelTable().SetVisible(PictureRow, false); }, 2},
    {"Shown", ColVisibility, [](TMainFrm& w) { w.channelTable().SetVisible(PictureRow, true); }, 3},
    {"NotTracked", ColTracking, [](TMainFrm&) {}, 2},
    {"Tracked", ColTracking, [](TMainFrm& w) { w.channelTable().SetTrackedRow(PictureRow); }, 6},
};

// The switch cells' pictures as drawn: cells of the same state draw the same picture (polling off and on,
// locked while recording; shown, hidden; tracked), cells of different states never do.
TEST_F(GridWindow, PicturesFollowTheStateOfEachSwitch)
{
    std::vector<QImage> pictures;
    for (const PictureCase& c : PictureCases) {
        c.state(*window);
        pictures.push_back(Picture(*window, c.col, PictureRow));
    }
    // The fifth case's press stops the recording, so the cases leave the window as they found it.
    ASSERT_FALSE(window->recorder().Recording());
    // Each pair is compared once, and both ways hold: the same number must give equal images, and
    // different numbers different ones; so NotTracked and Hidden must draw alike.
    for (size_t i = 0; i < std::size(PictureCases); ++i)
        for (size_t j = i + 1; j < std::size(PictureCases); ++j) {
            const PictureCase& a = PictureCases[i];
            const PictureCase& b = PictureCases[j];
            EXPECT_EQ(pictures[i] == pictures[j], a.picture == b.picture) << a.name << " and " << b.name;
        }
}

TEST_F(GridWindow, TheRomanNumeralStandsOnEachModulesFirstRowOnly)
{
    // Modules start on rows 1, 7, 13 and 19, six rows apart.
    for (int row = 1; row <= ChannelRowCount; ++row) {
        const QString expected = row == 1    ? QStringLiteral("I")
                                 : row == 7  ? QStringLiteral("II")
                                 : row == 13 ? QStringLiteral("III")
                                 : row == 19 ? QStringLiteral("IV")
                                             : QString();
        EXPECT_EQ(Cell(ColModule, row), expected) << row;
    }
}

// Dark pixels of a drawn cell: the text in black on the light tints and the header's colour.
struct DarkPixels {
    int count = 0;
    int left = -1; // the leftmost column that has one
    int right = -1;
};

// Columns are scanned from left to right, so left is the first column with a dark pixel and right
// the last. The magenta fill has a qGray of 127 (255 * 11 + 255 * 5, divided by 32), so undrawn
// pixels never count as dark.
DarkPixels DarkPixelsOf(const QImage& image)
{
    DarkPixels dark;
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            if (qGray(image.pixel(x, y)) < 100) {
                ++dark.count;
                if (dark.left < 0)
                    dark.left = x;
                dark.right = x;
            }
    return dark;
}

struct CellTextCase {
    const char* name;
    int col;
    int row;
    enum { Blank, Centred, FiveFromTheLeft } text;
};

// gtest prints the case name in its messages instead of the struct's raw bytes.
void PrintTo(const CellTextCase& c, std::ostream* os)
{
    *os << c.name;
}

class CellTexts : public GridWindow, public ::testing::WithParamInterface<CellTextCase> {};

// The header's texts over the switch and value columns are centred; the module, channel and kind labels
// stand five pixels from the cell's left edge; the header over the labels and empty label cells stay blank.
TEST_P(CellTexts, AreDrawnWhereTheGridHasThem)
{
    const CellTextCase& c = GetParam();
    const DarkPixels dark = DarkPixelsOf(DrawnCell(*window, c.col, c.row));
    switch (c.text) {
    case CellTextCase::Blank:
        EXPECT_EQ(dark.count, 0);
        break;
    case CellTextCase::Centred:
        EXPECT_GT(dark.count, 10);
        // Centred text is as far from the left edge as from the right, so in a 60-pixel-wide image
        // left + right comes to about 59: text from column 20 to 39 sums to 59; 4 pixels of slack
        // are allowed.
        EXPECT_NEAR(dark.left + dark.right, 59, 4) << dark.left << " to " << dark.right;
        break;
    case CellTextCase::FiveFromTheLeft:
        EXPECT_GT(dark.count, 5);
        // Text five pixels from the left starts between columns 5 and 8 and ends before the cell's
        // middle.
        EXPECT_GE(dark.left, 5);
        EXPECT_LE(dark.left, 8);
        EXPECT_LT(dark.right, 30);
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, CellTexts,
                         ::testing::Values(CellTextCase{"HeaderOverTheModules", ColModule, 0, CellTextCase::Blank},
                                           CellTextCase{"HeaderOverTheKinds", ColKind, 0, CellTextCase::Blank},
                                           CellTextCase{"PollingHeader", ColPolling, 0, CellTextCase::Centred},
                                           CellTextCase{"ColorHeader", ColColor, 0, CellTextCase::Centred},
                                           CellTextCase{"ResultHeader", ColResult, 0, CellTextCase::Centred},
                                           CellTextCase{"ModuleNumeral", ColModule, 7, CellTextCase::FiveFromTheLeft},
                                           CellTextCase{"NoModuleNumeral", ColModule, 8, CellTextCase::Blank},
                                           CellTextCase{"ChannelNumber", ColChannel, 3, CellTextCase::FiveFromTheLeft},
                                           CellTextCase{"Kind", ColKind, 4, CellTextCase::FiveFromTheLeft}),
                         [](const auto& info) { return std::string(info.param.name); });

// Reds of a drawn Result cell: none for a valid reading, some for an invalid one.
TEST_F(GridWindow, ResultTextIsRedForAnInvalidReading)
{
    const auto reds = [&](int row) {
        const QImage image = DrawnCell(*window, ColResult, row);
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                // A pixel counts as red only if it is strongly red with little green or blue.
                count += c.red() > 180 && c.green() < 80 && c.blue() < 80;
            }
        return count;
    };
    // The same value on both rows, so only the valid flag differs between them.
    window->channelTable().SetValue(1, 1234.5678, true);
    window->channelTable().SetValue(2, 1234.5678, false);
    EXPECT_EQ(reds(1), 0);
    EXPECT_GT(reds(2), 10);
}

// Polling switched on by clicks, then a recording: the Result cells show live readings.
TEST_F(OnTheSimulator, PollingClickedOnFillsTheResultCellsWhileRecording)
{
    // The poll time is written before the window opens, so the window reads it at start.
    WriteSettings("[App]\nPollTime=100\n");
    PlugInstrument();
    OpenWindow();
    window->show();
    // Polling is switched on by clicks on the shown grid before the instrument is found.
    PressCell(*window, ColPolling, 1);
    PressCell(*window, ColPolling, 2);
    WaitUntilDiscovered();
    RecordLines(2);

    for (int row : {1, 2}) {
        bool ok = false;
        const double value = window->plotPageControls().GGrid->Cells(ColResult, row).toDouble(&ok);
        EXPECT_TRUE(ok) << window->plotPageControls().GGrid->Cells(ColResult, row).toStdString();
        // Each Result cell must hold a number in its channel's range: 107.5 to 109.5 on row 1,
        // 21.5 to 22.5 on row 2.
        EXPECT_GT(value, row == 1 ? 107.5 : 21.5);
        EXPECT_LT(value, row == 1 ? 109.5 : 22.5);
        EXPECT_GE(window->chartPanel().Series(row - 1)->Count(), 2);
    }
    // Row 3 was never polled, so its Result cell keeps NoValue.
    EXPECT_EQ(window->plotPageControls().GGrid->Cells(ColResult, 3), NoValue);
    window->RecordBtnClick();
    // Stopping the recording clears the Result cells.
    EXPECT_EQ(window->plotPageControls().GGrid->Cells(ColResult, 1), NoValue);
}

} // namespace
