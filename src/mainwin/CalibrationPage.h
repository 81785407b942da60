#pragma once
// The calibration page (hidden until Ctrl+Shift+Alt+L): service work on the connected instrument's
// modules. It reads and deletes every module's calibration log, reads every module's coefficients into a
// backup file and writes such a file back into the modules, and writes each action's progress and
// results into the page's text.
//
// One action at a time: the page's four buttons are disabled from the start of an action until its last
// reply, its failure or, for a backup, the end of the save. The page takes its buttons' clicks itself. Each query of an
// action ends either with its reply or with the engine dropping it (a query before it failed, the device went away);
// both are counted, so an action always ends, and one that was cut short says so in the page and in a message.
// What the user agreed to in a question (deleting the log, writing a backup that names another instrument)
// goes only to the instrument connected when it was asked: one disconnected meanwhile gets nothing, and
// neither does another one connected in its place.

#include "mainwin/CalibrationPageControls.h"
#include "session/Connection.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

class QWidget;
class Reporter;
class Vrx;

class CalibrationPage : public QObject {
    Q_OBJECT

public:
    // Texts of the window's translation component by key ("IDS_107").
    using TextLookup = std::function<QString(const QString& key)>;

    // The most log entries a module is asked for; a larger count is reported, not asked.
    static constexpr int MaxLogEntries = 65535;
    // Added to the module number in the tag of a coefficient action's last query.
    static constexpr int LastQuery = 128;

    // Dialogs and message boxes are shown over `window`.
    CalibrationPage(Vrx& protocol, const ModuleMap& modules, Reporter& reporter,
                    const CalibrationPageControls& controls, QWidget* window, TextLookup text,
                    QObject* parent = nullptr);

    // Read the log; delete it (after asking); read the coefficients into a backup file; write a backup
    // file back. Without a connected instrument, and while another action runs, each does nothing.
    void ClbLogReadBtnClick();
    void ClbLogDeleteBtnClick();
    void ClbCoefReadBtnClick();
    void ClbCoefWriteBtnClick();

    // Reply handlers; the tag is the module number (plus LastQuery on a coefficient action's last query).
    void OnGetLogCount(int status, QByteArray& reply, int tag);
    void OnGetLogAt(int status, QByteArray& reply, int tag);
    void OnClearLog(int status, QByteArray& reply, int tag);
    void OnGetAllCoef(int status, QByteArray& reply, int tag);
    void OnSetAllCoef(int status, QByteArray& reply, int tag);

    // The module number right-aligned in two characters, then ": ".
    static QString ModulePrefix(unsigned module);

    bool Busy() const { return m_action != Action::None; }
    // The backup being built, or the file being restored.
    const QStringList& AllCoefList() const { return m_allCoefList; }

private:
    enum class Action { None, LogRead, LogDelete, Backup, Restore };
    using Handler = void (CalibrationPage::*)(int, QByteArray&, int);

    bool Begin(Action action);
    // The handlers of a query of the running action.
    std::function<void(int, QByteArray&, int)> Reply(Handler handler);
    std::function<void(int)> Drop();
    void Dropped(int tag);
    // One query of the action has its outcome; the last one ends the action.
    void Settled();
    void Finish();
    void End();
    void OfferBackup();
    void SaveBackup(const QStringList& lines);
    // Loads the restore file into the list; false (and told) when it cannot be read.
    bool LoadRestoreFile(const QString& fileName);
    bool HeaderFits() const;
    void SendRestoreLines();

    // Reports a failed query (the time-out and error message is 37) in a box, unless `box` is false,
    // and as a line of the page; false for status 0.
    bool Failed(int status, int module, const QByteArray& reply, bool box = true);
    void AddLine(const QString& line);
    void Heading(const char* key);
    // The connected instrument's serial number.
    QString InstrumentSerial() const;
    // A question runs a nested event loop: true (and the user told) when the instrument asked about was
    // disconnected meanwhile, another one perhaps connected in its place (`asked`: the engine's
    // DeviceChanges when the question was asked). Nothing the user agreed to for one goes to another.
    bool ConnectionChangedSince(uint64_t asked);

    Vrx& m_protocol;
    const ModuleMap& m_modules;
    Reporter& m_reporter;
    // The buttons, disabled while an action runs.
    std::vector<QWidget*> Buttons() const;

    CalibrationPageControls m_controls;
    QWidget* m_window;
    TextLookup m_text;

    QStringList m_allCoefList;
    Action m_action = Action::None;
    unsigned m_actionId = 0;
    int m_outstanding = 0;
    // The action lost replies: a backup is offered with a warning.
    bool m_incomplete = false;
    // The engine ended its queue, and that was told: the drops that follow say nothing more.
    bool m_cutShortTold = false;
};
