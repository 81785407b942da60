#pragma once
// Reading a record file into what the window shows: the record's lines, the points of the curves and the
// grid rows that received data, or the line and code where reading stopped.
//
// The file is read once into one block that becomes the record store's. Its lines are parsed by several
// threads at once, a piece of the file each, and merged in order into the chart's store on the calling
// thread, so that a month-long record opens in well under a second and no text of it is copied. Each
// line with a value makes a row of the chart's store; a record whose times go back has its rows put in
// order once at the end, so that any order of times costs n log n at most. Lines end with CR LF, a lone
// LF or a lone CR (the text the record view shows is kept with CR LF, as saved); a UTF-8 byte-order mark
// is skipped and a UTF-16 one understood. A last line without its line end is kept when it is whole (a
// text editor may write no final line end) and left out, and told, when a write cut it short; a file that
// holds no header or data line is refused, so that nothing is saved over what is none of a record.
//
// Runs on a worker thread; progress and cancellation through atomics.

#include "session/ChannelRows.h"
#include "session/ChartStore.h"
#include "session/FileIdentity.h"
#include "session/RecordFormat.h"
#include "session/RecordStore.h"

#include <QString>

#include <array>
#include <atomic>

struct RecordReadResult {
    RecordStore::Text text;
    // One column per curve (index = grid row - 1).
    TChartStore points;
    std::array<bool, ChannelRowCount> rowsWithData{};
    // Where reading stopped: the code and the line (from 1); NoError when the whole file was read.
    int errorCode = RecordFormat::NoError;
    int64_t errorLine = 0;
    // The file could not be read at all, holds more lines than the record store can, or holds no header
    // or data line; the reason.
    QString failure;
    // The last line had no line end and was cut short: it was left out. Its number (from 1).
    bool tornTail = false;
    int64_t tornLine = 0;
    int64_t lines = 0;
    bool cancelled = false;
    // The file as it was when the reading began (ReadRecordFile).
    FileIdentity identity;
};

struct RecordReadOptions {
    // X of day 1 at 00:00:00.
    double origin = 0;
    int curves = ChannelRowCount;
    // The threads the reading may use, the calling thread's included; 0: one per core; 1: every step on
    // the calling thread.
    int threads = 0;
    // The size of the pieces the threads take: parsed, a piece of short lines takes up to twice its size,
    // and a few per thread are on their way at once.
    int64_t pieceBytes = 256 << 10;
    // A record of more lines is refused.
    int64_t maxLines = RecordStore::MaxLines;
    // Set to 0 to 1000 as the reading goes on.
    std::atomic<int>* progress = nullptr;
    // Stops the reading when set; the result is then `cancelled`.
    const std::atomic<bool>* cancel = nullptr;
};

RecordReadResult ReadRecordFile(const QString& path, const RecordReadOptions& options);
// The bytes of a record file, as read from it.
RecordReadResult ParseRecord(RecordStore::Block&& bytes, const RecordReadOptions& options);
RecordStore::Block BlockOf(QByteArrayView bytes);
