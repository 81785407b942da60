#pragma once
// The measures the translation component's dialogs are laid out with: dialog units from the average
// character size of the dialog font, text measured as Windows measures it for a label, and the screen
// a dialog opens on.

#include <QPoint>
#include <QSize>
#include <QString>

class QFont;
class QScreen;

namespace i18n {

// X: the average width of the letters "A" to "Z" and "a" to "z", rounded down; Y: the font's height.
// Horizontal measures are quarters of X, vertical ones eighths of Y.
struct DialogUnits {
    int X = 0;
    int Y = 0;
};
DialogUnits GetAverageCharSize(const QFont& font);

// number * numerator / denominator, rounded half away from zero.
int MulDiv(int number, int numerator, int denominator);

// The screen of the active window, else the primary screen.
QScreen* DialogScreen();
// Where a window of that size stands centred on the screen, the screen's own position included, so that
// it opens on that screen whichever monitor it is.
QPoint CentredOn(const QScreen* screen, QSize size);

// The size of text wrapped at words within maxWidth, tabs expanded.
QSize MeasureText(const QFont& font, const QString& text, int maxWidth);
// The width of a button caption, its "&" marking the mnemonic.
int CaptionWidth(const QFont& font, const QString& caption);

} // namespace i18n
