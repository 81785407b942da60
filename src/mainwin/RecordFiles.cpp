#include "mainwin/RecordFiles.h"

#include "base/LocaleFormats.h"
#include "mainwin/AppStrings.h"
#include "mainwin/RecordFilesChart.h"
#include "mainwin/ReportedWarning.h"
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
#include <QPointer>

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

// A save or an export that failed: the message, then which file and why, as the log line says.
void TellFailure(int message, const QString& reason, QWidget* window)
{
    ShowMessageBoxDeferred({AppString(message) + QLatin1Char('\n') + reason, {}, TMsgIcon::None, TMsgButtons::OK}, {},
                           window);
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
    m_saved = {};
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
    Save({m_ui.SaveDlg->FileName(), false, {}, true});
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
    if (m_autosaveHolds > 0 || !m_recording.Recording() || !m_autosave) {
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
    ++m_autosaveHolds;
    m_ui.AutosaveTimer->SetEnabled(false);
}

void RecordFiles::ResumeAutosave()
{
    if (m_autosaveHolds > 0)
        --m_autosaveHolds;
    UpdateAutosave();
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
    const QString first =
        QDir(m_services.autosaveDir())
            .filePath(QStringLiteral("noname_") + FormatDateTime(u"hhnnss", m_services.now(), DisplayFormat) +
                      QStringLiteral(".vrx"));
    // The name holds no date: an earlier run's record of the same time of day, often its only copy,
    // may be there already.
    if (!RecordNameTaken(first))
        return first;
    const QString name = FreeNameBeside(first);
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
        // The dialog asked before it took the name of a file that is there.
        request.replace = true;
    }
    const QString path = QFileInfo(request.path).absoluteFilePath();
    if (!MayNameRecord(path, request.autosave))
        return refuse();
    // What the save writes is fixed now: a save waiting behind another one must not write a record
    // cleared or opened meanwhile under the name given to this one.
    QueuedSave save;
    TakeWhatIsShown(save);
    save.request = std::move(request);
    AimSave(save, path);
    m_saves.push_back(std::move(save));
    if (!Saving())
        StartNextSave();
}

void RecordFiles::TakeWhatIsShown(QueuedSave& save)
{
    save.job.record = m_record.Store().TakeSnapshot();
    save.job.hasNotes = m_ui.NotesMemo->Lines()->Count() >= 1;
    save.job.notes = NotesText(*m_ui.NotesMemo);
    save.job.notesAsRead.reset();
    if (m_notesAsRead && m_ui.NotesMemo->Text() == m_notesAsRead->shown)
        save.job.notesAsRead = m_notesAsRead->bytes;
    save.changes = m_changes;
}

void RecordFiles::HoldRecordForSave(bool hold)
{
    if (hold == m_recordHeld)
        return;
    m_recordHeld = hold;
    if (hold)
        m_recording.HoldRecord();
    else
        m_recording.ReleaseRecord();
}

void RecordFiles::AimSave(QueuedSave& save, const QString& path)
{
    save.request.path = path;
    save.job.path = path;
    save.job.replace = save.request.replace;
    save.job.notesPath = NotesPathOf(path);
    if (m_notesNotLoaded.contains(save.job.notesPath)) {
        if (save.job.hasNotes)
            m_reporter.WriteLogError(QStringLiteral("The notes are not written to %1: that file could not be loaded "
                                                    "and is kept as it is")
                                         .arg(QDir::toNativeSeparators(save.job.notesPath)));
        save.job.notesPath.clear();
    }
}

void RecordFiles::StartNextSave()
{
    if (m_saves.empty() || Saving())
        return;
    auto save = std::make_shared<QueuedSave>(std::move(m_saves.front()));
    m_saves.pop_front();
    save->job.previous = m_saved;
    m_saveThread = std::thread([this, save] {
        const SaveOutcome outcome = SaveRecord(save->job);
        QMetaObject::invokeMethod(
            this, [this, outcome, save] { SaveFinished(outcome, std::move(*save)); }, Qt::QueuedConnection);
    });
}

