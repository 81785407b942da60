#include "mainwin/Console.h"

#include "protocol/Vrx.h"
#include "ui/KeyEvents.h"
#include "ui/Memo.h"
#include "ui/Timer.h"

#include <QPalette>
#include <QTextBlock>
#include <QTextCursor>

#include <utility>

namespace {

// Without leading and trailing blanks and control characters.
QString Trimmed(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin] <= u' ')
        ++begin;
    while (end > begin && text[end - 1] <= u' ')
        --end;
    return text.mid(begin, end - begin);
}

// Keys that only move the caret, select or copy.
bool LeavesTheTextAlone(int key, Qt::KeyboardModifiers shift)
{
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_Meta:
    case Qt::Key_AltGr:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Escape:
    case Qt::Key_Tab:
        return true;
    case Qt::Key_A:
        return shift.testFlag(Qt::ControlModifier);
    case Qt::Key_Insert:
        return !shift.testFlag(Qt::ShiftModifier);
    default:
        return key >= Qt::Key_F1 && key <= Qt::Key_F35;
    }
}

} // namespace

Console::Console(Vrx& protocol, TMemo& edit, TTimer& promptTimer, Recording recording)
    : m_protocol(protocol), m_edit(edit), m_promptTimer(promptTimer), m_recording(std::move(recording))
{
    // Undo would take back the page's own writing, and a drop lands wherever the pointer is.
    m_edit.setUndoRedoEnabled(false);
    m_edit.setAcceptDrops(false);
    m_connections.push_back(
        QObject::connect(&m_edit, &QPlainTextEdit::cursorPositionChanged, [this] { UpdateEditable(); }));
    m_connections.push_back(QObject::connect(&m_edit, &QPlainTextEdit::selectionChanged, [this] { UpdateEditable(); }));
    m_connections.push_back(QObject::connect(m_edit.document(), &QTextDocument::contentsChange,
                                             [this](int position, int, int) { TextChanged(position); }));
    m_connections.push_back(QObject::connect(&m_promptTimer, &TTimer::Timer, [this] { PromptTimerTimer(); }));
    // The key rules live as long as the text: the console is destroyed before its page.
    SetOnKeyDown(&m_edit, [this](int& key, Qt::KeyboardModifiers shift) { KeyDown(key, shift); });
    m_edit.SetOnPaste([this](const QString& text, std::optional<int> pointer) { Paste(text, pointer); });
}

Console::~Console()
{
    for (const QMetaObject::Connection& connection : m_connections)
        QObject::disconnect(connection);
    m_edit.SetOnPaste({});
}

void Console::TextChanged(int position)
{
    if (m_writing || position >= m_commandStart)
        return;
    const QTextBlock last = m_edit.document()->lastBlock();
    m_afterPrompt = last.text().startsWith(QLatin1Char('>'));
    m_commandStart = last.position() + (m_afterPrompt ? 1 : 0);
    UpdateEditable();
}

void Console::UpdateEditable()
{
    m_edit.SetReadOnly(!m_connected || m_edit.textCursor().selectionStart() < m_commandStart);
}

void Console::BringIntoCommandLine()
{
    QTextCursor caret = m_edit.textCursor();
    if (caret.selectionStart() >= m_commandStart)
        return;
    if (caret.selectionEnd() <= m_commandStart) {
        MoveCaretToEnd();
        return;
    }
    // A selection reaching into the command line keeps its part there, the caret at the same end.
    const bool caretAtEnd = caret.position() == caret.selectionEnd();
    const int end = caret.selectionEnd();
    caret.setPosition(caretAtEnd ? m_commandStart : end);
    caret.setPosition(caretAtEnd ? end : m_commandStart, QTextCursor::KeepAnchor);
    m_edit.setTextCursor(caret);
}

void Console::SetEnabled(bool connected)
{
    m_connected = connected;
    UpdateEditable();
    QPalette palette = m_edit.palette();
    palette.setColor(QPalette::Text, connected ? QColor(0, 255, 0) : QColor(128, 128, 128));
    m_edit.setPalette(palette);
}

