// The chart at a month of recording: 24 curves of 1,339,200 points (2000 ms period). Goals: a redraw of
// the whole record within 50 ms, of one hour within 10 ms, one cycle of 24 values added while following
// the newest values with an automatic Y scale within 20 µs, and at most 10 bytes of store per value.
// The same data in plain QCPGraphs, measured in the same run, is the comparison: set up as a user of that
// library sets them up for wide pens (the fast-polyline plotting hint), and for reference without it.

#include "ui/Chart.h"

#include "base/DateTime.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

constexpr int Curves = 24;
constexpr int Cycles = 1'339'200;
constexpr double Period = 2 / SecsPerDay;
constexpr double Hour = 1 / 24.0;
constexpr int Width = 1200;
constexpr int Height = 700;
constexpr int PenWidth = 2;
const double Start = EncodeDate(2026, 12, 1);

// A reading of curve `curve` in cycle `cycle`: slow drift, noise and a rare spike.
double Reading(int curve, int cycle)
{
    std::uint32_t h = static_cast<std::uint32_t>(cycle) * 2654435761U ^ static_cast<std::uint32_t>(curve) * 40503U;
    h ^= h >> 15;
    h *= 2246822519U;
    h ^= h >> 13;
    const double noise = (h & 0xffff) / 65536.0 - 0.5;
    const double spike = h % 40000 == 0 ? 5 : 0;
    return 20 + curve + std::sin(cycle / (900.0 + 37 * curve)) + 0.01 * noise + spike;
}

std::size_t HeapBytes()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

double LastTime()
{
    return Start + (Cycles - 1) * Period;
}

struct ChartScenario {
    TChart chart;
    double heapBytesPerValue = 0;
    int cycles = 0;

    ChartScenario()
    {
        chart.resize(Width, Height);
        chart.show();
        chart.BottomAxis().SetDateTime(true);
        chart.BottomAxis().SetDateTimeFormat(QStringLiteral(" d h:nn:ss"));
        const std::size_t before = HeapBytes();
        std::vector<TChartSeries*> series;
        for (int c = 0; c < Curves; ++c) {
            series.push_back(chart.AddSeries());
            series.back()->SetPenWidth(PenWidth);
            series.back()->SetColor(QColor::fromHsv(c * 15, 255, 200));
        }
        for (cycles = 0; cycles < Cycles; ++cycles) {
            for (int c = 0; c < Curves; ++c)
                series[static_cast<size_t>(c)]->AddXY(Start + cycles * Period, Reading(c, cycles));
        }
        heapBytesPerValue = static_cast<double>(HeapBytes() - before) / (double(Curves) * Cycles);
        QCoreApplication::processEvents();
    }

    // Made once and never destroyed: its widgets must not outlive the application, which ends before
    // static objects are destroyed.
    static ChartScenario& Get()
    {
        static auto* scenario = new ChartScenario;
        return *scenario;
    }
};

struct GraphScenario {
    QCustomPlot plot;
    double heapBytesPerValue = 0;

    GraphScenario()
    {
        plot.resize(Width, Height);
        plot.show();
        const std::size_t before = HeapBytes();
        std::vector<QCPGraph*> graphs;
        for (int c = 0; c < Curves; ++c) {
            QCPGraph* graph = plot.addGraph(plot.xAxis, plot.yAxis);
            graph->setAntialiased(false);
            graph->setPen(QPen(QColor::fromHsv(c * 15, 255, 200), PenWidth));
            graphs.push_back(graph);
        }
        // Point by point, as a recording adds them.
        for (int cycle = 0; cycle < Cycles; ++cycle) {
            for (int c = 0; c < Curves; ++c)
                graphs[static_cast<size_t>(c)]->addData(Start + cycle * Period, Reading(c, cycle));
        }
        heapBytesPerValue = static_cast<double>(HeapBytes() - before) / (double(Curves) * Cycles);
        plot.rescaleAxes();
        QCoreApplication::processEvents();
    }