void RecordFiles::SaveFinished(const SaveOutcome& outcome, QueuedSave save)
{
    m_saveThread.join();
    if (!outcome.changedFile.isEmpty()) {
        if (save.request.autosave)
            SaveBesideChangedFile(std::move(save), outcome.changedFile);
        else
            AskAboutChangedFile(std::move(save), outcome.changedFile);
        return;
    }
    const SaveRequest& request = save.request;
    if (outcome.ok) {
        if (request.autosave)
            m_autosaveFailing = false;
        // Unless the record was cleared or replaced meanwhile, it now has this file; it stays modified
        // when lines or notes came after the save was asked for, or its notes were not saved.
        if (outcome.saved.generation == m_record.Store().Generation()) {
            m_saved = outcome.saved;
            m_currentFile = request.path;
            if (save.changes == m_changes && outcome.notesRefused.isEmpty()) {
                m_modified = false;
                m_ui.NotesMemo->SetModified(false);
            }
            UpdateCaption();
        }
        if (!outcome.notesRefused.isEmpty())
            TellNotesRefused(outcome.notesRefused, request.autosave);
        else
            m_notesRefusalTold = false;
    } else {
        // The file holds what this program left there: it is still the record's file as the last save
        // wrote it, unless the record was cleared or replaced meanwhile.
        if (outcome.appendLeft.exists && save.job.record.Generation() == m_record.Store().Generation())
            m_saved.identity = outcome.appendLeft;
        if (!request.autosave || !m_autosaveFailing) {
            m_reporter.WriteLogError(outcome.error);
            TellFailure(SaveFailed, outcome.error, m_ui.Window);
            if (request.autosave)
                m_autosaveFailing = true;
        }
    }
    if (request.done)
        request.done(outcome.ok && outcome.notesRefused.isEmpty());
    StartNextSave();
}

void RecordFiles::SaveBesideChangedFile(QueuedSave save, const QString& changed)
{
    const QString beside = FreeNameBeside(save.request.path);
    m_reporter.WriteLogError(QStringLiteral("%1 was changed by another program after this program read or saved "
                                            "it: the record is saved automatically as %2 from now on, with its "
                                            "notes beside it")
                                 .arg(QDir::toNativeSeparators(changed), QDir::toNativeSeparators(beside)));
    AimSave(save, beside);
    m_saves.push_front(std::move(save));
    StartNextSave();
}

void RecordFiles::AskAboutChangedFile(QueuedSave save, const QString& changed)
{
    // No other save starts before the answer. The user may take long to answer: the recording goes on
    // meanwhile, as behind any other question; only the writing of the file holds it.
    m_askingAboutChangedFile = true;
    if (save.request.holdsRecord)
        HoldRecordForSave(false);
    const auto text = [this](const char* key) { return m_services.text(QLatin1String(key)); };
    const bool notes = changed == save.job.notesPath;
    const QString question = text(notes ? "IDS_129" : "IDS_117") + QLatin1Char('\n') +
                             QDir::toNativeSeparators(changed) + QStringLiteral("\n\n") +
                             text(notes ? "IDS_130" : "IDS_118") + QLatin1Char('\n') +
                             text(notes ? "IDS_131" : "IDS_119") + QLatin1Char('\n') + text("IDS_120");
    // Return on the box, or Esc, loses nothing: Yes would lose what the other program wrote.
    ShowMessageBoxDeferred(
        {question, {}, TMsgIcon::Warning, TMsgButtons::YesNoCancel, mrCancel},
        [self = QPointer<RecordFiles>(this), save = std::make_shared<QueuedSave>(std::move(save)),
         changed](int answer) {
            if (self)
                self->AnswerAboutChangedFile(std::move(*save), changed, answer);
        },
        m_ui.Window);
}

void RecordFiles::AnswerAboutChangedFile(QueuedSave save, const QString& changed, int answer)
{
    // A save the user asked for writes what it was asked to, whatever was recorded while the question was
    // shown; another name is asked for only while no file is being opened.
    bool again = answer == mrYes;
    if (answer == mrNo && !Opening() && m_ui.SaveDlg->Execute(m_ui.Window)) {
        // The dialog refused a name the record may not have, and asked before it took an existing file's.
        AimSave(save, QFileInfo(m_ui.SaveDlg->FileName()).absoluteFilePath());
        again = true;
    }
    m_askingAboutChangedFile = false;
    if (again) {
        save.request.replace = true;
        save.job.replace = true;
        // The save before closing is to hold every line the window shows as it closes, the lines recorded
        // while the question waited included: the record is held again and written as it is now.
        if (save.request.holdsRecord) {
            HoldRecordForSave(true);
            TakeWhatIsShown(save);
        }
        m_saves.push_front(std::move(save));
    } else {
        m_reporter.WriteLog(QStringLiteral("Not saved: %1 was changed by another program after this program read "
                                           "or saved it")
                                .arg(QDir::toNativeSeparators(changed)));
        if (save.request.done)
            save.request.done(false);
    }
    StartNextSave();
}

