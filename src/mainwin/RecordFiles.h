#pragma once
// The record files: saving the record with its notes (asked, automatic, and before closing), opening a
// record file into the record, the curves and the grid, the CSV export, the current file and the
// window caption's file part with its modified sign, and clearing the data.
//
// The disk is never touched on the GUI thread for long: a save writes a snapshot of the record from a
// worker thread (or, when the file is still the one last written, appends only the new lines), an open
// reads and parses on workers and hands the result back, an export streams the record out; the progress
// bar follows opens and exports at most every 100 ms. Only one save runs at a time; saves asked for
// meanwhile follow it, each writing the record and notes as they were when it was asked for, and a save
// names the record shown only when that record is still the one it wrote. While a file is being opened
// nothing else of the record can be done; the open can be cancelled (Esc, Open again, closing the
// window), which ends it within a few milliseconds and leaves the record empty and without a file. A last
// line that a write cut short is left out of an opened record and told in a box; a file that holds no
// header or data line is refused with the reason, like one that cannot be read.
//
// Open is unavailable while recording, and that is checked again as each of its dialogs closes: a
// recording that resumed behind the question or the file dialog (its instrument came back) refuses the
// open with a message, so that no record is replaced while it is recorded into. (An export writes the
// record as it is when its dialog closes, recording or not.)
//
// A save that fails shows message 42 with the file and the reason and changes neither the flags nor the
// caption; an automatic save that fails is told once (one log line and one box) until one succeeds again,
// and its file name becomes the current file only once it has been written. An append that fails cuts the
// file back to what the last save wrote, which changes its time: that is this program's own doing, so the
// file stays the record's file as that save left it (the next save asks nothing and appends). An automatic
// save never replaces a file it did not write, and no record is saved under its own notes file's name. An
// export that fails shows message 50 with the file and the reason.
//
// A record file or notes file that another program changed after this program last read or wrote it is
// never written over unasked: Ctrl+S (and the save before closing) asks, naming the file (and speaking of
// the notes when they changed), whether to write over it, to save under another name or not to save, Cancel
// being the default (Return and Esc lose nothing); an automatic save saves the record under a
// free name beside it instead (FreeNameBeside), which becomes the record's file, with its notes beside
// it, and says so in the log. Notes the next open would refuse are not saved: the record is, the old notes
// file stays, and the user is told which limit they passed (an automatic save tells it once). Notes the
// user did not change are written back as the bytes that were read.
//
// The autosave period counts from the last automatic save, across every pause of the timer (a
// reconnection, a console visit, the settings dialog): a pause never puts the next automatic save off,
// and a recording that resumes after its save was due is saved at once. A timer started with nothing
// unsaved, or for the first time, begins a full period.
//
// The window's components the record files use (the dialogs, the notes field, the progress bar and the
// autosave timer) are handed over; the record files handle the notes' changes and the timer's ticks.
//
// Notes that cannot be loaded (no regular file, longer than MaxNotesBytes, a run of combining marks that
// would hold the window while it is laid out, unreadable) are told once the open ends; the notes field
// stays empty and read-only until the data are cleared or another record is opened, and no save ever
// writes over that notes file.

#include "base/DateTime.h"
#include "session/RecordReader.h"
#include "session/RecordWriter.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>

#include <atomic>
#include <deque>
#include <functional>
#include <optional>
#include <thread>

class ChannelTable;
class RecordFilesChart;
class RecordModel;
class RecordingState;
class Reporter;
class TMemo;
class TOpenDialog;
class TProgressBar;
class TSaveDialog;
class TTimer;
class QWidget;

// The window's components the record files use.
struct RecordFilesControls {
    QWidget* Window = nullptr; // its caption shows the current file
    TSaveDialog* SaveDlg = nullptr;
    TOpenDialog* OpenDlg = nullptr;
    TSaveDialog* ExportDlg = nullptr;
    TMemo* NotesMemo = nullptr;
    TProgressBar* ProgressBar = nullptr;
    TTimer* AutosaveTimer = nullptr;
};

