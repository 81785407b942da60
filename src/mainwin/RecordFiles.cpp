#include "mainwin/RecordFiles.h"

#include "base/LocaleFormats.h"
#include "mainwin/AppStrings.h"
#include "mainwin/RecordFilesChart.h"
#include "session/ChannelTable.h"
#include "session/RecordModel.h"
#include "session/RecordingState.h"
#include "session/Reporter.h"
#include "ui/DialogComponents.h"
#include "ui/Memo.h"
#include "ui/MessageBoxQueue.h"
#include "ui/Ranges.h"
#include "ui/Timer.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Messages of the message list.
constexpr int ClearQuestion = 4;  // "All measured data will be deleted. Proceed?"
constexpr int CloseQuestion = 13; // "Data was modified. Save changes?"
constexpr int OpenQuestion = 14;  // "Data not saved will be lost. Open the file anyway?"
constexpr int SaveFailed = 42;    // "Failed to safe file"
constexpr int ExportFailed = 50;  // "Failed to export"

constexpr int ProgressMs = 100;
constexpr int ProgressMax = 1000;

int Ask(int message, TMsgIcon icon, TMsgButtons buttons, QWidget* window)
{
    return ShowMessageBox({AppString(message), {}, icon, buttons}, window);
}

// The notes as their file holds them: every line ended by CR LF.
QString NotesText(const TMemo& memo)
{
    QString text;
    const TStrings& lines = *memo.Lines();
    for (int i = 0; i < lines.Count(); ++i)
        text += lines.Get(i) + QStringLiteral("\r\n");
    return text;
}

} // namespace

RecordFiles::RecordFiles(const RecordFilesControls& controls, RecordModel& record, RecordFilesChart& chart,
                         ChannelTable& channels, RecordingState& recording, Reporter& reporter, Services services,
                         QObject* parent)
    : QObject(parent),
      m_ui(controls),
      m_record(record),
      m_chart(chart),
      m_channels(channels),
      m_recording(recording),
      m_reporter(reporter),
      m_services(std::move(services))
{
    // A name the record may not have is refused while the dialog still asks, before it offers to replace
    // a file of that name.
    m_ui.SaveDlg->SetOnCanClose(
        [this](const QString& fileName) { return MayNameRecord(QFileInfo(fileName).absoluteFilePath(), false); });
    connect(m_ui.NotesMemo, &TMemo::Change, this, &RecordFiles::NotesMemoChange);
    connect(m_ui.AutosaveTimer, &TTimer::Timer, this, &RecordFiles::AutosaveTimerTimer);
    m_progressTimer.setInterval(ProgressMs);
    connect(&m_progressTimer, &QTimer::timeout, this, [this] {
        if (m_shownProgress)
            m_ui.ProgressBar->SetPosition(m_shownProgress->load(std::memory_order_relaxed));
    });
}

RecordFiles::~RecordFiles()
{
    m_cancel = true;
    for (std::thread* thread : {&m_openThread, &m_exportThread, &m_saveThread})
        if (thread->joinable())
            thread->join();
}

// --- the caption and the modified sign ---

void RecordFiles::UpdateCaption()
{
    QString caption = m_ui.Window->windowTitle();
    if (const qsizetype part = caption.indexOf(QLatin1String(" [")); part >= 0)
        caption.truncate(part);
    if (!m_currentFile.isEmpty())
        caption += QStringLiteral(" [") + m_currentFile + (m_modified ? QStringLiteral("*]") : QStringLiteral("]"));
    m_ui.Window->setWindowTitle(caption);
}

void RecordFiles::SetModified()
{
    const bool was = m_modified;
    m_modified = true;
    ++m_changes;
    if (!was)
        UpdateCaption();
}

void RecordFiles::NotesMemoChange()
{
    if (!m_loadingNotes && m_ui.NotesMemo->Modified())
        SetModified();
}

