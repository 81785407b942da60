#pragma once
// Colours as the program stores them (grid cells, the settings file, the colour dialog): one integer,
// red + 256 * green + 65536 * blue. This is not QColor::rgb(), which puts red in the high byte.

#include <QColor>

// Only the low 24 bits of the integer count.
QColor ColorFromTColor(int color);
int TColorFromColor(const QColor& color);