class RecordFiles : public QObject {
    Q_OBJECT

public:
    struct Services {
        // The texts of the window's translation ("IDS_68", "IDS_69").
        std::function<QString(const QString& key)> text;
        // Empties the log page.
        std::function<void()> clearLog;
        std::function<TDateTime()> now;
        // Where records are saved automatically while they have no file.
        std::function<QString()> autosaveDir;
        // Days on a clock that never steps: when automatic saves are due.
        std::function<double()> steady;
    };

    RecordFiles(const RecordFilesControls& controls, RecordModel& record, RecordFilesChart& chart,
                ChannelTable& channels, RecordingState& recording, Reporter& reporter, Services services,
                QObject* parent = nullptr);
    // Waits for a save that is under way; an open or export is abandoned.
    ~RecordFiles() override;

    // The toolbar's Save: always asks for the file.
    void SaveGraphBtnClick();
    // Ctrl+S: saves to the current file, asking for one when there is none.
    void SaveActionExecute();
    // The autosave timer's tick: an automatic save while the timer runs.
    void AutosaveTimerTimer();
    // Automatic saves every `minutes` while recording, when `on`.
    void SetAutosave(bool on, int minutes);
    // The autosave timer runs while recording with automatic saves on. HoldAutosave stops it while the
    // settings dialog is open, a recording resumed meanwhile included; ResumeAutosave (the last, when
    // holds nest) runs it to the end of the period under way (at once when that end has passed), or a new
    // period when nothing is unsaved.
    void UpdateAutosave();
    void HoldAutosave();
    void ResumeAutosave();
    // During an open: cancels it, then asks for the file to open.
    void OpenActionExecute();
    // Ends an open under way at once, leaving no data and no current file (the notes stay).
    void CancelOpen();
    void ExportActionExecute();
    void SetModified();
    void NotesMemoChange();
    void ClearBtnClick();
    void ClearData();
    void ResetFileNames();
    // True when the window may close now. With unsaved data it asks (message 13): No closes, Cancel
    // keeps the window, Yes saves, holding the record (polling) while the file is written and the
    // automatic saves until the save ends, and `closeAgain` runs once the save has succeeded (it asks
    // again when something changed meanwhile); a save that does not succeed leaves the recording going on
    // as it was. While a question about a file another program changed waits, the record is not held:
    // the recording goes on, and a save the answer starts writes the record as the window then shows it.
    bool FormCloseQuery(std::function<void()> closeAgain);
    // The caption's file part again, after something else set the caption (the language).
    void UpdateCaption();

    bool Modified() const { return m_modified; }
    const QString& CurrentFile() const { return m_currentFile; }
    // What the last save that succeeded wrote.
    const SavedRecord& LastSaved() const { return m_saved; }
    // A save is being written, or waits for the user's answer about a file another program changed.
    bool Saving() const { return m_saveThread.joinable() || m_askingAboutChangedFile; }
    bool Opening() const { return m_openThread.joinable(); }
    bool Exporting() const { return m_exportThread.joinable(); }
    bool Busy() const { return Saving() || Opening() || Exporting(); }

signals:
    // An open starts or ends: the window lets nothing else touch the record meanwhile.
    void OpeningChanged(bool opening);
    // An export starts or ends: no recording starts meanwhile.
    void ExportingChanged(bool exporting);
    // The data were cleared, by Clear or as a file is opened: the record shown starts anew.
    void DataCleared();

private:
    struct SaveRequest {
        QString path;
        bool autosave = false;
        // Whether the record and its notes were saved whole.
        std::function<void(bool saved)> done;
        // The user chose to write over what is there (the save dialog asked, or the question about a file
        // another program changed).
        bool replace = false;
        // The record is held while this save is written (the save before closing).
        bool holdsRecord = false;
    };
    // A save asked for: what it writes is the record and the notes as they were then.
    struct QueuedSave {
        SaveRequest request;
        SaveJob job;
        uint64_t changes = 0; // the change count then
    };