void Console::Write(const QString& text)
{
    QString plain = text;
    plain.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    plain.replace(u'\r', u'\n');
    m_writing = true;
    QTextCursor cursor(m_edit.document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(plain);
    m_writing = false;
    m_commandStart = cursor.position();
    m_afterPrompt = false;
    MoveCaretToEnd();
}

void Console::Prompt()
{
    // A reply that comes after the prompt was shown lands on the prompt's line: a prompt written behind
    // it would make the reply part of the next command. And a bare prompt needs no second one.
    const QString line = m_edit.document()->lastBlock().text();
    if (line == QLatin1String(">")) {
        m_commandStart = m_edit.document()->characterCount() - 1;
        MoveCaretToEnd();
    } else {
        Write(line.isEmpty() ? QStringLiteral(">") : QStringLiteral("\r>"));
    }
    m_afterPrompt = true;
}

void Console::PromptTimerTimer()
{
    m_promptTimer.SetEnabled(false);
    Prompt();
}

QString Console::LastLine() const
{
    const int count = m_edit.Lines()->Count();
    return count > 0 ? m_edit.Lines()->Get(count - 1) : QString();
}

void Console::ReplaceLastLine(const QString& text)
{
    m_writing = true;
    const int count = m_edit.Lines()->Count();
    if (count > 0)
        m_edit.Lines()->Put(count - 1, text);
    else
        m_edit.Lines()->Add(text);
    m_writing = false;
    m_commandStart = m_edit.document()->characterCount() - 1;
    m_afterPrompt = false;
    MoveCaretToEnd();
}

void Console::ShowCommand(const QString& command)
{
    // After a reply or Enter the prompt comes first: the page's own lines stay as they are. It is the
    // prompt that was due: written behind the command, it would take the command off the command line.
    if (!m_afterPrompt) {
        m_promptTimer.SetEnabled(false);
        Prompt();
    }
    m_writing = true;
    QTextCursor commandLine(m_edit.document());
    commandLine.setPosition(m_commandStart);
    commandLine.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    commandLine.insertText(command);
    m_writing = false;
    MoveCaretToEnd();
}

void Console::MoveCaretToEnd()
{
    m_edit.moveCursor(QTextCursor::End);
    UpdateEditable();
}

void Console::KeyDown(int& key, Qt::KeyboardModifiers shift)
{
    const QTextCursor caret = m_edit.textCursor();
    const int column = caret.positionInBlock();
    const int line = caret.blockNumber();

    // Copying stays possible anywhere in the text.
    if (key == Qt::Key_Control || (key == Qt::Key_C && shift.testFlag(Qt::ControlModifier)))
        return;
    // Typing always goes to the command line.
    if (line != m_edit.Lines()->Count() - 1)
        MoveCaretToEnd();
    if (!LeavesTheTextAlone(key, shift))
        BringIntoCommandLine();

    switch (key) {
    case Qt::Key_Backspace:
    case Qt::Key_Left:
        // The prompt cannot be deleted or passed.
        if (column <= 1)
            key = 0;
        break;
    case Qt::Key_Up:
    case Qt::Key_Down: {
        const QString command = key == Qt::Key_Up ? m_history.Next() : m_history.Prev();
        key = 0;
        if (!command.isEmpty())
            ShowCommand(command);
        break;
    }
    case Qt::Key_Tab:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        key = 0;
        break;
    case Qt::Key_Home: {
        key = 0;
        const QTextBlock block = m_edit.document()->findBlockByNumber(line);
        QTextCursor home(block);
        home.setPosition(block.position() + std::min(1, block.length() - 1));
        m_edit.setTextCursor(home);
        break;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter:
        Enter();
        break;
    default:
        break;
    }
}

void Console::Enter()
{
    // Lines pasted into the command line make one command. A blank after the prompt belongs to it.
    const int end = m_edit.document()->characterCount() - 1;
    QTextCursor commandLine(m_edit.document());
    commandLine.setPosition(std::min(m_commandStart, end));
    commandLine.setPosition(end, QTextCursor::KeepAnchor);
    QString command = (m_afterPrompt ? QStringLiteral(">") : QString()) + commandLine.selectedText();
    command.replace(QChar::ParagraphSeparator, u' ');
    command.replace(QChar::LineSeparator, u' ');
    command = Trimmed(command);
    if (command.startsWith(QLatin1Char('>')))
        command.remove(0, 1);
    if (command == QLatin1String("clr")) {
        m_writing = true;
        m_edit.Lines()->Clear();
        m_writing = false;
        m_commandStart = 0;
        m_afterPrompt = false;
        MoveCaretToEnd();
    } else if (!command.isEmpty()) {
        m_history.Push(command);
        Write(QStringLiteral("\r"));
        m_protocol.SendRaw(command.toLatin1() + '\n',
                           [this](int status, QByteArray& reply, int tag) { OnConsoleReply(status, reply, tag); });
    }
    m_promptTimer.SetEnabled(true);
}

void Console::OnConsoleReply(int, QByteArray& reply, int)
{
    m_promptTimer.SetEnabled(false);
    ReplaceLastLine(LastLine() + QString::fromLatin1(reply));
    m_promptTimer.SetEnabled(true);
}

void Console::Paste(const QString& text, std::optional<int> pointer)
{
    if (!m_connected)
        return;
    // The lines of a paste make one command, as Enter sends it: shown as that one line. Every other
    // control character (a TAB, say) becomes a blank too: the instrument takes none in a command.
    QString line = text;
    line.replace(QLatin1String("\r\n"), QLatin1String(" "));
    for (QChar& c : line)
        if (c.category() == QChar::Other_Control || c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            c = u' ';
    QTextCursor at = m_edit.textCursor();
    if (pointer) {
        // A middle click pastes beside the selection (usually the text it pastes), never over it.
        const int end = m_edit.document()->characterCount() - 1;
        const int caret = at.selectionStart() >= m_commandStart ? at.position() : end;
        at.setPosition(*pointer >= m_commandStart && *pointer <= end ? *pointer : caret);
    } else {
        BringIntoCommandLine();
        at = m_edit.textCursor();
    }
    at.insertText(line);
    m_edit.setTextCursor(at);
}

void Console::PageEntered()
{
    m_paused = m_recording.running();
    if (m_paused)
        m_recording.toggle();
    m_edit.setFocus();
}

void Console::PageLeft()
{
    m_promptTimer.SetEnabled(false);
    const bool running = m_recording.running();
    // The pause ends with the page. One whose instrument left meanwhile was interrupted by the removal as a
    // running recording is: it resumes, if at all, when the instrument returns.
    if (running == std::exchange(m_paused, false))
        return;
    // A recording paused here resumes only on a connected instrument: after an unplug it has nothing to
    // poll.
    if (running || m_protocol.IsConnected())
        m_recording.toggle();
}
