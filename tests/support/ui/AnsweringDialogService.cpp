#include "support/ui/AnsweringDialogService.h"

#include <gtest/gtest.h>

#include "ui/Form.h"

namespace {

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

bool AnsweringDialogService::AskFileName(TFileDialogKind kind, TFileDialogRequest& request, QWidget*)
{
    Journal << (kind == TFileDialogKind::Open ? QStringLiteral("open: ") : QStringLiteral("save: ")) + request.Title;
    FileRequests.push_back(request);
    const std::optional<FileAnswer> answer = Next(FileAnswers, Journal.back()).value_or(std::nullopt);
    if (!answer)
        return false;
    request.FileName = answer->FileName;
    request.FilterIndex = answer->FilterIndex;
    return true;
}

bool AnsweringDialogService::ChooseColor(int& color, QWidget*)
{
    Journal << QStringLiteral("color: %1").arg(color);
    const std::optional<int> answer = Next(ColorAnswers, Journal.back()).value_or(std::nullopt);
    if (!answer)
        return false;
    color = *answer;
    return true;
}

bool AnsweringDialogService::PrinterSetup(QPrinter&, QWidget*)
{
    Journal << QStringLiteral("printer");
    return Next(PrinterAnswers, Journal.back()).value_or(false);
}

int AnsweringDialogService::MessageBox(const TMessageBoxRequest& request, QWidget*)
{
    Journal << QStringLiteral("message: ") + request.Text;
    Messages.push_back(request);
    if (WhileMessageBoxOpen)
        WhileMessageBoxOpen(request);
    if (request.Buttons == TMsgButtons::OK && MessageResults.empty())
        return mrOk;
    return Next(MessageResults, Journal.back()).value_or(mrCancel);
}

int AnsweringDialogService::ShowModal(TDialogForm& form)
{
    Journal << QStringLiteral("form: ") + form.Caption();
    const std::optional<std::function<void(TDialogForm&)>> action = Next(FormActions, Journal.back());
    if (!action)
        return mrCancel;
    form.show();
    if (*action)
        (*action)(form);
    form.hide();
    return form.ModalResult() != mrNone ? form.ModalResult() : mrCancel;
}
