#pragma once
// A dialog service for tests: answers every question from scripted queues, writes one line per question
// into a journal (in the order asked) and keeps the requests for inspection. A question nobody scripted
// (an empty queue) fails the test and is answered "cancelled"; a message box that only informs (its
// one button OK) needs no script and is answered OK.

#include "ui/DialogService.h"

#include <QStringList>

#include <deque>
#include <functional>
#include <optional>
#include <vector>

class AnsweringDialogService : public DialogService {
public:
    struct FileAnswer {
        QString FileName;
        int FilterIndex = 1;
    };

    // Queues; std::nullopt (or false) answers "cancelled".
    std::deque<std::optional<FileAnswer>> FileAnswers;
    std::deque<std::optional<int>> ColorAnswers;
    std::deque<bool> PrinterAnswers;
    std::deque<int> MessageResults;

    // Runs while a message box is "open", as the user's time in front of it: a test can let things
    // happen that a real nested event loop would let happen.
    std::function<void(const TMessageBoxRequest&)> WhileMessageBoxOpen;

    // What happens while a given question is on screen, as a real nested event loop would let it happen:
    // the instrument leaving or coming back, a save finishing, the language switched. The step runs once,
    // before the first question whose journal line (below) starts with `question` is answered.
    struct StepWhileShown {
        QString question;
        std::function<void()> step;
    };
    std::vector<StepWhileShown> WhileShown;

    // A dialog form is shown (off screen) while the next action acts on it as the user would: clicks a
    // button, presses keys, types, or spins the event loop until a timer closes it. The form's
    // ModalResult afterwards is the answer; none (or an empty action) counts as its close box: mrCancel.
    std::deque<std::function<void(TDialogForm&)>> FormActions;
    // Whether the desktop could open each document asked for; opened when the queue is empty. Nothing
    // is ever started.
    std::deque<bool> DocumentAnswers;

    // "open: <title>", "save: <title>", "color: <int>", "printer", "message: <text>", "form: <caption>",
    // "document: <file name>";
    // a test may add its own lines to see what happened in between.
    QStringList Journal;
    std::vector<TFileDialogRequest> FileRequests;
    std::vector<TMessageBoxRequest> Messages;

    bool AskFileName(TFileDialogKind kind, TFileDialogRequest& request, QWidget* parent) override;
    bool ChooseColor(int& color, QWidget* parent) override;
    bool PrinterSetup(QPrinter& printer, QWidget* parent) override;
    int MessageBox(const TMessageBoxRequest& request, QWidget* parent) override;
    int ShowModal(TDialogForm& form) override;
    bool OpenDocument(const QString& fileName, QWidget* parent) override;

private:
    // Journals the question, runs the step that waits for it, and returns the journal line.
    QString Shown(const QString& journalLine);
};
