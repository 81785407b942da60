#pragma once
// What the dialog tests share: a translation component with English and Russian dialog words, the
// answering dialog service and an in-memory clipboard for the life of a test, and a snapshot of a shown
// dialog form.

#include "i18n/TranslationComponents.h"
#include "support/ui/AnsweringDialogService.h"
#include "support/ui/MemoryClipboard.h"
#include "support/ui/ScopedService.h"
#include "ui/Form.h"

#include <QRect>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

// A component whose DlgsCaptions hold the 15 standard words in English and Russian.
std::unique_ptr<TtrLang> BilingualComponent();

struct SeenDialog {
    QString Caption;
    QString Instruction; // the main instruction above the message, when there is one
    QString Message;
    QRect InstructionRect, MessageRect;
    bool InstructionStandsOut = false; // bold, and larger than the message
    QStringList Buttons;               // "Name=Caption" in component order
    QString DefaultButton;
    QString CancelButton;
    bool HasImage = false;
    QRect Geometry;
};
SeenDialog Snapshot(const TDialogForm& form);

class DialogTest : public testing::Test {
protected:
    DialogTest();

    // The next shown form is recorded into Seen, then handled by action.
    void Answer(std::function<void(TDialogForm&)> action);
    // Clicks the button of that name.
    void AnswerWithButton(const QString& name);

    std::unique_ptr<TtrLang> m_lang;
    AnsweringDialogService m_dialogs;
    MemoryClipboard m_clipboard;
    SeenDialog Seen;

private:
    ScopedService<DialogService> m_scope;
    ScopedService<Clipboard> m_clipboardScope;
};
