/*
 * Shows the settings of one channel of a chosen module, fetches them from the instrument when they
 * are not cached yet, and writes edited settings back. Each module gets a tab; the tab and the
 * channel list pick m_optModule and m_optChannel. The cached ModuleChannel (a kvlu or kvli
 * variant) for that pair is shown in the page's controls and stored back from them before the
 * choice changes. A read or a write is an action opened by Begin and closed by End; both bump
 * m_actionId, and any protocol reply or deferred confirmation is dropped unless the id it captured
 * is still current. A read queues one query per field into m_editKvlu or m_editKvli and commits
 * them to the cache only when the last query answers; a write queues one command per field, then
 * store and update commands, and afterwards reads the channel again.
 */
#include "mainwin/ModulePage.h"

#include "base/LocaleFormats.h"
#include "base/NumberParse.h"
#include "mainwin/AppStrings.h"
#include "protocol/Helper.h"
#include "protocol/Vrx.h"
#include "session/ReplyText.h"
#include "session/Reporter.h"
#include "ui/Buttons.h"
#include "ui/ComboBox.h"
#include "ui/Containers.h"
#include "ui/Edits.h"
#include "ui/KeyFilter.h"
#include "ui/Labels.h"
#include "ui/Menus.h"
#include "ui/MessageBoxQueue.h"
#include "ui/PageControl.h"
#include "ui/Ranges.h"
#include "ui/ValueListEditor.h"

#include <QCursor>
#include <QPointer>

#include <algorithm>

namespace {

// The nominal coefficients A, B and C of the standard resistance thermometers, as texts.
struct NominalSet {
    const char* a;
    const char* b;
    const char* c;
};
// Each set fills rows 2 to 4 of the sensor view, and its texts are written as they stand, without
// conversion.
constexpr NominalSet PlatinumP{"3.9690E-3", "-5.841E-7", "-4.330E-12"};
constexpr NominalSet PlatinumPt{"3.9083E-3", "-5.775E-7", "-4.183E-12"};
constexpr NominalSet Copper{"4.28E-3", "-6.2032E-7", "8.5154E-10"};
constexpr NominalSet Nickel{"5.4963E-3", "6.7556E-6", "9.2004E-9"};
// Row 1's R0 value is picked by the menu position: platinum positions 0 to 6 and 7 to 13 share
// these seven values.
constexpr const char* PlatinumR0[] = {"10", "25", "50", "100", "200", "500", "1000"};
constexpr const char* OtherR0[] = {"50", "100", "500", "1000"};
// Platinum offers two sets, PlatinumP and PlatinumPt, so its menu holds 2 × 7 = 14 items.
constexpr int PlatinumSizes = 7; // of each platinum set
constexpr int OtherSizes = 4;

// Sensor list indexes equal type codes, because FillSensorList adds the names for codes 0 upward
// in order; these three codes are compared with cbSensor's ItemIndex.
constexpr int TypePlatinum = 18;
constexpr int TypeCopper = 19;
constexpr int TypeNickel = 20;

// The thermocouple types, whose coefficient 1 may name the channel measuring the cold junction.
bool IsThermocouple(int sensorType)
{
    return sensorType >= 1 && sensorType <= 17;
}

// Any text toInt rejects, such as "" or "1.5", gives the fallback.
int IntOr(const QString& text, int fallback)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? value : fallback;
}

// Only a point counts as the decimal separator here, which is why NormalizeOptionEdits turns
// commas into points before anything is checked.
bool IsNumber(const QString& text, double& value)
{
    return TryStrToFloat(text, value, PointFormat);
}

// Decimal digits only: the text is sent to the instrument as it stands.
bool IsDecimalInteger(const QString& text, int& value)
{
    // At most nine digits are accepted, so the conversion cannot overflow an int: the largest,
    // 999999999, is below 2147483647. Signs and spaces are rejected.
    if (text.isEmpty() || text.size() > 9)
        return false;
    for (const QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    value = text.toInt();
    return true;
}

// A list's item, or no choice when the index is outside the list.
void Select(TComboBox* box, int index)
{
    box->SetItemIndex(index >= 0 && index < box->Items()->Count() ? index : -1);
}

} // namespace

ModulePage::ModulePage(const ModulePageControls& controls, Vrx& protocol, ModuleMap& modules, Reporter& reporter,
                       QObject* parent)
    : QObject(parent), m_c(controls), m_protocol(protocol), m_modules(modules), m_reporter(reporter)
{
    // Sizes the nominal name lists before any language is set, so the coefficient menu has its 14
    // or 4 items, with empty captions, until then.
    SetNominalNames({}, {}, {});
    connect(m_c.TabControl, &TTabControl::Changing, this, &ModulePage::TabControlChanging);
    connect(m_c.TabControl, &TTabControl::Change, this, &ModulePage::TabControlChange);
    connect(m_c.cbModuleChannel, &TComboBox::Change, this, &ModulePage::cbModuleChannelChange);
    connect(m_c.cbMeasMode, &TComboBox::Change, this, &ModulePage::cbMeasModeChange);
    connect(m_c.cbSensor, &TComboBox::Change, this, &ModulePage::cbSensorChange);
    connect(m_c.SetStdCoefBtn, &QPushButton::clicked, this, &ModulePage::SetStdCoefBtnClick);
    connect(m_c.ReadOptionsBtn, &QPushButton::clicked, this, &ModulePage::ReadOptionsBtnClick);
    connect(m_c.WriteOptionsBtn, &QPushButton::clicked, this, &ModulePage::WriteOptionsBtnClick);
    // Keys are filtered as they are typed; CheckFilter still validates the texts before a write.
    TKeyFilter::Install(m_c.edFilterSize, &ModulePage::IntNumberKey);
    TKeyFilter::Install(m_c.edFilterLevel, &ModulePage::FloatNumberKey);
}

