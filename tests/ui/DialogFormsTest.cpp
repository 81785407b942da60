/*
 * Checks how a dialog form gets its modal result from each way of answering it: a button click,
 * Enter, Escape, the close box, a result set by the program, or no answer at all. Each case builds
 * a fresh form with four buttons. It installs an answering dialog service for that case only and
 * queues one action for the service to run on the shown form. The action also records whether the
 * form was still visible afterwards. The journal check shows that the service saw exactly one
 * form, named by its caption.
 */
#include "support/ui/AnsweringDialogService.h"
#include "support/ui/ScopedService.h"
#include "ui/Buttons.h"
#include "ui/Form.h"

#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

// One row of the table. withCancel decides whether Stop is the cancel button, and act may be null,
// which leaves the form unanswered. result is what ShowModal must return.
struct FormCase {
    const char* name;
    bool withCancel;
    std::function<void(TDialogForm&)> act;
    int result;
    bool stayedOpen; // after the act
};

TEST(DialogForm, ButtonsKeysAndTheCloseBoxSetTheModalResult)
{
    // Builds an action that clicks the named button. The cast result is used unchecked, so the
    // name must be one of the buttons made below.
    const auto click = [](const char* name) {
        return [name](TDialogForm& form) { qobject_cast<TButton*>(form.FindComponent(QLatin1String(name)))->click(); };
    };
    const auto key = [](Qt::Key k) { return [k](TDialogForm& form) { QTest::keyClick(&form, k); }; };
    const FormCase cases[] = {
        {"a button with a result", true, click("Retry"), mrRetry, false},
        {"a button without a result", true, click("Plain"), mrCancel, true},
        {"Enter: the default button", true, key(Qt::Key_Return), mrOk, false},
        {"Escape: the cancel button", true, key(Qt::Key_Escape), mrAbort, false},
        {"Escape without a cancel button", false, key(Qt::Key_Escape), mrCancel, true},
        {"the close box", true, [](TDialogForm& form) { form.close(); }, mrCancel, false},
        {"the program", true, [](TDialogForm& form) { form.SetModalResult(mrYesToAll); }, mrYesToAll, false},
        {"nothing at all", true, nullptr, mrCancel, true},
    };
    for (const FormCase& c : cases) {
        TDialogForm form(QStringLiteral("Ask"));
        form.SetCaption(QStringLiteral("Question"));
        const struct {
            const char* name;
            int result;
        } buttons[] = {{"OK", mrOk}, {"Retry", mrRetry}, {"Stop", mrAbort}, {"Plain", mrNone}};
        for (const auto& b : buttons) {
            auto* button = new TButton(&form, QLatin1String(b.name), &form);
            button->SetModalResult(b.result);
        }
        // OK is the default, so Enter answers mrOk. Stop is the cancel button only when the case
        // asks for it, so Escape answers mrAbort or else leaves the form open.
        qobject_cast<TButton*>(form.FindComponent(QStringLiteral("OK")))->SetDefault(true);
        qobject_cast<TButton*>(form.FindComponent(QStringLiteral("Stop")))->SetCancel(c.withCancel);

        AnsweringDialogService answers;
        // The service is installed only for this loop turn and goes out of scope before the next
        // form is built.
        ScopedService<DialogService> scope(answers);
        bool stayedOpen = false;
        // Captures c and stayedOpen by reference. This works because ShowModal runs the action and
        // returns within this same turn.
        answers.FormActions.push_back([&](TDialogForm& shown) {
            if (c.act)
                c.act(shown);
            // Read after the act, so an answer that closes the form makes this false.
            stayedOpen = shown.isVisible();
        });
        EXPECT_EQ(form.ShowModal(), c.result) << c.name;
        EXPECT_EQ(stayedOpen, c.stayedOpen) << c.name;
        EXPECT_EQ(answers.Journal, QStringList{"form: Question"}) << c.name;
    }
}

} // namespace
