// Record files of a month of recording: 24 quantities, 1,296,000 data lines at the 2000 ms period (about
// 335 MB), four sections and a few "-NAN" and "+INF" words, generated once into a temporary folder; or the
// record file named by the environment variable VRX_BENCH_RECORD. Goals:
// - BM_OpenMonthRecord: the whole Open through the main window (read, parse, grid, chart store, record
//   view) within 1.0 s, with at most 20 bytes of record store and chart store per value;
// - BM_OpenLongRecord: a record of 10 M lines of one or of two quantities written as the program writes
//   them (second argument 0), opened through the main window: the process's resident memory at its peak
//   during the open at most 2.5 times the file's size above what it was before (peak_per_file_byte). Run
//   each alone, so that what another benchmark left behind does not hide or add memory
//   (--benchmark_filter=OpenLongRecord/1/0). For comparison, with values of one digit without a blank
//   and a line a second (second argument 1: 15 bytes a line for one quantity): the record's text, a start
//   per line, and a time and a value per point in the chart (16 bytes) are 2.4 times the file for one
//   quantity and 2.7 times for two before anything else.
// - BM_AutosaveMonthRecord: the GUI thread blocked by one automatic save after one more cycle within 50 ms;
// - BM_ExportCsvMonthRecord: the CSV export within 1.5 s (with a decimal comma, the harder case, and with
//   a decimal point);
// - BM_RecordAppendAtMonth: one data line added to the record and its view, a month being there, within
//   50 µs.
// - BM_ParseHostileRecord: hostile files (one enormous line of digits, a header after every line, a header
//   of endless labels, two sections in reverse order, every line a second before the one above, a header
//   naming one quantity as often as a line allows and lines of as many values, sections of other
//   quantities by turns) read in
//   time linear in their size (n log n for the times that go back): the fitted complexity is O(N), bytes
//   per second alike at every size.
// - BM_NotesField: notes (one line without a blank, lines of short words, empty lines, words whose every
//   letter carries as many accents as notes may hold) set into a notes field on screen and drawn in time
//   linear in their length; at the longest a notes file may be, about a third of a second at most (empty
//   lines).

#include "base/DateTime.h"
#include "base/LocaleFormats.h"
#include "mainwin/MainForm.h"
#include "mainwin/RecordView.h"
#include "protocol/Helper.h"
#include "session/RecordLines.h"
#include "session/RecordModel.h"
#include "session/RecordReader.h"
#include "session/RecordWriter.h"
#include "ui/Chart.h"
#include "ui/DialogService.h"
#include "ui/Memo.h"
#include "ui/PageControl.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QScrollBar>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>

#include <malloc.h>

namespace {

constexpr int Quantities = 24;
constexpr int DataLines = 1'296'000;
constexpr int Sections = 4;

// Answers every file dialog with the one file it is given, and every question with Yes.
class FileDialogs : public DialogService {
public:
    QString file;
    bool AskFileName(TFileDialogKind, TFileDialogRequest& request, QWidget*) override
    {
        request.FileName = file;
        return true;
    }
    bool ChooseColor(int&, QWidget*) override { return false; }
    bool PrinterSetup(QPrinter&, QWidget*) override { return false; }
    int MessageBox(const TMessageBoxRequest&, QWidget*) override { return mrYes; }
    int ShowModal(TDialogForm&) override { return mrCancel; }
};

// A reading of quantity q in line i: drift, noise, and now and then a word. The V rows of modules I and II
// are resistances near 110 Ω, the other quantities temperatures and millivolts below 100: about 335 MB in
// all.
void AppendValue(std::string& line, int q, int i)
{
    std::uint32_t h = static_cast<std::uint32_t>(i) * 2654435761U ^ static_cast<std::uint32_t>(q) * 40503U;
    h ^= h >> 15;
    h *= 2246822519U;
    h ^= h >> 13;
    line += "; ";
    if (h % 50000 == 7) {
        line += "    -NAN";
        return;
    }
    if (h % 90000 == 11) {
        line += "    +INF";
        return;
    }
    const double level = q < 12 && q % 2 == 0 ? 108 + q : (q % 2 ? 20 + 2 * q : -5 + q);
    const double value = level + std::sin(i / (900.0 + 37 * q)) + (h & 0xffff) / 6.5536e6;
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 5).ptr;
    line.append(static_cast<size_t>(std::max<std::ptrdiff_t>(0, 8 - (end - text))), ' ');
    line.append(text, end);
}

