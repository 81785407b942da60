// The record button: its image and caption follow the recording, and its width does not change.

#include "WindowFixture.h"

#include "ui/Buttons.h"

#include <QImage>

namespace {

// Takes the colour of pixel (8, 8), the middle of the icon drawn at 16×16. That is enough to tell
// the red record image from the stop image.
QColor ImageCentre(const TToolButton& button)
{
    return button.icon().pixmap(16, 16).toImage().pixelColor(8, 8);
}

TEST_F(MainWindowTest, TheRecordButtonShowsRecordOrStopAtOneWidth)
{
    Open();
    window->show();
    TToolButton& button = *window->RecordBtn;
    const int width = button.width();
    EXPECT_EQ(button.Caption(), "Record");
    const QColor record = ImageCentre(button);
    EXPECT_GT(record.red(), 150);
    EXPECT_LT(record.green(), 80);

    // The first click starts recording and the second stops it.
    window->RecordBtnClick();
    EXPECT_EQ(button.Caption(), "Stop");
    const QColor stop = ImageCentre(button);
    EXPECT_LT(stop.red(), 100);
    EXPECT_GT(stop.alpha(), 200);
    EXPECT_EQ(button.width(), width);
    // The fixed width leaves at least 16 px beyond the "Record" text, room for the image next to
    // the caption.
    EXPECT_GE(width, button.fontMetrics().horizontalAdvance("Record") + 16);

    window->RecordBtnClick();
    EXPECT_EQ(button.Caption(), "Record");
    EXPECT_EQ(button.width(), width);
}

} // namespace