// --- discovery and connection ---

void ModulePage::ShowModules(const std::vector<unsigned>& modules)
{
    // Tabs are rebuilt in the order given; ModuleAt later maps a tab index to the module at that
    // position of m_modules, so the two orders must agree.
    m_c.TabControl->Tabs()->Clear();
    for (unsigned n : modules) {
        m_c.TabControl->Tabs()->Add(AppString(17) + IntToRoman(n));
        // The first tab added is selected when none was; an empty list leaves no tabs and leaves
        // the group box as it was.
        if (m_c.TabControl->TabIndex() < 0)
            m_c.TabControl->SetTabIndex(0);
        m_c.ModuleGroupBox->SetVisible(true);
    }
}

void ModulePage::ModuleIdentified(unsigned module)
{
    // The tab's module, not its position: a module's tab stands at number - 1 only while no slot before
    // it is empty.
    if (PageActive() && module != 0 && ModuleAt(m_c.TabControl->TabIndex()) == module)
        TabControlChange();
}

// Only the view is hidden; the module map and any running action are not touched here.
void ModulePage::HideModules()
{
    m_c.ModuleGroupBox->SetVisible(false);
    m_c.TabControl->Tabs()->Clear();
}

// End() bumps the action id, so replies still queued for a read or write of the cleared modules
// are ignored.
void ModulePage::ModulesCleared()
{
    m_c.ProgressPnl->SetVisible(false);
    End();
    ClearChannelView();
    m_optModule = 0;
    m_optChannel = 0;
}

// --- the page's controls ---

void ModulePage::TabControlChanging()
{
    // Saves the leaving tab's edits into its cache before the tab changes; this is skipped while
    // an action runs.
    if (!Busy() && m_c.TabControl->TabIndex() >= 0)
        StoreChannel(m_optModule, m_optChannel);
}

void ModulePage::TabControlChange()
{
    // A running action shows its channel when it ends.
    if (Busy() || m_c.TabControl->TabIndex() < 0)
        return;
    // The channel index is kept across tabs: switching module keeps the same channel number, or 0
    // when nothing is chosen.
    m_optModule = ModuleAt(m_c.TabControl->TabIndex());
    m_optChannel = std::max(m_c.cbModuleChannel->ItemIndex(), 0);
    const ModuleKvl* module = Module(m_optModule);
    if (!module)
        return;
    const bool kvlu = module->isKvlu;
    m_c.stMeasMode->SetVisible(kvlu);
    m_c.cbMeasMode->SetVisible(kvlu);
    m_c.stSensor->SetCaption(AppString(kvlu ? 18 : 19));
    // Rebuilding the list selects item 0; the channel shown next sets the real choice.
    FillSensorList(kvlu);
    m_c.ModuleGroupBox->SetCaption(kvlu ? QStringLiteral(" Ω/mV  ") : QStringLiteral(" mA  "));
    // Shows the cached channel when it has been read, otherwise starts a read, which clears the
    // view until its replies arrive.
    ShowOrRequestChannel(m_optModule, m_optChannel);
}

void ModulePage::cbModuleChannelChange()
{
    if (Busy())
        return;
    // The previous channel's edits go into the cache before the index changes; otherwise they
    // would be lost.
    StoreChannel(m_optModule, m_optChannel);
    m_optChannel = std::max(m_c.cbModuleChannel->ItemIndex(), 0);
    ShowOrRequestChannel(m_optModule, m_optChannel);
}

void ModulePage::cbMeasModeChange()
{
    ModuleKvl* module = Module(m_optModule);
    if (!module)
        return;
    // Only a kvlu channel has a measuring mode. The mode goes straight into the cache, and
    // ShowChannel then redraws from the cache, replacing unstored edits in the filter fields and
    // coefficient rows.
    if (auto* channel = boost::get<kvlu::Channel>(&module->channels[static_cast<size_t>(m_optChannel)]))
        channel->SetMeasMode(kvlu::CheckMeasMode(m_c.cbMeasMode->ItemIndex()));
    ShowChannel(m_optModule, m_optChannel);
}

void ModulePage::cbSensorChange()
{
    ModuleKvl* module = Module(m_optModule);
    if (!module)
        return;
    ModuleChannel& channel = module->channels[static_cast<size_t>(m_optChannel)];
    const int index = m_c.cbSensor->ItemIndex();
    // The same list means sensor type for a kvlu channel and conversion function for a kvli one;
    // the redraw rebuilds the coefficient rows for the new choice.
    if (auto* kvluChannel = boost::get<kvlu::Channel>(&channel))
        kvluChannel->SetSensorType(kvlu::CheckSensorType(index));
    else
        boost::get<kvli::Channel>(channel).SetConvFunc(kvli::CheckConvFunc(index));
    ShowChannel(m_optModule, m_optChannel);
}

