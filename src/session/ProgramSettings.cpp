/*
 * Locates the settings file and the autosave directory, and moves channel and application settings
 * between an ini file and plain structs. Each reader starts from the struct's defaults and passes
 * each one as the fallback for its key. It then puts the default back for out-of-range PollTime,
 * SaveTime and Frame. The writers use the same sections and keys as the readers, except that
 * CalcInstrument and ProductName are only read.
 */
#include "session/ProgramSettings.h"

#include "base/IniFile.h"
#include "session/ChannelRows.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

const QString FileName = QStringLiteral("vrx.ini");
const QString App = QStringLiteral("App");
const QString Usb = QStringLiteral("USB");
const QString Chart = QStringLiteral("Chart");

QString ChannelSection(int row)
{
    return QStringLiteral("Channel%1").arg(row);
}

} // namespace

QString IniPathFor(const QString& exeDir)
{
    const QFileInfo dir(exeDir);
    // The writability test is made on the directory itself; if it fails, the settings go to the
    // per-user configuration location instead.
    if (dir.isDir() && dir.isWritable())
        return QDir(exeDir).filePath(FileName);
    const QString config = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    // The directory is made beforehand so that creating the ini file there does not fail because a
    // directory is missing.
    QDir().mkpath(config);
    return QDir(config).filePath(FileName);
}

QString IniPath()
{
    return IniPathFor(QCoreApplication::applicationDirPath());
}

QString AutosaveDirFor(const QString& exeDir)
{
    const QFileInfo dir(exeDir);
    // This is the same test as IniPathFor's, so autosaves stay beside the executable exactly when
    // the ini file does; otherwise they go to the data location, which can differ from the
    // configuration one.
    if (dir.isDir() && dir.isWritable())
        return dir.absoluteFilePath();
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(data);
    return data;
}

QString AutosaveDir()
{
    return AutosaveDirFor(QCoreApplication::applicationDirPath());
}

ChannelSettings ReadChannelSettings(const TCustomIniFile& ini)
{
    ChannelSettings channels;
    for (int i = 0; i < ChannelRowCount; ++i) {
        // Rows are numbered from 1 in the file, so array index 0 is section "Channel1" and the
        // last index is "Channel24".
        const QString section = ChannelSection(i + 1);
        channels[i].Active = ini.ReadBool(section, QStringLiteral("Active"), false);
        // A missing key falls back to this row's own default colour, so DefaultColors must have an
        // entry for every index below ChannelRowCount.
        channels[i].Color = ini.ReadInteger(section, QStringLiteral("Color"), DefaultColors[i]);
    }
    return channels;
}

void WriteChannelSettings(TCustomIniFile& ini, const ChannelSettings& channels)
{
    for (int i = 0; i < ChannelRowCount; ++i) {
        const QString section = ChannelSection(i + 1);
        ini.WriteBool(section, QStringLiteral("Active"), channels[i].Active);
        ini.WriteInteger(section, QStringLiteral("Color"), channels[i].Color);
    }
}

AppSettings ReadAppSettings(const TCustomIniFile& ini)
{
    AppSettings s;
    s.En = ini.ReadBool(App, QStringLiteral("En"), s.En);
    s.CalcInstrument = ini.ReadBool(App, QStringLiteral("CalcInstrument"), s.CalcInstrument);
    s.PollTime = ini.ReadInteger(App, QStringLiteral("PollTime"), s.PollTime);
    // The fallback is taken from a fresh AppSettings so the default is defined in one place; for
    // example, "PollTime=0" in the file yields 2000, not 0.
    if (s.PollTime <= 0)
        s.PollTime = AppSettings{}.PollTime;
    s.Log = ini.ReadBool(App, QStringLiteral("Log"), s.Log);
    s.DetailLog = ini.ReadBool(App, QStringLiteral("DetailLog"), s.DetailLog);
    s.Autosave = ini.ReadBool(App, QStringLiteral("Autosave"), s.Autosave);
    s.SaveTime = ini.ReadInteger(App, QStringLiteral("SaveTime"), s.SaveTime);
    if (s.SaveTime < 1 || s.SaveTime > 60)
        s.SaveTime = AppSettings{}.SaveTime;
    // The name is lower-cased after reading, so a stored "VRX" is held as "vrx", the same case as
    // the default.
    s.ProductName = ini.ReadString(Usb, QStringLiteral("ProductName"), s.ProductName).toLower();
    s.MaxY = ini.ReadInteger(Chart, QStringLiteral("MaxY"), s.MaxY);
    s.RAxis = ini.ReadInteger(Chart, QStringLiteral("RAxis"), s.RAxis);
    s.Frame = ini.ReadInteger(Chart, QStringLiteral("Frame"), s.Frame);
    if (s.Frame < 0 || s.Frame > 4)
        s.Frame = AppSettings{}.Frame;
    return s;
}

void WriteAppSettings(TCustomIniFile& ini, const AppSettings& s)
{
    // Values are written as the struct holds them, without the range checks of ReadAppSettings, so
    // an out-of-range SaveTime or Frame written here turns back into its default on the next read.
    ini.WriteBool(App, QStringLiteral("En"), s.En);
    ini.WriteInteger(App, QStringLiteral("PollTime"), s.PollTime);
    ini.WriteBool(App, QStringLiteral("Log"), s.Log);
    ini.WriteBool(App, QStringLiteral("DetailLog"), s.DetailLog);
    ini.WriteInteger(App, QStringLiteral("SaveTime"), s.SaveTime);
    ini.WriteBool(App, QStringLiteral("Autosave"), s.Autosave);
    ini.WriteInteger(Chart, QStringLiteral("RAxis"), s.RAxis);
    ini.WriteInteger(Chart, QStringLiteral("Frame"), s.Frame);
    ini.WriteInteger(Chart, QStringLiteral("MaxY"), s.MaxY);
}
