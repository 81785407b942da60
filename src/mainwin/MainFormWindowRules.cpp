// The main window's own reactions that belong to no page: when recording may start, the connected and
// disconnected state, the resumption of an interrupted recording and the resumptions a replaced record
// cancels, the interface language and the texts the window composes itself, the status bar with its
// language zone, the window's keys, the rules of moving between pages, the calibration page's key, and the
// button that shows or hides the channel grid.

#include "mainwin/MainForm.h"

#include "calc/CalcForm.h"
#include "calc/CalcPolyForm.h"
#include "i18n/LangDispatcher.h"
#include "i18n/QtTranslation.h"
#include "i18n/TranslationComponents.h"
#include "mainwin/AppStrings.h"
#include "mainwin/ChannelGrid.h"
#include "mainwin/ChartPanel.h"
#include "mainwin/RecordButton.h"
#include "mainwin/RecordFiles.h"
#include "ui/Buttons.h"
#include "ui/Chart.h"
#include "ui/Containers.h"
#include "ui/KeyEvents.h"
#include "ui/Memo.h"
#include "ui/Menus.h"
#include "ui/PageControl.h"
#include "ui/Ranges.h"
#include "ui/StatusBar.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPixmap>
#include <QPolygonF>

namespace {

// Panel 1, between the connection and the status text, names the connected instrument.
constexpr int ConnectionPanel = 0;
constexpr int StatusTextPanel = 2;
constexpr int LanguagePanel = 3;
// Panels 0, 1 and 3 keep their widths; panel 2 takes the rest of the bar.
constexpr int FixedPanelsWidth = 600;
// The language zone: the last pixels of the bar.
constexpr int LanguageZoneWidth = 50;

// Image 0 points left (the grid is shown and would be hidden), image 1 points right.
QIcon ExpanderImage(bool pointsRight)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 60, 60));
    const QPolygonF left({{11, 3}, {4, 8}, {11, 13}});
    const QPolygonF right({{5, 3}, {12, 8}, {5, 13}});
    p.drawPolygon(pointsRight ? right : left);
    return QIcon(pixmap);
}

} // namespace

void TMainFrm::BuildStatusBar()
{
    StatusBar = new TStatusBar(this, QStringLiteral("StatusBar"), this);
    setStatusBar(StatusBar);
    StatusBar->AddPanel(200);
    StatusBar->AddPanel(350);
    TStatusPanel* statusText = StatusBar->AddPanel(5);
    StatusBar->AddPanel(LanguageZoneWidth);
    // Opening and exporting show their progress where the curve statistics are written.
    ProgressBar = new TProgressBar(this, QStringLiteral("ProgressBar"), statusText);
    auto* progress = new QHBoxLayout(statusText);
    progress->setContentsMargins(2, 2, 2, 2);
    progress->addWidget(ProgressBar);
    ProgressBar->SetVisible(false);
}

void TMainFrm::WireWindowRules()
{
    TToolButton* expander = m_plotPageControls.ExpanderBtn;
    expander->SetImages({ExpanderImage(false), ExpanderImage(true)});
    expander->SetImageIndex(0);
    expander->setAutoRaise(true);
    expander->move(2, 2);
    expander->raise();
    connect(expander, &QToolButton::clicked, this, [this] { ExpanderBtnClick(); });
    connect(StatusBar, &TStatusBar::MouseDown, this,
            [this](Qt::MouseButton button, int x, int y) { StatusBarMouseDown(button, x, y); });
    connect(StatusBar, &TStatusBar::Click, this, [this] { StatusBarClick(); });
    connect(Tabs, &TPageControl::Changing, this, [this](bool& allowChange) { TabsChanging(allowChange); });
    connect(Tabs, &TPageControl::Change, this, [this] { TabsChange(); });
    SetKeyPreview(this, [this](int& key, Qt::KeyboardModifiers shift) { FormKeyDown(key, shift); });
    // Qt's own texts follow the interface language.
    auto* qtTranslation = new TQtTranslation(this);
    trLangDispatcher->SetOnLanguageChanged(
        [this, qtTranslation](QObject*) { qtTranslation->SetLanguage(trLangDispatcher->Language()); });
}

// --- recording and connection ---

void TMainFrm::RecordBtnClick()
{
    // The button, Ctrl+R and every resumption come here: no recording starts while a record file is
    // read into the record or written out of it.
    if (!m_recorder->Recording() && (m_files->Opening() || m_files->Exporting()))
        return;
    m_recorder->Toggle();
}

void TMainFrm::SetConnected()
{
    StatusBar->Panels(0)->SetText(AppString(0));
    RecordBtn->SetEnabled(true);
    if (m_settings.CalcInstrument) {
        CalcTempTC->SetEnabled(true);
        CalcTempRtd->SetEnabled(true);
    }
    m_console->SetEnabled(true);
}

void TMainFrm::SetDisconnected()
{
    StatusBar->Panels(0)->SetText(AppString(1));
    StatusBar->Panels(1)->SetText(QString());
    m_recorder->Stop();
    RecordBtn->SetEnabled(false);
    m_modulePage->HideModules();
    for (TMenuItem* item : {CalcTempTC, CalcTempRtd}) {
        item->SetEnabled(false);
        item->SetChecked(false);
    }
    m_console->SetEnabled(false);
    m_connection->Disconnected();
}

