// Translation files of 16,000 entries per list: loaded into a window's component, and merged into a
// component that holds 16,000 entries already, half of them the file's. The file is shared with another
// window of as many entries, which the reader must pass over; 8-bit (each language in its code page) and
// UTF-8.

#include "base/Strings.h"
#include "i18n/TranslationComponents.h"
#include "ui/ComponentOwner.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Builds one file from two windows, each with two languages and the same 16,000 messages, then
// times loading it into a fresh main window and merging it into one whose list is reset before
// each pass. The two owner classes differ only in their class info, which also keys each window's
// charset entry. Each pass checks the entry count and looks up one key, and skips with an error on
// a mismatch.
constexpr int Entries = 16000;

class MainWindow : public QObject, public TComponentOwner {
    Q_OBJECT
    Q_CLASSINFO("DelphiClass", "TMainFrm")
    Q_PROPERTY(QString Caption MEMBER caption)

public:
    QString caption;
};

class CalcWindow : public QObject, public TComponentOwner {
    Q_OBJECT
    Q_CLASSINFO("DelphiClass", "TCalcFrm")
    Q_PROPERTY(QString Caption MEMBER caption)

public:
    QString caption;
};

template <class Owner> class Window {
public:
    // The component is created between BeginLoading and EndLoading, and FinishLoading follows. The
    // charset entry is keyed by the owner's class name, its fields ended by character 1, the same
    // delimiter Messages uses.
    Window()
    {
        owner.BeginLoading();
        lang = new TtrLang(&owner, QStringLiteral("trLang"));
        lang->SetNumOfLanguages(2);
        TStringList names({"English", "Russian"});
        lang->SetLangNames(&names);
        owner.EndLoading();
        lang->FinishLoading();
        const QChar d(1);
        lang->CharSets()->Assign(QStringList{OwnerClass() + d + "DEFAULT_CHARSET" + d + "RUSSIAN_CHARSET" + d});
    }
    // Reads class info 0, so each owner must declare DelphiClass as its first class info.
    static QString OwnerClass() { return QString::fromLatin1(Owner::staticMetaObject.classInfo(0).value()); }

    Owner owner;
    TtrLang* lang;
};

// Builds `count` entries from IDS_first on, each holding the key, the English text and the Russian
// text, each field ended by character 1. For first 8000 and count 16000 the keys run from IDS_8000
// to IDS_23999.
QStringList Messages(int first, int count, const QString& text)
{
    const QChar d(1);
    QStringList entries;
    for (int i = first; i < first + count; ++i)
        entries << QStringLiteral("IDS_%1").arg(i) + d + text.arg(i) + d + QStringLiteral("Сообщение %1").arg(i) + d;
    return entries;
}

// A file holding the main window's and the calculator's messages.
QString WriteFile(const QTemporaryDir& dir, bool utf8)
{
    const QString path = dir.filePath(utf8 ? QStringLiteral("utf8.lng") : QStringLiteral("ansi.lng"));
    // Removed first so that no earlier file at this path takes part in the two saves below.
    QFile::remove(path);
    Window<MainWindow> main;
    Window<CalcWindow> calc;
    for (TtrLang* lang : {main.lang, calc.lang}) {
        lang->SetStoreAsUTF8(utf8);
        lang->Strings()->Assign(Messages(0, Entries, QStringLiteral("Message %1")));
        lang->SaveAllToFile(path, QStringLiteral("~!@#"));
    }
    return path;
}

void BM_LoadTranslationFile(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = WriteFile(dir, state.range(0) != 0);
    Window<MainWindow> window;
    for (auto _ : state) {
        if (!window.lang->LoadAllFromFile(path, true) || window.lang->Strings()->Count() != Entries)
            state.SkipWithError("not loaded");
        benchmark::DoNotOptimize(window.lang->GetText(QStringLiteral("IDS_7")));
    }
}

void BM_MergeTranslationFile(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = WriteFile(dir, state.range(0) != 0);
    Window<MainWindow> window;
    // These keys, IDS_8000 to IDS_23999, share 8,000 keys with the file's IDS_0 to IDS_15999. A
    // merge therefore gives 16,000 + 16,000 − 8,000 = 24,000 entries, the Entries * 3 / 2 checked
    // below.
    const QStringList held = Messages(Entries / 2, Entries, QStringLiteral("Old message %1"));
    for (auto _ : state) {
        // Reset outside the timing, since each merge leaves the list at 24,000 entries.
        state.PauseTiming();
        window.lang->Strings()->Assign(held);
        state.ResumeTiming();
        if (!window.lang->MergeAllFromFile(path) || window.lang->Strings()->Count() != Entries * 3 / 2)
            state.SkipWithError("not merged");
        benchmark::DoNotOptimize(window.lang->GetText(QStringLiteral("IDS_7")));
    }
}

} // namespace

// Argument 0 writes and reads the 8-bit file, 1 the UTF-8 one.
BENCHMARK(BM_LoadTranslationFile)->ArgName("utf8")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MergeTranslationFile)->ArgName("utf8")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();

#include "bench_translation_files.moc"
