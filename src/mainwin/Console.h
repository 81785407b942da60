#pragma once
// The console page: the user types raw instrument commands after a ">" prompt and sees the replies, as
// in a terminal. The text after the last prompt is the command line; Enter sends it with a line feed and
// the reply is appended; Up and Down recall the last 10 commands; "clr" empties the page. The prompt
// comes 200 ms (the prompt timer's interval) after Enter or after the last reply. While the page is
// shown, recording pauses, so that console commands and polling never mix.
//
// What the page wrote and the commands sent before stay as they are: the text is read-only while the
// caret or the selection reaches before the command line, and a key that edits first brings them into
// it. So whatever is selected, typed or pasted, only what the user put after the prompt is sent. The
// page takes every paste itself: it goes into the command line (a middle click over it pastes under the
// pointer, anywhere else where Ctrl+V would), its line breaks and other control characters (a TAB) shown
// as the blanks they are sent as.
//
// The console takes the keys of its text and the ticks of its prompt timer itself; both are the window's
// components, handed over.

#include "session/CommandHistory.h"

#include <QByteArray>
#include <QString>
#include <Qt>

#include <QMetaObject>

#include <functional>
#include <optional>
#include <vector>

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
    ~Console();
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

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
    // Pasted text into the command line, at the caret or (a middle click) at the pointer's place.
    void Paste(const QString& text, std::optional<int> pointer);

    // Entering the page pauses a running recording and gives the console the focus.
    void PageEntered();
    // Leaving it stops the prompt timer and resumes a recording it paused, while an instrument is connected
    // (one that left meanwhile resumes the recording when it returns, see Paused).
    void PageLeft();
    // While the page is shown: recording was on when it was entered, or resumed meanwhile. A removal of the
    // instrument interrupts such a recording as one running.
    bool Paused() const { return m_paused; }
    // An interrupted recording resumes while the page is shown: it is paused as one running when the page
    // was entered, and leaving the page starts it.
    void PauseResumed() { m_paused = true; }
    // The record the paused recording was writing is no longer shown: leaving the page leaves recording
    // off, as if the page had been entered without one.
    void ForgetPause() { m_paused = false; }

    const Circle_buf& History() const { return m_history; }

private:
    // The last line of the text, a final empty line after a line break not counted.
    QString LastLine() const;
    // The last line becomes `text`, the page's own.
    void ReplaceLastLine(const QString& text);
    // A command of the history on the command line, after a prompt.
    void ShowCommand(const QString& command);
    void MoveCaretToEnd();
    void Enter();
    // The caret and the selection within the command line, for a key that edits the text.
    void BringIntoCommandLine();
    // Writable only while the caret and the selection lie in the command line (and connected).
    void UpdateEditable();
    // After a change the page did not make before the command line (the text set from outside): the
    // command line is the last line, after its prompt.
    void TextChanged(int position);

    Vrx& m_protocol;
    TMemo& m_edit;
    TTimer& m_promptTimer;
    Recording m_recording;
    Circle_buf m_history;
    bool m_paused = false;
    bool m_connected = false;
    // Where the command line starts; the text before it is the page's own.
    int m_commandStart = 0;
    // The command line follows a prompt.
    bool m_afterPrompt = false;
    // Set while the page changes its own text.
    bool m_writing = false;
    std::vector<QMetaObject::Connection> m_connections;
};