void ModulePage::SetStdCoefBtnClick()
{
    const int type = m_c.cbSensor->ItemIndex();
    // The nominal-coefficient menu exists only for types 18 (platinum), 19 (copper) and 20
    // (nickel).
    if (type < TypePlatinum || type > TypeNickel)
        return;
    TPopupMenu& menu = *m_c.StdCoefPopup;
    // The popup keeps the type in its tag, and each item keeps its position, for StdCoefItemClick.
    menu.SetTag(type);
    // Items of the previous popup are removed first, so the menu holds only the chosen type's
    // names.
    for (TMenuItem* item : menu.Items()) {
        menu.removeAction(item);
        item->deleteLater();
    }
    const QStringList& names = type == TypePlatinum ? m_platinumNames
                               : type == TypeCopper ? m_copperNames
                                                    : m_nickelNames;
    for (int k = 0; k < names.size(); ++k) {
        auto* item = new TMenuItem(nullptr, QString(), &menu);
        item->SetCaption(names[k]);
        // Tag k is the position StdCoefItemClick looks up: 0 to 13 for platinum, 0 to 3 for copper
        // and nickel.
        item->SetTag(k);
        connect(item, &QAction::triggered, this, [this, item] { StdCoefItemClick(item); });
    }
    menu.Popup(QCursor::pos().x(), QCursor::pos().y());
}

void ModulePage::StdCoefItemClick(TMenuItem* item)
{
    if (!item)
        return;
    const int type = m_c.StdCoefPopup->Tag();
    const int position = item->Tag();
    const char* r0 = nullptr;
    const NominalSet* set = nullptr;
    // Example: platinum position 10 is at least 7, so it takes the PlatinumPt set with R0 =
    // PlatinumR0[10 % 7] = "100"; position 3 takes PlatinumP with the same "100".
    if (type == TypePlatinum && position >= 0 && position < 2 * PlatinumSizes) {
        set = position >= PlatinumSizes ? &PlatinumPt : &PlatinumP;
        r0 = PlatinumR0[position % PlatinumSizes];
    } else if ((type == TypeCopper || type == TypeNickel) && position >= 0 && position < OtherSizes) {
        set = type == TypeCopper ? &Copper : &Nickel;
        r0 = OtherR0[position];
    } else {
        return;
    }
    // Only the view's cells change; the values reach the cache on the next StoreChannel and the
    // instrument only on a write.
    TValueListEditor& view = *m_c.SensorView;
    view.SetCells(1, 1, QString::fromLatin1(r0));
    view.SetCells(1, 2, QString::fromLatin1(set->a));
    view.SetCells(1, 3, QString::fromLatin1(set->b));
    view.SetCells(1, 4, QString::fromLatin1(set->c));
}

void ModulePage::ReadOptionsBtnClick()
{
    ReadAgain(m_optModule, m_optChannel);
}

void ModulePage::WriteOptionsBtnClick()
{
    ModuleKvl* module = Module(m_optModule);
    if (!module || Busy() || !m_protocol.IsConnected())
        return;
    // Commas become points first and the controls are then stored, so both the check and the write
    // see the cached, normalized texts.
    NormalizeOptionEdits();
    StoreChannel(m_optModule, m_optChannel);
    const ModuleChannel& channel = module->channels[static_cast<size_t>(m_optChannel)];
    const auto* kvluChannel = boost::get<kvlu::Channel>(&channel);
    const bool valid =
        kvluChannel ? CheckKvluChannel(*kvluChannel) : CheckKvliChannel(boost::get<kvli::Channel>(channel));
    if (!valid)
        return;
    // The page is locked from here on; the confirmation is answered later, outside this call.
    Begin(Action::Confirming, m_optModule, m_optChannel, kvluChannel != nullptr);
    // The deferred answer is used only while the page still exists and no Begin or End (for
    // example from ModulesCleared) has changed m_actionId.
    QPointer<ModulePage> self(this);
    const unsigned id = m_actionId;
    ShowMessageBoxDeferred(
        {AppString(5), {}, TMsgIcon::Warning, TMsgButtons::YesNo},
        [self, id](int result) {
            if (self && self->m_actionId == id)
                self->WriteConfirmed(result == mrYes);
        },
        m_c.OptionsTab ? m_c.OptionsTab->window() : nullptr);
}

bool ModulePage::IntNumberKey(QChar key)
{
    // Backspace, and the characters of Ctrl+C, Ctrl+V and Ctrl+X.
    return (key >= u'0' && key <= u'9') || key == QChar(8) || key == QChar(3) || key == QChar(22) || key == QChar(24);
}

bool ModulePage::FloatNumberKey(QChar key)
{
    // The letters e and E and both signs allow exponents such as 1.5E-3; a comma is allowed
    // because NormalizeOptionEdits converts it.
    return IntNumberKey(key) || QStringLiteral(".,eE+-").contains(key);
}

// --- showing and storing ---