// How a generated record looks.
struct RecordShape {
    int quantities;      // the first grid rows
    int lines;           // data lines
    int linesPerSection; // a section header before each so many lines
    int step;            // seconds from one line to the next
    bool oneDigit;       // values of one digit instead of those the program writes
};

// Writes a record of that shape; false when the file cannot be written.
bool WriteRecord(const QString& path, const RecordShape& shape)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QStringList labels = ChannelLabels();
    std::string buffer;
    for (int i = 0; i < shape.lines; ++i) {
        if (i % shape.linesPerSection == 0) {
            buffer += ">;01/03/2024 00:00:00";
            for (int q = 0; q < shape.quantities; ++q)
                buffer += "; " + labels[q].toStdString();
            buffer += "\r\n";
        }
        const int64_t seconds = int64_t(shape.step) * i;
        char time[32];
        std::snprintf(time, sizeof time, "%d;%02d:%02d:%02d", int(seconds / 86400 + 1), int(seconds % 86400 / 3600),
                      int(seconds % 3600 / 60), int(seconds % 60));
        buffer += time;
        for (int q = 0; q < shape.quantities; ++q) {
            if (shape.oneDigit)
                buffer += {';', char('0' + (i + q) % 10)};
            else
                AppendValue(buffer, q, i);
        }
        buffer += "\r\n";
        if (buffer.size() > (8u << 20)) {
            file.write(buffer.data(), static_cast<qint64>(buffer.size()));
            buffer.clear();
        }
    }
    return file.write(buffer.data(), static_cast<qint64>(buffer.size())) == static_cast<qint64>(buffer.size());
}

QString GenerateMonth(const QString& path)
{
    return WriteRecord(path, {Quantities, DataLines, DataLines / Sections, 2, false}) ? path : QString();
}

// The month-long record, made once for the whole run.
struct MonthRecord {
    QTemporaryDir dir;
    QString path;
    qint64 bytes = 0;

    MonthRecord()
    {
        // The record is written as the program writes it: with a decimal point.
        InitProgramFormats(QLocale::c());
        const QString given = qEnvironmentVariable("VRX_BENCH_RECORD");
        path = given.isEmpty() ? GenerateMonth(dir.filePath(QStringLiteral("month.vrx"))) : given;
        bytes = QFileInfo(path).size();
    }

    static MonthRecord& Get()
    {
        static MonthRecord record;
        return record;
    }
};

// A record of 10 M lines of the first `quantities` grid rows, made once for the whole run: as the program
// writes them, a line every 2 s, or `short` with values of one digit, a line a second.
constexpr int LongLines = 10'000'000;

struct LongRecord {
    int quantities;
    bool shortest;
    QTemporaryDir dir;
    QString path;
    qint64 bytes = 0;

    LongRecord(int quantitiesOfALine, bool shortestLines) : quantities(quantitiesOfALine), shortest(shortestLines)
    {
        InitProgramFormats(QLocale::c());
        path = dir.filePath(QStringLiteral("long%1.vrx").arg(quantities));
        if (!WriteRecord(path, {quantities, LongLines, LongLines, shortest ? 1 : 2, shortest})) {
            path.clear();
            return;
        }
        bytes = QFileInfo(path).size();
    }