void RecordFiles::ResetFileNames()
{
    m_currentFile.clear();
    m_autosaveName.clear();
    m_ui.SaveDlg->SetFileName(QString());
    m_ui.OpenDlg->SetFileName(QString());
    UpdateCaption();
}

// --- saving ---

void RecordFiles::SaveGraphBtnClick()
{
    if (Opening() || !m_ui.SaveDlg->Execute(m_ui.Window))
        return;
    Save({m_ui.SaveDlg->FileName(), false, {}});
}

void RecordFiles::SaveActionExecute()
{
    Save({m_currentFile, false, {}});
}

void RecordFiles::SetAutosave(bool on, int minutes)
{
    m_autosave = on;
    m_autosaveMs = minutes * 60000;
    m_ui.AutosaveTimer->SetInterval(m_autosaveMs);
}

void RecordFiles::UpdateAutosave()
{
    if (!m_recording.Recording() || !m_autosave) {
        m_ui.AutosaveTimer->SetEnabled(false);
        return;
    }
    const double now = m_services.steady();
    // With nothing unsaved, a longer wait can lose nothing.
    if (!m_autosavePeriodStart || !m_modified)
        m_autosavePeriodStart = now;
    // Pauses that restarted the period would put the save off for as long as they keep coming. A period
    // already over ends at the next pass of the event loop: not within the resumption that started the
    // recording again, which may run inside a reply's dispatch.
    const double left = m_autosaveMs - (now - *m_autosavePeriodStart) * MSecsPerDay;
    m_ui.AutosaveTimer->SetInterval(static_cast<int>(std::clamp(std::ceil(left), 1.0, double(m_autosaveMs))));
    m_ui.AutosaveTimer->SetEnabled(true);
}

void RecordFiles::HoldAutosave()
{
    m_ui.AutosaveTimer->SetEnabled(false);
}

void RecordFiles::AutosaveTimerTimer()
{
    if (!m_ui.AutosaveTimer->Enabled() || Opening())
        return;
    // The next period counts from this save, whatever was left of the last one when it resumed.
    m_autosavePeriodStart = m_services.steady();
    m_ui.AutosaveTimer->SetInterval(m_autosaveMs);
    // One automatic save waiting is enough.
    for (const QueuedSave& queued : m_saves)
        if (queued.request.autosave)
            return;
    QString path = m_currentFile;
    if (path.isEmpty()) {
        if (m_autosaveName.isEmpty())
            m_autosaveName = NewAutosaveName();
        path = m_autosaveName;
    }
    Save({path, true, {}});
}

QString RecordFiles::NewAutosaveName()
{
    const QDir folder(m_services.autosaveDir());
    const QString stem = QStringLiteral("noname_") + FormatDateTime(u"hhnnss", m_services.now(), DisplayFormat);
    const QString first = folder.filePath(stem + QStringLiteral(".vrx"));
    // The name holds no date: an earlier run's record of the same time of day, often its only copy,
    // may be there already.
    const auto taken = [](const QString& path) {
        const QFileInfo info(path);
        return info.exists() || info.isSymLink();
    };
    QString name = first;
    for (int n = 2; taken(name) || taken(NotesPathOf(name)); ++n)
        name = folder.filePath(stem + QStringLiteral("_%1.vrx").arg(n));
    if (name != first)
        m_reporter.WriteLog(QStringLiteral("%1 exists: the record is saved automatically as %2")
                                .arg(QDir::toNativeSeparators(first), QDir::toNativeSeparators(name)));
    return name;
}

bool RecordFiles::MayNameRecord(const QString& path, bool autosave)
{
    // "run.TXT" too: on a medium that ignores letter case, its notes "run.txt" are the same file.
    if (NotesPathOf(path).compare(path, Qt::CaseInsensitive) != 0)
        return true;
    if (!autosave || !m_autosaveFailing) {
        m_reporter.WriteLogError(QStringLiteral("Not saved as %1: the record's notes are written to that name")
                                     .arg(QDir::toNativeSeparators(path)));
        ShowMessageBox({m_services.text(QStringLiteral("IDS_80")), {}, TMsgIcon::Warning, TMsgButtons::OK},
                       m_ui.Window);
    }
    if (autosave)
        m_autosaveFailing = true;
    return false;
}

