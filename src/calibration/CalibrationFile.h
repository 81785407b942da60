#pragma once
// The calibration files of the two fitting calculators: UTF-8 text with the UTF-8 signature, one
// control's text per line, every line ended by CR LF. `*.clb` (Callendar–Van Dusen, 109 lines): the
// input kind ("1" temperatures, "0" resistances), the four old coefficients, the grid's columns 1 .. 4
// (exclusion signs, references, readings, deviations; 25 rows each, column by column), the four new
// coefficients. `*.clbp` (polynomial, 105 lines): the grid's columns and the five coefficients. Neither
// layout identifies itself.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

inline constexpr int CalibrationPoints = 25;
inline constexpr int CalibrationColumns = 4; // grid columns 1 .. 4

struct TCalibrationLayout {
    bool HasInputKind;
    int OldCoefCount;
    int NewCoefCount;

    int LineCount() const
    {
        return (HasInputKind ? 1 : 0) + OldCoefCount + CalibrationColumns * CalibrationPoints + NewCoefCount;
    }
};

inline constexpr TCalibrationLayout ClbLayout{true, 4, 4};
inline constexpr TCalibrationLayout ClbpLayout{false, 0, 5};

// The texts of a calculator's controls as a file holds them.
struct TCalibrationSheet {
    bool TemperatureInput = true; // `*.clb` only
    QStringList OldCoefs;         // `*.clb` only
    std::array<std::array<QString, CalibrationPoints>, CalibrationColumns> Grid;
    QStringList NewCoefs;
};

// The file's bytes. A CR or LF inside a text becomes a blank, so that every text stays on its line;
// coefficient lists shorter than the layout's give empty lines.
QByteArray WriteCalibrationFile(const TCalibrationSheet& sheet, const TCalibrationLayout& layout);

// The sheet of a whole, valid file, or nothing: fewer lines than the layout has, or (`*.clb`) a first
// line that is not a decimal integer (any integer other than 0 means temperatures). The signature is
// skipped when present; lines end in CR LF, LF or CR; lines after the layout's last are ignored.
std::optional<TCalibrationSheet> ReadCalibrationFile(const QByteArray& bytes, const TCalibrationLayout& layout);