void ModulePage::ShowOrRequestChannel(unsigned module, int channel)
{
    const ModuleKvl* kvl = Module(module);
    if (!kvl || channel < 0 || channel > 2)
        return;
    // chRead marks a channel filled by a completed read; ReadAgain clears it to force a new read.
    if (kvl->chRead[static_cast<size_t>(channel)])
        ShowChannel(module, channel);
    else
        RequestChannelSettings(module, channel);
}

void ModulePage::ShowChannel(unsigned module, int channel)
{
    const ModuleKvl* kvl = Module(module);
    if (!kvl || channel < 0 || channel > 2)
        return;
    const ModuleChannel& cached = kvl->channels[static_cast<size_t>(channel)];
    if (const auto* kvluChannel = boost::get<kvlu::Channel>(&cached))
        ShowKvluChannel(*kvluChannel);
    else
        ShowKvliChannel(boost::get<kvli::Channel>(cached));
}

void ModulePage::ShowKvluChannel(const kvlu::Channel& channel)
{
    // Both lists hold item indexes equal to the stored codes; a code outside a list shows no
    // choice.
    const int type = channel.GetSensorType();
    Select(m_c.cbMeasMode, channel.GetMeasMode());
    Select(m_c.cbSensor, type);
    // The nominal-coefficient button appears only for the three resistance thermometer types.
    m_c.SetStdCoefBtn->SetVisible(type >= TypePlatinum && type <= TypeNickel);
    m_c.edFilterSize->SetText(channel.filterSize);
    m_c.edFilterLevel->SetText(channel.filterLevel);
    TStrings& rows = *m_c.SensorView->Strings();
    rows.Clear();
    const NameTable names = channel.CoefNames();
    // Row i + 1 holds coefficient i as name=value; StoreKvluChannel reads the value column back
    // from the same row.
    for (int i = 0; i < channel.CoefCount(); ++i)
        rows.Add(names[i] + u'=' + channel.prm.coef[static_cast<size_t>(i)]);
    FitSensorView();
}

void ModulePage::ShowKvliChannel(const kvli::Channel& channel)
{
    m_c.SetStdCoefBtn->SetVisible(false);
    m_c.edFilterSize->SetText(channel.filterSize);
    m_c.edFilterLevel->SetText(channel.filterLevel);
    Select(m_c.cbSensor, channel.GetConvFunc());
    TStrings& rows = *m_c.SensorView->Strings();
    rows.Clear();
    // With conversion function 0 the rows stay empty, so a later store copies no coefficients and
    // the cached ones remain.
    if (channel.GetConvFunc() > 0) {
        const NameTable names = channel.CoefNames();
        for (int i = 0; i < kvli::ScaleCoefCount; ++i)
            rows.Add(names[i] + u'=' + channel.prm.coef[static_cast<size_t>(i)]);
    }
    FitSensorView();
}

void ModulePage::FitSensorView()
{
    TValueListEditor& view = *m_c.SensorView;
    // Example: a row height of 18 with 4 rows gives 18 × 4 + 4 + 3 = 79 pixels; past MaxListRows
    // the height stops growing.
    const int rows = std::min(view.RowCount(), MaxListRows);
    view.setFixedHeight(view.DefaultRowHeight() * rows + rows + 3);
}

void ModulePage::StoreChannel(unsigned module, int channel)
{
    ModuleKvl* kvl = Module(module);
    if (!kvl || channel < 0 || channel > 2)
        return;
    ModuleChannel& cached = kvl->channels[static_cast<size_t>(channel)];
    if (auto* kvluChannel = boost::get<kvlu::Channel>(&cached))
        StoreKvluChannel(*kvluChannel);
    else
        StoreKvliChannel(boost::get<kvli::Channel>(cached));
}

void ModulePage::StoreKvluChannel(kvlu::Channel& channel)
{
    channel.SetMeasMode(kvlu::CheckMeasMode(m_c.cbMeasMode->ItemIndex()));
    channel.SetSensorType(kvlu::CheckSensorType(m_c.cbSensor->ItemIndex()));
    channel.filterLevel = m_c.edFilterLevel->Text();
    channel.filterSize = m_c.edFilterSize->Text();
    // The row count bounds the copy, so when there are fewer rows the remaining cached
    // coefficients keep their values; Cells(1, row) is the value column, with rows counted from 1.
    const int rows = std::min(m_c.SensorView->Strings()->Count(), kvlu::MaxCoefCount);
    for (int i = 0; i < rows; ++i)
        channel.prm.coef[static_cast<size_t>(i)] = m_c.SensorView->Cells(1, i + 1);
}

void ModulePage::StoreKvliChannel(kvli::Channel& channel)
{
    channel.SetConvFunc(kvli::CheckConvFunc(m_c.cbSensor->ItemIndex()));
    channel.filterLevel = m_c.edFilterLevel->Text();
    channel.filterSize = m_c.edFilterSize->Text();
    const int rows = std::min(m_c.SensorView->Strings()->Count(), kvli::ScaleCoefCount);
    for (int i = 0; i < rows; ++i)
        channel.prm.coef[static_cast<size_t>(i)] = m_c.SensorView->Cells(1, i + 1);
}

