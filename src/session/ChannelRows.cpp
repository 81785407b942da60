/*
 * Packs the default curve colour of each grid row and formats a reading for its grid cell.
 */
#include "session/ChannelRows.h"

#include "base/FloatFormat.h"
#include "base/LocaleFormats.h"

namespace {

constexpr int Rgb(int r, int g, int b)
{
    // Rgb(1, 2, 3) is 1 + 512 + 196608 = 197121; a part above 255 would spill into the next one.
    return r + 256 * g + 65536 * b;
}

} // namespace

const std::array<int, ChannelRowCount> DefaultColors = {
    Rgb(75, 25, 230),   Rgb(75, 180, 60),   Rgb(25, 225, 255),  Rgb(216, 99, 67),   Rgb(49, 130, 245),
    Rgb(180, 30, 145),  Rgb(240, 240, 70),  Rgb(230, 50, 240),  Rgb(12, 246, 188),  Rgb(190, 190, 250),
    Rgb(128, 128, 0),   Rgb(255, 190, 230), Rgb(36, 99, 154),   Rgb(200, 250, 255), Rgb(0, 0, 128),
    Rgb(195, 255, 170), Rgb(0, 128, 128),   Rgb(177, 216, 255), Rgb(117, 0, 0),     Rgb(128, 128, 128),
    Rgb(0, 0, 0),       Rgb(165, 63, 2),    Rgb(132, 119, 187), Rgb(225, 149, 133),
};

QString ResultText(double value)
{
    return FloatToStrF(value, TFloatFormat::Fixed, 8, 4, LocaleFormat);
}