    // Made once and never destroyed: its widgets must not outlive the application, which ends before
    // static objects are destroyed.
    static GraphScenario& Get()
    {
        static auto* scenario = new GraphScenario;
        return *scenario;
    }
};

void BM_ChartRedrawFullView(benchmark::State& state)
{
    ChartScenario& s = ChartScenario::Get();
    s.chart.BottomAxis().SetAutomatic(true);
    s.chart.RightAxis().SetAutomatic(true);
    for (auto _ : state)
        s.chart.Refresh();
    state.counters["bytes_per_value"] =
        static_cast<double>(s.chart.Store().MemoryBytes()) / (double(Curves) * s.cycles);
    state.counters["heap_bytes_per_value"] = s.heapBytesPerValue;
}

void BM_ChartRedrawZoomed(benchmark::State& state)
{
    ChartScenario& s = ChartScenario::Get();
    s.chart.BottomAxis().SetMinMax(LastTime() - Hour, LastTime());
    s.chart.RightAxis().SetAutomatic(true);
    for (auto _ : state)
        s.chart.Refresh();
}

// One recording cycle: a value for every curve, then following the newest values as the main window
// does (the bottom axis moved on by a tenth of a 15-minute frame while the newest point lies beyond its
// end), with the right axis automatic. The redraw is left to the event loop and not measured here.
void BM_ChartAppendCycle(benchmark::State& state)
{
    ChartScenario& s = ChartScenario::Get();
    TChart& chart = s.chart;
    const double frame = 15 / MinsPerDay;
    double t = Start + (s.cycles - 1) * Period;
    chart.BottomAxis().SetMinMax(t + frame / 60 - frame, t + frame / 60);
    chart.RightAxis().SetAutomatic(true);
    std::vector<TChartSeries*> series;
    for (int c = 0; c < Curves; ++c)
        series.push_back(chart.Series(c));
    for (auto _ : state) {
        t += Period;
        for (int c = 0; c < Curves; ++c)
            series[static_cast<size_t>(c)]->AddXY(t, Reading(c, s.cycles));
        ++s.cycles;
        chart.BottomAxis().Scroll(frame / 10, true);
    }
    QCoreApplication::processEvents();
}

// The peer with the plotting hint its users set for wide pens (`fastPolylines`), or with its defaults.
void QCPGraphRedrawFullView(benchmark::State& state, bool fastPolylines)
{
    GraphScenario& s = GraphScenario::Get();
    s.plot.setPlottingHint(QCP::phFastPolylines, fastPolylines);
    s.plot.rescaleAxes();
    for (auto _ : state)
        s.plot.replot();
    state.counters["bytes_per_value"] = s.heapBytesPerValue;
    state.counters["heap_bytes_per_value"] = s.heapBytesPerValue;
}

void QCPGraphRedrawZoomed(benchmark::State& state, bool fastPolylines)
{
    GraphScenario& s = GraphScenario::Get();
    s.plot.setPlottingHint(QCP::phFastPolylines, fastPolylines);
    s.plot.rescaleAxes();
    s.plot.xAxis->setRange(LastTime() - Hour, LastTime());
    for (auto _ : state)
        s.plot.replot();
}

void BM_QCPGraphRedrawFullView(benchmark::State& state)
{
    QCPGraphRedrawFullView(state, true);
}

void BM_QCPGraphRedrawZoomed(benchmark::State& state)
{
    QCPGraphRedrawZoomed(state, true);
}

void BM_QCPGraphNoHintRedrawFullView(benchmark::State& state)
{
    QCPGraphRedrawFullView(state, false);
}

void BM_QCPGraphNoHintRedrawZoomed(benchmark::State& state)
{
    QCPGraphRedrawZoomed(state, false);
}

} // namespace

BENCHMARK(BM_ChartRedrawFullView)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChartRedrawZoomed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QCPGraphRedrawFullView)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QCPGraphRedrawZoomed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QCPGraphNoHintRedrawFullView)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QCPGraphNoHintRedrawZoomed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChartAppendCycle)->Unit(benchmark::kMicrosecond);