    // One at a time: four would fill a small disk.
    static const LongRecord& Get(int quantities, bool shortest)
    {
        static std::unique_ptr<LongRecord> record;
        if (!record || record->quantities != quantities || record->shortest != shortest) {
            record.reset();
            record = std::make_unique<LongRecord>(quantities, shortest);
        }
        return *record;
    }
};

// Bytes of a "VmRSS:" or "VmHWM:" line of /proc/self/status (the resident memory now, its peak since the
// last reset); 0 when there is none.
int64_t StatusBytes(const std::string& key)
{
    std::ifstream status("/proc/self/status");
    std::string name;
    while (status >> name) {
        if (name == key) {
            int64_t kilobytes = 0;
            status >> kilobytes;
            return kilobytes * 1024;
        }
        status.ignore(1 << 20, '\n');
    }
    return 0;
}

// The resident memory now, after the peak was set back to it; freed memory the allocator still holds goes
// back to the system first.
int64_t ResetPeak()
{
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
    return StatusBytes("VmRSS:");
}

// The main window with the month opened in it.
struct Window {
    QTemporaryDir dir;
    FileDialogs dialogs;
    DialogService* previous;
    std::unique_ptr<TMainFrm> window;

    Window() : previous(DialogService::Install(&dialogs))
    {
        MainFrmOptions options;
        options.iniPath = dir.filePath(QStringLiteral("vrx.ini"));
        options.autosaveDir = dir.path();
        window = std::make_unique<TMainFrm>(options);
        window->resize(1200, 800);
        window->show();
        QCoreApplication::processEvents();
    }
    ~Window()
    {
        window.reset();
        DialogService::Install(previous);
    }

    void Open(const QString& path)
    {
        dialogs.file = path;
        window->recordFiles().OpenActionExecute();
        while (window->recordFiles().Opening())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        QCoreApplication::processEvents();
    }

    const RecordStore& Store() const { return window->recorder().Record().Store(); }

    // One more cycle, as the recorder adds it.
    void AddCycle()
    {
        static int cycle = 0;
        const std::vector<double> values(Quantities, 20.0 + (++cycle % 100) * 0.01);
        window->recorder().Record().Append(
            RecordDataLine(EncodeDate(2024, 3, 31) + cycle / SecsPerDay, EncodeDate(2024, 3, 1), values));
        window->recordFiles().SetModified();
    }
};

