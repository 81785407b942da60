/*
 * Checks a record line by line and stops at the first wrong one. A line starting with ">;" is a
 * header and replaces the labels. Every other line must come after some header and is checked by
 * DataLineFault against those labels, the audit's lastSecond and, from line rangesFrom on, the
 * caller's ranges. lastSecond is not reset at a header, so the time must not go back across
 * headers either. The RecordStore overload copies the store's lines into a list and audits that
 * list.
 */
#include "RecordAudit.h"

#include "session/RecordStore.h"

#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace {

// Day number, then two-digit hours, minutes and seconds.
const QRegularExpression TimeField(QStringLiteral("^(\\d+);(\\d\\d):(\\d\\d):(\\d\\d)$"));
// Leading spaces, then a number with exactly five decimals, or a signed INF or NAN.
const QRegularExpression ValueField(QStringLiteral("^ *(-?\\d+\\.\\d{5}|[+-]INF|[+-]NAN)$"));

// The reason a data line is wrong under `labels`, or empty.
QString DataLineFault(const QString& line, const QStringList& labels, const QMap<QString, ValueRange>& ranges,
                      int64_t& lastSecond)
{
    // "d;hh:nn:ss" holds one ";" itself; the values follow, each after "; ".
    const QStringList fields = line.split(QStringLiteral("; "));
    // With three labels, a sound line splits into four fields: the time and three values.
    if (fields.size() != labels.size() + 1)
        return QStringLiteral("%1 values under %2 labels").arg(fields.size() - 1).arg(labels.size());
    const QRegularExpressionMatch time = TimeField.match(fields[0]);
    if (!time.hasMatch())
        return QStringLiteral("no time");
    // Day 1 at 00:00:00 gives 0; day 2 at 01:00:05 gives 86400 + 3600 + 5 = 90005.
    const int64_t second = (time.captured(1).toLongLong() - 1) * 86400 + time.captured(2).toInt() * 3600 +
                           time.captured(3).toInt() * 60 + time.captured(4).toInt();
    // Equal times pass. lastSecond starts at -1, so the first data line always passes this check.
    if (second < lastSecond)
        return QStringLiteral("the time goes back");
    lastSecond = second;
    for (int i = 0; i < labels.size(); ++i) {
        const QString& field = fields[i + 1];
        // The size check adds to the pattern: "0.00000" has seven characters and fails, while "
        // 0.00000" passes. "+INF" passes only when padded with spaces to at least eight
        // characters.
        if (field.size() < 8 || !ValueField.match(field).hasMatch())
            return QStringLiteral("'%1' is no value").arg(field);
        const double value = RecordValue(field);
        const auto range = ranges.constFind(labels[i]);
        // Labels without an entry in ranges, NaN and infinities are not range-checked.
        if (range != ranges.constEnd() && std::isfinite(value) && (value < range->low || value > range->high))
            return QStringLiteral("%1 = %2 lies outside its range").arg(labels[i], field.trimmed());
    }
    return {};
}

} // namespace

double RecordValue(const QString& field)
{
    const QString text = field.trimmed();
    if (text.endsWith(QLatin1String("NAN")))
        return std::numeric_limits<double>::quiet_NaN();
    if (text.endsWith(QLatin1String("INF")))
        return text.startsWith(QLatin1Char('-')) ? -std::numeric_limits<double>::infinity()
                                                 : std::numeric_limits<double>::infinity();
    return text.toDouble();
}

RecordAudit AuditRecord(const QStringList& lines, const QMap<QString, ValueRange>& ranges, int rangesFrom)
{
    RecordAudit audit;
    // An empty map, used for lines before rangesFrom so that their values skip the range check.
    const QMap<QString, ValueRange> none;
    QStringList labels;
    bool headerSeen = false;
    for (const QString& line : lines) {
        ++audit.lines;
        QString fault;
        if (line.startsWith(QLatin1String(">;"))) {
            ++audit.headers;
            headerSeen = true;
            // Splitting a header the same way as a data line lines the labels up with the value
            // fields.
            labels = line.split(QStringLiteral("; "));
            labels.removeFirst(); // ">;" and the start
        } else if (!headerSeen) {
            fault = QStringLiteral("a data line before any header");
        } else {
            ++audit.dataLines;
            // audit.lines is already counted, from 1, including header lines, so rangesFrom counts
            // headers too.
            fault = DataLineFault(line, labels, audit.lines >= rangesFrom ? ranges : none, audit.lastSecond);
        }
        if (!fault.isEmpty()) {
            // On a fault the counters cover the lines up to and including the faulty one.
            audit.fault = QStringLiteral("line %1 \"%2\": %3").arg(audit.lines).arg(line, fault);
            return audit;
        }
    }
    return audit;
}

RecordAudit AuditRecord(const RecordStore& store, const QMap<QString, ValueRange>& ranges, int rangesFrom)
{
    QStringList lines;
    // The copy lets both overloads share one audit path.
    lines.reserve(store.Count());
    for (int i = 0; i < store.Count(); ++i)
        lines << store.Line(i);
    return AuditRecord(lines, ranges, rangesFrom);
}
