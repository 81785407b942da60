// What reading a translation file costs before its entries reach a component: the text of 16,000
// entries parsed into the in-memory INI file (8-bit and UTF-8), and the Cyrillic fields of 16,000
// 8-bit entries read in their code page, through converters opened once and, as the peer, through the
// per-call conversion. And an in-memory INI file of many sections, each new one sorting before the ones
// already there: written one after another, and read from a text; both must cost in proportion to the
// sections (the complexity is fitted over the sizes).

#include "base/Charsets.h"
#include "i18n/MemIniFile.h"
#include "i18n/TextDecoding.h"

#include <QBuffer>

#include <benchmark/benchmark.h>

namespace {

constexpr int Entries = 16000;

// A "Captions" section of entries keyed by window and component, English and Russian texts.
QByteArray TranslationText(bool utf8)
{
    QString text = QStringLiteral("\r\n[Captions]\r\n");
    for (int i = 0; i < Entries; ++i)
        text += QStringLiteral("TMainFrm.Component%1=Caption %1~!@#Надпись %1~!@#\r\n").arg(i);
    text += QStringLiteral("[OPTIONS]\r\nDelimiter=~!@#\r\nIsUTF8File=%1\r\n").arg(utf8 ? 1 : 0);
    if (utf8)
        return i18n::TextToUtf8WithMark(text);
    // Every field in its language's code page, as an 8-bit file holds it.
    return i18n::WideToAnsiByCharset(text, i18n::RUSSIAN_CHARSET);
}

void BM_LoadMemIniFile(benchmark::State& state)
{
    QByteArray bytes = TranslationText(state.range(0) != 0);
    for (auto _ : state) {
        QBuffer stream(&bytes);
        stream.open(QIODevice::ReadOnly);
        TtrMemIniFile ini{QString()};
        ini.LoadFromStream(stream);
        benchmark::DoNotOptimize(ini.ReadString(QStringLiteral("Captions"), QStringLiteral("TMainFrm.Component7"), {}));
    }
    state.SetItemsProcessed(state.iterations() * Entries);
}
BENCHMARK(BM_LoadMemIniFile)->ArgName("utf8")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

QString SectionName(int64_t n)
{
    return QStringLiteral("TForm%1").arg(n, 7, 10, QLatin1Char('0'));
}

void CheckRead(benchmark::State& state, const TtrMemIniFile& ini, int64_t sections)
{
    for (int64_t n = sections; n > 0; --n)
        if (ini.ReadString(SectionName(n), QStringLiteral("caption"), {}) != QStringLiteral("Text"))
            return state.SkipWithError("a value did not read back");
}

void BM_MemIniFileWriteSections(benchmark::State& state)
{
    const int64_t sections = state.range(0);
    for (auto _ : state) {
        TtrMemIniFile ini{QString()};
        for (int64_t n = sections; n > 0; --n)
            ini.WriteString(SectionName(n), QStringLiteral("Caption"), QStringLiteral("Text"));
        CheckRead(state, ini, sections);
    }
    state.SetComplexityN(sections);
}

void BM_MemIniFileLoadSections(benchmark::State& state)
{
    const int64_t sections = state.range(0);
    QByteArray text;
    for (int64_t n = sections; n > 0; --n)
        text += '[' + SectionName(n).toLatin1() + "]\r\nCaption=Text\r\n\r\n";
    for (auto _ : state) {
        QBuffer stream(&text);
        stream.open(QIODevice::ReadOnly);
        TtrMemIniFile ini{QString()};
        ini.LoadFromStream(stream);
        CheckRead(state, ini, sections);
    }
    state.SetComplexityN(sections);
}

// From 12,500 to 100,000 sections; the fitted complexity is printed after the sizes.
void SectionCounts(benchmark::internal::Benchmark* b)
{
    b->Arg(12500)->Arg(25000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();
}
BENCHMARK(BM_MemIniFileWriteSections)->Apply(SectionCounts);
BENCHMARK(BM_MemIniFileLoadSections)->Apply(SectionCounts);

QStringList RussianFields()
{
    QStringList fields;
    for (int i = 0; i < Entries; ++i)
        fields << i18n::AnsiBytesToText(
            i18n::WideToAnsiByCharset(QStringLiteral("Надпись %1").arg(i), i18n::RUSSIAN_CHARSET));
    return fields;
}

void BM_DecodeFieldsConvertersOpenedOnce(benchmark::State& state)
{
    const QStringList fields = RussianFields();
    for (auto _ : state) {
        i18n::LanguageCodePages codePages;
        for (const QString& field : fields)
            benchmark::DoNotOptimize(codePages.Decode(field, i18n::RUSSIAN_CHARSET));
    }
    state.SetItemsProcessed(state.iterations() * Entries);
}
BENCHMARK(BM_DecodeFieldsConvertersOpenedOnce)->Unit(benchmark::kMillisecond);

void BM_DecodeFieldsPerCall(benchmark::State& state)
{
    const QStringList fields = RussianFields();
    for (auto _ : state)
        for (const QString& field : fields)
            benchmark::DoNotOptimize(i18n::AnsiToWideByCharset(i18n::TextToAnsiBytes(field), i18n::RUSSIAN_CHARSET));
    state.SetItemsProcessed(state.iterations() * Entries);
}
BENCHMARK(BM_DecodeFieldsPerCall)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
