#include "mainwin/CalibrationPage.h"

#include "base/AtomicFile.h"
#include "base/NumberParse.h"
#include "base/RegularFile.h"
#include "mainwin/AppStrings.h"
#include "mainwin/ReportedWarning.h"
#include "protocol/Helper.h"
#include "protocol/HidDevice.h"
#include "protocol/Vrx.h"
#include "session/ReplyText.h"
#include "session/Reporter.h"
#include "ui/Buttons.h"
#include "ui/DialogComponents.h"
#include "ui/Memo.h"
#include "ui/MessageBoxQueue.h"

#include <QWidget>

namespace {

// Far more than the backup of four modules (a few kilobytes); a larger file is no backup, and is not read.
constexpr int64_t MaxRestoreFileSize = 1 << 20;

// The message of every failure of the page's actions.
constexpr int OperationFailed = 37;

// The file's lines: CR LF, LF and CR end a line; a final line end adds no line. Bytes are kept as they
// are, one character each; a UTF-8 byte-order mark is skipped.
QStringList SplitLines(QByteArray bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\r' && bytes[i] != '\n')
            continue;
        lines << QString::fromLatin1(bytes.constData() + start, i - start);
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < bytes.size())
        lines << QString::fromLatin1(bytes.constData() + start, bytes.size() - start);
    return lines;
}

// The instrument reads a command up to its line feed and a module command inside single quotes.
bool SafeCoefficientText(const QString& text)
{
    for (QChar c : text)
        if (c < u' ' || c == u'\x7f' || c == u'\'')
            return false;
    return true;
}

} // namespace

CalibrationPage::CalibrationPage(Vrx& protocol, const ModuleMap& modules, Reporter& reporter,
                                 const CalibrationPageControls& controls, QWidget* window, TextLookup text,
                                 QObject* parent)
    : QObject(parent),
      m_protocol(protocol),
      m_modules(modules),
      m_reporter(reporter),
      m_controls(controls),
      m_window(window),
      m_text(std::move(text))
{
    connect(m_controls.ClbLogReadBtn, &QPushButton::clicked, this, &CalibrationPage::ClbLogReadBtnClick);
    connect(m_controls.ClbLogDeleteBtn, &QPushButton::clicked, this, &CalibrationPage::ClbLogDeleteBtnClick);
    connect(m_controls.ClbCoefReadBtn, &QPushButton::clicked, this, &CalibrationPage::ClbCoefReadBtnClick);
    connect(m_controls.ClbCoefWriteBtn, &QPushButton::clicked, this, &CalibrationPage::ClbCoefWriteBtnClick);
}

std::vector<QWidget*> CalibrationPage::Buttons() const
{
    return {m_controls.ClbLogReadBtn, m_controls.ClbLogDeleteBtn, m_controls.ClbCoefReadBtn,
            m_controls.ClbCoefWriteBtn};
}

QString CalibrationPage::ModulePrefix(unsigned module)
{
    return QString::number(module).rightJustified(2, u' ') + QStringLiteral(": ");
}

void CalibrationPage::AddLine(const QString& line)
{
    m_controls.ClbLogMemo->Lines()->Add(line);
}

void CalibrationPage::Heading(const char* key)
{
    AddLine(QString());
    AddLine(m_text(QString::fromLatin1(key)));
}

QString CalibrationPage::InstrumentSerial() const
{
    HidDevice* device = m_protocol.GetDevice();
    return device ? device->SerialNumber() : QString();
}

// --- the action's course ---

bool CalibrationPage::Begin(Action action)
{
    if (Busy() || !m_protocol.IsConnected())
        return false;
    m_action = action;
    ++m_actionId;
    m_outstanding = 0;
    m_incomplete = false;
    m_cutShortTold = false;
    for (QWidget* button : Buttons())
        button->setEnabled(false);
    return true;
}

std::function<void(int, QByteArray&, int)> CalibrationPage::Reply(Handler handler)
{
    ++m_outstanding;
    return [this, handler, id = m_actionId](int status, QByteArray& reply, int tag) {
        if (id != m_actionId || !Busy())
            return;
        (this->*handler)(status, reply, tag);
        Settled();
    };
}

std::function<void(int)> CalibrationPage::Drop()
{
    return [this, id = m_actionId](int tag) {
        if (id == m_actionId && Busy())
            Dropped(tag);
    };
}

void CalibrationPage::Dropped(int tag)
{
    m_incomplete = true;
    if (!m_cutShortTold) {
        m_cutShortTold = true;
        const QString text = AppString(OperationFailed);
        m_reporter.ShowMessage(OperationFailed);
        m_reporter.WriteLogError(text);
        AddLine(ModulePrefix(static_cast<unsigned>(tag % LastQuery)) + text);
    }
    Settled();
}

void CalibrationPage::Settled()
{
    if (--m_outstanding == 0)
        Finish();
}

