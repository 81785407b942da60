#pragma once
// The 24 rows of the channel grid: what each row stands for, its default colour, and the texts of its
// switch and value cells.

#include <QString>

#include <array>

inline constexpr int ChannelRowCount = 24;

inline const QString CellOn = QStringLiteral("1");
inline const QString CellOff = QStringLiteral("0");
inline const QString NoValue = QString(QChar(0x2014)); // one em dash

// Grid columns.
enum GridColumn {
    ColModule = 0,
    ColChannel = 1,
    ColKind = 2,
    ColPolling = 3,
    ColColor = 4,
    ColVisibility = 5,
    ColTracking = 6,
    ColResult = 7,
    GridColumnCount = 8
};

// Colour values (red + 256 * green + 65536 * blue) of rows 1 to 24.
extern const std::array<int, ChannelRowCount> DefaultColors;

// The value a reading shows in its grid cell: fixed, precision 8, 4 decimals, the user's decimal
// separator; "NAN", "INF" and "-INF" for the special values.
QString ResultText(double value);
