// The main window's start state from the settings file, and the settings written when it closes.

#include "mainwin/MainForm.h"

#include "base/IniFile.h"
#include "i18n/LangDispatcher.h"
#include "mainwin/AppStrings.h"
#include "mainwin/ChannelRows.h"
#include "protocol/Helper.h"
#include "ui/Chart.h"
#include "ui/DialogColor.h"
#include "ui/Memo.h"
#include "ui/Menus.h"
#include "ui/MessageBoxQueue.h"
#include "ui/PageControl.h"
#include "ui/Ranges.h"
#include "ui/StringGrid.h"
#include "ui/Timer.h"

#include <cmath>
#include <stdexcept>

void TMainFrm::FormCreate()
{
    BuildChannelRows();
    LoadChannelSettings(IniFilePath);

    const TIniFile ini(IniFilePath);
    const AppSettings settings = ReadAppSettings(ini);
    En = settings.En;
    trLangDispatcher->SetActiveLanguage(En ? 1 : 2);
    CalcInstrument = settings.CalcInstrument;
    for (TMenuItem* item : {CalcTempTC, CalcTempRtd}) {
        item->SetEnabled(CalcInstrument);
        item->SetVisible(CalcInstrument);
    }
    PollTime = settings.PollTime;
    Log = settings.Log;
    DetailLog = settings.DetailLog;

    ClbLogTab->SetTabVisible(false);
    ApplyPollTime();
    SetDisconnected();
    LogTab->SetTabVisible(Log);

    Autosave = settings.Autosave;
    SaveTime = settings.SaveTime;
    ApplySaveTime();
    ProductName = settings.ProductName;
    Chart->SetHint(AppString(6));

    YLimit = settings.MaxY;
    TrackBar->SetMin(0);
    TrackBar->SetMax(ScaleSteps - 1);
    TrackBar->SetPosition(settings.RAxis);
    Chart->RightAxis().SetMinMax(-YLimit, YLimit);
    Chart->RightAxis().SetIncrement(0.0001);
    Chart->RightAxis().SetVisible(true);
    TrackBarChange();

    FrameIndex = settings.Frame;
    for (TMenuItem* item : FramePopup->Items())
        item->SetChecked(item->Tag() == FrameIndex);
    FrameLength = FrameLengthOf(FrameIndex);
    FrameXMax = FrameLength / 60;
    FrameXMin = FrameXMax - FrameLength;
    TChartAxis& bottom = Chart->BottomAxis();
    bottom.SetMinMax(FrameXMin, FrameXMax);
    bottom.SetIncrement(1 / SecsPerDay);
    bottom.SetDateTime(true);
    bottom.SetDateTimeFormat(QStringLiteral("h:nn:ss"));
    ScrollPos = ScrollBar->Position();
    UpdateTimeFormat();
    ClearTracking();

    edConsole->Lines()->Clear();
    edConsole->SetColor(40 + 256 * 40 + 65536 * 40);
}

void TMainFrm::BuildChannelRows()
{
    for (int i = 0; i < ChannelRowCount; ++i) {
        CreateSeries(i);
        AddChannelRow(i);
    }
}

void TMainFrm::CreateSeries(int index)
{
    TChartSeries* series = Chart->AddSeries();
    series->SetColor(ColorFromTColor(DefaultColors[index]));
    series->SetPenWidth(2);
    series->SetTitle(ChannelLabels().value(index));
    Series[index] = series;
}

void TMainFrm::AddChannelRow(int index)
{
    const int row = GGrid->RowCount();
    GGrid->SetRowCount(row + 1);
    const int module = index / 6 + 1;
    const bool vRow = index % 2 == 0;
    if (index % 6 == 0)
        GGrid->SetCells(ColModule, row, IntToRoman(module));
    if (vRow)
        GGrid->SetCells(ColChannel, row, QString::number(index % 6 / 2 + 1));
    GGrid->SetCells(ColKind, row, vRow ? QStringLiteral("V") : QStringLiteral("T"));
    GGrid->SetCells(ColPolling, row, CellOff);
    GGrid->SetCells(ColColor, row, QString::number(DefaultColors[index]));
    GGrid->SetCells(ColTracking, row, CellOff);
    GGrid->SetCells(ColResult, row, NoValue);
    ResultColors[row] = 0;
}

void TMainFrm::LoadChannelSettings(const QString& iniPath)
{
    const ChannelSettings channels = ReadChannelSettings(TIniFile(iniPath));
    for (int i = 0; i < ChannelRowCount; ++i) {
        const int row = i + 1;
        GGrid->SetCells(ColPolling, row, channels[i].Active ? CellOn : CellOff);
        GGrid->SetCells(ColColor, row, QString::number(channels[i].Color));
        Series[i]->SetActive(true);
        Series[i]->SetColor(ColorFromTColor(channels[i].Color));
    }
}

void TMainFrm::SaveChannelSettings(const QString& iniPath)
{
    ChannelSettings channels;
    for (int i = 0; i < ChannelRowCount; ++i) {
        const int row = i + 1;
        channels[i].Active = GGrid->Cells(ColPolling, row) == CellOn;
        bool ok = false;
        const int color = GGrid->Cells(ColColor, row).toInt(&ok);
        channels[i].Color = ok ? color : 0;
    }
    TIniFile ini(iniPath);
    WriteChannelSettings(ini, channels);
}

void TMainFrm::ApplyPollTime()
{
    if (DataTimer->Interval() != PollTime)
        DataTimer->SetInterval(PollTime);
}

void TMainFrm::ApplySaveTime()
{
    const int interval = SaveTime * 60000;
    if (AutosaveTimer->Interval() != interval)
        AutosaveTimer->SetInterval(interval);
}

void TMainFrm::FormClose()
{
    if (Closed)
        return;
    Closed = true;
    AppSettings settings;
    settings.En = En;
    settings.PollTime = PollTime;
    settings.Log = Log;
    settings.DetailLog = DetailLog;
    settings.SaveTime = SaveTime;
    settings.Autosave = Autosave;
    settings.RAxis = TrackBar->Position();
    settings.Frame = FrameIndex;
    settings.MaxY = static_cast<int>(std::trunc(YLimit + 0.5));
    try {
        SaveChannelSettings(IniFilePath);
        TIniFile ini(IniFilePath);
        WriteAppSettings(ini, settings);
    } catch (const EIniFileException& error) {
        ShowMessageBox({error.Message(), {}, TMsgIcon::Error, TMsgButtons::OK}, this);
    } catch (const std::invalid_argument& error) {
        ShowMessageBox({QString::fromUtf8(error.what()), {}, TMsgIcon::Error, TMsgButtons::OK}, this);
    }
}