void ModulePage::FillSensorList(bool kvlu)
{
    QStringList names;
    if (kvlu) {
        // The names are added in code order, so an item index is the type or function code itself.
        for (int type = 0; type < kvlu::SensorTypeCount; ++type)
            names << kvlu::SensorName(type);
    } else {
        for (int function = 0; function < kvli::ConvFuncCount; ++function)
            names << kvli::ConvFuncName(function);
    }
    m_c.cbSensor->Items()->Assign(names);
    m_c.cbSensor->SetItemIndex(0);
}

void ModulePage::ClearChannelView()
{
    m_c.cbMeasMode->SetItemIndex(-1);
    m_c.cbSensor->SetItemIndex(-1);
    m_c.SensorView->Strings()->Clear();
    m_c.edFilterSize->SetText(QString());
    m_c.edFilterLevel->SetText(QString());
    // The edit buffers start again from defaults, so a field whose query fails keeps its default
    // rather than another channel's value.
    m_editKvlu = kvlu::Channel();
    m_editKvli = kvli::Channel();
}

// --- reading ---

void ModulePage::ReadAgain(unsigned module, int channel)
{
    ModuleKvl* kvl = Module(module);
    if (!kvl || channel < 0 || channel > 2 || Busy())
        return;
    // Clearing chRead first means a failed read leaves the channel unread, so choosing it later
    // asks the instrument again.
    kvl->chRead[static_cast<size_t>(channel)] = false;
    RequestChannelSettings(module, channel);
}

void ModulePage::RequestChannelSettings(unsigned module, int channel)
{
    const ModuleKvl* kvl = Module(module);
    // Without an instrument nothing could be asked, and nothing would ever answer.
    if (!kvl || channel < 0 || channel > 2 || Busy() || !m_protocol.IsConnected())
        return;
    const bool kvlu = kvl->isKvlu;
    // Begin must come before HandlersOfTheAction, because the handlers capture the new m_actionId.
    Begin(Action::Reading, module, channel, kvlu);
    ClearChannelView();
    const auto [onReply, onDrop] = HandlersOfTheAction(&ModulePage::OnGetChannelSetting, &ModulePage::ReadDropped);
    const unsigned m = module;
    // Channels are numbered from 1 on the wire, so index 0 is channel 1.
    const unsigned c = static_cast<unsigned>(channel) + 1;
    // The order matters: the sensor type is queued before the coefficients and tcold because
    // ReadField uses it to handle them, and filter size is queued last because its reply completes
    // the read.
    if (kvlu)
        m_protocol.GetFunc(m, c, onReply, TagMode, onDrop);
    m_protocol.GetSensType(m, c, onReply, TagSensorType, onDrop);
    m_protocol.GetFilterLevel(m, c, onReply, TagFilterLevel, onDrop);
    const unsigned coefs = kvlu ? kvlu::MaxCoefCount : kvli::ScaleCoefCount;
    for (unsigned i = 1; i <= coefs; ++i)
        m_protocol.GetCoef(m, c, i, onReply, static_cast<int>(i) + TagFirstCoef - 1, onDrop);
    // Tcold is queued after the coefficients, so a valid cold-junction channel replaces the number
    // read for coefficient 1.
    m_protocol.GetTcold(m, c, onReply, TagTcold, onDrop);
    m_protocol.GetFilterSize(m, c, onReply, TagFilterSize, onDrop);
}

void ModulePage::OnGetChannelSetting(int status, QByteArray& reply, int tag)
{
    // Replies that arrive during a confirmation or a write, or after End, are ignored.
    if (m_action != Action::Reading)
        return;
    if (m_reporter.ReportReplyError(status, 20, 21, reply)) {
        // A time-out or a failed write ends the read unfinished: the engine has dropped the queries behind
        // it. A query the instrument refused leaves its field cleared and the read goes on; when it was the
        // last one, the read completes with it, as after any other refusal.
        if (status != Vrx::DeviceError)
            return EndRead(false);
        if (tag == TagFilterSize)
            EndRead(true);
        return;
    }
    const QString text = StrippedReply(reply);
    QStringList fields;
    SplitDelimited(QLatin1Char(','), text, fields, false);
    ReadField(tag, fields, text);
    if (tag == TagFilterSize)
        EndRead(true);
}

