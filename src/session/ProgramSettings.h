#pragma once
// The settings file "vrx.ini": where it lives, and the values the main window reads at start and writes
// when it closes and when the user changes one. A missing file, section or key, or a value that is not
// an integer, gives the default.

#include "session/ChannelRows.h"

#include <QString>

#include <array>

class TCustomIniFile;

// The file beside the executable when that directory is writable, otherwise in the user's configuration
// directory (made when missing).
QString IniPathFor(const QString& exeDir);
// The running program's settings file.
QString IniPath();

// Where records without a file are saved automatically: the program's directory when it is writable,
// otherwise the user's data directory (made when missing).
QString AutosaveDirFor(const QString& exeDir);
QString AutosaveDir();

// Sections "Channel1" to "Channel24": the Polling switch and colour of one grid row.
struct ChannelSetting {
    bool Active = false;
    int Color = 0;
};
using ChannelSettings = std::array<ChannelSetting, ChannelRowCount>;

// Colours default to the rows' default colours.
ChannelSettings ReadChannelSettings(const TCustomIniFile& ini);
void WriteChannelSettings(TCustomIniFile& ini, const ChannelSettings& channels);

// Sections "App", "USB" and "Chart".
struct AppSettings {
    bool En = true;
    bool CalcInstrument = false; // never written: what the user typed stays
    int PollTime = 2000;         // ms
    bool Log = false;
    bool DetailLog = false;
    bool Autosave = false;
    int SaveTime = 10;                           // minutes, 1 to 60
    QString ProductName = QStringLiteral("vrx"); // lower case; never written
    int MaxY = 15000;
    int RAxis = 0;
    int Frame = 1; // 0 to 4
    bool operator==(const AppSettings&) const = default;
};

// SaveTime outside 1 to 60 gives 10; a PollTime of 0 or below (no period at all) gives 2000; a Frame
// outside 0 to 4 (no such frame) gives 1.
AppSettings ReadAppSettings(const TCustomIniFile& ini);
// Writes En, PollTime, Log, DetailLog, SaveTime, Autosave, then RAxis, Frame and MaxY.
void WriteAppSettings(TCustomIniFile& ini, const AppSettings& settings);
