// Calibration files are whatever the user opens: any bytes must read without crashing, and a file that
// reads as a sheet must be written back as a file that reads as the same sheet.

#include "calibration/CalibrationFile.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    for (const TCalibrationLayout& layout : {ClbLayout, ClbpLayout}) {
        const std::optional<TCalibrationSheet> sheet = ReadCalibrationFile(bytes, layout);
        if (!sheet)
            continue;
        const QByteArray written = WriteCalibrationFile(*sheet, layout);
        const std::optional<TCalibrationSheet> again = ReadCalibrationFile(written, layout);
        if (!again || again->Grid != sheet->Grid || again->OldCoefs != sheet->OldCoefs ||
            again->NewCoefs != sheet->NewCoefs || again->TemperatureInput != sheet->TemperatureInput)
            std::abort();
        if (WriteCalibrationFile(*again, layout) != written)
            std::abort();
    }
    return 0;
}
