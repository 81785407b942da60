#include "session/RecordLines.h"

#include "base/CFormat.h"
#include "base/LocaleFormats.h"

#include <cmath>
#include <cstdint>

QString RecordHeaderLine(TDateTime start, const QStringList& labels)
{
    QString line = QStringLiteral(">;") + FormatDateTime(u"dd/mm/yyyy hh:nn:ss", start, DisplayFormat);
    for (const QString& label : labels)
        line += QStringLiteral("; ") + label;
    return line;
}

QString RecordDataLine(TDateTime t, TDateTime monthStart, const std::vector<double>& values)
{
    // Whole seconds of the day are taken from the same rounded count as the day, so that a time just
    // before midnight cannot show the next day's 00:00:00 under the old day.
    constexpr int64_t MsPerDay = 86400000;
    const int64_t ms = std::llround((t - monthStart) * MSecsPerDay);
    const int64_t day = (ms >= 0 ? ms / MsPerDay : (ms - MsPerDay + 1) / MsPerDay) + 1;
    const int64_t seconds = (ms - (day - 1) * MsPerDay) / 1000;
    QString line = QStringLiteral("%1;%2:%3:%4")
                       .arg(day)
                       .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
                       .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
                       .arg(seconds % 60, 2, 10, QLatin1Char('0'));
    for (double value : values)
        line += QStringLiteral("; ") + CFormat(u"%8.5f", {value});
    return line;
}
