// The settings file: where it lives, what the main window reads at start and writes when it closes.

#include "WindowFixture.h"
#include "base/IniFile.h"
#include "mainwin/MainForm.h"
#include "mainwin/SettingsForm.h"
#include "session/ChannelRows.h"
#include "session/ProgramSettings.h"
#include "support/EventLoop.h"
#include "support/FilePermissions.h"
#include "ui/Chart.h"
#include "ui/Edits.h"
#include "ui/Menus.h"
#include "ui/PageControl.h"
#include "ui/Ranges.h"
#include "ui/StringGrid.h"
#include "ui/Timer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

class SettingsFile : public MainWindowTest {
protected:
    QString Path() const { return IniPath(); }
    void WriteFile(const QByteArray& text) const { WriteSettings(text); }

    QByteArray ReadFile() const
    {
        QFile file(Path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // A window of the test's own, beside `window`, so that a test can close one and open another.
    std::unique_ptr<TMainFrm> MakeWindow() const { return std::make_unique<TMainFrm>(Options()); }
};

TEST_F(SettingsFile, FirstStartWithoutAFileGivesTheDefaults)
{
    auto window = MakeWindow();
    EXPECT_TRUE(window->settings().En);
    EXPECT_EQ(window->settings().PollTime, 2000);
    EXPECT_EQ(window->DataTimer->Interval(), 2000);
    EXPECT_FALSE(window->settings().Log);
    EXPECT_FALSE(window->LogTab->TabVisible());
    EXPECT_FALSE(window->settings().Autosave);
    EXPECT_EQ(window->settings().SaveTime, 10);
    EXPECT_EQ(window->AutosaveTimer->Interval(), 600000);
    EXPECT_EQ(window->settings().ProductName, "vrx");
    EXPECT_EQ(window->chartPanel().YLimit(), 15000);
    EXPECT_EQ(window->plotPageControls().Chart->RightAxis().Minimum(), -15000);
    EXPECT_EQ(window->plotPageControls().Chart->RightAxis().Maximum(), 15000);
    EXPECT_EQ(window->plotPageControls().TrackBar->Position(), 0);
    EXPECT_EQ(window->chartPanel().FrameIndex(), 1);
    EXPECT_DOUBLE_EQ(window->chartPanel().FrameLength(), 15 / MinsPerDay);
    EXPECT_FALSE(window->CalcTempTC->Visible());
    EXPECT_FALSE(window->ClbLogTab->TabVisible());
    EXPECT_FALSE(window->recorder().Recording());
    for (int row = 1; row <= ChannelRowCount; ++row) {
        EXPECT_EQ(window->plotPageControls().GGrid->Cells(ColPolling, row), CellOff) << row;
        EXPECT_EQ(window->plotPageControls().GGrid->Cells(ColColor, row), QString::number(DefaultColors[row - 1]))
            << row;
        EXPECT_EQ(window->plotPageControls().GGrid->Cells(ColResult, row), NoValue) << row;
    }
    EXPECT_EQ(window->plotPageControls().GGrid->Cells(ColModule, 7), "II");
    EXPECT_EQ(window->plotPageControls().GGrid->Cells(ColChannel, 3), "2");
    EXPECT_EQ(window->plotPageControls().GGrid->Cells(ColChannel, 4), "");
    EXPECT_EQ(window->plotPageControls().GGrid->Cells(ColKind, 4), "T");
}

TEST_F(SettingsFile, ValuesAreReadAndWrittenBack)
{
    WriteFile("[App]\nEn=0\nCalcInstrument=1\nPollTime=0x3E8\nLog=1\nDetailLog=1\nAutosave=1\nSaveTime=60\n"
              "[USB]\nProductName=Vrx-Lab\n"
              "[Chart]\nMaxY=500\nRAxis=3\nFrame=4\n"
              "[Channel2]\nActive=1\nColor=255\n[Channel24]\nActive=7\n");
    {
        auto window = MakeWindow();
        EXPECT_FALSE(window->settings().En);
        EXPECT_TRUE(window->settings().CalcInstrument);
        EXPECT_TRUE(window->CalcTempTC->Visible());
        EXPECT_TRUE(window->CalcTempRtd->Visible());
        EXPECT_EQ(window->settings().PollTime, 1000);
        EXPECT_EQ(window->DataTimer->Interval(), 1000);
        EXPECT_TRUE(window->settings().Log);
        EXPECT_TRUE(window->LogTab->TabVisible());
        EXPECT_TRUE(window->settings().DetailLog);
        EXPECT_TRUE(window->settings().Autosave);
        EXPECT_EQ(window->settings().SaveTime, 60);
        EXPECT_EQ(window->AutosaveTimer->Interval(), 3600000);
        EXPECT_EQ(window->settings().ProductName, "vrx-lab");
        EXPECT_EQ(window->chartPanel().YLimit(), 500);
        EXPECT_EQ(window->plotPageControls().TrackBar->Position(), 3);
        EXPECT_DOUBLE_EQ(window->plotPageControls().Chart->RightAxis().Maximum(), 5);
        EXPECT_EQ(window->chartPanel().FrameIndex(), 4);
        EXPECT_TRUE(window->plotPageControls().FramePopup->Items()[4]->Checked());
        EXPECT_EQ(window->plotPageControls().GGrid->Cells(ColPolling, 2), CellOn);
        EXPECT_EQ(window->plotPageControls().GGrid->Cells(ColColor, 2), "255");
        EXPECT_EQ(window->chartPanel().Series(1)->Color(), QColor(255, 0, 0));
        EXPECT_EQ(window->plotPageControls().GGrid->Cells(ColPolling, 24), CellOn);
        EXPECT_EQ(window->plotPageControls().GGrid->Cells(ColPolling, 1), CellOff);
        window->close();
    }
    const TIniFile ini(Path());
    EXPECT_EQ(ini.ReadString("App", "En", ""), "0");
    EXPECT_EQ(ini.ReadString("App", "PollTime", ""), "1000");
    EXPECT_EQ(ini.ReadString("App", "Log", ""), "1");
    EXPECT_EQ(ini.ReadString("App", "DetailLog", ""), "1");
    EXPECT_EQ(ini.ReadString("App", "Autosave", ""), "1");
    EXPECT_EQ(ini.ReadString("App", "SaveTime", ""), "60");
    EXPECT_EQ(ini.ReadString("Chart", "MaxY", ""), "500");
    EXPECT_EQ(ini.ReadString("Chart", "RAxis", ""), "3");
    EXPECT_EQ(ini.ReadString("Chart", "Frame", ""), "4");
    EXPECT_EQ(ini.ReadString("Channel2", "Active", ""), "1");
    EXPECT_EQ(ini.ReadString("Channel2", "Color", ""), "255");
    EXPECT_EQ(ini.ReadString("Channel24", "Active", ""), "1");
    EXPECT_EQ(ini.ReadString("Channel1", "Active", ""), "0");
    EXPECT_EQ(ini.ReadString("Channel1", "Color", ""), QString::number(DefaultColors[0]));
    // Never written: they keep what the user typed.
    EXPECT_EQ(ini.ReadString("App", "CalcInstrument", ""), "1");
    EXPECT_EQ(ini.ReadString("USB", "ProductName", ""), "Vrx-Lab");
    EXPECT_TRUE(dialogs.Messages.empty());
}

// Closing commits every value in one write; changes on disk after the start are not read back, and a
// failed write is shown and leaves the old file as it was.
TEST_F(SettingsFile, ClosingWritesTheFileOnceAndAFailedWriteKeepsTheOldOne)
{
    WriteFile("[App]\nPollTime=1000\n");
    {
        auto window = MakeWindow();
        WriteFile("[App]\nPollTime=3000\n; edited while the program ran\n");
        window->close();
    }
    const QByteArray written = ReadFile();
    EXPECT_TRUE(written.startsWith("[App]\nPollTime=1000\n")) << written.toStdString();
    EXPECT_FALSE(written.contains("edited while"));
    EXPECT_EQ(written.count("PollTime"), 1);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"vrx.ini"});

