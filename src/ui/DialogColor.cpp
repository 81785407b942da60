/*
 * Converts between QColor and the program's packed colour integer in both directions, one byte per
 * channel.
 */
#include "ui/DialogColor.h"

QColor ColorFromTColor(int color)
{
    const auto bits = static_cast<unsigned>(color);
    // Example: 0x0080FF gives red 255 (low byte), green 128 and blue 0.
    return QColor(static_cast<int>(bits & 0xFFu), static_cast<int>((bits >> 8) & 0xFFu),
                  static_cast<int>((bits >> 16) & 0xFFu));
}

int TColorFromColor(const QColor& color)
{
    const QColor rgb = color.toRgb();
    return rgb.red() + 256 * rgb.green() + 65536 * rgb.blue();
}
