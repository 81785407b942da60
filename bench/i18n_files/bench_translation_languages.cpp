// Translation files of many languages (10,000 and 20,000; about 0.8 and 1.6 MB): a window's captions, a
// message and an extended item, each with a text in every language, its charsets, and the names of all
// the languages. Each is read as one list from a stream and whole from a file, into a window with a
// caption, a font and two components, and the loaded window is saved whole; 8-bit and UTF-8. The cost
// must grow with the file, not with the number of languages times the file.

#include "base/Strings.h"
#include "i18n/TranslationComponents.h"
#include "ui/ComponentOwner.h"
#include "ui/Font.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

class SettingsWindow : public QObject, public TComponentOwner {
    Q_OBJECT
    Q_CLASSINFO("DelphiClass", "TSettingsFrm")
    Q_PROPERTY(QString Caption MEMBER caption)
    Q_PROPERTY(TFont* Font MEMBER font)

public:
    // The languages come from the file.
    SettingsWindow()
    {
        for (const char* name : {"btOk", "cbMod"}) {
            auto* component = new QObject(this);
            component->setObjectName(QString::fromLatin1(name));
            InsertComponent(component);
        }
    }

    QString caption;
    TFont* font = new TFont(this);
    TtrLangLinked* lang = new TtrLangLinked(this, QStringLiteral("trLangLinked"));
};

// key=text of language 1~!@#text of language 2~!@#..., "%1" in the text standing for the language's number.
QString Entry(const QString& key, int languages, const QString& text)
{
    const bool numbered = text.contains(QStringLiteral("%1"));
    QString line = key + u'=';
    for (int n = 1; n <= languages; ++n)
        line += (numbered ? text.arg(n) : text) + QStringLiteral("~!@#");
    return line + QStringLiteral("\r\n");
}

QByteArray FileText(int languages, bool utf8)
{
    const QString window = QStringLiteral("TSettingsFrm.");
    QString text = QStringLiteral("\r\n[Captions]\r\n");
    text += Entry(window + "TSettingsFrm", languages, "Settings %1") + Entry(window + "btOk", languages, "OK %1");
    text += QStringLiteral("\r\n[CharSets]\r\n") + window + "TSettingsFrm=DEFAULT_CHARSET~!@#RUSSIAN_CHARSET~!@#\r\n";
    text += QStringLiteral("\r\n[Extended]\r\n") + Entry(window + "btOk.Left", languages, "%1");
    text += QStringLiteral("\r\n[Language names - for internal use only!]\r\n");
    for (int n = 1; n <= languages; ++n)
        text += QStringLiteral("Language_%1=Language %1\r\n").arg(n);
    text += QStringLiteral("\r\n[OPTIONS]\r\nDelimiter=~!@#\r\nIsUTF8File=%1\r\n").arg(utf8 ? 1 : 0);
    text += QStringLiteral("\r\n[Strings]\r\n") + Entry(window + "IDS_1", languages, "Text %1");
    return utf8 ? "\xEF\xBB\xBF" + text.toUtf8() : text.toLatin1();
}

int Languages(const benchmark::State& state)
{
    return static_cast<int>(state.range(0));
}

void BM_LoadListOfManyLanguages(benchmark::State& state)
{
    QByteArray bytes = FileText(Languages(state), state.range(1) != 0);
    SettingsWindow window;
    for (auto _ : state) {
        QBuffer stream(&bytes);
        stream.open(QIODevice::ReadOnly);
        if (window.lang->LoadFromStream(TStringsType::stCaptions, &stream, true) != 2 ||
            window.lang->NumOfLanguages() != Languages(state))
            state.SkipWithError("not loaded");
    }
}

void BM_LoadFileOfManyLanguages(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("languages.lng"));
    if (QFile file(path);
        !file.open(QIODevice::WriteOnly) || file.write(FileText(Languages(state), state.range(1))) < 0)
        state.SkipWithError("not written");
    SettingsWindow window;
    for (auto _ : state) {
        if (!window.lang->LoadAllFromFile(path, true) || window.lang->Strings()->Count() != 1 ||
            window.lang->NumOfLanguages() != Languages(state))
            state.SkipWithError("not loaded");
        benchmark::DoNotOptimize(window.lang->GetText(QStringLiteral("IDS_1")));
    }
}

void BM_SaveManyLanguages(benchmark::State& state)
{
    QByteArray bytes = FileText(Languages(state), state.range(1) != 0);
    QBuffer in(&bytes);
    in.open(QIODevice::ReadOnly);
    SettingsWindow window;
    if (!window.lang->LoadAllFromStream(&in, true, false))
        state.SkipWithError("not loaded");
    for (auto _ : state) {
        QByteArray saved;
        QBuffer out(&saved);
        out.open(QIODevice::WriteOnly);
        window.lang->SaveAllToStream(out, QStringLiteral("~!@#"));
        benchmark::DoNotOptimize(saved.size());
    }
}

void ManyLanguages(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"languages", "utf8"})->ArgsProduct({{10000, 20000}, {0, 1}})->Unit(benchmark::kMillisecond);
}

} // namespace

BENCHMARK(BM_LoadListOfManyLanguages)->Apply(ManyLanguages);
BENCHMARK(BM_LoadFileOfManyLanguages)->Apply(ManyLanguages);
BENCHMARK(BM_SaveManyLanguages)->Apply(ManyLanguages);

BENCHMARK_MAIN();

#include "bench_translation_languages.moc"
