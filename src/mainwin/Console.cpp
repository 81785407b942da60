#include "mainwin/Console.h"

#include "protocol/Vrx.h"
#include "ui/Memo.h"
#include "ui/Timer.h"

#include <QPalette>
#include <QTextBlock>
#include <QTextCursor>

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

} // namespace

Console::Console(Vrx& protocol, TMemo& edit, TTimer& promptTimer, Recording recording)
    : m_protocol(protocol), m_edit(edit), m_promptTimer(promptTimer), m_recording(std::move(recording))
{}

void Console::SetEnabled(bool connected)
{
    m_edit.SetReadOnly(!connected);
    QPalette palette = m_edit.palette();
    palette.setColor(QPalette::Text, connected ? QColor(0, 255, 0) : QColor(128, 128, 128));
    m_edit.setPalette(palette);
}

void Console::Write(const QString& text)
{
    QString plain = text;
    plain.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    plain.replace(u'\r', u'\n');
    QTextCursor cursor(m_edit.document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(plain);
    MoveCaretToEnd();
}

void Console::Prompt()
{
    // A reply that comes after the prompt was shown lands on the prompt's line: a prompt written behind
    // it would make the reply part of the next command. And a bare prompt needs no second one.
    const QString line = m_edit.document()->lastBlock().text();
    if (line == QLatin1String(">"))
        MoveCaretToEnd();
    else
        Write(line.isEmpty() ? QStringLiteral(">") : QStringLiteral("\r>"));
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
    const int count = m_edit.Lines()->Count();
    if (count > 0)
        m_edit.Lines()->Put(count - 1, text);
    else
        m_edit.Lines()->Add(text);
    MoveCaretToEnd();
}

void Console::MoveCaretToEnd()
{
    m_edit.moveCursor(QTextCursor::End);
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
            ReplaceLastLine(QLatin1Char('>') + command);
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
    QString command = Trimmed(LastLine());
    if (command.startsWith(QLatin1Char('>')))
        command.remove(0, 1);
    if (command == QLatin1String("clr")) {
        m_edit.Lines()->Clear();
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
    if (running == m_paused)
        return;
    // A recording paused here resumes only on a connected instrument: after an unplug it has nothing to
    // poll.
    if (running || m_protocol.IsConnected())
        m_recording.toggle();
}