void ModulePage::ReadField(int tag, const QStringList& fields, const QString& reply)
{
    // Field 0 echoes the query; the value is field 1 (and 2). A reply without them is logged and leaves
    // the field at its cleared value.
    const bool hasValue = fields.size() > 1;
    const QString value = hasValue ? fields[1] : QString();
    const auto noField = [&](const char* query) {
        m_reporter.WriteLogError(QStringLiteral("'%1?' query error: ").arg(QLatin1String(query)) + QuotedText(reply));
    };
    QString& filterSize = m_actionKvlu ? m_editKvlu.filterSize : m_editKvli.filterSize;
    QString& filterLevel = m_actionKvlu ? m_editKvlu.filterLevel : m_editKvli.filterLevel;
    switch (tag) {
    case TagMode: {
        int mode = -1;
        if (!hasValue) {
            noField("sens:func");
        } else {
            const QString name = value.toLower();
            // The match ignores case: "V" gives 0, "R1" gives 1, "R2" gives 2, and anything else
            // gives −1 before CheckMeasMode.
            mode = name == u"v" ? 0 : name == u"r1" ? 1 : name == u"r2" ? 2 : -1;
        }
        m_editKvlu.SetMeasMode(kvlu::CheckMeasMode(mode));
        return;
    }
    case TagSensorType: {
        if (!hasValue)
            noField("mem:sens:type");
        // A missing or non-integer type gives −1 before CheckSensorType or CheckConvFunc.
        const int type = hasValue ? IntOr(value, -1) : -1;
        if (m_actionKvlu)
            m_editKvlu.SetSensorType(kvlu::CheckSensorType(type));
        else
            m_editKvli.SetConvFunc(kvli::CheckConvFunc(type));
        return;
    }
    case TagFilterLevel:
        if (!hasValue)
            noField("sens:filter:level");
        // A missing level is formatted from 0.
        filterLevel = FilterValueToStr(hasValue ? StrToDouble(value, PointFormat) : 0.0, 1);
        return;
    case TagTcold: {
        // Tcold needs two values, module and channel; a shorter reply changes nothing.
        if (fields.size() < 3) {
            noField("tcold");
            return;
        }
        const int module = IntOr(fields[1], 0);
        const int channel = IntOr(fields[2], 0);
        // Only a thermocouple on a kvlu channel, with module 1 to 4 and channel 1 to 3, gets
        // coefficient 1 replaced by the reference's channel name; a reply such as 0,0 keeps the
        // coefficient read earlier.
        if (m_actionKvlu && IsThermocouple(m_editKvlu.GetSensorType()) && module >= 1 && module <= 4 && channel >= 1 &&
            channel <= 3)
            m_editKvlu.prm.coef[0] = ChannelName(static_cast<unsigned>(module), static_cast<unsigned>(channel));
        return;
    }
    case TagFilterSize:
        if (!hasValue)
            noField("sens:filter:size");
        filterSize = FilterValueToStr(hasValue ? IntOr(value, 0) : 0, 0);
        return;
    default:
        break;
    }
    // Example: coefficient 3 was queued with tag TagFirstCoef + 2, giving index 2. Tags below
    // TagFirstCoef that no case matched are ignored.
    const int index = tag - TagFirstCoef;
    if (index < 0)
        return;
    if (!hasValue)
        return noField("mem:sens:coef");
    const double number = StrToDouble(value, PointFormat);
    // Indexes beyond the channel kind's coefficient count are dropped; the kvlu text depends on
    // the sensor type read before.
    if (m_actionKvlu && index < kvlu::MaxCoefCount)
        m_editKvlu.prm.coef[static_cast<size_t>(index)] = kvlu::CoefToStr(m_editKvlu.GetSensorType(), index, number);
    else if (!m_actionKvlu && index < kvli::ScaleCoefCount)
        m_editKvli.prm.coef[static_cast<size_t>(index)] = kvli::CoefToStr(number);
}

void ModulePage::EndRead(bool complete)
{
    const unsigned module = m_actionModule;
    const int channel = m_actionChannel;
    const bool kvlu = m_actionKvlu;
    End();
    ModuleKvl* kvl = Module(module);
    // A module whose identity changed its kind meanwhile keeps its fresh channels.
    if (complete && kvl && kvl->isKvlu == kvlu) {
        // A complete read replaces the whole cached channel with the edit buffer and marks it
        // read; an incomplete one leaves the cache as it was.
        kvl->channels[static_cast<size_t>(channel)] = kvlu ? ModuleChannel(m_editKvlu) : ModuleChannel(m_editKvli);
        kvl->chRead[static_cast<size_t>(channel)] = true;
    }
    // The view, cleared when the read began, is refilled only if the user is still on that
    // channel; otherwise the values appear when the channel is chosen.
    if (module == m_optModule && channel == m_optChannel)
        ShowChannel(module, channel);
}

void ModulePage::ReadDropped()
{
    // The read counts as failed, so the cache keeps its previous channel.
    m_reporter.ShowMessage(20);
    m_reporter.WriteLogError(AppString(20));
    EndRead(false);
}

// --- writing ---

void ModulePage::NormalizeOptionEdits()
{
    // Filter size is not converted, because it must be digits only.
    m_c.edFilterLevel->SetText(CommaToPoint(m_c.edFilterLevel->Text()));
    TValueListEditor& view = *m_c.SensorView;
    for (int row = 1; row <= view.Strings()->Count(); ++row)
        view.SetCells(1, row, CommaToPoint(view.Cells(1, row)));
}

bool ModulePage::CheckFilter(const QString& size, const QString& level) const
{
    double threshold = 0;
    // The level must be a number of at least 0, and the size an integer from 1 to 100 written in
    // digits: "08" passes as 8, while "+8" fails.
    if (!IsNumber(level, threshold) || threshold < 0) {
        m_reporter.ShowMessage(24);
        return false;
    }
    int length = 0;
    if (!IsDecimalInteger(size, length) || length < 1 || length > 100) {
        m_reporter.ShowMessage(25);
        return false;
    }
    return true;
}

bool ModulePage::CheckKvluChannel(const kvlu::Channel& channel)
{
    // The checks run in order and stop at the first failure, so only one message is shown.
    if (channel.GetMeasMode() == -1) {
        m_reporter.ShowMessage(22);
        return false;
    }
    if (channel.GetSensorType() == -1) {
        m_reporter.ShowMessage(23);
        return false;
    }
    if (!CheckFilter(channel.filterSize, channel.filterLevel))
        return false;
    if (!CheckKvluCoefs(channel)) {
        m_reporter.ShowMessage(26);
        return false;
    }
    return true;
}

