/*
 * Each dialog override first journals its question through Shown, which also runs and removes any
 * scripted step waiting for that line. It then takes its answer from its own queue through Next.
 * FileRequests and Messages keep each request as it was received. An empty queue records a
 * non-fatal test failure and counts as "cancelled". Two kinds of question never fail this way: an
 * OK-only message box, which answers mrOk, and a document request, which answers opened.
 */
#include "support/ui/AnsweringDialogService.h"

#include <gtest/gtest.h>

#include "ui/Form.h"

#include <algorithm>

namespace {

// Pops the front answer. An unscripted question adds a non-fatal failure naming the journal line
// and yields nullopt, so the caller can still answer "cancelled" and the test goes on.
template <typename T> std::optional<T> Next(std::deque<T>& queue, const QString& question)
{
    if (queue.empty()) {
        ADD_FAILURE() << "a dialog nobody scripted: " << question.toStdString();
        return std::nullopt;
    }
    T front = std::move(queue.front());
    queue.pop_front();
    return front;
}

} // namespace

QString AnsweringDialogService::Shown(const QString& journalLine)
{
    Journal << journalLine;
    // Only the first step whose question is a prefix of the line runs; for example a step for
    // "message: " waits for any message box.
    const auto waiting = std::find_if(WhileShown.begin(), WhileShown.end(), [&](const StepWhileShown& step) {
        return journalLine.startsWith(step.question);
    });
    if (waiting == WhileShown.end())
        return journalLine;
    // Taken off first: the step may show questions of its own.
    const std::function<void()> step = std::move(waiting->step);
    // The step is moved out before its element is erased, so it stays alive while it runs even if
    // it adds to WhileShown.
    WhileShown.erase(waiting);
    if (step)
        step();
    return journalLine;
}

bool AnsweringDialogService::AskFileName(TFileDialogKind kind, TFileDialogRequest& request, QWidget*)
{
    // The request is copied before the answer is written into it, so FileRequests keeps what the
    // program asked for.
    FileRequests.push_back(request);
    const QString line =
        Shown((kind == TFileDialogKind::Open ? QStringLiteral("open: ") : QStringLiteral("save: ")) + request.Title);
    // Next yields an optional of an optional here. Both an empty queue and a scripted nullopt end
    // as nullopt, and both cancel.
    const std::optional<FileAnswer> answer = Next(FileAnswers, line).value_or(std::nullopt);
    if (!answer)
        return false;
    request.FileName = answer->FileName;
    request.FilterIndex = answer->FilterIndex;
    return true;
}

bool AnsweringDialogService::ChooseColor(int& color, QWidget*)
{
    const QString line = Shown(QStringLiteral("color: %1").arg(color));
    const std::optional<int> answer = Next(ColorAnswers, line).value_or(std::nullopt);
    if (!answer)
        return false;
    color = *answer;
    return true;
}

bool AnsweringDialogService::PrinterSetup(QPrinter&, QWidget*)
{
    return Next(PrinterAnswers, Shown(QStringLiteral("printer"))).value_or(false);
}

int AnsweringDialogService::MessageBox(const TMessageBoxRequest& request, QWidget*)
{
    Messages.push_back(request);
    const QString line = Shown(QStringLiteral("message: ") + request.Text);
    // Runs before the check below, so the callback can still queue a result that this box then
    // takes.
    if (WhileMessageBoxOpen)
        WhileMessageBoxOpen(request);
    // An OK-only box with nothing queued needs no script. If results are queued, it takes one like
    // any other box.
    if (request.Buttons == TMsgButtons::OK && MessageResults.empty())
        return mrOk;
    return Next(MessageResults, line).value_or(mrCancel);
}

int AnsweringDialogService::ShowModal(TDialogForm& form)
{
    const QString line = Shown(QStringLiteral("form: ") + form.Caption());
    // The outer optional is empty only when nothing was scripted, which cancels without showing
    // the form. An empty function shows and hides the form without acting on it.
    const std::optional<std::function<void(TDialogForm&)>> action = Next(FormActions, line);
    if (!action)
        return mrCancel;
    form.show();
    if (*action)
        (*action)(form);
    form.hide();
    // If the action left no modal result, the box counts as closed through its close box.
    return form.ModalResult() != mrNone ? form.ModalResult() : mrCancel;
}

bool AnsweringDialogService::OpenDocument(const QString& fileName, QWidget*)
{
    Shown(QStringLiteral("document: ") + fileName);
    // Unlike Next, an empty queue is not a failure and answers "opened".
    if (DocumentAnswers.empty())
        return true;
    const bool opened = DocumentAnswers.front();
    DocumentAnswers.pop_front();
    return opened;
}