    void Save(SaveRequest request);
    // What the save writes: the record and the notes as the window shows them now.
    void TakeWhatIsShown(QueuedSave& save);
    // Holds the record (no poll, no reply recorded) for the save before closing, or lets it go; the
    // recording's own hold is taken once however often this is called.
    void HoldRecordForSave(bool hold);
    // Open is unavailable while recording. Its question and its file dialog run nested event loops, in
    // which an interrupted recording may resume (its instrument came back): checked after each, true
    // (and the user told) when recording runs now.
    bool RecordingResumed();
    // The save writes the record to `path` and its notes beside it (unless they could not be loaded).
    void AimSave(QueuedSave& save, const QString& path);
    // False (and the user told) when the record would be written over its own notes file (a name ending
    // in ".txt", in any letter case).
    bool MayNameRecord(const QString& path, bool autosave);
    // "noname_hhnnss.vrx" in the autosave folder, or "noname_hhnnss_2.vrx" and so on when a record or
    // notes file of that name is there already.
    QString NewAutosaveName();
    void StartNextSave();
    void SaveFinished(const SaveOutcome& outcome, QueuedSave save);
    // A save that found `changed` changed by another program: an automatic one goes to a free name beside
    // the record's file; one the user asked for asks what to do.
    void SaveBesideChangedFile(QueuedSave save, const QString& changed);
    void AskAboutChangedFile(QueuedSave save, const QString& changed);
    void AnswerAboutChangedFile(QueuedSave save, const QString& changed, int answer);
    void TellNotesRefused(const QString& reason, bool autosave);
    void OpenFinished(RecordReadResult result, const QString& path);
    void ExportFinished(bool ok, const QString& error);
    void LoadNotes(const QString& recordPath);
    // What could not be loaded of the notes of an open, told once it ends.
    void TellNotesProblem();
    void ShowProgress(std::atomic<int>* progress);
    void HideProgress();

    RecordFilesControls m_ui;
    RecordModel& m_record;
    RecordFilesChart& m_chart;
    ChannelTable& m_channels;
    RecordingState& m_recording;
    Reporter& m_reporter;
    Services m_services;

    bool m_modified = false;
    // Counts the changes (data lines, notes) so that a save knows whether more came while it ran.
    uint64_t m_changes = 0;
    QString m_currentFile;
    QString m_autosaveName;
    bool m_autosaveFailing = false;
    bool m_autosave = false;
    // Holds of the automatic saves (the settings dialog, a closing save); they nest.
    int m_autosaveHolds = 0;
    // A save before closing is under way.
    bool m_closingSave = false;
    // The record is held for the save before closing.
    bool m_recordHeld = false;
    int m_autosaveMs = 0;
    // When the autosave period under way began (the last automatic save, or a start with nothing
    // unsaved), on the steady clock; none before the first period.
    std::optional<double> m_autosavePeriodStart;
    bool m_loadingNotes = false;
    // Notes files that could not be loaded: no save writes over them.
    QSet<QString> m_notesNotLoaded;
    QString m_notesProblem;
    // The notes as the last open read them: the text the notes field showed then, and the file's bytes.
    struct NotesAsRead {
        QString shown;
        QByteArray bytes;
    };
    std::optional<NotesAsRead> m_notesAsRead;
    // The notes file of the record being opened, as it was read.
    FileIdentity m_openedNotes;
    // The current file as the last save or open left it.
    SavedRecord m_saved;
    bool m_askingAboutChangedFile = false;
    // Notes refused by an automatic save were told; told again once notes have been saved.
    bool m_notesRefusalTold = false;

    std::deque<QueuedSave> m_saves;
    std::thread m_saveThread;
    std::thread m_openThread;
    std::thread m_exportThread;
    std::atomic<bool> m_cancel{false};
    // Counts the opens, so that the result of a cancelled one, sent before it was cancelled, is dropped.
    uint64_t m_openSerial = 0;
    std::atomic<int> m_openProgress{0};
    std::atomic<int> m_exportProgress{0};
    std::atomic<int>* m_shownProgress = nullptr;
    QTimer m_progressTimer;
};