bool ModulePage::CheckKvliChannel(const kvli::Channel& channel)
{
    if (channel.GetConvFunc() == -1) {
        m_reporter.ShowMessage(27);
        return false;
    }
    if (!CheckFilter(channel.filterSize, channel.filterLevel))
        return false;
    if (!CheckKvliCoefs(channel)) {
        m_reporter.ShowMessage(26);
        return false;
    }
    return true;
}

bool ModulePage::CheckKvluCoefs(const kvlu::Channel& channel) const
{
    for (int i = 0; i < channel.CoefCount(); ++i) {
        const QString& text = channel.prm.coef[static_cast<size_t>(i)];
        // Only a thermocouple's coefficient 1 may name its cold-junction channel instead.
        unsigned module = 0;
        unsigned reference = 0;
        if (i == 0 && IsThermocouple(channel.GetSensorType()) && ParseChannelName(text, module, reference))
            continue;
        double value = 0;
        if (!IsNumber(text, value))
            return false;
    }
    return true;
}

bool ModulePage::CheckKvliCoefs(const kvli::Channel& channel) const
{
    // Every entry of the coefficient array must parse as a number, not only the rows shown; value
    // is scratch.
    double value = 0;
    return std::all_of(channel.prm.coef.begin(), channel.prm.coef.end(),
                       [&](const QString& text) { return IsNumber(text, value); });
}

void ModulePage::WriteConfirmed(bool yes)
{
    const ModuleKvl* module = Module(m_actionModule);
    // A "No" answer, a module that is gone or has changed kind since the check, or a lost
    // connection ends the action with nothing sent.
    if (!yes || !module || module->isKvlu != m_actionKvlu || !m_protocol.IsConnected())
        return End();
    // The action id stays as it is: the confirmation's Begin set it, so the write's handlers
    // capture the same id.
    m_action = Action::Writing;
    m_writeOk = true;
    // The progress bar is later set to the tag of each command as it is answered.
    m_c.QueryProgress->SetPosition(0);
    m_c.ProgressPnl->SetVisible(true);
    QueueWrite(*module);
}

void ModulePage::QueueWrite(const ModuleKvl& module)
{
    const auto [onReply, onDrop] = HandlersOfTheAction(&ModulePage::OnSetChannelSetting, &ModulePage::WriteDropped);
    const unsigned m = m_actionModule;
    const unsigned c = static_cast<unsigned>(m_actionChannel) + 1;
    const ModuleChannel& cached = module.channels[static_cast<size_t>(m_actionChannel)];
    if (const auto* channel = boost::get<kvlu::Channel>(&cached)) {
        const int type = channel->GetSensorType();
        // The measuring mode is sent by its name; the other values are sent as the cached texts in
        // Latin-1.
        m_protocol.SetFunc(m, c, kvlu::MeasModeName(channel->GetMeasMode()).toLatin1(), onReply, TagSetMode, onDrop);
        m_protocol.SetFilterSize(m, c, channel->filterSize.toLatin1(), onReply, TagSetFilterSize, onDrop);
        m_protocol.SetFilterLevel(m, c, channel->filterLevel.toLatin1(), onReply, TagSetFilterLevel, onDrop);
        m_protocol.SetSensType(m, c, QByteArray::number(type), onReply, TagSetSensorType, onDrop);
        unsigned referenceModule = 0;
        unsigned referenceChannel = 0;
        unsigned first = 1;
        // When coefficient 1 names a cold-junction channel, that channel is sent as tcold and
        // coefficient 1 is written as 0.0 in its place, so the coefficient loop starts at 2.
        if (IsThermocouple(type) && ParseChannelName(channel->prm.coef[0], referenceModule, referenceChannel)) {
            m_protocol.SetTcold(m, c, referenceModule, referenceChannel, onReply, TagSetTcold, onDrop);
            m_protocol.SetCoef(m, c, 1, "0.0", onReply, TagSetTcold + 1, onDrop);
            first = 2;
        } else {
            // Otherwise tcold is sent as module 0, channel 0, and coefficient 1 is written with
            // the others.
            m_protocol.SetTcold(m, c, 0, 0, onReply, TagSetTcold, onDrop);
        }
        // Coefficient k uses tag k + 6 here (k + 4 for kvli), and that tag also becomes the
        // progress position.
        for (unsigned k = first; k <= static_cast<unsigned>(channel->CoefCount()); ++k)
            m_protocol.SetCoef(m, c, k, channel->prm.coef[k - 1].toLatin1(), onReply, static_cast<int>(k) + 6, onDrop);
    } else {
        const auto& scaling = boost::get<kvli::Channel>(cached);
        m_protocol.SetFilterSize(m, c, scaling.filterSize.toLatin1(), onReply, TagSetFilterSize, onDrop);
        m_protocol.SetFilterLevel(m, c, scaling.filterLevel.toLatin1(), onReply, TagSetFilterLevel, onDrop);
        m_protocol.SetSensType(m, c, QByteArray::number(scaling.GetConvFunc()), onReply, TagSetSensorType, onDrop);
        for (unsigned k = 1; k <= kvli::ScaleCoefCount; ++k)
            m_protocol.SetCoef(m, c, k, scaling.prm.coef[k - 1].toLatin1(), onReply, static_cast<int>(k) + 4, onDrop);
    }
    // The store and update commands close the queue after every field; the update's reply ends the
    // write.
    m_protocol.MemStore(m, 3, onReply, TagStore, onDrop);
    m_protocol.Updc(onReply, TagUpdate, onDrop);
}

