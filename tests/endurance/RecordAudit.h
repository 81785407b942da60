#pragma once
// What the campaign checks of a record after every step: each data line has one value per label of the
// header above it, written the way the record writes values, under a time that never goes back; and,
// when the caller gives ranges, each value lies in the range of its own label (a value of another
// channel in a column is a misaligned column even when the count is right).

#include <QMap>
#include <QString>
#include <QStringList>

#include <cstdint>

class RecordStore;

struct ValueRange {
    double low = 0;
    double high = 0;
};

struct RecordAudit {
    int lines = 0; // lines looked at
    int headers = 0;
    int dataLines = 0;
    int64_t lastSecond = -1; // the time of the last data line, in seconds from the first day of its month
    QString fault;           // the first wrong line and what is wrong with it; empty when every line is sound
    bool Sound() const { return fault.isEmpty(); }
};

// NaN and infinity pass every range: they stand for a reading that was missing or unreadable. The ranges
// apply from line `rangesFrom` on (counted from 1).
RecordAudit AuditRecord(const QStringList& lines, const QMap<QString, ValueRange>& ranges = {}, int rangesFrom = 1);
RecordAudit AuditRecord(const RecordStore& store, const QMap<QString, ValueRange>& ranges = {}, int rangesFrom = 1);

// A value field as the record writes it: "+NAN", "-INF" and numbers.
double RecordValue(const QString& field);