void CalibrationPage::Finish()
{
    if (m_action == Action::Backup)
        OfferBackup();
    else
        End();
}

void CalibrationPage::End()
{
    m_action = Action::None;
    for (QWidget* button : Buttons())
        button->setEnabled(true);
}

bool CalibrationPage::Failed(int status, int module, const QByteArray& reply, bool box)
{
    if (status == Vrx::Ok)
        return false;
    if (box)
        m_reporter.ReportReplyError(status, OperationFailed, OperationFailed, reply);
    AddLine(ModulePrefix(static_cast<unsigned>(module)) +
            ReplyErrorText(status, OperationFailed, OperationFailed, reply, AppString));
    m_incomplete = true;
    // Everything but an instrument's refusal ends the engine's queue: the drops that follow are this.
    if (status != Vrx::DeviceError)
        m_cutShortTold = true;
    return true;
}

bool CalibrationPage::ConnectionChangedSince(uint64_t asked)
{
    if (m_protocol.DeviceChanges() == asked)
        return false;
    ShowReportedWarning(m_reporter, m_text(QStringLiteral("IDS_128")), m_window);
    return true;
}

// --- the calibration log ---

void CalibrationPage::ClbLogReadBtnClick()
{
    if (!Begin(Action::LogRead))
        return;
    Heading("IDS_110");
    for (const auto& entry : m_modules)
        m_protocol.GetLogCount(entry.first, Reply(&CalibrationPage::OnGetLogCount), Drop());
    if (m_outstanding == 0)
        Finish();
}

void CalibrationPage::OnGetLogCount(int status, QByteArray& reply, int tag)
{
    if (Failed(status, tag, reply))
        return;
    const int count = StrToIntDef(QString::fromLatin1(reply), 0);
    if (count == 0) {
        AddLine(ModulePrefix(static_cast<unsigned>(tag)) + m_text(QStringLiteral("IDS_107")));
        return;
    }
    // A count no module can hold is a garbled reply: asking that many entries would block the line for
    // hours.
    if (count < 0 || count > MaxLogEntries) {
        Failed(Vrx::DeviceError, tag, reply);
        return;
    }
    for (int i = 0; i < count; ++i)
        m_protocol.GetLogAt(static_cast<unsigned>(tag), static_cast<unsigned>(i), Reply(&CalibrationPage::OnGetLogAt),
                            Drop());
}

void CalibrationPage::OnGetLogAt(int status, QByteArray& reply, int tag)
{
    // An entry the module refuses is missing without a message; a query that got no reply cut the log
    // short, and that is told.
    if (Failed(status, tag, reply, status != Vrx::DeviceError))
        return;
    AddLine(ModulePrefix(static_cast<unsigned>(tag)) + QString::fromLatin1(reply));
}

void CalibrationPage::ClbLogDeleteBtnClick()
{
    if (Busy() || !m_protocol.IsConnected())
        return;
    const uint64_t asked = m_protocol.DeviceChanges();
    const int answer = ShowMessageBox({AppString(49), {}, TMsgIcon::Confirmation, TMsgButtons::YesNo}, m_window);
    if (answer != mrYes || ConnectionChangedSince(asked) || !Begin(Action::LogDelete))
        return;
    Heading("IDS_111");
    for (const auto& entry : m_modules)
        m_protocol.ClearLog(entry.first, Reply(&CalibrationPage::OnClearLog), Drop());
    if (m_outstanding == 0)
        Finish();
}

void CalibrationPage::OnClearLog(int status, QByteArray& reply, int tag)
{
    if (Failed(status, tag, reply))
        return;
    AddLine(QString());
    AddLine(ModulePrefix(static_cast<unsigned>(tag)) + m_text(QStringLiteral("IDS_108")) + QString::fromLatin1(reply));
}

// --- coefficient backup ---

void CalibrationPage::ClbCoefReadBtnClick()
{
    if (!Begin(Action::Backup))
        return;
    QString header = InstrumentSerial();
    m_allCoefList.clear();
    Heading("IDS_112");
    for (auto it = m_modules.begin(); it != m_modules.end(); ++it) {
        header += QStringLiteral(", ") + it->second.serialNo;
        const bool last = std::next(it) == m_modules.end();
        const int tag = static_cast<int>(it->first) + (last ? LastQuery : 0);
        m_protocol.GetAllCoef(it->first, Reply(&CalibrationPage::OnGetAllCoef), tag, Drop());
    }
    m_allCoefList << header;
    if (m_outstanding == 0)
        Finish();
}

void CalibrationPage::OnGetAllCoef(int status, QByteArray& reply, int tag)
{
    const int module = tag % LastQuery;
    if (Failed(status, module, reply))
        return;
    m_allCoefList << QString::number(module) + QStringLiteral(": ") + QString::fromLatin1(reply);
}

