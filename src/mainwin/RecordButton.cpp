/*
 * Draws the record button's two 16-pixel images once each and gives the button the image and
 * caption for its state, with a fixed width that fits either caption.
 */
#include "mainwin/RecordButton.h"

#include "mainwin/AppStrings.h"
#include "ui/Buttons.h"

#include <QFontMetrics>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOptionToolButton>

#include <algorithm>

namespace {

constexpr int ImageSize = 16;

// Paints on a transparent pixmap with no outline: stop is a dark rounded square 10 pixels wide,
// record a red disc 11 pixels wide, both centred in 16.
QIcon DrawImage(bool stop)
{
    QPixmap pixmap(ImageSize, ImageSize);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    if (stop) {
        p.setBrush(QColor(60, 60, 60));
        p.drawRoundedRect(QRectF(3, 3, 10, 10), 1.5, 1.5);
    } else {
        p.setBrush(QColor(210, 30, 30));
        p.drawEllipse(QRectF(2.5, 2.5, 11, 11));
    }
    return QIcon(pixmap);
}

// Each icon is drawn on the first call only, and the same one is returned afterwards.
const QIcon& Image(bool stop)
{
    static const QIcon record = DrawImage(false);
    static const QIcon stopImage = DrawImage(true);
    return stop ? stopImage : record;
}

// The width the button needs for a caption beside its image.
int WidthFor(const TToolButton& button, const QString& caption)
{
    QStyleOptionToolButton option;
    option.initFrom(&button);
    option.toolButtonStyle = Qt::ToolButtonTextBesideIcon;
    option.iconSize = QSize(ImageSize, ImageSize);
    option.icon = Image(false);
    option.text = caption;
    // The content is the image, a 4-pixel gap and the caption's advance, as tall as the taller of
    // image and font; the style turns that into the whole button's size.
    const QSize content(ImageSize + 4 + button.fontMetrics().horizontalAdvance(caption),
                        std::max(ImageSize, button.fontMetrics().height()));
    return button.style()->sizeFromContents(QStyle::CT_ToolButton, &option, content, &button).width();
}

} // namespace

void ShowRecordButton(TToolButton& button, bool recording)
{
    const QString record = AppString(2);
    const QString stop = AppString(3);
    button.setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button.setIconSize(QSize(ImageSize, ImageSize));
    button.setIcon(Image(recording));
    button.SetCaption(recording ? stop : record);
    // Both captions are measured each time, so the width does not depend on which one is shown.
    button.setFixedWidth(std::max(WidthFor(button, record), WidthFor(button, stop)));
}