    auto window = MakeWindow();
    window->channelTable().SetPolled(5, true);
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    {
        const ScopedFileModesBindRoot modesBind;
        window->close();
    }
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(ReadFile(), written);
    ASSERT_EQ(dialogs.Messages.size(), 1u);
    EXPECT_TRUE(dialogs.Messages[0].Text.contains("vrx.ini")) << dialogs.Messages[0].Text.toStdString();
}

// A settings file that cannot be written while the program runs (its folder made read-only) is told when a
// change does not reach it, in the interface language with the file and the system's reason; once, until a
// write succeeds again. Every change tries again, and the first that succeeds writes them all.
TEST_F(SettingsFile, AFileThatCannotBeWrittenIsToldAtOnceAndOncePerFailure)
{
    auto window = MakeWindow();
    new TSettingsFrm(window.get());
    const auto changePollTime = [&](const char* ms) {
        dialogs.FormActions.push_back([ms](TDialogForm& form) {
            auto& settings = static_cast<TSettingsFrm&>(form);
            settings.edPollingTime->SetText(QString::fromLatin1(ms));
            settings.OkBtnClick();
        });
        window->SettingsBtnClick();
    };
    const auto pollChannel = [&](int row) {
        window->channelTable().SetPolled(row, true);
        QCoreApplication::processEvents(); // the write follows the changes of one pass of the event loop
    };
    const auto readOnly = [this](bool on) {
        QFile::setPermissions(dir.path(),
                              on ? QFileDevice::ReadOwner | QFileDevice::ExeOwner
                                 : QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    };
    const QString file = QDir::toNativeSeparators(Path());
    {
        const ScopedFileModesBindRoot modesBind;
        readOnly(true);
        changePollTime("1500");
        readOnly(false);
    }
    ASSERT_EQ(dialogs.Messages.size(), 1u) << "told when OK is pressed";
    EXPECT_EQ(dialogs.Messages[0].Text,
              "The settings could not be saved. The program tries again at every change of a setting and when it "
              "closes.\n" +
                  file + ": " + QCoreApplication::translate("QIODevice", "Permission denied"));
    EXPECT_EQ(dialogs.Messages[0].Icon, TMsgIcon::Error);
    {
        const ScopedFileModesBindRoot modesBind;
        readOnly(true);
        pollChannel(5);
        changePollTime("1600");
        readOnly(false);
    }
    EXPECT_EQ(dialogs.Messages.size(), 1u) << "told once while it keeps failing";
    EXPECT_FALSE(QFileInfo::exists(Path()));

    pollChannel(6);
    const TMemIniFile written(Path());
    EXPECT_EQ(written.ReadString("App", "PollTime", ""), "1600") << "the next change wrote them all";
    EXPECT_EQ(written.ReadString("Channel5", "Active", ""), "1");
    EXPECT_EQ(written.ReadString("Channel6", "Active", ""), "1");

    window->settings().En = false;
    window->OnLangChange();
    {
        const ScopedFileModesBindRoot modesBind;
        readOnly(true);
        pollChannel(7);
        readOnly(false);
    }
    ASSERT_EQ(dialogs.Messages.size(), 2u) << "a write succeeded in between: a new failure is told";
    // The system's reason, in Russian too where the system has it in Russian.
    EXPECT_EQ(dialogs.Messages[1].Text,
              QStringLiteral("Не удалось сохранить настройки. Программа попытается снова при каждом изменении "
                             "настроек и при закрытии.\n") +
                  file + ": " + QCoreApplication::translate("QIODevice", "Permission denied"));
}

// A channel's polling or colour is in the settings file as soon as the event loop has run, written as at
// close: a crash or a power cut afterwards does not take it back.
TEST_F(SettingsFile, AChannelsPollingAndColourAreWrittenAtOnce)
{
    ASSERT_FALSE(QFileInfo::exists(Path()));
    auto window = MakeWindow();
    window->channelTable().SetPolled(5, true);
    window->channelTable().SetColor(7, 0x123456);
    ASSERT_TRUE(SpinEventLoopUntil([&] { return QFileInfo::exists(Path()); }));
    const TMemIniFile ini(Path());
    EXPECT_EQ(ini.ReadString("Channel5", "Active", ""), "1");
    EXPECT_EQ(ini.ReadString("Channel7", "Color", ""), QString::number(0x123456));
    EXPECT_EQ(ini.ReadString("App", "PollTime", ""), "2000") << "the whole file, as at close";
    EXPECT_TRUE(dialogs.Messages.empty());
}

// The Y scale step and the frame the user chose while the program ran are what the next start finds.
TEST_F(SettingsFile, TheScaleAndFrameChosenDuringTheRunAreWrittenAtClose)
{
    WriteFile("[Chart]\nRAxis=3\nFrame=4\n");
    {
        auto window = MakeWindow();
        window->plotPageControls().TrackBar->SetPosition(7);
        window->plotPageControls().FramePopup->Items()[0]->trigger();
        window->close();
    }
    const TIniFile ini(Path());
    EXPECT_EQ(ini.ReadString("Chart", "RAxis", ""), "7");
    EXPECT_EQ(ini.ReadString("Chart", "Frame", ""), "0");
}

// The Y limit is written back as it was read, whatever its sign: at every start and close a negative one
// moved by one towards zero.
TEST_F(SettingsFile, TheYLimitIsWrittenBackAsRead)
{
    for (const char* maxY : {"500", "0", "-500", "2147483647", "-2147483648"}) {
        WriteFile(QByteArray("[Chart]\nMaxY=") + maxY + "\n");
        MakeWindow()->close();
        EXPECT_EQ(TIniFile(Path()).ReadString("Chart", "MaxY", "").toStdString(), maxY);
    }
}

// A settings file in UTF-16 (as Windows editors save one) is read, and written back in UTF-16: 8-bit
// lines appended to it would be read by no one.
TEST_F(SettingsFile, AFileInUtf16IsReadAndStaysUtf16)
{
    QStringEncoder utf16(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
    WriteFile(utf16.encode(QStringLiteral("; настройки\r\n[App]\r\nPollTime=1000\r\nLog=1\r\n")));
    {
        auto window = MakeWindow();
        EXPECT_EQ(window->settings().PollTime, 1000);
        EXPECT_TRUE(window->settings().Log);
        window->channelTable().SetPolled(5, true);
        window->close();
    }
    const QByteArray written = ReadFile();
    ASSERT_TRUE(written.startsWith("\xFF\xFE"));
    QStringDecoder decoder(QStringDecoder::Utf16LE);
    const QString text = decoder.decode(written);
    EXPECT_FALSE(decoder.hasError());
    EXPECT_TRUE(text.startsWith(QStringLiteral("; настройки\r\n[App]\r\nPollTime=1000\r\nLog=1\r\n")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("[Channel5]\r\nActive=1\r\n"))) << text.toStdString();
    EXPECT_TRUE(dialogs.Messages.empty());
}

// A file that cannot be read (it mixes encodings, 8-bit lines after UTF-16, or holds NUL bytes) is told
// at start, once, with the file and why: the window shows the default settings. The file is left as it
// was, and the changes and the close that cannot write it say nothing more.
TEST_F(SettingsFile, AFileThatCannotBeReadIsToldAtStartAndLeftAsItWas)
{
    QStringEncoder utf16(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
    const struct {
        QByteArray bytes;
        const char* reason;
    } files[] = {
        {utf16.encode(QStringLiteral("[App]\r\nLog=1\r\n")) + "\n[App]\nPollTime=1000\n",
         "it is UTF-16 text with bytes of another encoding in it"},
        {QByteArray("[App]\nLog=1\nPollTime=1000\n\0\0", 28), "it holds NUL characters, which no settings text holds"},
    };
    for (const auto& [unreadable, reason] : files) {
        SCOPED_TRACE(reason);
        dialogs.Messages.clear();
        WriteFile(unreadable);
        {
            auto window = MakeWindow();
            EXPECT_EQ(window->settings().PollTime, 2000);
            EXPECT_FALSE(window->settings().Log);
            ASSERT_TRUE(SpinEventLoopUntil([&] { return !dialogs.Messages.empty(); })) << "told at start";
            EXPECT_EQ(dialogs.Messages[0].Text, "The settings file could not be read: the program runs on the default "
                                                "settings, and leaves the file as it is.\n" +
                                                    QDir::toNativeSeparators(Path()) + ": " + reason);
            EXPECT_EQ(dialogs.Messages[0].Icon, TMsgIcon::Error);
            window->channelTable().SetPolled(5, true);
            QCoreApplication::processEvents();
            window->close();
        }
        EXPECT_EQ(ReadFile(), unreadable);
        EXPECT_EQ(dialogs.Messages.size(), 1u) << "told once";
    }
}

// The main window's geometry, section "MainFrm": restored first at start and written at close; closed
// maximized, it keeps its last normal size and position for the next start.
TEST_F(SettingsFile, TheWindowsGeometryComesBackAndMaximizedKeepsTheNormalSize)
{
    WriteFile("[MainFrm]\nwidth=1300\nheight=760\nleft=30\ntop=20\nmaximized=0\n");
    const auto geometry = [&] {
        const TMemIniFile ini(Path());
        return QStringList{ini.ReadString("MainFrm", "maximized", ""), ini.ReadString("MainFrm", "width", ""),
                           ini.ReadString("MainFrm", "height", ""), ini.ReadString("MainFrm", "left", ""),
                           ini.ReadString("MainFrm", "top", "")};
    };
    QPoint position;
    {
        auto window = MakeWindow();
        EXPECT_EQ(window->size(), QSize(1300, 760));
        window->show();
        window->setGeometry(70, 60, 1250, 720);
        position = window->pos();
        window->close();
    }
    const QStringList normal{"0", "1250", "720", QString::number(position.x()), QString::number(position.y())};
    EXPECT_EQ(geometry(), normal);
    {
        auto window = MakeWindow();
        window->show();
        EXPECT_EQ(window->size(), QSize(1250, 720));
        EXPECT_EQ(window->pos(), position);
        window->showMaximized();
        ASSERT_TRUE(QTest::qWaitFor([&] { return window->isMaximized(); }));
        window->close();
    }
    QStringList maximized = normal;
    maximized[0] = "1";
    EXPECT_EQ(geometry(), maximized);
    auto window = MakeWindow();
    EXPECT_TRUE(window->windowState() & Qt::WindowMaximized);
    window->show();
    window->showNormal();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->isMaximized(); }));
    EXPECT_EQ(window->size(), QSize(1250, 720));
}