void RecordFiles::Save(SaveRequest request)
{
    const auto refuse = [&request] {
        if (request.done)
            request.done(false);
    };
    if (Opening())
        return refuse();
    if (request.path.isEmpty()) {
        if (!m_ui.SaveDlg->Execute(m_ui.Window))
            return refuse();
        request.path = m_ui.SaveDlg->FileName();
    }
    request.path = QFileInfo(request.path).absoluteFilePath();
    if (!MayNameRecord(request.path, request.autosave))
        return refuse();
    // What the save writes is fixed now: a save waiting behind another one must not write a record
    // cleared or opened meanwhile under the name given to this one.
    QueuedSave save;
    save.job.path = request.path;
    save.job.record = m_record.Store().TakeSnapshot();
    save.job.notesPath = NotesPathOf(request.path);
    save.job.hasNotes = m_ui.NotesMemo->Lines()->Count() >= 1;
    save.job.notes = NotesText(*m_ui.NotesMemo);
    if (m_notesNotLoaded.contains(save.job.notesPath)) {
        if (save.job.hasNotes)
            m_reporter.WriteLogError(QStringLiteral("The notes are not written to %1: that file could not be loaded "
                                                    "and is kept as it is")
                                         .arg(QDir::toNativeSeparators(save.job.notesPath)));
        save.job.notesPath.clear();
    }
    save.changes = m_changes;
    save.request = std::move(request);
    m_saves.push_back(std::move(save));
    if (!Saving())
        StartNextSave();
}

void RecordFiles::StartNextSave()
{
    if (m_saves.empty())
        return;
    auto save = std::make_shared<QueuedSave>(std::move(m_saves.front()));
    m_saves.pop_front();
    save->job.previous = m_saved;
    m_saveThread = std::thread([this, save] {
        const SaveOutcome outcome = SaveRecord(save->job);
        QMetaObject::invokeMethod(
            this, [this, outcome, save] { SaveFinished(outcome, *save); }, Qt::QueuedConnection);
    });
}

void RecordFiles::SaveFinished(const SaveOutcome& outcome, const QueuedSave& save)
{
    const SaveRequest& request = save.request;
    m_saveThread.join();
    if (outcome.ok) {
        m_saved = outcome.saved;
        if (request.autosave)
            m_autosaveFailing = false;
        // Unless the record was cleared or replaced meanwhile, it now has this file; it stays modified
        // when lines or notes came after the save was asked for.
        if (outcome.saved.generation == m_record.Store().Generation()) {
            m_currentFile = request.path;
            if (save.changes == m_changes) {
                m_modified = false;
                m_ui.NotesMemo->SetModified(false);
            }
            UpdateCaption();
        }
    } else if (!request.autosave || !m_autosaveFailing) {
        m_reporter.WriteLogError(outcome.error);
        // Which file, and why, as the log line says.
        ShowMessageBoxDeferred(
            {AppString(SaveFailed) + QLatin1Char('\n') + outcome.error, {}, TMsgIcon::None, TMsgButtons::OK}, {},
            m_ui.Window);
        if (request.autosave)
            m_autosaveFailing = true;
    }
    if (request.done)
        request.done(outcome.ok);
    StartNextSave();
}

bool RecordFiles::FormCloseQuery(std::function<void()> closeAgain)
{
    if (!m_modified)
        return true;
    switch (Ask(CloseQuestion, TMsgIcon::Confirmation, TMsgButtons::YesNoCancel, m_ui.Window)) {
    case mrYes: {
        QString path = m_currentFile;
        if (path.isEmpty()) {
            if (Opening() || !m_ui.SaveDlg->Execute(m_ui.Window))
                return false;
            path = QFileInfo(m_ui.SaveDlg->FileName()).absoluteFilePath();
        }
        if (!MayNameRecord(path, false))
            return false;
        // The file is to hold every line the window shows: nothing is recorded after its snapshot.
        m_recording.Stop();
        // The window closes only once the data are safe; a failed save keeps it open, and what changed
        // while the save ran is asked about again.
        Save({path, false, [closeAgain = std::move(closeAgain)](bool saved) {
                  if (saved)
                      closeAgain();
              }});
        return false;
    }
    case mrNo:
        return true;
    default:
        return false;
    }
}