void BM_OpenMonthRecord(benchmark::State& state)
{
    const MonthRecord& month = MonthRecord::Get();
    if (month.path.isEmpty())
        return state.SkipWithError("no record file");
    Window w;
    for (auto _ : state)
        w.Open(month.path);
    const double values = double(Quantities) * w.Store().Count();
    const size_t memory = w.Store().MemoryBytes() + w.window->plotPageControls().Chart->Store().MemoryBytes();
    state.counters["lines_per_second"] =
        benchmark::Counter(double(w.Store().Count()), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["bytes_per_second"] =
        benchmark::Counter(double(month.bytes), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["bytes_per_value"] = double(memory) / values;
    state.counters["lines"] = w.Store().Count();
    state.counters["file_mb"] = double(month.bytes) / 1e6;
}
BENCHMARK(BM_OpenMonthRecord)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// Args: the quantities of each line (1 or 2); 1 for the shortest lines. One open, the first in a fresh
// window.
void BM_OpenLongRecord(benchmark::State& state)
{
    const LongRecord& record = LongRecord::Get(static_cast<int>(state.range(0)), state.range(1) != 0);
    if (record.path.isEmpty())
        return state.SkipWithError("no record file");
    Window w;
    const int64_t before = ResetPeak();
    for (auto _ : state)
        w.Open(record.path);
    const int64_t peak = StatusBytes("VmHWM:") - before;
    const size_t memory = w.Store().MemoryBytes() + w.window->plotPageControls().Chart->Store().MemoryBytes();
    state.counters["lines"] = w.Store().Count();
    state.counters["file_mb"] = double(record.bytes) / 1e6;
    state.counters["peak_mb"] = double(peak) / 1e6;
    state.counters["peak_per_file_byte"] = double(peak) / double(record.bytes);
    state.counters["stores_mb"] = double(memory) / 1e6;
}
BENCHMARK(BM_OpenLongRecord)
    ->Args({1, 0})
    ->Args({2, 0})
    ->Args({1, 1})
    ->Args({2, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

// What the GUI thread spends on one automatic save once the month is on disk: the tick itself and the
// longest event it then handles until the save is done.
void BM_AutosaveMonthRecord(benchmark::State& state)
{
    const MonthRecord& month = MonthRecord::Get();
    if (month.path.isEmpty())
        return state.SkipWithError("no record file");
    Window w;
    w.Open(QFileInfo(month.path).absoluteFilePath());
    // Its own copy, written whole once: later saves find the file they wrote.
    w.dialogs.file = w.dir.filePath(QStringLiteral("autosaved.vrx"));
    w.window->recordFiles().SaveGraphBtnClick();
    while (w.window->recordFiles().Saving())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    double saveMs = 0;
    for (auto _ : state) {
        w.AddCycle();
        QElapsedTimer total;
        total.start();
        QElapsedTimer slice;
        slice.start();
        w.window->recordFiles().AutosaveTimerTimer();
        double blocked = slice.nsecsElapsed() / 1e9;
        double longest = 0;
        while (w.window->recordFiles().Saving()) {
            slice.restart();
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            longest = std::max(longest, slice.nsecsElapsed() / 1e9);
        }
        saveMs += total.nsecsElapsed() / 1e6;
        state.SetIterationTime(blocked + longest);
    }
    state.counters["save_to_disk_ms"] = saveMs / double(state.iterations());
    state.counters["file_bytes"] = double(QFileInfo(w.dir.filePath(QStringLiteral("autosaved.vrx"))).size());
}
BENCHMARK(BM_AutosaveMonthRecord)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

// Arg 0: the user's decimal separator is a point (the record as it is); 1: a comma between digits.
void BM_ExportCsvMonthRecord(benchmark::State& state)
{
    const MonthRecord& month = MonthRecord::Get();
    if (month.path.isEmpty())
        return state.SkipWithError("no record file");
    Window w;
    w.Open(month.path);
    const QChar separator = DisplayFormat.DecimalSeparator;
    DisplayFormat.DecimalSeparator = state.range(0) ? u',' : u'.';
    w.dialogs.file = w.dir.filePath(QStringLiteral("month.csv"));
    for (auto _ : state) {
        w.window->recordFiles().ExportActionExecute();
        while (w.window->recordFiles().Exporting())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
    DisplayFormat.DecimalSeparator = separator;
    state.counters["bytes_per_second"] =
        benchmark::Counter(double(month.bytes), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_ExportCsvMonthRecord)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// One data line added to the record and its view on screen, a month being there (Arg 0) or 40,000 lines
// (Arg 40000, for comparison): the time is the line stored and the view told. The view catches up when
// control is back in the event loop: its scroll bar and the lines on screen moved up one line (view_us),
// then the new line drawn and the window handed to the screen (drawn_us); neither depends on the length
// of the record, only on the size of the window.
void BM_RecordAppendAtMonth(benchmark::State& state)
{
    const MonthRecord& month = MonthRecord::Get();
    if (month.path.isEmpty())
        return state.SkipWithError("no record file");
    Window w;
    QString path = month.path;
    if (state.range(0) > 0) {
        QFile whole(month.path);
        QFile part(w.dir.filePath(QStringLiteral("part.vrx")));
        if (!whole.open(QIODevice::ReadOnly) || !part.open(QIODevice::WriteOnly))
            return state.SkipWithError("no partial record");
        for (int64_t i = 0; i < state.range(0); ++i)
            part.write(whole.readLine());
        path = part.fileName();
    }
    w.Open(path);
    w.window->Tabs->setCurrentWidget(w.window->Table);
    QCoreApplication::processEvents();
    w.window->recordPageControls().Memo->verticalScrollBar()->setValue(
        w.window->recordPageControls().Memo->verticalScrollBar()->maximum());
    QCoreApplication::processEvents();
    const QString line =
        RecordDataLine(EncodeDate(2024, 3, 31), EncodeDate(2024, 3, 1), std::vector<double>(Quantities, 20.12345));
    double view = 0;
    double drawn = 0;
    for (auto _ : state) {
        w.window->recorder().Record().Append(line);
        state.PauseTiming();
        QElapsedTimer events;
        events.start();
        QCoreApplication::sendPostedEvents(w.window->recordPageControls().Memo, QEvent::MetaCall);
        view += double(events.nsecsElapsed());
        events.restart();
        QCoreApplication::processEvents();
        drawn += double(events.nsecsElapsed());
        state.ResumeTiming();
    }
    state.counters["lines"] = double(w.Store().Count());
    state.counters["view_us"] = view / 1e3 / double(state.iterations());
    state.counters["drawn_us"] = drawn / 1e3 / double(state.iterations());
}
BENCHMARK(BM_RecordAppendAtMonth)->Arg(0)->Arg(40000)->Unit(benchmark::kMicrosecond)->UseRealTime()->Iterations(3000);

// A hostile record of about `bytes` bytes.
QByteArray HostileRecord(int kind, int64_t bytes)
{
    QByteArray file;
    file.reserve(bytes + 64);
    if (kind == 0) {
        file = ">;x; I.1.V; I.1.T\r\n1;00:00:01; ";
        file += QByteArray(bytes, '7');
        file += "; 1.0\r\n";
    } else if (kind == 1) {
        while (file.size() < bytes)
            file += ">;x; I.1.V; II.2.T\r\n1;00:00:01;  1.00000;  2.00000\r\n";
    } else if (kind == 2) {
        file = ">;x";
        while (file.size() < bytes)
            file += "; I.1.V";
        file += "; nothing\r\n";
    } else if (kind == 6) {
        // Every line a section of its own, the quantities of one and the other by turns.
        while (file.size() < bytes)
            file += ">;x; I.1.V\r\n1;00:00:01;  1.00000\r\n>;x; II.2.T; IV.3.V\r\n1;00:00:02;  2.00000;  3.00000\r\n";
    } else if (kind == 5) {
        // Every value of a line a point of the same curve at the same time.
        constexpr int Repeats = 10900;
        file = ">;x" + QByteArray(";I.1.V").repeated(Repeats) + "\r\n";
        const QByteArray line = "1;00:00:01" + QByteArray(";1").repeated(Repeats) + "\r\n";
        while (file.size() < bytes)
            file += line;
    } else {
        // A day of 86400 seconds per section at most: the days count on.
        const QByteArray header = ">;01/03/2024 00:00:00; I.1.V; I.1.T; II.2.V\r\n";
        const int64_t lines = bytes / 42;
        const auto line = [](int64_t second) {
            char text[80];
            std::snprintf(text, sizeof text, "%lld;%02lld:%02lld:%02lld;  1.00000;  2.00000; 3.00000\r\n",
                          static_cast<long long>(second / 86400 + 1), static_cast<long long>(second % 86400 / 3600),
                          static_cast<long long>(second % 3600 / 60), static_cast<long long>(second % 60));
            return QByteArray(text);
        };
        file = header;
        if (kind == 3) {
            // Two sections, the second before the first.
            for (int64_t i = 0; i < lines / 2; ++i)
                file += line(lines / 2 + i);
            file += header;
            for (int64_t i = 0; i < lines / 2; ++i)
                file += line(i);
        } else {
            for (int64_t i = 0; i < lines; ++i)
                file += line(lines - i);
        }
    }
    return file;
}

void BM_ParseHostileRecord(benchmark::State& state, int kind)
{
    const QByteArray file = HostileRecord(kind, state.range(0));
    RecordReadOptions options;
    options.origin = EncodeDate(2024, 3, 1);
    for (auto _ : state) {
        RecordReadResult result = ParseRecord(BlockOf(file), options);
        benchmark::DoNotOptimize(result.lines);
    }
    state.SetComplexityN(file.size());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * file.size());
}
// From 1 MB to 64 MB, with the complexity fitted over the sizes.
void HostileSizes(benchmark::internal::Benchmark* b)
{
    b->RangeMultiplier(4)->Range(1 << 20, 64 << 20)->Unit(benchmark::kMillisecond)->UseRealTime();
    b->Complexity(benchmark::oN);
}
BENCHMARK_CAPTURE(BM_ParseHostileRecord, OneHugeLine, 0)->Apply(HostileSizes);
BENCHMARK_CAPTURE(BM_ParseHostileRecord, HeaderAfterEveryLine, 1)->Apply(HostileSizes);
BENCHMARK_CAPTURE(BM_ParseHostileRecord, EndlessLabels, 2)->Apply(HostileSizes);
BENCHMARK_CAPTURE(BM_ParseHostileRecord, SectionsInReverse, 3)->Apply(HostileSizes);
BENCHMARK_CAPTURE(BM_ParseHostileRecord, EveryLineBeforeTheLast, 4)->Apply(HostileSizes);
BENCHMARK_CAPTURE(BM_ParseHostileRecord, OneQuantityNamedAgainAndAgain, 5)->Apply(HostileSizes);
BENCHMARK_CAPTURE(BM_ParseHostileRecord, OtherQuantitiesByTurns, 6)->Apply(HostileSizes);

// Notes of about `chars` characters: 0, one line without a blank; 1, lines of short words; 2, empty
// lines; 3, words of letters with the longest run of accents read.
QString HostileNotes(int kind, int64_t chars)
{
    if (kind == 0)
        return QString(chars, u'x');
    if (kind == 2)
        return QStringLiteral("\r\n").repeated(chars / 2);
    if (kind == 3) {
        const QString letter = u'a' + QString(MaxCombiningMarks, QChar(0x0301));
        return (letter.repeated(5) + u' ').repeated(chars / (5 * letter.size() + 1));
    }
    QString notes;
    while (notes.size() < chars)
        notes += QStringLiteral("Bath 3, probe 2: stable within 2 mK after 40 min.\r\n");
    return notes;
}

void BM_NotesField(benchmark::State& state, int kind)
{
    const QString notes = HostileNotes(kind, state.range(0));
    TMemo memo(nullptr, QStringLiteral("NotesMemo"));
    memo.resize(250, 400);
    memo.show();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        memo.SetText(notes);
        memo.repaint();
        QCoreApplication::processEvents();
        state.PauseTiming();
        memo.SetText(QString());
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.SetComplexityN(notes.size());
}
// From 32 KiB to four times the longest notes file read.
void NotesSizes(benchmark::internal::Benchmark* b)
{
    b->RangeMultiplier(2)->Range(32 << 10, 4 * MaxNotesBytes)->Unit(benchmark::kMillisecond)->UseRealTime();
    b->Complexity(benchmark::oN);
}
BENCHMARK_CAPTURE(BM_NotesField, OneLineWithoutABlank, 0)->Apply(NotesSizes);
BENCHMARK_CAPTURE(BM_NotesField, LinesOfShortWords, 1)->Apply(NotesSizes);
BENCHMARK_CAPTURE(BM_NotesField, EmptyLines, 2)->Apply(NotesSizes);
BENCHMARK_CAPTURE(BM_NotesField, AccentsAsManyAsRead, 3)->Apply(NotesSizes);

} // namespace