void RecordFiles::TellNotesRefused(const QString& reason, bool autosave)
{
    if (autosave && m_notesRefusalTold)
        return;
    m_notesRefusalTold = true;
    m_reporter.WriteLogError(reason);
    const QString limits = m_services.text(QStringLiteral("IDS_121")).arg(MaxNotesBytes).arg(MaxCombiningMarks);
    ShowMessageBoxDeferred({limits + QLatin1Char('\n') + reason, {}, TMsgIcon::Warning, TMsgButtons::OK}, {},
                           m_ui.Window);
}

bool RecordFiles::FormCloseQuery(std::function<void()> closeAgain)
{
    if (!m_modified)
        return true;
    // The window closes once the closing save under way has succeeded.
    if (m_closingSave)
        return false;
    switch (Ask(CloseQuestion, TMsgIcon::Confirmation, TMsgButtons::YesNoCancel, m_ui.Window)) {
    case mrYes: {
        QString path = m_currentFile;
        // The save dialog asks before it takes the name of a file that is there.
        const bool replace = path.isEmpty();
        if (path.isEmpty()) {
            if (Opening() || !m_ui.SaveDlg->Execute(m_ui.Window))
                return false;
            path = QFileInfo(m_ui.SaveDlg->FileName()).absoluteFilePath();
        }
        if (!MayNameRecord(path, false))
            return false;
        // The file is to hold every line the window shows: nothing is recorded while it is written, and no
        // automatic save comes between. (A question about a file another program changed lets the
        // recording go on while it waits; the save its answer starts takes the record as it is then.) The
        // window closes only once the data are safe; should it stay open (the save failed, the user kept a
        // file another program changed, the notes are over their limit), the recording goes on as it was.
        // What changed while the save ran is asked about again.
        HoldRecordForSave(true);
        HoldAutosave();
        m_closingSave = true;
        Save({path, false,
              [this, closeAgain = std::move(closeAgain)](bool saved) {
                  m_closingSave = false;
                  HoldRecordForSave(false);
                  ResumeAutosave();
                  if (saved)
                      closeAgain();
              },
              replace, true});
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

bool RecordFiles::RecordingResumed()
{
    if (!m_recording.Recording())
        return false;
    ShowReportedWarning(m_reporter, m_services.text(QStringLiteral("IDS_127")), m_ui.Window);
    return true;
}

void RecordFiles::LoadNotes(const QString& recordPath)
{
    m_loadingNotes = true;
    QString notes;
    NotesOnDisk onDisk;
    const QString notesPath = NotesPathOf(recordPath);
    // A record named like a notes file has no notes of its own: its text is not its notes.
    const bool loaded = notesPath == recordPath || !QFileInfo::exists(notesPath) ||
                        ReadNotesFile(notesPath, notes, m_notesProblem, &onDisk);
    if (loaded)
        m_notesNotLoaded.remove(notesPath);
    else
        m_notesNotLoaded.insert(notesPath);
    m_ui.NotesMemo->SetText(notes);
    m_ui.NotesMemo->SetReadOnly(!loaded);
    m_notesAsRead.reset();
    if (onDisk.identity.exists)
        m_notesAsRead = NotesAsRead{m_ui.NotesMemo->Text(), std::move(onDisk.bytes)};
    m_openedNotes = onDisk.identity;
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
    // Unavailable while recording: the action is disabled then, and checked again after each dialog.
    if (Exporting() || m_recording.Recording())
        return;
    CancelOpen();
    if (m_modified && Ask(OpenQuestion, TMsgIcon::Confirmation, TMsgButtons::YesNo, m_ui.Window) != mrYes)
        return;
    if (RecordingResumed() || !m_ui.OpenDlg->Execute(m_ui.Window) || RecordingResumed())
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
        // No line of the record was written to it: the next save writes it whole.
        m_saved = SavedRecord{path, 0, 0, result.identity, m_openedNotes};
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
    TellFailure(ExportFailed, error, m_ui.Window);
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
