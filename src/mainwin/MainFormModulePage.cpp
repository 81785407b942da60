// The main window's side of the module settings page: its components, the subject object and its
// wiring, and the page's operations as calls into the object.

#include "mainwin/MainForm.h"
#include "mainwin/ModulePage.h"
#include "ui/Buttons.h"
#include "ui/ComboBox.h"
#include "ui/Edits.h"
#include "ui/KeyFilter.h"
#include "ui/PageControl.h"

namespace {

// A key rule of the page as the filter of an edit: the handler drops a key by setting it to 0.
TKeyFilter::Rule KeyRule(TMainFrm* window, void (TMainFrm::*handler)(QChar&))
{
    return [window, handler](QChar key) {
        (window->*handler)(key);
        return !key.isNull();
    };
}

} // namespace

void TMainFrm::BuildModulePage()
{
    const ModulePageControls& c = m_modulePageControls = BuildModulePageControls(this, OptionsTab, this);
    TabControl = c.TabControl;
    ModuleGroupBox = c.ModuleGroupBox;
    StaticText1 = c.StaticText1;
    cbModuleChannel = c.cbModuleChannel;
    gbChannelSettings = c.gbChannelSettings;
    stMeasMode = c.stMeasMode;
    cbMeasMode = c.cbMeasMode;
    stSensor = c.stSensor;
    cbSensor = c.cbSensor;
    ReadOptionsBtn = c.ReadOptionsBtn;
    WriteOptionsBtn = c.WriteOptionsBtn;
    GroupBox10 = c.GroupBox10;
    StaticText13 = c.StaticText13;
    edFilterSize = c.edFilterSize;
    StaticText14 = c.StaticText14;
    edFilterLevel = c.edFilterLevel;
    ReadFParamBtn = c.ReadFParamBtn;
    WriteFParamBtn = c.WriteFParamBtn;
    StaticText16 = c.StaticText16;
    SensorView = c.SensorView;
    SetStdCoefBtn = c.SetStdCoefBtn;
    StdCoefPopup = c.StdCoefPopup;
    ProgressPnl = c.ProgressPnl;
    QueryProgress = c.QueryProgress;
}

void TMainFrm::MakeModulePage()
{
    m_modulePage = std::make_unique<ModulePage>(m_modulePageControls, m_protocol, m_modules, m_log);

    connect(TabControl, &TTabControl::Changing, this, [this](bool&) { TabControlChanging(); });
    connect(TabControl, &TTabControl::Change, this, [this] { TabControlChange(); });
    connect(cbModuleChannel, &TComboBox::Change, this, [this] { cbModuleChannelChange(); });
    connect(cbMeasMode, &TComboBox::Change, this, [this] { cbMeasModeChange(); });
    connect(cbSensor, &TComboBox::Change, this, [this] { cbSensorChange(); });
    connect(SetStdCoefBtn, &QPushButton::clicked, this, [this] { SetStdCoefBtnClick(); });
    connect(ReadOptionsBtn, &QPushButton::clicked, this, [this] { ReadOptionsBtnClick(); });
    connect(WriteOptionsBtn, &QPushButton::clicked, this, [this] { WriteOptionsBtnClick(); });
    TKeyFilter::Install(edFilterSize, KeyRule(this, &TMainFrm::IntNumberKeyPress));
    TKeyFilter::Install(edFilterLevel, KeyRule(this, &TMainFrm::FloatNumberKeyPress));

    connect(m_connection.get(), &Connection::ModuleIdentified, this,
            [this](unsigned module) { m_modulePage->ModuleIdentified(module); });
    connect(m_connection.get(), &Connection::ModulesCleared, this, [this] { m_modulePage->ModulesCleared(); });
}

unsigned TMainFrm::OptModule() const
{
    return m_modulePage->OptModule();
}

int TMainFrm::OptChannel() const
{
    return m_modulePage->OptChannel();
}

void TMainFrm::TabControlChanging()
{
    m_modulePage->TabControlChanging();
}

void TMainFrm::TabControlChange()
{
    m_modulePage->TabControlChange();
}

void TMainFrm::cbModuleChannelChange()
{
    m_modulePage->cbModuleChannelChange();
}

void TMainFrm::cbMeasModeChange()
{
    m_modulePage->cbMeasModeChange();
}

void TMainFrm::cbSensorChange()
{
    m_modulePage->cbSensorChange();
}

void TMainFrm::SetStdCoefBtnClick()
{
    m_modulePage->SetStdCoefBtnClick();
}

void TMainFrm::IntNumberKeyPress(QChar& key)
{
    if (!ModulePage::IntNumberKey(key))
        key = QChar();
}

void TMainFrm::FloatNumberKeyPress(QChar& key)
{
    if (!ModulePage::FloatNumberKey(key))
        key = QChar();
}

void TMainFrm::ShowChannel(unsigned module, int channel)
{
    m_modulePage->ShowChannel(module, channel);
}

void TMainFrm::ReadOptionsBtnClick()
{
    m_modulePage->ReadOptionsBtnClick();
}

void TMainFrm::WriteOptionsBtnClick()
{
    m_modulePage->WriteOptionsBtnClick();
}