struct MalformedCase {
    const char* name;
    const char* text;
    int pollTime;
    int saveTime;
    int frame;
    int maxY;
    bool log;
};

class MalformedSettings : public SettingsFile, public ::testing::WithParamInterface<MalformedCase> {};

TEST_P(MalformedSettings, GiveTheDefaults)
{
    const MalformedCase& c = GetParam();
    WriteFile(c.text);
    const AppSettings settings = ReadAppSettings(TIniFile(Path()));
    EXPECT_EQ(settings.PollTime, c.pollTime);
    EXPECT_EQ(settings.SaveTime, c.saveTime);
    EXPECT_EQ(settings.Frame, c.frame);
    EXPECT_EQ(settings.MaxY, c.maxY);
    EXPECT_EQ(settings.Log, c.log);
    const ChannelSettings channels = ReadChannelSettings(TIniFile(Path()));
    EXPECT_FALSE(channels[0].Active);
    EXPECT_EQ(channels[0].Color, DefaultColors[0]);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedSettings,
    ::testing::Values(MalformedCase{"NotIntegers",
                                    "[App]\nPollTime=fast\nSaveTime=ten\nLog=yes\n[Chart]\nMaxY=1e4\nFrame=\n"
                                    "[Channel1]\nActive=on\nColor=red\n",
                                    2000, 10, 1, 15000, false},
                      MalformedCase{"SaveTimeZero", "[App]\nSaveTime=0\n", 2000, 10, 1, 15000, false},
                      MalformedCase{"SaveTimeAboveAnHour", "[App]\nSaveTime=61\n", 2000, 10, 1, 15000, false},
                      MalformedCase{"SaveTimeAnHour", "[App]\nSaveTime=60\n", 2000, 60, 1, 15000, false},
                      MalformedCase{"PollTimeWithoutPeriod", "[App]\nPollTime=-5\n", 2000, 10, 1, 15000, false},
                      MalformedCase{"PollTimeKeptAsRead", "[App]\nPollTime=150\n", 150, 10, 1, 15000, false},
                      MalformedCase{"NoSuchFrame", "[Chart]\nFrame=5\n", 2000, 10, 1, 15000, false},
                      MalformedCase{"NegativeFrame", "[Chart]\nFrame=-1\n", 2000, 10, 1, 15000, false},
                      MalformedCase{"BlanksAndCase", "[app]\n  log = 1 \n", 2000, 10, 1, 15000, true},
                      MalformedCase{"NoSections", "PollTime=100\ngarbage\n[\n", 2000, 10, 1, 15000, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsFile, LiesBesideTheExecutableOnlyWhenThatDirectoryIsWritable)
{
    EXPECT_EQ(IniPathFor(dir.path()), QDir(dir.path()).filePath("vrx.ini"));

    // A directory the program cannot write to (here: one that does not exist) sends the file to the
    // user's configuration directory, which is made when missing.
    QStandardPaths::setTestModeEnabled(true);
    const QString missing = dir.filePath("missing");
    const QString path = IniPathFor(missing);
    const QString config = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    QStandardPaths::setTestModeEnabled(false);
    EXPECT_EQ(path, QDir(config).filePath("vrx.ini"));
    EXPECT_TRUE(QFileInfo(config).isDir());
    EXPECT_FALSE(QFileInfo::exists(missing));
}

} // namespace
