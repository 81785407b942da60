/*
 * Layout helpers for dialogs: a font's average character size, integer scaling with rounding, the
 * screen to show a dialog on, a centred position on it, and text measurement with wrapping or
 * mnemonics.
 */
#include "i18n/tools/DialogLayout.h"

#include <QApplication>
#include <QFontMetrics>
#include <QScreen>
#include <QWidget>

#include <cmath>

namespace i18n {

DialogUnits GetAverageCharSize(const QFont& font)
{
    const QFontMetrics metrics(font);
    const int width = metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // The width of 52 letters is divided with truncation, so 530 pixels gives 10.
    return {width / 52, metrics.height()};
}

int MulDiv(int number, int numerator, int denominator)
{
    // A zero denominator returns -1 instead of dividing.
    if (denominator == 0)
        return -1;
    // lround rounds halves away from zero, so MulDiv(7, 3, 2) gives 10.5, which becomes 11.
    return static_cast<int>(std::lround(static_cast<double>(number) * numerator / denominator));
}

QScreen* DialogScreen()
{
    if (const QWidget* active = QApplication::activeWindow(); active && active->screen())
        return active->screen();
    return QGuiApplication::primaryScreen();
}

QPoint CentredOn(const QScreen* screen, QSize size)
{
    // A null screen gives an empty area, so the size is centred on the origin at (-w/2, -h/2).
    const QRect area = screen ? screen->geometry() : QRect();
    return {area.x() + area.width() / 2 - size.width() / 2, area.y() + area.height() / 2 - size.height() / 2};
}

QSize MeasureText(const QFont& font, const QString& text, int maxWidth)
{
    const QFontMetrics metrics(font);
    // The zero-height rectangle limits only the width; word wrap lets the height grow to fit the
    // text.
    return metrics.boundingRect(QRect(0, 0, maxWidth, 0), Qt::TextWordWrap | Qt::TextExpandTabs, text).size();
}

int CaptionWidth(const QFont& font, const QString& caption)
{
    // With TextShowMnemonic, the width leaves out the mnemonic's ampersand, as the caption is
    // drawn.
    return QFontMetrics(font).boundingRect(QRect(), Qt::TextSingleLine | Qt::TextShowMnemonic, caption).width();
}

} // namespace i18n
