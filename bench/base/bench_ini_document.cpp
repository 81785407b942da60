// A settings file of many sections, by the Windows profile rules: the sections written one after another
// into an empty text, each new one sorting before the ones already there, then every value read back;
// and such a text read and every value looked up. Both must cost in proportion to the sections (the
// complexity is fitted over the sizes). The read also counts the heap a document of the text holds, per
// section ("heap_per_section") beside the bytes a section takes in the file ("file_per_section").

#include "base/IniDocument.h"

#include <QByteArray>
#include <QString>

#include <benchmark/benchmark.h>

#include <malloc.h>

namespace {

QString SectionName(int64_t n)
{
    return QStringLiteral("Channel%1").arg(n, 7, 10, QLatin1Char('0'));
}

void CheckRead(benchmark::State& state, const IniDocument& document, int64_t sections)
{
    for (int64_t n = sections; n > 0; --n)
        if (document.Value(SectionName(n), u"poll") != QStringLiteral("1"))
            return state.SkipWithError("a value did not read back");
}

void BM_IniDocumentWriteSections(benchmark::State& state)
{
    const int64_t sections = state.range(0);
    for (auto _ : state) {
        IniDocument document;
        for (int64_t n = sections; n > 0; --n)
            document.SetValue(SectionName(n), u"Poll", u"1");
        CheckRead(state, document, sections);
    }
    state.SetComplexityN(sections);
}

void BM_IniDocumentReadSections(benchmark::State& state)
{
    const int64_t sections = state.range(0);
    QByteArray text;
    for (int64_t n = sections; n > 0; --n)
        text += '[' + SectionName(n).toLatin1() + "]\r\n; polled\r\nPoll=1\r\n\r\n";
    for (auto _ : state)
        CheckRead(state, IniDocument::Parse(text), sections);
    state.SetComplexityN(sections);

    const size_t before = mallinfo2().uordblks;
    const IniDocument document = IniDocument::Parse(text);
    const double held = double(mallinfo2().uordblks - before);
    state.counters["heap_per_section"] = held / double(sections);
    state.counters["file_per_section"] = double(text.size()) / double(sections);
}

// From 12,500 to 100,000 sections; the fitted complexity is printed after the sizes.
void Sizes(benchmark::internal::Benchmark* b)
{
    b->Arg(12500)->Arg(25000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();
}
BENCHMARK(BM_IniDocumentWriteSections)->Apply(Sizes);
BENCHMARK(BM_IniDocumentReadSections)->Apply(Sizes);

} // namespace

BENCHMARK_MAIN();