// --- clearing ---

void RecordFiles::ClearData()
{
    m_chart.ClearCurves();
    m_record.Clear();
    m_services.clearLog();
    m_recording.InitTimeBase();
    m_chart.UpdateTimeFormat();
    emit DataCleared();
}

void RecordFiles::ClearBtnClick()
{
    if (Opening() || Ask(ClearQuestion, TMsgIcon::Warning, TMsgButtons::YesNo, m_ui.Window) != mrYes)
        return;
    ClearData();
    m_modified = false;
    ResetFileNames();
    // The notes field no longer stands for notes that could not be loaded.
    m_ui.NotesMemo->SetReadOnly(false);
    if (m_recording.Recording())
        m_recording.StartRecordTable();
}

// --- opening ---

void RecordFiles::LoadNotes(const QString& recordPath)
{
    m_loadingNotes = true;
    QString notes;
    const QString notesPath = NotesPathOf(recordPath);
    // A record named like a notes file has no notes of its own: its text is not its notes.
    const bool loaded =
        notesPath == recordPath || !QFileInfo::exists(notesPath) || ReadNotesFile(notesPath, notes, m_notesProblem);
    if (loaded)
        m_notesNotLoaded.remove(notesPath);
    else
        m_notesNotLoaded.insert(notesPath);
    m_ui.NotesMemo->SetText(notes);
    m_ui.NotesMemo->SetReadOnly(!loaded);
    m_loadingNotes = false;
}

void RecordFiles::TellNotesProblem()
{
    if (m_notesProblem.isEmpty())
        return;
    const QString text =
        m_notesProblem + QStringLiteral("\nThe notes are not shown, and saving the record leaves them as they are.");
    m_notesProblem.clear();
    m_reporter.WriteLogError(text);
    ShowMessageBox({text, {}, TMsgIcon::Warning, TMsgButtons::OK}, m_ui.Window);
}

void RecordFiles::OpenActionExecute()
{
    if (Exporting())
        return;
    CancelOpen();
    if (m_modified && Ask(OpenQuestion, TMsgIcon::Confirmation, TMsgButtons::YesNo, m_ui.Window) != mrYes)
        return;
    if (!m_ui.OpenDlg->Execute(m_ui.Window))
        return;
    const QString path = QFileInfo(m_ui.OpenDlg->FileName()).absoluteFilePath();
    LoadNotes(path);
    ClearData();
    // What was there is gone: nothing is left to save while the file is read.
    m_modified = false;
    for (int row = 1; row <= ChannelRowCount; ++row) {
        m_channels.SetPolled(row, false);
        m_channels.SetVisible(row, true);
    }
    m_cancel = false;
    m_openProgress = 0;
    ShowProgress(&m_openProgress);
    RecordReadOptions options;
    options.origin = m_recording.TimeOrigin();
    options.curves = m_chart.CurveCount();
    options.progress = &m_openProgress;
    options.cancel = &m_cancel;
    emit OpeningChanged(true);
    const uint64_t serial = ++m_openSerial;
    m_openThread = std::thread([this, path, options, serial] {
        auto result = std::make_shared<RecordReadResult>(ReadRecordFile(path, options));
        QMetaObject::invokeMethod(
            this,
            [this, result, path, serial] {
                if (serial == m_openSerial)
                    OpenFinished(std::move(*result), path);
            },
            Qt::QueuedConnection);
    });
}

