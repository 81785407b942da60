#pragma once
// The lines of the record: the header line written at every recording start and the data line written
// at the end of every poll cycle.

#include "base/DateTime.h"

#include <QString>
#include <QStringList>

#include <vector>

// ">;" + the start as "dd/mm/yyyy hh:nn:ss", then "; " + each label.
// Example: ">;05/03/2024 14:03:22; I.1.V; I.1.T; II.3.T"
QString RecordHeaderLine(TDateTime start, const QStringList& labels);

// "d;hh:nn:ss" for the point time t, then "; " + each value as "%8.5f" ("+INF", "-INF", "+NAN", "-NAN"
// for the special values). d counts the days from monthStart, the first day of the month the chart
// started in, beginning at 1; it goes on past the month's end (32, 33, ...) so that the times of a long
// record keep increasing. Example: "1;00:00:02; 20.51234;  1.23400; -0.00010"
QString RecordDataLine(TDateTime t, TDateTime monthStart, const std::vector<double>& values);