void ModulePage::OnSetChannelSetting(int status, QByteArray& reply, int tag)
{
    if (m_action != Action::Writing)
        return;
    if (m_reporter.ReportReplyError(status, 28, 29, reply)) {
        // A refused command is no success, whatever follows it. A time-out or a failed write ends the
        // write: the engine has dropped the commands behind it, and nothing is read again.
        m_writeOk = false;
        if (status != Vrx::DeviceError)
            return EndWrite();
    } else {
        // Progress follows the tag of each accepted command; a reply that lacks "ok" in any case
        // still marks the write as failed.
        m_c.QueryProgress->SetPosition(tag);
        if (!reply.toLower().contains("ok"))
            m_writeOk = false;
    }
    // Only the update's reply, queued last, finishes the write; a refused update reaches this
    // point too.
    if (tag != TagUpdate)
        return;
    const unsigned module = m_actionModule;
    const int channel = m_actionChannel;
    // The action's fields are copied before EndWrite bumps the id. ReadAgain then fetches what the
    // instrument kept, so the view shows the stored values whether or not the write succeeded.
    const bool ok = m_writeOk;
    EndWrite();
    if (!ok)
        m_reporter.ShowMessage(30);
    ReadAgain(module, channel);
}

void ModulePage::EndWrite()
{
    m_c.ProgressPnl->SetVisible(false);
    End();
}

void ModulePage::WriteDropped()
{
    m_writeOk = false;
    m_reporter.ShowMessage(28);
    m_reporter.WriteLogError(AppString(28));
    EndWrite();
}

// --- helpers ---

void ModulePage::SetNominalNames(const QStringList& platinum, const QStringList& copper, const QStringList& nickel)
{
    // Example: three copper names are padded with one empty name, and six are cut to four.
    const auto sized = [](QStringList names, int size) {
        names = names.mid(0, size);
        while (names.size() < size)
            names << QString();
        return names;
    };
    m_platinumNames = sized(platinum, PlatinumSizes);
    // Platinum gets 7 given names and then 7 "Pt"+R0 names such as "Pt100", which match positions
    // 7 to 13, the PlatinumPt set.
    for (const char* r0 : PlatinumR0)
        m_platinumNames << QStringLiteral("Pt") + QLatin1String(r0);
    m_copperNames = sized(copper, OtherSizes);
    m_nickelNames = sized(nickel, OtherSizes);
}

ModuleKvl* ModulePage::Module(unsigned number)
{
    // Looking up never creates an entry, for number 0 (no module chosen) or any other.
    const auto found = m_modules.find(number);
    return found == m_modules.end() ? nullptr : &found->second;
}

unsigned ModulePage::ModuleAt(int index) const
{
    // Tab index i maps to the i-th key in the map's iteration order; an index out of range gives
    // 0, which callers treat as no module.
    if (index < 0 || index >= static_cast<int>(m_modules.size()))
        return 0;
    return std::next(m_modules.begin(), index)->first;
}

bool ModulePage::PageActive() const
{
    // Without an options tab, or with another page active, the page counts as hidden.
    const TPageControl* pages = m_c.OptionsTab ? m_c.OptionsTab->PageControl() : nullptr;
    return pages && pages->ActivePage() == m_c.OptionsTab;
}

ModulePage::ActionHandlers ModulePage::HandlersOfTheAction(void (ModulePage::*reply)(int, QByteArray&, int),
                                                           void (ModulePage::*dropped)())
{
    // The id is captured now; each handler calls its member only if no Begin or End has run since,
    // and the dropped handler ignores its int.
    const unsigned id = m_actionId;
    return {[this, id, reply](int status, QByteArray& text, int tag) {
                if (id == m_actionId)
                    (this->*reply)(status, text, tag);
            },
            [this, id, dropped](int) {
                if (id == m_actionId)
                    (this->*dropped)();
            }};
}

void ModulePage::Begin(Action action, unsigned module, int channel, bool kvlu)
{
    // Bumping the id orphans every reply and confirmation of an earlier action.
    ++m_actionId;
    m_action = action;
    m_actionModule = module;
    m_actionChannel = channel;
    m_actionKvlu = kvlu;
    Lock(true);
}

void ModulePage::End()
{
    // End bumps the id too, so late replies of the ended action are ignored.
    ++m_actionId;
    m_action = Action::None;
    Lock(false);
}

void ModulePage::Lock(bool busy)
{
    // While busy, the user cannot change module or channel or start another read or write; the
    // sensor list and the edits stay enabled.
    m_c.TabControl->SetEnabled(!busy);
    m_c.cbModuleChannel->SetEnabled(!busy);
    m_c.ReadOptionsBtn->SetEnabled(!busy);
    m_c.WriteOptionsBtn->SetEnabled(!busy);
}
