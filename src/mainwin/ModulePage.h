#pragma once
// The module settings page: one channel of one measuring module read from the instrument, shown, edited,
// checked and written back. The page keeps the module tabs in step with the discovered modules, shows a
// channel from the module map's cache once it has been read, and otherwise reads it: a fixed series of
// queries whose replies fill a staging channel that a complete read copies into the cache. A write sends
// the page's settings, the module's store command and the instrument's update command, then reads the
// channel again.
//
// One action runs at a time: while a read, the write's question or a write runs, the module tabs, the
// channel list and the read and write buttons are disabled. Every action ends, also when the engine
// drops its queries because one before them failed or the instrument went away; the page then says so
// and is enabled again. The page handles its controls' events itself.

#include "mainwin/ModulePageControls.h"
#include "protocol/Kvldef.h"
#include "session/Connection.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QChar;
class Reporter;
class TMenuItem;
class Vrx;

class ModulePage : public QObject {
    Q_OBJECT

public:
    // Tags of the read queries; coefficient i (1..14) is read with tag i + 5.
    enum ReadTag : int { TagMode = 0, TagSensorType = 2, TagFilterLevel = 3, TagTcold = 4, TagFilterSize = 5 };
    static constexpr int TagFirstCoef = 6;
    // Tags of the write commands. A kvlu module's coefficient k goes with tag k + 6 (coefficient 1 set to
    // "0.0" beside a cold-junction channel with tag 6), a kvli module's with tag k + 4.
    enum WriteTag : int {
        TagSetMode = 1,
        TagSetFilterSize = 2,
        TagSetFilterLevel = 3,
        TagSetSensorType = 4,
        TagSetTcold = 5,
        TagStore = 25,
        TagUpdate = 30,
    };
    // The coefficient list is never taller than this many rows, its title row included.
    static constexpr int MaxListRows = 12;

    ModulePage(const ModulePageControls& controls, Vrx& protocol, ModuleMap& modules, Reporter& reporter,
               QObject* parent = nullptr);

    // --- what discovery and the connection tell the page ---
    // One tab per module (ascending), the first one chosen, the module box shown when there is a module.
    void ShowModules(const std::vector<unsigned>& modules);
    // The identity of a module arrived: the page shows it anew when it is the active page showing it.
    void ModuleIdentified(unsigned module);
    // The instrument is gone: no tabs, the module box hidden.
    void HideModules();
    // The modules are forgotten: any action ends silently, the channel view and the staging channels are
    // cleared, no module is chosen.
    void ModulesCleared();

    // --- events of the page's controls ---
    void TabControlChanging();
    void TabControlChange();
    void cbModuleChannelChange();
    void cbMeasModeChange();
    void cbSensorChange();
    void SetStdCoefBtnClick();
    void StdCoefItemClick(TMenuItem* item);
    void ReadOptionsBtnClick();
    void WriteOptionsBtnClick();
    // Key rules of the filter length (digits) and the filter threshold (a number's characters); Backspace
    // and the clipboard keys' control characters pass both.
    static bool IntNumberKey(QChar key);
    static bool FloatNumberKey(QChar key);

    // --- showing and storing a channel (module number, channel index 0..2) ---
    void ShowOrRequestChannel(unsigned module, int channel);
    void ShowChannel(unsigned module, int channel);
    void ShowKvluChannel(const kvlu::Channel& channel);
    void ShowKvliChannel(const kvli::Channel& channel);
    void StoreChannel(unsigned module, int channel);
    void StoreKvluChannel(kvlu::Channel& channel);
    void StoreKvliChannel(kvli::Channel& channel);
    void FillSensorList(bool kvlu);
    void ClearChannelView();

    // --- reading and writing ---
    void RequestChannelSettings(unsigned module, int channel);
    void NormalizeOptionEdits();
    // Show the first failure in a message box and return false.
    bool CheckKvluChannel(const kvlu::Channel& channel);
    bool CheckKvliChannel(const kvli::Channel& channel);
    bool CheckKvluCoefs(const kvlu::Channel& channel) const;
    bool CheckKvliCoefs(const kvli::Channel& channel) const;
    void OnGetChannelSetting(int status, QByteArray& reply, int tag);
    void OnSetChannelSetting(int status, QByteArray& reply, int tag);

    // The captions of the nominal sensor menu: the seven "P" platinum sensors (the "Pt" ones read the
    // same in every language), the four copper and the four nickel sensors.
    void SetNominalNames(const QStringList& platinum, const QStringList& copper, const QStringList& nickel);

    unsigned OptModule() const { return m_optModule; }
    int OptChannel() const { return m_optChannel; }
    const kvlu::Channel& EditKvlu() const { return m_editKvlu; }
    bool Busy() const { return m_action != Action::None; }
    bool Reading() const { return m_action == Action::Reading; }
    bool Writing() const { return m_action == Action::Writing; }

private:
    enum class Action { None, Reading, Confirming, Writing };

    ModuleKvl* Module(unsigned number);
    // The module of tab `index`, counted in ascending module numbers; 0 when none.
    unsigned ModuleAt(int index) const;
    bool PageActive() const;
    struct ActionHandlers {
        std::function<void(int, QByteArray&, int)> reply;
        std::function<void(int)> dropped;
    };
    // The handlers of the running action's queries: what comes after the action ended is ignored.
    ActionHandlers HandlersOfTheAction(void (ModulePage::*reply)(int, QByteArray&, int), void (ModulePage::*dropped)());
    void Begin(Action action, unsigned module, int channel, bool kvlu);
    // Ends the running action: its late callbacks are ignored, the controls enabled again.
    void End();
    void Lock(bool busy);
    // Clears the channel's read flag and reads it.
    void ReadAgain(unsigned module, int channel);
    void ReadField(int tag, const QStringList& fields, const QString& reply);
    void EndRead(bool complete);
    void ReadDropped();
    void WriteConfirmed(bool yes);
    void QueueWrite(const ModuleKvl& module);
    void EndWrite();
    void WriteDropped();
    bool CheckFilter(const QString& size, const QString& level) const;
    void FitSensorView();

    ModulePageControls m_c;
    Vrx& m_protocol;
    ModuleMap& m_modules;
    Reporter& m_reporter;

    unsigned m_optModule = 0;
    int m_optChannel = 0;
    kvlu::Channel m_editKvlu;
    kvli::Channel m_editKvli;

    Action m_action = Action::None;
    // Tells the callbacks of an ended action from those of the running one.
    unsigned m_actionId = 0;
    unsigned m_actionModule = 0;
    int m_actionChannel = 0;
    bool m_actionKvlu = true;
    // No reply of the running write has said otherwise.
    bool m_writeOk = true;

    QStringList m_platinumNames;
    QStringList m_copperNames;
    QStringList m_nickelNames;
};
