/*
 * Builds the settings dialog in code with fixed geometry and takes its texts from the stored
 * translation data. It edits an AppSettings only while the modal loop of EditSettings runs.
 * Showing the dialog loads the controls from the values, and OK converts the texts through
 * PollTimeFromText and SaveTimeFromText and writes the results back. The global SettingsFrm points
 * at the newest dialog until that dialog is destroyed.
 */
#include "mainwin/SettingsForm.h"

#include "base/NumberParse.h"
#include "i18n/StoredTranslation.h"
#include "i18n/TranslationComponents.h"
#include "mainwin/StoredTexts.h"
#include "session/ProgramSettings.h"
#include "ui/Buttons.h"
#include "ui/ClassRegistry.h"
#include "ui/DialogService.h"
#include "ui/Edits.h"
#include "ui/KeyFilter.h"
#include "ui/Labels.h"

#include <QKeyEvent>

#include <algorithm>

TSettingsFrm* SettingsFrm = nullptr;

int PollTimeFromText(const QString& text)
{
    // Example: an empty or non-numeric text gives 1000, 50 gives 1000, and 250000 gives 100000.
    return std::clamp(StrToIntDef(text, 1000), 1000, 100000);
}

int SaveTimeFromText(const QString& text)
{
    qsizetype i = 0;
    const bool negative = i < text.size() && text[i] == u'-';
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        ++i;
    int value = 0;
    // Parsing stops at the first non-digit. Examples: 12abc gives 12, -5 gives 1, and 90 gives 60.
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
        value = std::min(value * 10 + (text[i].unicode() - u'0'), 1000); // far beyond the limit is enough
    return std::clamp(negative ? -value : value, 1, 60);
}

TSettingsFrm::TSettingsFrm(QWidget* parent) : TDialogForm(QStringLiteral("SettingsFrm"), parent)
{
    ClassRegistry::RegisterClass(&TSettingsFrm::staticMetaObject);
    // All components are created between BeginLoading and EndLoading, before the stored texts are
    // applied to them.
    BeginLoading();
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    // Fixed places: the Russian texts move the autosave period and its label to the right.
    setFixedSize(330, 190);
    Label1 = new TLabel(this, QStringLiteral("Label1"), this);
    Label1->setGeometry(8, 19, 130, 17);
    edPollingTime = new TEdit(this, QStringLiteral("edPollingTime"), this);
    edPollingTime->setGeometry(145, 16, 90, 23);
    cbLogging = new TCheckBox(this, QStringLiteral("cbLogging"), this);
    cbLogging->setGeometry(8, 52, 300, 19);
    cbDetailLog = new TCheckBox(this, QStringLiteral("cbDetailLog"), this);
    cbDetailLog->setGeometry(28, 76, 280, 19);
    cbAutosave = new TCheckBox(this, QStringLiteral("cbAutosave"), this);
    cbAutosave->setGeometry(8, 109, 135, 19);
    edAutosaveTime = new TSpinEdit(this, QStringLiteral("edAutosaveTime"), this);
    edAutosaveTime->SetMinValue(1);
    edAutosaveTime->SetMaxValue(60);
    edAutosaveTime->setGeometry(145, 107, 50, 23);
    Label2 = new TLabel(this, QStringLiteral("Label2"), this);
    Label2->setGeometry(200, 110, 60, 17);
    OkBtn = new TButton(this, QStringLiteral("OkBtn"), this);
    OkBtn->setGeometry(80, 148, 80, 27);
    OkBtn->SetDefault(true);
    CancelBtn = new TButton(this, QStringLiteral("CancelBtn"), this);
    CancelBtn->setGeometry(170, 148, 80, 27);
    CancelBtn->SetModalResult(mrCancel);

    trLangLinked = new TtrLangLinked(this, QStringLiteral("trLangLinked"));
    TtrStoredProperties stored;
    // Every component, the dialog's own caption included, takes its designed text from the stored data.
    stored.ForceLangUpdate = true;
    LoadStoredTranslation(*trLangLinked, stored);
    EndLoading();
    ShowStoredTexts(
        *trLangLinked, *this,
        {"Label1", "edPollingTime", "cbLogging", "cbDetailLog", "cbAutosave", "Label2", "OkBtn", "CancelBtn"});

    connect(cbLogging, &TCheckBox::Click, this, [this] { cbLoggingClick(); });
    // The filter passes a key on only when edPollingTimeKeyPress left it non-null.
    TKeyFilter::Install(edPollingTime, [this](QChar key) {
        edPollingTimeKeyPress(key);
        return !key.isNull();
    });
    connect(OkBtn, &QPushButton::clicked, this, [this] { OkBtnClick(); });
    SettingsFrm = this;
}

TSettingsFrm::~TSettingsFrm()
{
    // A newer dialog's pointer is left alone.
    if (SettingsFrm == this)
        SettingsFrm = nullptr;
}

void TSettingsFrm::Loaded()
{
    trLangLinked->FinishLoading();
}

int TSettingsFrm::EditSettings(AppSettings& settings)
{
    m_settings = &settings;
    // Any result other than mrOk is reported as mrCancel; m_settings points at the caller's values
    // only during the modal loop.
    const int result = ShowModal() == mrOk ? mrOk : mrCancel;
    m_settings = nullptr;
    return result;
}

void TSettingsFrm::showEvent(QShowEvent* event)
{
    TDialogForm::showEvent(event);
    FormActivate();
}

void TSettingsFrm::FormActivate()
{
    // Shown outside EditSettings, the controls keep what they already show.
    if (!m_settings)
        return;
    edPollingTime->SetText(QString::number(m_settings->PollTime));
    cbLogging->SetChecked(m_settings->Log);
    cbDetailLog->SetChecked(m_settings->DetailLog);
    cbAutosave->SetChecked(m_settings->Autosave);
    edAutosaveTime->SetText(QString::number(m_settings->SaveTime));
    // Brings the detailed-logging box in line with the loaded logging tick.
    cbLoggingClick();
}

void TSettingsFrm::cbLoggingClick()
{
    cbDetailLog->SetEnabled(cbLogging->Checked());
}

void TSettingsFrm::edPollingTimeKeyPress(QChar& key)
{
    // A key is rejected by turning it into a null character.
    if (key != u'\b' && (key < u'0' || key > u'9'))
        key = QChar();
}

bool TSettingsFrm::FormShortCut(int key)
{
    if (key != Qt::Key_Escape)
        return false;
    SetModalResult(mrCancel);
    return true;
}

void TSettingsFrm::keyPressEvent(QKeyEvent* event)
{
    // Only a key without modifiers can close the dialog; modified keys go on to the base handling.
    if (event->modifiers() == Qt::NoModifier && FormShortCut(event->key()))
        return;
    TDialogForm::keyPressEvent(event);
}

void TSettingsFrm::OkBtnClick()
{
    // Without values, OK still closes the dialog with mrOk but writes nothing.
    if (m_settings) {
        m_settings->PollTime = PollTimeFromText(edPollingTime->Text());
        m_settings->Log = cbLogging->Checked();
        m_settings->DetailLog = cbDetailLog->Checked();
        m_settings->SaveTime = SaveTimeFromText(edAutosaveTime->Text());
        m_settings->Autosave = cbAutosave->Checked();
    }
    SetModalResult(mrOk);
}
