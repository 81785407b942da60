#pragma once
// The console page: the user types raw instrument commands after a ">" prompt and sees the replies, as
// in a terminal. The last line of the text is the command line; Enter sends it with a line feed and the
// reply is appended; Up and Down recall the last 10 commands; "clr" empties the page. The prompt comes
// 200 ms (the prompt timer's interval) after Enter or after the last reply. While the page is shown,
// recording pauses, so that console commands and polling never mix.

#include "mainwin/CommandHistory.h"

#include <QByteArray>
#include <QString>
#include <Qt>

#include <functional>

class TMemo;
class TTimer;
class Vrx;

class Console {
public:
    // The recording the page pauses: whether it runs, and the switch that starts or stops it.
    struct Recording {
        std::function<bool()> running;
        std::function<void()> toggle;
    };

    Console(Vrx& protocol, TMemo& edit, TTimer& promptTimer, Recording recording);

    // Editable with green text while connected; read-only with grey text while not.
    void SetEnabled(bool connected);
    // Appends the text (a CR ends a line) and puts the caret at the end.
    void Write(const QString& text);
    // Writes ">" at the start of a line of its own, unless the last line is a bare prompt already.
    void Prompt();
    void PromptTimerTimer();
    // The console's key rules; sets the key to 0 to swallow it. Enter is not swallowed: the control
    // breaks the line after this.
    void KeyDown(int& key, Qt::KeyboardModifiers shift);
    // The reply to a command (whatever its status: a time-out appends nothing) goes after the command.
    void OnConsoleReply(int status, QByteArray& reply, int tag);

    // Entering the page pauses a running recording and gives the console the focus.
    void PageEntered();
    // Leaving it stops the prompt timer and resumes a recording it paused, while an instrument is connected.
    void PageLeft();
    // Recording was on when the page was last entered.
    bool Paused() const { return m_paused; }

    const Circle_buf& History() const { return m_history; }

private:
    // The command line: the last line of the text, a final empty line after a line break not counted.
    QString LastLine() const;
    void ReplaceLastLine(const QString& text);
    void MoveCaretToEnd();
    void Enter();

    Vrx& m_protocol;
    TMemo& m_edit;
    TTimer& m_promptTimer;
    Recording m_recording;
    Circle_buf m_history;
    bool m_paused = false;
};
