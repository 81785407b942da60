/*
 * Builds the thermocouple calculator window and sends its two requests to the host. Each Calculate
 * button parses the typed numbers, rewrites the input edits through EchoInput, and passes the
 * decimal-point texts to the host with the module number and a type number from 1 to 15. The
 * answer arrives later through ShowTempResult or ShowEmfResult. Each direction has its own
 * ResultInputs built over RequestInputs of its input edits. Every change of a list or an input
 * edit goes through InputChanged to both of them, so an answer that arrives after its inputs have
 * changed is dropped.
 */
#include "calc/CalcTCForm.h"

#include "base/FloatFormat.h"
#include "base/LocaleFormats.h"
#include "calc/CalculatorHost.h"
#include "calc/NumberRules.h"
#include "ui/Buttons.h"
#include "ui/ComboBox.h"
#include "ui/Edits.h"
#include "ui/Labels.h"

namespace {

// Decimals of the temperatures and of the EMFs shown.
constexpr int TempDecimals = 2;
constexpr int EmfDecimals = 3;

// The thermocouples in the order of the instrument's type numbers 1 .. 15 (А1 .. А3 with a Cyrillic А).
const char* const Thermocouples[] = {"А1", "А2", "А3", "B", "E", "J",    "K",   "L",
                                     "M",  "N",  "R",  "S", "T", "AuPt", "PtPd"};

TStaticText* Label(TCalcTCFrm* form, const char* name, const QString& caption, int x, int y, int width)
{
    auto* label = new TStaticText(form, QString::fromLatin1(name), form);
    label->SetCaption(caption);
    label->setGeometry(x, y, width, 20);
    return label;
}

// Result edits are read-only, so only edTCold, edEmf and edTemp take typing; every edit is 90 by
// 24 pixels.
TEdit* Edit(TCalcTCFrm* form, const char* name, const char* text, int x, int y, bool result)
{
    auto* edit = new TEdit(form, QString::fromLatin1(name), form);
    edit->SetText(QString::fromLatin1(text));
    edit->setGeometry(x, y, 90, 24);
    edit->SetReadOnly(result);
    return edit;
}

TButton* Button(TCalcTCFrm* form, const char* name, int x, int y)
{
    auto* button = new TButton(form, QString::fromLatin1(name), form);
    button->SetCaption(QStringLiteral("Calculate "));
    button->setGeometry(x, y, 90, 28);
    return button;
}

} // namespace

TCalcTCFrm::TCalcTCFrm(TCalculatorHost& host, QWidget* parent)
    : TCalculatorShell(host, QStringLiteral("CalcTCFrm"), parent),
      m_temperature(
          [this] {
              // The first lambda gives the texts the temperature result depends on (module, type,
              // Tcold, EMF); the second empties the shown temperature. m_emf is built the same way
              // over edTemp alone.
              return RequestInputs({edTCold, edEmf});
          },
          [this] { edCalcTemp->SetText(QString()); }),
      m_emf([this] { return RequestInputs({edTemp}); }, [this] { edCalcEmf->SetText(QString()); })
{
    SetCaption(QStringLiteral("Tcouple TEMF and temperature calculation by the connected thermometer"));
    setFixedSize(420, 200);

    StaticText8 =
        Label(this, "StaticText8", QStringLiteral("Temperature from TEMF and TEMF from temperature"), 8, 8, 400);
    stTCouple = Label(this, "stTCouple", QStringLiteral("Thermocouple"), 8, 40, 70);
    cbTCouple = new TComboBox(this, QStringLiteral("cbTCouple"), this);
    for (const char* name : Thermocouples)
        cbTCouple->Items()->Add(QStringLiteral("type ") + QString::fromUtf8(name));
    cbTCouple->SetItemIndex(0);
    cbTCouple->setGeometry(100, 36, 110, 24);
    StaticText7 = Label(this, "StaticText7", QStringLiteral("Module"), 230, 40, 60);
    cbModule = new TComboBox(this, QStringLiteral("cbModule"), this);
    cbModule->setGeometry(300, 36, 60, 24);

    StaticText1 = Label(this, "StaticText1", QStringLiteral("Tcold, \u00B0C"), 8, 72, 90);
    edTCold = Edit(this, "edTCold", "0.0", 8, 92, false);
    StaticText2 = Label(this, "StaticText2", QStringLiteral("TEMF, mV"), 106, 72, 90);
    edEmf = Edit(this, "edEmf", "0.000", 106, 92, false);
    CalcTempBtn = Button(this, "CalcTempBtn", 204, 90);
    connect(CalcTempBtn, &QPushButton::clicked, this, &TCalcTCFrm::CalcTempBtnClick);
    StaticText5 = Label(this, "StaticText5", QStringLiteral("T, \u00B0C"), 302, 72, 90);
    edCalcTemp = Edit(this, "edCalcTemp", "0.00", 302, 92, true);

    StaticText3 = Label(this, "StaticText3", QStringLiteral("T, \u00B0C"), 8, 128, 90);
    edTemp = Edit(this, "edTemp", "0.0", 8, 148, false);
    CalcEmfBtn = Button(this, "CalcEmfBtn", 204, 146);
    connect(CalcEmfBtn, &QPushButton::clicked, this, &TCalcTCFrm::CalcEmfBtnClick);
    StaticText6 = Label(this, "StaticText6", QStringLiteral("TEMF, mV"), 302, 128, 90);
    edCalcEmf = Edit(this, "edCalcEmf", "0.000", 302, 148, true);

    LoadTranslation(TtrStoredProperties{});
    // The signals are connected only after the components are built and the translation is loaded,
    // so no text set before this point reaches InputChanged.
    for (TComboBox* list : {cbTCouple, cbModule})
        connect(list, &QComboBox::currentIndexChanged, this, &TCalcTCFrm::InputChanged);
    for (TEdit* edit : {edTCold, edEmf, edTemp})
        connect(edit, &TEdit::Change, this, &TCalcTCFrm::InputChanged);
}

