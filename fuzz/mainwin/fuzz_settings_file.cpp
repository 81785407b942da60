// A settings file "vrx.ini" of any bytes, as a user may have typed it, read by the main window at start
// and used: the window's geometry, the poll and autosave periods, the chart's Y limit, scale step and
// frame, the channels' polling and colours, the product name. What the window uses keeps the rules of
// the settings (a poll period above zero, an autosave period of 1 to 60 minutes, a frame 0 to 4, a
// product name in lower case), and the timers run at those periods. Closed, the window writes the file;
// a second window started on that file uses the same, and writes the same file again: nothing the
// program reads drifts from one start to the next.

#include "mainwin/ChartPanel.h"
#include "mainwin/MainForm.h"
#include "session/ChannelRows.h"
#include "session/ChannelTable.h"
#include "session/ProgramSettings.h"
#include "ui/DialogService.h"
#include "ui/Timer.h"

#include <QApplication>
#include <QByteArray>
#include <QFile>
#include <QPoint>
#include <QSize>
#include <QTemporaryDir>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

// Every message box the window shows (a settings file it cannot write or read) is answered OK.
class OkDialogs : public DialogService {
public:
    bool AskFileName(TFileDialogKind, TFileDialogRequest&, QWidget*) override { return false; }
    bool ChooseColor(int&, QWidget*) override { return false; }
    bool PrinterSetup(QPrinter&, QWidget*) override { return false; }
    int MessageBox(const TMessageBoxRequest&, QWidget*) override { return mrOk; }
    int ShowModal(TDialogForm&) override { return mrCancel; }
};

// What a window made from the settings file uses.
struct UsedSettings {
    bool En, Log, DetailLog, Autosave, CalcInstrument;
    int PollTime, SaveTime;
    QString ProductName;
    int ScaleStep, Frame;
    double YLimit;
    QSize Size;
    QPoint Position;
    bool Maximized;
    std::array<int, ChannelRowCount> Colors;
    std::array<bool, ChannelRowCount> Polled;
    bool operator==(const UsedSettings&) const = default;
};

UsedSettings Used(TMainFrm& window)
{
    const AppSettings& s = window.settings();
    Check(s.PollTime > 0 && window.DataTimer->Interval() == s.PollTime);
    Check(s.SaveTime >= 1 && s.SaveTime <= 60 && window.AutosaveTimer->Interval() == s.SaveTime * 60000);
    Check(s.Frame >= 0 && s.Frame <= 4 && window.chartPanel().FrameIndex() == s.Frame);
    Check(s.ProductName == s.ProductName.toLower());
    const ChartPanel& chart = window.chartPanel();
    Check(chart.ScaleStep() >= 0 && chart.ScaleStep() < ChartPanel::ScaleSteps);
    UsedSettings used{s.En,
                      s.Log,
                      s.DetailLog,
                      s.Autosave,
                      s.CalcInstrument,
                      s.PollTime,
                      s.SaveTime,
                      s.ProductName,
                      chart.ScaleStep(),
                      chart.FrameIndex(),
                      chart.YLimit(),
                      window.size(),
                      window.pos(),
                      window.isMaximized(),
                      {},
                      {}};
    for (int row = 1; row <= ChannelRowCount; ++row) {
        used.Colors[static_cast<size_t>(row - 1)] = window.channelTable().Color(row);
        used.Polled[static_cast<size_t>(row - 1)] = window.channelTable().Polled(row);
    }
    return used;
}

QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A window started on the file, what it uses, and the file it leaves when closed.
UsedSettings StartAndClose(const QString& path, QByteArray& written)
{
    MainFrmOptions options;
    options.iniPath = path;
    auto window = std::make_unique<TMainFrm>(options);
    const UsedSettings used = Used(*window);
    window->close();
    window.reset();
    written = FileBytes(path);
    return used;
}

} // namespace

// Font lookups for a language's charset keep memory in the font configuration library that the leak
// check right after an input cannot see a pointer to; it is that library's, not the program's.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication application(*argc, *argv);
    static OkDialogs dialogs;
    DialogService::Install(&dialogs);
    // A first window, so that what the libraries keep for good once a window is made (fonts, styles) is
    // not taken for a leak of the first input.
    const QTemporaryDir dir;
    QByteArray written;
    StartAndClose(dir.filePath(QStringLiteral("vrx.ini")), written);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("vrx.ini"));
    {
        QFile file(path);
        Check(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        Check(file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size)) == qint64(size));
    }
    QByteArray first;
    const UsedSettings firstUsed = StartAndClose(path, first);
    QByteArray second;
    const UsedSettings secondUsed = StartAndClose(path, second);
    Check(secondUsed == firstUsed);
    Check(second == first);
    return 0;
}
