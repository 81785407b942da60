// The memo's pastes: without a handler of its own it pastes as a text control does; with one, every paste
// goes to the handler instead of into the text, and a paste that brings nothing or comes while the text
// is read-only reaches no one.
#include "ui/Memo.h"

#include "support/ui/MemoryClipboard.h"
#include "support/ui/ScopedService.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

namespace {

TEST(MemoPaste, WithoutAHandlerInsertsTheClipboardText)
{
    TMemo memo(nullptr, "NotesMemo");
    memo.setPlainText("bath ");
    memo.moveCursor(QTextCursor::End);
    QApplication::clipboard()->setText("at 20.5");
    memo.paste();
    EXPECT_EQ(memo.toPlainText(), "bath at 20.5");
}

struct HandledPaste {
    const char* what;
    bool middleClick; // else Ctrl+V
    QString offered;  // the desktop's selection, or the clipboard's text
    bool readOnly;
    int handled; // calls of the handler
};

TEST(MemoPaste, WithAHandlerGoesToItOnlyWhenThereIsSomethingToTake)
{
    const HandledPaste cases[] = {
        {"a middle click", true, "msta?", false, 1},
        {"a middle click with nothing selected", true, "", false, 0},
        {"Ctrl+V", false, "msta?", false, 1},
        {"Ctrl+V into read-only text", false, "msta?", true, 0},
    };
    MemoryClipboard clipboard;
    const ScopedService<Clipboard> scoped{clipboard};
    for (const HandledPaste& c : cases) {
        TMemo memo(nullptr, "edConsole");
        memo.setPlainText(">");
        memo.resize(300, 100);
        memo.show();
        memo.SetReadOnly(c.readOnly);
        int handled = 0;
        QString taken;
        std::optional<int> pointer;
        memo.SetOnPaste([&](const QString& text, std::optional<int> at) {
            ++handled;
            taken = text;
            pointer = at;
        });
        if (c.middleClick) {
            clipboard.SetSelectionText(c.offered);
            QTest::mouseClick(memo.viewport(), Qt::MiddleButton, Qt::NoModifier, memo.cursorRect().center());
        } else {
            QApplication::clipboard()->setText(c.offered);
            memo.paste();
        }
        EXPECT_EQ(handled, c.handled) << c.what;
        EXPECT_EQ(memo.toPlainText(), ">") << c.what;
        if (handled > 0) {
            EXPECT_EQ(taken, c.offered) << c.what;
            EXPECT_EQ(pointer.has_value(), c.middleClick) << c.what;
        }
    }
}

} // namespace