void TCalcTCFrm::FormActivate()
{
    // With no modules the list is empty and both buttons are disabled, so neither request can be
    // sent.
    Modules = FillModuleList(*cbModule);
    cbModule->SetItemIndex(0);
    CalcTempBtn->setEnabled(!Modules.empty());
    CalcEmfBtn->setEnabled(!Modules.empty());
    // The list may now offer other modules at the place chosen.
    InputChanged();
}

unsigned TCalcTCFrm::ThermocoupleType() const
{
    // Index 0 ("type А1") gives 1 and index 14 ("type PtPd") gives 15; with no item chosen (index
    // -1) it gives 0.
    return static_cast<unsigned>(cbTCouple->ItemIndex() + 1);
}

QString TCalcTCFrm::RequestInputs(std::initializer_list<const TEdit*> edits) const
{
    unsigned module = 0;
    // A module of 0 stands in the key when the list has no valid choice.
    QStringList inputs{QString::number(ChosenModule(*cbModule, Modules, module) ? module : 0),
                       QString::number(ThermocoupleType())};
    for (const TEdit* edit : edits)
        inputs << edit->Text();
    // Joining with NUL keeps neighbouring texts apart: the edits "1" and "23" give a different key
    // than "12" and "3".
    return inputs.join(QChar(0));
}

void TCalcTCFrm::InputChanged()
{
    m_temperature.InputsChanged();
    m_emf.InputsChanged();
}

void TCalcTCFrm::CalcTempBtnClick()
{
    m_temperature.Clear();
    // Both texts are normalized before parsing. Tcold is checked first, so when both are bad only
    // the Tcold message appears.
    const QString tcold = NormalizedNumber(edTCold->Text());
    const QString emf = NormalizedNumber(edEmf->Text());
    double tcoldValue = 0, emfValue = 0;
    if (!ParseNumber(tcold, tcoldValue)) {
        ShowMessage(AppString(31), TMsgIcon::Information);
        return;
    }
    if (!ParseNumber(emf, emfValue)) {
        ShowMessage(AppString(32), TMsgIcon::Information);
        return;
    }
    // The edits show the numbers the request carries, in the user's notation.
    const InputEcho tcoldEcho = EchoInput(tcold, tcoldValue, TempDecimals);
    const InputEcho emfEcho = EchoInput(emf, emfValue, EmfDecimals);
    edTCold->SetText(tcoldEcho.shown);
    edEmf->SetText(emfEcho.shown);
    unsigned module = 0;
    // Without a chosen module the edits are still rewritten, but no request is sent and Computed
    // is not called.
    if (!ChosenModule(*cbModule, Modules, module))
        return;
    // Computed is called after the edits are rewritten and only when a request will really go out.
    m_temperature.Computed();
    Host().CalcTemp(module, ThermocoupleType(), tcoldEcho.sent, emfEcho.sent);
}

void TCalcTCFrm::CalcEmfBtnClick()
{
    m_emf.Clear();
    const QString temperature = NormalizedNumber(edTemp->Text());
    double value = 0;
    if (!ParseNumber(temperature, value)) {
        ShowMessage(AppString(33), TMsgIcon::Information);
        return;
    }
    const InputEcho echo = EchoInput(temperature, value, TempDecimals);
    edTemp->SetText(echo.shown);
    unsigned module = 0;
    if (!ChosenModule(*cbModule, Modules, module))
        return;
    m_emf.Computed();
    Host().CalcEmf(module, ThermocoupleType(), echo.sent);
}

QString TCalcTCFrm::FormatTemp(double value)
{
    // Fixed notation with 2 decimals in the user's notation: 25.4 gives "25.40". FormatEmf gives
    // 1.2 as "1.200".
    return FloatToStrF(value, TFloatFormat::Fixed, 10, TempDecimals, DisplayFormat);
}

QString TCalcTCFrm::FormatEmf(double value)
{
    return FloatToStrF(value, TFloatFormat::Fixed, 10, EmfDecimals, DisplayFormat);
}

void TCalcTCFrm::ShowTempResult(const QString& reply)
{
    // An answer to inputs that have changed since is not theirs.
    if (!m_temperature.Current())
        return;
    double value = 0;
    // A reply that does not parse as a number is shown as "---".
    edCalcTemp->SetText(ParseNumber(reply, value) ? FormatTemp(value) : QStringLiteral("---"));
}

void TCalcTCFrm::ShowEmfResult(const QString& reply)
{
    if (!m_emf.Current())
        return;
    double value = 0;
    edCalcEmf->SetText(ParseNumber(reply, value) ? FormatEmf(value) : QStringLiteral("---"));
}
