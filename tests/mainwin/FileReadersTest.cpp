// Every file the program reads, given what is no file: a pipe no writer ever opens (its open would wait
// for good, before the window appears when it is the settings file), a folder, and a link to /dev/zero
// (read whole, it takes memory without end). Each reader refuses it before opening it, at once, and says
// why in words. The translation files' readers have a table of their own (tests/i18n).

#include "WindowHelpers.h"

#include "WindowFixture.h"
#include "base/IniFile.h"
#include "calc/CalcForm.h"
#include "calc/CalcPolyForm.h"
#include "calc/CalculatorWindows.h"
#include "instrument/SimulationSetup.h"
#include "mainwin/CalibrationPage.h"
#include "mainwin/MainForm.h"
#include "session/RecordWriter.h"
#include "support/EventLoop.h"
#include "support/NotAFile.h"
#include "support/TestHidDevice.h"
#include "support/session/OneDeviceLender.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

namespace {

class FileReaders : public MainWindowTest {
public:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        MainFrmOptions options = Options();
        options.lender = &lender;
        Open(options);
        window->SetCalculators(CreateCalculatorWindows(*window, window.get()));
        // The calibration page restores only to an instrument.
        ConnectThroughTheMenu(*window, device);
        ASSERT_TRUE(window->protocol().IsConnected());
    }

    // The text of the message box the window showed last; empty when it showed none.
    QString ShownMessage()
    {
        SpinEventLoopUntil([&] { return !dialogs.Messages.empty(); }, 2000);
        return dialogs.Messages.empty() ? QString() : dialogs.Messages.back().Text;
    }

    // The message an action shows when the user chooses `path` in its file dialog.
    QString ChosenInTheDialog(const QString& path, const std::function<void()>& action)
    {
        dialogs.Messages.clear();
        dialogs.FileAnswers.push_back(AnsweringDialogService::FileAnswer{path, 1});
        action();
        return ShownMessage();
    }

    TestHidDevice device;
    OneDeviceLender lender{device};
};

struct Reader {
    const char* name;
    const char* fileName; // what the path is called
    // Reads the path as the program does; gives what the refusal said, empty when nothing was refused.
    std::function<QString(FileReaders& test, const QString& path)> read;
};

const Reader Readers[] = {
    {"the settings file, at start", "vrx.ini",
     [](FileReaders& test, const QString& path) {
         test.dialogs.Messages.clear();
         MainFrmOptions options = test.Options();
         options.iniPath = path;
         TMainFrm window(options);
         return test.ShownMessage();
     }},
    {"a settings file written key by key", "settings.ini",
     [](FileReaders&, const QString& path) {
         try {
             TIniFile(path).WriteString(QStringLiteral("App"), QStringLiteral("Log"), QStringLiteral("1"));
         } catch (const EIniFileException& e) {
             return e.Message();
         }
         return QString();
     }},
    {"the calibration page's restore of the coefficients", "coefficients.txt",
     [](FileReaders& test, const QString& path) {
         return test.ChosenInTheDialog(path, [&] { test.window->calibrationPage().ClbCoefWriteBtnClick(); });
     }},
    {"the Callendar-Van Dusen calculator's Open", "points.clb",
     [](FileReaders& test, const QString& path) {
         return test.ChosenInTheDialog(path, [&] { test.window->Calculators().CalcFrm->OpenActionExecute(); });
     }},
    {"the polynomial calculator's Open", "points.clbp",
     [](FileReaders& test, const QString& path) {
         return test.ChosenInTheDialog(path, [&] { test.window->Calculators().CalcPolyFrm->OpenActionExecute(); });
     }},
    {"a record's Open", "record.vrx",
     [](FileReaders& test, const QString& path) {
         return test.ChosenInTheDialog(path, [&] {
             test.window->recordFiles().OpenActionExecute();
             SpinEventLoopUntil([&] { return !test.window->recordFiles().Opening(); });
         });
     }},
    {"a record's notes", "record.txt",
     [](FileReaders&, const QString& path) {
         QString text;
         QString error;
         return ReadNotesFile(path, text, error) ? QString() : error;
     }},
    {"the simulated instrument's setup", "setup.txt",
     [](FileReaders&, const QString& path) {
         ::setenv("VRX_SIM_CONFIG", QFile::encodeName(path).constData(), 1);
         std::string error;
         const bool loaded = vrxsim::LoadSimulationSetup(error).has_value();
         ::unsetenv("VRX_SIM_CONFIG");
         return loaded ? QString() : QString::fromStdString(error);
     }},
};

TEST_F(FileReaders, RefuseWhatIsNoFileAtOnceAndSayWhy)
{
    for (const Reader& reader : Readers) {
        for (const NotAFile kind : NotAFileKinds) {
            const std::string what = std::string(reader.name) + ", given " + NameOf(kind);
            SCOPED_TRACE(what);
            const QString path = dir.filePath(QString::number(int(kind)) + QLatin1Char('/') + reader.fileName);
            ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
            ASSERT_TRUE(MakeNotAFile(kind, path));
            FileWatchdog watchdog(what, kind == NotAFile::Pipe ? path : QString());
            const QString said = reader.read(*this, path);
            EXPECT_TRUE(watchdog.Finished()) << "it waited";
            EXPECT_TRUE(said.contains(path) && said.endsWith(": " + RefusalReason(kind))) << said.toStdString();
        }
    }
}

} // namespace
