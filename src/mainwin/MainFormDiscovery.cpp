// Module discovery after a connection: module states until all are ready, the configuration, then the
// identities of the instrument and of every module.

#include "mainwin/MainForm.h"

#include "mainwin/AppStrings.h"
#include "mainwin/ReplyText.h"
#include "protocol/Helper.h"
#include "ui/Containers.h"
#include "ui/PageControl.h"
#include "ui/StatusBar.h"
#include "ui/Timer.h"

#include <QStringList>

#include <set>

namespace {

// The integer a field reads as, or -1.
int FieldNumber(const QString& field)
{
    bool ok = false;
    // For example, "3" gives 3 and "x" gives -1, so a field that is not a number never falls in
    // the module range 1 to 4.
    const int value = field.toInt(&ok);
    return ok ? value : -1;
}

} // namespace

// This first step of discovery polls the module states until the first four fields all read
// non-zero, then asks for the configuration. Timeouts are retried, and any other error fails
// discovery.
void TMainFrm::OnGetMState(int status, QByteArray& reply, int)
{
    auto again = [this] { Protocol.GetMState([this](int s, QByteArray& r, int t) { OnGetMState(s, r, t); }); };
    if (status == Vrx::Timeout) {
        // MStateTimeouts is pre-incremented across retries, so timeouts 1 to 9 retry and the tenth
        // fails discovery.
        if (++MStateTimeouts < 10)
            return again();
        WriteLogError(QStringLiteral("OnGetMState timeout"));
        MStateTimeouts = 0;
        ShowMessage(36);
        return DiscoveryFinished(Discovery::Failed);
    }
    if (status != Vrx::Ok) {
        WriteLogError(QStringLiteral("OnGetMState error: %1").arg(status));
        MStateTimeouts = 0;
        ShowMessage(36);
        return DiscoveryFinished(Discovery::Failed);
    }
    MStateTimeouts = 0;
    const QString text = StrippedReply(reply);
    WriteLog(QStringLiteral("Modules state: ") + QuotedText(text));
    QStringList fields;
    SplitDelimited(QLatin1Char(','), text, fields, false);
    // At least four fields are needed, because the loop below reads fields 0 to 3.
    if (fields.size() <= 3) {
        WriteLogError(QStringLiteral("'msta?' query error: ") + QuotedText(text));
        return DiscoveryFinished(Discovery::Failed);
    }
    // For example, "1,1,0,1" asks again because the third field is 0, while "1,1,1,1" goes on to
    // GetCfg. A field that does not parse does not count as zero, because ok is false.
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        if (fields[i].toInt(&ok) == 0 && ok)
            return again();
    }
    Protocol.GetCfg([this](int s, QByteArray& r, int t) { OnGetCfg(s, r, t); });
}

void TMainFrm::OnGetCfg(int status, QByteArray& reply, int)
{
    // Modules and tabs are cleared before the error check, so a failed configuration leaves no
    // modules behind.
    Modules.clear();
    TabControl->Tabs()->Clear();
    if (ReportReplyError(status, 10, 11, reply))
        return DiscoveryFinished(Discovery::Failed);
    auto onIdn = [this](int s, QByteArray& r, int t) { OnGetIdn(s, r, t); };
    Protocol.GetIdn(0, onIdn);
    // The count starts at 1 for the instrument's own identity (tag 0), and each module's request
    // below adds one.
    PendingIdentities = 1;

    // One tab per fitted module in ascending order, whatever order or repeats the reply has.
    QStringList fields;
    SplitDelimited(QLatin1Char(','), StrippedReply(reply), fields, false);
    // The set removes duplicates and sorts the numbers. For example, the reply "3,1,3,9" gives
    // tabs for modules 1 and 3 only, because 9 is out of range.
    std::set<unsigned> fitted;
    for (const QString& field : fields) {
        const int n = FieldNumber(field);
        if (n >= 1 && n <= 4)
            fitted.insert(static_cast<unsigned>(n));
    }
    for (unsigned n : fitted) {
        Modules[n].InitKvlu();
        TabControl->Tabs()->Add(AppString(17) + IntToRoman(n));
        // The first tab is selected only when none is selected yet.
        if (TabControl->TabIndex() < 0)
            TabControl->SetTabIndex(0);
        ModuleGroupBox->SetVisible(true);
        Protocol.GetIdn(n, onIdn);
        ++PendingIdentities;
    }
}

// The tag is the module number, with 0 meaning the instrument itself. Module replies give the
// kind, serial and version in fields 1 to 3; the instrument's reply gives serial and version in
// fields 1 and 2, plus an optional field 3 for the status bar.
void TMainFrm::OnGetIdn(int status, QByteArray& reply, int tag)
{
    if (!ReportReplyError(status, 15, 16, reply)) {
        QStringList fields;
        SplitDelimited(QLatin1Char(','), StrippedReply(reply), fields, true);
        const auto module = Modules.find(static_cast<unsigned>(tag));
        if (tag >= 1 && tag <= 4 && fields.size() > 3) {
            // A module that answers but is missing from Modules is added by operator[].
            ModuleKvl& kvl = module != Modules.end() ? module->second : Modules[static_cast<unsigned>(tag)];
            // Any kind other than "KVLU" is set up as KVLI.
            if (fields[1] == QLatin1String("KVLU"))
                kvl.InitKvlu();
            else
                kvl.InitKvli();
            kvl.serialNo = fields[2];
            kvl.version = QStringLiteral("v") + fields[3];
        } else if (tag == 0 && fields.size() > 2) {
            QString identity = QStringLiteral("Vrx    S/N: ") + fields[1] + QStringLiteral("    v") + fields[2] +
                               QStringLiteral("    ");
            if (fields.size() > 3)
                identity += fields[3];
            StatusBar->Panels(1)->SetText(identity);
        } else {
            WriteLogError(QStringLiteral("'*idn?' query error: ") + QuotedText(StrippedReply(reply)));
        }
    }
    // Every reply counts down, whether it failed or not, so discovery still ends Done when some
    // identities are missing.
    if (--PendingIdentities == 0)
        DiscoveryFinished(Discovery::Done);
}

void TMainFrm::DiscoveryFinished(Discovery outcome)
{
    // Only the first outcome of a running discovery counts; calls that arrive once the state is
    // Idle (after a disconnect) or already finished change nothing.
    if (DiscoveryState != Discovery::Running)
        return;
    DiscoveryState = outcome;
    // A resumption the connect timer could not carry out yet, because the modules were not known.
    if (OneShortConnectTimer->Tag() != 0 && !OneShortConnectTimer->Enabled())
        ResumeRecordingIfDue();
}