void TMainFrm::ResumeInterruptedRecording()
{
    if (m_recorder->Recording())
        return;
    // The console page pauses recording while it is shown: leaving it starts the resumed recording.
    if (Tabs->ActivePage() == ConsoleTab)
        m_console->PauseResumed();
    // No recording starts while the record is written out (RecordBtnClick).
    else if (m_files->Exporting())
        m_log.WriteLog(QStringLiteral("The interrupted recording will not resume: the record was being "
                                      "exported when the instrument came back"));
    else
        RecordBtnClick();
}

void TMainFrm::ForgetInterruptedRecording()
{
    const bool returnDue = m_connection->DropResumption();
    // A recording the user started on the console page goes on into the cleared record, as one started
    // anywhere else.
    const bool consolePause = m_console->Paused() && !m_recorder->Recording();
    if (consolePause)
        m_console->ForgetPause();
    if (returnDue || consolePause)
        m_log.WriteLog(QStringLiteral("The interrupted recording will not resume: the record it was writing is no "
                                      "longer shown"));
}

// --- language ---

void TMainFrm::OnLangChange()
{
    trLangDispatcher->SetActiveLanguage(m_settings.En ? 1 : 2);
    const TtrLang& lang = *trLang_MainFrm;
    AppStrings->TakeLines(lang);
    StatusBar->Panels(ConnectionPanel)->SetText(AppString(m_protocol.IsConnected() ? 0 : 1));
    StatusBar->Panels(StatusTextPanel)->SetText(QString());
    StatusBar->Panels(LanguagePanel)->SetText(m_settings.En ? QStringLiteral("  RUS") : QStringLiteral(" ENG"));
    m_plotPageControls.Chart->SetHint(AppString(6));
    const auto text = [&](int id) { return lang.GetTextOrDefault(QStringLiteral("IDS_%1").arg(id)); };
    m_modulePage->SetNominalNames({text(0), text(33), text(34), text(35), text(36), text(37), text(38)},
                                  {text(46), text(47), text(48), text(49)}, {text(50), text(51), text(52), text(53)});
    m_grid->SetHeaders(text(25), text(26), text(27), text(28), text(29));
    // The switch puts the designed texts back into the controls whose text the window composes.
    ShowRecordButton(*RecordBtn, m_recorder->Recording());
    m_chart->ShowScaleCaption();
    if (m_calculators.CalcFrm)
        m_calculators.CalcFrm->OnLangChange();
    if (m_calculators.CalcPolyFrm)
        m_calculators.CalcPolyFrm->OnLangChange();
}

// --- status bar ---

void TMainFrm::StatusBarMouseDown(Qt::MouseButton button, int x, int)
{
    if (button == Qt::LeftButton)
        StatusBar->SetTag(x);
}

void TMainFrm::StatusBarClick()
{
    if (StatusBar->Tag() < StatusBar->width() - LanguageZoneWidth)
        return;
    m_settings.En = !m_settings.En;
    OnLangChange();
}

void TMainFrm::FormResize()
{
    const int width = StatusBar->width() - FixedPanelsWidth;
    StatusBar->Panels(StatusTextPanel)->SetWidth(width > 0 ? width : 5);
}

void TMainFrm::resizeEvent(QResizeEvent* event)
{
    TForm::resizeEvent(event);
    FormResize();
}

// --- keys ---

void TMainFrm::FormKeyDown(int& key, Qt::KeyboardModifiers shift)
{
    // Esc ends the opening of a record file.
    if (key == Qt::Key_Escape && m_files->Opening()) {
        m_files->CancelOpen();
        key = 0;
        return;
    }
    const bool ctrl = shift.testFlag(Qt::ControlModifier);
    if (ctrl && shift.testFlag(Qt::ShiftModifier) && shift.testFlag(Qt::AltModifier)) {
        if (key == Qt::Key_L)
            ToggleCalibrationPage();
        return;
    }
    if (!ctrl)
        return;
    // The digits of the main keyboard row only: the keypad's come with the keypad modifier.
    if (key >= Qt::Key_1 && key <= Qt::Key_4 && !shift.testFlag(Qt::KeypadModifier)) {
        TMenuItem* items[] = {CalcKVDBtn, CalcPolyBtn, CalcTempTC, CalcTempRtd};
        CalcKVDBtnClick(items[key - Qt::Key_1]);
        return;
    }
    TTabSheet* page = Tabs->ActivePage();
    if (key == Qt::Key_R && (page == GraphTab || page == Table) && RecordBtn->Enabled())
        RecordBtnClick();
}

// --- pages ---

void TMainFrm::TabsChanging(bool&)
{
    if (Tabs->ActivePage() == ConsoleTab)
        m_console->PageLeft();
}

void TMainFrm::TabsChange()
{
    TTabSheet* page = Tabs->ActivePage();
    if (page == ConsoleTab)
        m_console->PageEntered();
    else if (page == OptionsTab)
        m_modulePage->TabControlChange();
}

void TMainFrm::ToggleCalibrationPage()
{
    ClbLogTab->SetTabVisible(!ClbLogTab->TabVisible());
}

void TMainFrm::ExpanderBtnClick()
{
    const bool shown = m_plotPageControls.LeftPanel->Visible();
    m_plotPageControls.ExpanderBtn->SetImageIndex(shown ? 1 : 0);
    m_plotPageControls.LeftPanel->SetVisible(!shown);
}