void RecordFiles::CancelOpen()
{
    if (!Opening())
        return;
    m_cancel = true;
    m_openThread.join();
    // Its result, should it have been sent already, is not taken.
    ++m_openSerial;
    RecordReadResult cancelled;
    cancelled.cancelled = true;
    OpenFinished(std::move(cancelled), QString());
}

void RecordFiles::OpenFinished(RecordReadResult result, const QString& path)
{
    if (m_openThread.joinable())
        m_openThread.join();
    HideProgress();
    const bool read = !result.cancelled && result.failure.isEmpty() && result.errorCode == RecordFormat::NoError;
    if (!read) {
        ClearData();
        ResetFileNames();
        if (result.cancelled) {
            m_reporter.WriteLog(QStringLiteral("Opening the record was cancelled"));
        } else if (!result.failure.isEmpty()) {
            m_reporter.WriteLogError(result.failure);
            ShowMessageBox({result.failure, {}, TMsgIcon::Error, TMsgButtons::OK}, m_ui.Window);
        } else {
            const QString text = m_services.text(QStringLiteral("IDS_68")) + QString::number(result.errorLine) +
                                 QLatin1Char('\n') + m_services.text(QStringLiteral("IDS_69")) +
                                 QString::number(result.errorCode);
            ShowMessageBox({text, {}, TMsgIcon::None, TMsgButtons::OK}, m_ui.Window);
        }
    } else {
        m_record.Adopt(std::move(result.text));
        m_chart.TakePoints(std::move(result.points));
        for (int row = 1; row <= ChannelRowCount; ++row)
            if (result.rowsWithData[static_cast<size_t>(row - 1)])
                m_channels.SetPolled(row, true);
        if (result.tornTail) {
            const QString text = QStringLiteral("The last line of %1 (line %2) has no line end and was cut short: it "
                                                "is left out. Saving the record writes it without that line.")
                                     .arg(QDir::toNativeSeparators(path))
                                     .arg(result.tornLine);
            m_reporter.WriteLogError(text);
            ShowMessageBox({text, {}, TMsgIcon::Warning, TMsgButtons::OK}, m_ui.Window);
        }
    }
    m_chart.ShowOpenedRecord();
    m_modified = false;
    m_ui.NotesMemo->SetModified(false);
    if (read) {
        m_currentFile = path;
        m_ui.SaveDlg->SetFileName(path);
    }
    UpdateCaption();
    emit OpeningChanged(false);
    TellNotesProblem();
}

// --- export ---

void RecordFiles::ExportActionExecute()
{
    if (Opening() || Exporting() || !m_ui.ExportDlg->Execute(m_ui.Window))
        return;
    ExportJob job;
    job.path = m_ui.ExportDlg->FileName();
    job.record = m_record.Store().TakeSnapshot();
    job.decimalSeparator = DisplayFormat.DecimalSeparator;
    job.progress = &m_exportProgress;
    m_exportProgress = 0;
    ShowProgress(&m_exportProgress);
    m_exportThread = std::thread([this, job = std::move(job)] {
        QString error;
        const bool ok = ExportRecord(job, error);
        QMetaObject::invokeMethod(
            this, [this, ok, error] { ExportFinished(ok, error); }, Qt::QueuedConnection);
    });
    emit ExportingChanged(true);
}

void RecordFiles::ExportFinished(bool ok, const QString& error)
{
    m_exportThread.join();
    HideProgress();
    emit ExportingChanged(false);
    if (ok)
        return;
    m_reporter.WriteLogError(error);
    m_reporter.ShowMessage(ExportFailed);
}

// --- progress ---

void RecordFiles::ShowProgress(std::atomic<int>* progress)
{
    m_shownProgress = progress;
    m_ui.ProgressBar->SetMin(0);
    m_ui.ProgressBar->SetMax(ProgressMax);
    m_ui.ProgressBar->SetPosition(0);
    m_ui.ProgressBar->SetVisible(true);
    m_progressTimer.start();
}

void RecordFiles::HideProgress()
{
    m_progressTimer.stop();
    m_shownProgress = nullptr;
    m_ui.ProgressBar->SetVisible(false);
}