// Shows the backup and offers to save it, after a warning when a module's coefficients are missing. An
// instrument without modules, or one none of whose modules answered, gives nothing to save.
void CalibrationPage::OfferBackup()
{
    if (m_allCoefList.size() < 2) {
        End();
        return;
    }
    for (const QString& line : m_allCoefList)
        AddLine(line);
    // The save is asked from the event loop: this may run inside a reply's dispatch.
    QPointer<CalibrationPage> self(this);
    const QStringList lines = m_allCoefList;
    auto save = [self, lines] {
        if (!self)
            return;
        self->SaveBackup(lines);
        self->End();
    };
    if (!m_incomplete) {
        RunDeferred(save);
        return;
    }
    ShowMessageBoxDeferred(
        {m_text(QStringLiteral("IDS_114")), {}, TMsgIcon::Warning, TMsgButtons::OK}, [save](int) { save(); }, m_window);
}

void CalibrationPage::SaveBackup(const QStringList& lines)
{
    if (!m_controls.SaveAllCoefDlg->Execute(m_window))
        return;
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += line.toLatin1() + "\r\n";
    QString error;
    if (!WriteFileAtomically(m_controls.SaveAllCoefDlg->FileName(), bytes, &error))
        ShowMessageBox({AppString(42) + QLatin1Char('\n') + error, {}, TMsgIcon::Error, TMsgButtons::OK}, m_window);
}

// --- coefficient restore ---

void CalibrationPage::ClbCoefWriteBtnClick()
{
    if (Busy() || !m_protocol.IsConnected())
        return;
    if (!m_controls.OpenAllCoefDlg->Execute(m_window) || !Begin(Action::Restore))
        return;
    m_allCoefList.clear();
    Heading("IDS_113");
    if (!LoadRestoreFile(m_controls.OpenAllCoefDlg->FileName())) {
        End();
        return;
    }
    for (const QString& line : m_allCoefList)
        AddLine(line);
    if (!HeaderFits()) {
        const uint64_t asked = m_protocol.DeviceChanges();
        const int answer = ShowMessageBox({AppString(48), {}, TMsgIcon::Confirmation, TMsgButtons::YesNo}, m_window);
        if (answer != mrYes || ConnectionChangedSince(asked)) {
            End();
            return;
        }
    }
    SendRestoreLines();
    if (m_outstanding == 0)
        Finish();
}

bool CalibrationPage::LoadRestoreFile(const QString& fileName)
{
    const TFileBytes read = ReadRegularFile(fileName, MaxRestoreFileSize);
    if (read.ok) {
        m_allCoefList = SplitLines(read.bytes);
        return true;
    }
    ShowMessageBox({AppString(OperationFailed) + QLatin1Char('\n') + read.error, {}, TMsgIcon::Error, TMsgButtons::OK},
                   m_window);
    return false;
}

// Line 1 names the instrument and then each of its modules in ascending order, by serial number.
bool CalibrationPage::HeaderFits() const
{
    if (m_allCoefList.isEmpty())
        return false;
    QStringList items;
    SplitDelimited(u',', m_allCoefList.first(), items, false);
    if (items.size() != static_cast<qsizetype>(m_modules.size()) + 1 || items[0] != InstrumentSerial())
        return false;
    qsizetype k = 1;
    for (const auto& entry : m_modules)
        if (items[k++] != entry.second.serialNo)
            return false;
    return true;
}

// Each line after the header: the module number, ":", and the rest of the line, sent back as it was
// read. Lines without a module number 1 to 4 are skipped; a text the instrument could not take (a
// quote, a control character) is refused and reported.
void CalibrationPage::SendRestoreLines()
{
    bool refused = false;
    for (qsizetype i = 1; i < m_allCoefList.size(); ++i) {
        const QString& line = m_allCoefList[i];
        const qsizetype colon = line.indexOf(u':');
        if (colon < 0)
            continue;
        const int module = StrToIntDef(QStringView(line).left(colon), -1);
        if (module < 1 || module > 4)
            continue;
        const QString value = line.mid(colon + 1);
        if (!SafeCoefficientText(value)) {
            AddLine(ModulePrefix(static_cast<unsigned>(module)) + AppString(OperationFailed) + QuotedText(value));
            refused = true;
            continue;
        }
        const int tag = module + (i == m_allCoefList.size() - 1 ? LastQuery : 0);
        m_protocol.SetAllCoef(static_cast<unsigned>(module), value.toLatin1(), Reply(&CalibrationPage::OnSetAllCoef),
                              tag, Drop());
    }
    if (refused) {
        m_reporter.ShowMessage(OperationFailed);
        m_reporter.WriteLogError(AppString(OperationFailed));
    }
}

void CalibrationPage::OnSetAllCoef(int status, QByteArray& reply, int tag)
{
    const int module = tag % LastQuery;
    if (Failed(status, module, reply))
        return;
    AddLine(QString::number(module) + QStringLiteral(": ") + AppString(47) + QString::fromLatin1(reply));
}
