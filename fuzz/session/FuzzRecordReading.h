#pragma once
// What the record file targets share: a reading's result with its text taken into a record store, as the
// window takes it, and the comparison of what two readings give the window.

#include "session/RecordReader.h"
#include "session/RecordStore.h"

#include <QByteArrayView>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <utility>

inline void Check(bool condition)
{
    if (!condition)
        std::abort();
}

// The same number, NaN for NaN and the sign of a zero included.
inline bool Same(double a, double b)
{
    return (std::isnan(a) && std::isnan(b)) || (a == b && std::signbit(a) == std::signbit(b));
}

struct Reading {
    explicit Reading(RecordReadResult&& read) : result(std::move(read)) { text.Adopt(std::move(result.text)); }
    RecordReadResult result;
    RecordStore text;
};

// The same record: rows with data, points, and text, line by line; every line ends with CR LF and
// nothing in it breaks a line. Only for readings without error.
inline void CheckSameRecord(const Reading& a, const Reading& b)
{
    const RecordReadResult& x = a.result;
    const RecordReadResult& y = b.result;
    Check(x.rowsWithData == y.rowsWithData);
    Check(x.points.RowCount() == y.points.RowCount());
    for (int row = 0; row < x.points.RowCount(); ++row) {
        Check(x.points.Time(row) == y.points.Time(row));
        for (int column = 0; column < x.points.ColumnCount(); ++column) {
            Check(x.points.Present(column, row) == y.points.Present(column, row));
            Check(Same(x.points.Value(column, row), y.points.Value(column, row)));
        }
    }
    Check(a.text.Count() == b.text.Count() && a.text.Bytes() == b.text.Bytes());
    int64_t textBytes = 0;
    for (int line = 0; line < a.text.Count(); ++line) {
        const QByteArrayView text = a.text.LineBytes(line);
        Check(text == b.text.LineBytes(line));
        Check(!text.contains('\r') && !text.contains('\n'));
        Check(text.data()[text.size()] == '\r' && text.data()[text.size() + 1] == '\n');
        textBytes += text.size() + 2;
    }
    Check(textBytes == a.text.Bytes());
}
