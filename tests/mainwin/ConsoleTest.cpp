// The console page on its own, over the protocol engine and an in-memory instrument: the command
// history, the key rules, Enter, "clr", replies and the prompt, and the page's pause of recording; and the
// console as the main window starts it.

#include "WindowFixture.h"
#include "WindowHelpers.h"

#include "mainwin/Console.h"
#include "protocol/Vrx.h"
#include "session/CommandHistory.h"
#include "support/EventLoop.h"
#include "support/TestHidDevice.h"
#include "support/ui/MemoryClipboard.h"
#include "support/ui/ScopedService.h"
#include "ui/ComponentOwner.h"
#include "ui/KeyEvents.h"
#include "ui/Memo.h"
#include "ui/Timer.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QTextBlock>

#include <gtest/gtest.h>

namespace {

TEST(CommandHistory, EachKeyShowsTheEntryUnderTheCursorThenMovesIt)
{
    Circle_buf history;
    EXPECT_EQ(history.Next(), QString());
    EXPECT_EQ(history.Prev(), QString());
    for (const char* command : {"a", "b", "c"})
        history.Push(QString::fromLatin1(command));

    QStringList shown;
    for (int i = 0; i < 4; ++i)
        shown << history.Next();
    EXPECT_EQ(shown, QStringList({"c", "b", "a", "c"})) << "Up wraps from the oldest to the newest";

    history.Push(QStringLiteral("d")); // the cursor goes back to the newest
    shown.clear();
    for (int i = 0; i < 3; ++i)
        shown << history.Prev();
    EXPECT_EQ(shown, QStringList({"d", "a", "b"})) << "Down wraps from the newest to the oldest";

    history.Push(QStringLiteral("e"));
    EXPECT_EQ(history.Next(), "e");
    EXPECT_EQ(history.Prev(), "d") << "Up then Down: the entry under the cursor, which Up moved";
}

TEST(CommandHistory, KeepsTheTenNewest)
{
    Circle_buf history;
    for (int i = 1; i <= 11; ++i)
        history.Push(QString::number(i));
    ASSERT_EQ(history.Count(), Circle_buf::Capacity);
    EXPECT_EQ(history.At(0), "11");
    EXPECT_EQ(history.At(9), "2") << "the eleventh command pushes out the first";
}

class ConsoleAlone : public ::testing::Test {
protected:
    void SetUp() override
    {
        protocol.SetDevice(&device);
        promptTimer.SetEnabled(false);
        promptTimer.SetInterval(1);
        console.SetEnabled(true);
        console.Prompt();
    }
    void TearDown() override { protocol.SetDevice(nullptr); }

    QString Text() const { return edit.toPlainText(); }
    void SetText(const QString& text, int line, int column)
    {
        edit.setPlainText(text);
        QTextCursor caret(edit.document()->findBlockByNumber(line));
        caret.setPosition(caret.position() + column);
        edit.setTextCursor(caret);
    }
    void Press(int key, Qt::KeyboardModifiers shift = Qt::NoModifier)
    {
        QTest::keyClick(&edit, static_cast<Qt::Key>(key), shift);
    }
    // Types the command after the prompt and presses Enter.
    void Command(const QString& command)
    {
        QTest::keyClicks(&edit, command);
        Press(Qt::Key_Return);
    }
    bool WaitForPrompt() const
    {
        return SpinEventLoopUntil([this] { return Text().endsWith(QLatin1Char('>')) && !promptTimer.Enabled(); });
    }
    QStringList Sent() { return TakeWrittenCommands(device); }
    void Answer(const char* reply) { device.DeliverPayload(QByteArray(reply) + "\r\n"); }

    TestHidDevice device;
    Vrx protocol{nullptr, 200};
    TComponentOwner owner;
    TMemo edit{&owner, QStringLiteral("edConsole")};
    TTimer promptTimer{&owner, QStringLiteral("PromptTimer")};
    bool recording = false;
    int toggles = 0;
    Console console{protocol,
                    edit,
                    promptTimer,
                    {[this] { return recording; },
                     [this] {
                         recording = !recording;
                         ++toggles;
                     }}};
};

// One key on a two-line console, the caret placed first; what the key rules make of it before the
// control's own handling.
struct KeyCase {
    const char* name;
    int line;
    int column;
    int key;
    Qt::KeyboardModifiers shift;
    bool swallowed;
    int caretLine; // after the rules
    int caretColumn;
};

const KeyCase KeyCases[] = {
    {"CtrlAloneStaysPut", 0, 2, Qt::Key_Control, Qt::ControlModifier, false, 0, 2},
    {"CtrlCStaysPut", 0, 2, Qt::Key_C, Qt::ControlModifier, false, 0, 2},
    {"TypingGoesToTheCommandLine", 0, 2, Qt::Key_X, Qt::NoModifier, false, 1, 4},
    {"BackspaceAfterThePrompt", 1, 1, Qt::Key_Backspace, Qt::NoModifier, true, 1, 1},
    {"BackspaceBeforeThePrompt", 1, 0, Qt::Key_Backspace, Qt::NoModifier, true, 1, 0},
    {"BackspaceInTheCommand", 1, 2, Qt::Key_Backspace, Qt::NoModifier, false, 1, 2},
    // The column is the one read before the caret moved to the command line.
    {"BackspaceOnAnEarlierLine", 0, 1, Qt::Key_Backspace, Qt::NoModifier, true, 1, 4},
    {"LeftAfterThePrompt", 1, 1, Qt::Key_Left, Qt::NoModifier, true, 1, 1},
    {"LeftInTheCommand", 1, 3, Qt::Key_Left, Qt::NoModifier, false, 1, 3},
    {"Tab", 1, 4, Qt::Key_Tab, Qt::NoModifier, true, 1, 4},
    {"PageUp", 1, 4, Qt::Key_PageUp, Qt::NoModifier, true, 1, 4},
    {"PageDown", 1, 4, Qt::Key_PageDown, Qt::NoModifier, true, 1, 4},
    {"HomeGoesRightAfterThePrompt", 1, 4, Qt::Key_Home, Qt::NoModifier, true, 1, 1},
    {"HomeOnAnEarlierLineStaysOnIt", 0, 3, Qt::Key_Home, Qt::NoModifier, true, 0, 1},
    {"UpWithoutHistory", 1, 4, Qt::Key_Up, Qt::NoModifier, true, 1, 4},
    {"DownWithoutHistory", 1, 4, Qt::Key_Down, Qt::NoModifier, true, 1, 4},
    {"RightIsTheControls", 1, 1, Qt::Key_Right, Qt::NoModifier, false, 1, 1},
};

void PrintTo(const KeyCase& c, std::ostream* os)
{
    *os << c.name;
}

class ConsoleKeys : public ConsoleAlone, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(ConsoleKeys, FollowTheConsoleRules)
{
    const KeyCase& c = GetParam();
    SetText(QStringLiteral(">ok\n>cmd"), c.line, c.column);
    int key = c.key;
    console.KeyDown(key, c.shift);
    EXPECT_EQ(key == 0, c.swallowed);
    EXPECT_EQ(Text(), ">ok\n>cmd") << "no key rule changes the text";
    EXPECT_EQ(edit.textCursor().blockNumber(), c.caretLine);
    EXPECT_EQ(edit.textCursor().positionInBlock(), c.caretColumn);
    EXPECT_TRUE(Sent().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Cases, ConsoleKeys, ::testing::ValuesIn(KeyCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConsoleAlone, EnterSendsTheCommandLineAndTheReplyFollowsIt)
{
    EXPECT_FALSE(edit.isReadOnly());
    Command(QStringLiteral("*idn?"));
    EXPECT_EQ(Sent(), QStringList({"*idn?"}));
    EXPECT_EQ(Text(), ">*idn?\n\n") << "the command line ended, then the control's own line break";
    Answer("NORVAD VRX,VRX00123,2.05");
    ASSERT_TRUE(WaitForPrompt());
    EXPECT_EQ(Text(), ">*idn?\nNORVAD VRX,VRX00123,2.05\n>");
    EXPECT_EQ(console.History().At(0), "*idn?");

    // A blank after the prompt is part of the command; an instrument error is shown as it is.
    Command(QStringLiteral(" msta"));
    EXPECT_EQ(Sent(), QStringList({" msta"}));
    Answer("!E1 unknown command");
    ASSERT_TRUE(WaitForPrompt());
    EXPECT_TRUE(Text().endsWith(">*idn?\nNORVAD VRX,VRX00123,2.05\n> msta\n!E1 unknown command\n>"));
    EXPECT_EQ(console.History().At(0), " msta");
}

TEST_F(ConsoleAlone, UpAndDownRecallTheHistoryOnTheCommandLine)
{
    for (const char* command : {"a", "b", "c"}) {
        Command(QString::fromLatin1(command));
        Answer("0");
        ASSERT_TRUE(WaitForPrompt());
    }
    const auto commandLine = [this] { return edit.document()->lastBlock().text(); };
    QStringList shown;
    for (int i = 0; i < 4; ++i) {
        Press(Qt::Key_Up);
        shown << commandLine();
    }
    EXPECT_EQ(shown, QStringList({">c", ">b", ">a", ">c"}));
    Press(Qt::Key_Down);
    EXPECT_EQ(commandLine(), ">b");
    EXPECT_EQ(edit.textCursor().positionInBlock(), 2) << "the caret at the end of the recalled command";
    Press(Qt::Key_Return);
    EXPECT_EQ(Sent(), QStringList({"a", "b", "c", "b"}));
}

// A command recalled before the prompt was written (right after Enter, or after the reply) comes after
// a prompt of its own, below what the page wrote; the prompt that was due is not written behind it, so
// the command stays on the command line and Enter sends it.
struct EarlyRecallCase {
    const char* name;
    bool answered; // the reply came before the key
    int key;
    QString text; // after the key
};

void PrintTo(const EarlyRecallCase& c, std::ostream* os)
{
    *os << c.name;
}

class EarlyRecall : public ConsoleAlone, public ::testing::WithParamInterface<EarlyRecallCase> {};

TEST_P(EarlyRecall, ComesAfterAPromptOfItsOwn)
{
    const EarlyRecallCase& c = GetParam();
    promptTimer.SetInterval(50);
    Command(QStringLiteral("*idn?"));
    if (c.answered)
        Answer("NORVAD VRX");
    ASSERT_TRUE(promptTimer.Enabled()) << "the prompt is still to come";
    Press(c.key);
    EXPECT_EQ(Text(), c.text);
    SpinEventLoopUntil([] { return false; }, 150);
    EXPECT_EQ(Text(), c.text) << "no prompt written behind the command";
    EXPECT_EQ(edit.textCursor().positionInBlock(), 6);
    const size_t queued = protocol.PendingCount();
    Press(Qt::Key_Return);
    EXPECT_EQ(protocol.PendingCount(), queued + 1) << "the command is sent";
    EXPECT_EQ(console.History().Count(), 2u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EarlyRecall,
    ::testing::Values(EarlyRecallCase{"UpAfterTheReply", true, Qt::Key_Up, ">*idn?\nNORVAD VRX\n>*idn?"},
                      EarlyRecallCase{"DownAfterTheReply", true, Qt::Key_Down, ">*idn?\nNORVAD VRX\n>*idn?"},
                      EarlyRecallCase{"UpBeforeTheReply", false, Qt::Key_Up, ">*idn?\n\n>*idn?"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConsoleAlone, ClrEmptiesThePageAndLeavesTheHistory)
{
    Command(QStringLiteral("a"));
    Answer("0");
    ASSERT_TRUE(WaitForPrompt());
    Sent();
    Command(QStringLiteral("clr"));
    EXPECT_TRUE(Sent().isEmpty());
    ASSERT_TRUE(WaitForPrompt());
    EXPECT_EQ(Text(), "\n>");
    EXPECT_EQ(console.History().Count(), 1u);

    Command(QStringLiteral("CLR"));
    EXPECT_EQ(Sent(), QStringList({"CLR"})) << "only the lower-case word is the console's";
}

TEST_F(ConsoleAlone, EnterOnTheBarePromptSendsNothingAndPromptsAgain)
{
    Press(Qt::Key_Return);
    ASSERT_TRUE(WaitForPrompt());
    EXPECT_EQ(Text(), ">\n>");
    EXPECT_TRUE(Sent().isEmpty());
    EXPECT_EQ(console.History().Count(), 0u);
}

// The caret before the prompt of a command being typed: a key that would change the text takes it to the
// command's end first; keys that only copy or call for help leave it where it is.
struct KeyBeforeThePromptCase {
    const char* name;
    int key;
    Qt::KeyboardModifiers shift;
    int caret; // after the rules
};

class ConsoleKeyBeforeThePrompt : public ConsoleAlone, public ::testing::WithParamInterface<KeyBeforeThePromptCase> {};

TEST_P(ConsoleKeyBeforeThePrompt, MovesTheCaretOnlyToChangeTheCommand)
{
    const KeyBeforeThePromptCase& c = GetParam();
    QTest::keyClicks(&edit, QStringLiteral("cmd"));
    ASSERT_EQ(Text(), ">cmd");
    QTextCursor caret = edit.textCursor();
    caret.setPosition(0);
    edit.setTextCursor(caret);
    int key = c.key;
    console.KeyDown(key, c.shift);
    EXPECT_EQ(Text(), ">cmd");
    EXPECT_FALSE(edit.textCursor().hasSelection());
    EXPECT_EQ(edit.textCursor().position(), c.caret);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ConsoleKeyBeforeThePrompt,
    ::testing::Values(KeyBeforeThePromptCase{"Letter", Qt::Key_X, Qt::NoModifier, 4},
                      KeyBeforeThePromptCase{"ShiftInsertPastes", Qt::Key_Insert, Qt::ShiftModifier, 4},
                      KeyBeforeThePromptCase{"CtrlInsertCopies", Qt::Key_Insert, Qt::ControlModifier, 0},
                      KeyBeforeThePromptCase{"FunctionKey", Qt::Key_F5, Qt::NoModifier, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Whatever the user selects, deletes, cuts or pastes, the page's own text stays as it was and only what
// follows the last prompt is sent.
struct EditCase {
    const char* name;
    void (*edit)(QWidget& edit);
    const char* sent;
};

void SelectAll(QWidget& edit)
{
    QTest::keyClick(&edit, Qt::Key_A, Qt::ControlModifier);
}

const EditCase EditCases[] = {
    {"SelectAllThenType", [](QWidget& e) { SelectAll(e), QTest::keyClicks(&e, "*idn?"); }, "*idn?"},
    {"SelectAllThenBackspace",
     [](QWidget& e) {
         SelectAll(e);
         QTest::keyClick(&e, Qt::Key_Backspace);
         QTest::keyClicks(&e, "cfg?");
     },
     "cfg?"},
    {"SelectAllThenDelete",
     [](QWidget& e) {
         SelectAll(e);
         QTest::keyClick(&e, Qt::Key_Delete);
         QTest::keyClicks(&e, "msta?");
     },
     "msta?"},
    {"SelectAllThenCut",
     [](QWidget& e) {
         SelectAll(e);
         QTest::keyClick(&e, Qt::Key_X, Qt::ControlModifier);
         QTest::keyClicks(&e, "updc");
     },
     "updc"},
    {"BackspacesPastThePrompt",
     [](QWidget& e) {
         for (int i = 0; i < 6; ++i)
             QTest::keyClick(&e, Qt::Key_Backspace);
         QTest::keyClicks(&e, "tcold");
     },
     "tcold"},
    {"SelectionFromAnEarlierLineThenType",
     [](QWidget& e) {
         auto& memo = static_cast<TMemo&>(e);
         QTextCursor selection(memo.document());
         selection.setPosition(1);
         selection.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
         memo.setTextCursor(selection);
         QTest::keyClicks(&e, "x");
     },
     "x"},
    {"UndoTakesBackNothingOfThePage",
     [](QWidget& e) {
         QTest::keyClick(&e, Qt::Key_Z, Qt::ControlModifier);
         QTest::keyClick(&e, Qt::Key_Z, Qt::ControlModifier);
     },
     "old"},
};

void PrintTo(const EditCase& c, std::ostream* os)
{
    *os << c.name;
}

class ConsoleEdits : public ConsoleAlone, public ::testing::WithParamInterface<EditCase> {};

TEST_P(ConsoleEdits, NeverReachThePromptOrEarlierLines)
{
    const EditCase& c = GetParam();
    Command(QStringLiteral("a"));
    Answer("0");
    ASSERT_TRUE(WaitForPrompt());
    ASSERT_EQ(Sent(), QStringList({"a"}));
    const QString before = Text();
    QTest::keyClicks(&edit, QStringLiteral("old"));
    c.edit(edit);
    EXPECT_TRUE(Text().startsWith(before)) << Text().toStdString();
    Press(Qt::Key_Return);
    EXPECT_EQ(Sent(), QStringList({QString::fromLatin1(c.sent)}));
}

INSTANTIATE_TEST_SUITE_P(Cases, ConsoleEdits, ::testing::ValuesIn(EditCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Lines pasted after the prompt are one command, shown as the one line sent; the mouse's selection of
// earlier text can be copied but nothing pasted or cut there.
TEST_F(ConsoleAlone, PastedLinesMakeOneCommandAndEarlierTextTakesNoPaste)
{
    QApplication::clipboard()->setText(QStringLiteral("pass1\r\n'*idn?'"));
    Press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Text(), ">pass1 '*idn?'");
    Press(Qt::Key_Return);
    EXPECT_EQ(Sent(), QStringList({"pass1 '*idn?'"}));
    Answer("NORVAD,KVLU,U0452,1.12");
    ASSERT_TRUE(WaitForPrompt());

    const QString before = Text();
    QTextCursor earlier(edit.document());
    earlier.setPosition(2);
    earlier.setPosition(6, QTextCursor::KeepAnchor);
    edit.setTextCursor(earlier);
    EXPECT_TRUE(edit.isReadOnly()) << "the context menu offers no Cut, Paste or Delete there";
    edit.paste();
    edit.cut();
    EXPECT_EQ(Text(), before);
    EXPECT_FALSE(edit.textCursor().selectedText().isEmpty()) << "it can still be copied";
}

// A control character pasted (a TAB between words, an escape) is no part of any command the instrument
// takes: it becomes a blank, as line ends do, and the command is sent as shown.
TEST_F(ConsoleAlone, PastedControlCharactersBecomeBlanks)
{
    QApplication::clipboard()->setText(QStringLiteral("sens1:func\t1\x1b\x7f;\u0085x"));
    Press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Text(), ">sens1:func 1  ; x");
    Press(Qt::Key_Return);
    EXPECT_EQ(Sent(), QStringList({"sens1:func 1  ; x"}));
}

// A middle click pastes the desktop's selection (often text selected in an earlier reply) where Ctrl+V
// pastes: into the command line. Over the command line it pastes under the pointer; over an earlier line
// or the prompt, at the caret when that is in the command line, else at its end. Earlier lines and the
// prompt never change, and the lines of a paste show as the one line sent.
struct MiddleClickCase {
    const char* name;
    const char* selection;
    int line; // where the pointer is: 0 the command, 1 the reply, 2 the command line
    int column;
    int caretColumn; // on the command line ">ms", -1: the reply's serial number selected
    const char* commandLine;
};

const MiddleClickCase MiddleClickCases[] = {
    {"OverAnEarlierReply", "ta?", 1, 14, 3, ">msta?"},
    {"OverThePrompt", "ta?", 2, 0, 3, ">msta?"},
    {"OverTheCommandLine", "ta?", 2, 1, 3, ">ta?ms"},
    {"OverAnEarlierLineWithTheCaretInTheCommand", "x", 0, 2, 2, ">mxs"},
    {"WhileAnEarlierReplyIsSelected", "VRX00123", 1, 3, -1, ">msVRX00123"},
    {"ManyLines", "ta?\r\n*idn?\n", 1, 3, 3, ">msta? *idn? "},
};

void PrintTo(const MiddleClickCase& c, std::ostream* os)
{
    *os << c.name;
}

class ConsoleMiddleClick : public ConsoleAlone, public ::testing::WithParamInterface<MiddleClickCase> {
protected:
    void SetUp() override
    {
        ConsoleAlone::SetUp();
        edit.resize(600, 200);
        edit.show();
    }
    QPoint PointAt(int line, int column) const
    {
        QTextCursor at(edit.document()->findBlockByNumber(line));
        at.setPosition(at.position() + column);
        return edit.cursorRect(at).center();
    }

    MemoryClipboard clipboard;
    ScopedService<Clipboard> scopedClipboard{clipboard};
};

TEST_P(ConsoleMiddleClick, PastesIntoTheCommandLine)
{
    const MiddleClickCase& c = GetParam();
    Command(QStringLiteral("*idn?"));
    Answer("NORVAD VRX,VRX00123,2.05");
    ASSERT_TRUE(WaitForPrompt());
    Sent();
    QTest::keyClicks(&edit, QStringLiteral("ms"));
    const QString earlier = ">*idn?\nNORVAD VRX,VRX00123,2.05\n";
    ASSERT_EQ(Text(), earlier + ">ms");
    QTextCursor caret(edit.document());
    if (c.caretColumn >= 0) {
        caret.setPosition(earlier.size() + c.caretColumn);
    } else {
        caret.setPosition(earlier.indexOf(QLatin1String("VRX0")));
        caret.setPosition(earlier.indexOf(QLatin1String(",2.05")), QTextCursor::KeepAnchor);
    }
    edit.setTextCursor(caret);
    clipboard.SetSelectionText(QString::fromLatin1(c.selection));

    QTest::mouseClick(edit.viewport(), Qt::MiddleButton, Qt::NoModifier, PointAt(c.line, c.column));
    EXPECT_EQ(Text(), earlier + c.commandLine);
    Press(Qt::Key_Return);
    EXPECT_EQ(Sent(), QStringList({QString::fromLatin1(c.commandLine).mid(1).trimmed()}));
}

INSTANTIATE_TEST_SUITE_P(Cases, ConsoleMiddleClick, ::testing::ValuesIn(MiddleClickCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Without an instrument the console is read-only and takes no paste, not even a middle click.
TEST_F(ConsoleAlone, DisconnectedTakesNoMiddleClickPaste)
{
    MemoryClipboard clipboard;
    const ScopedService<Clipboard> scopedClipboard{clipboard};
    clipboard.SetSelectionText(QStringLiteral("msta?"));
    edit.show();
    console.SetEnabled(false);
    QTest::mouseClick(edit.viewport(), Qt::MiddleButton, Qt::NoModifier, edit.cursorRect().center());
    EXPECT_EQ(Text(), ">");
}

// Whether the prompt comes before the time-out or after it, one prompt follows the command.
TEST_F(ConsoleAlone, AReplyThatNeverComesEndsInANewPrompt)
{
    for (int promptMs : {400, 1}) { // longer and shorter than the engine's reply time-out
        promptTimer.SetInterval(promptMs);
        edit.clear();
        console.Prompt();
        Command(QStringLiteral("msta?"));
        EXPECT_EQ(Sent(), QStringList({"msta?"}));
        ASSERT_TRUE(SpinEventLoopUntil([this] { return protocol.PendingCount() == 0; }, 3000));
        ASSERT_TRUE(WaitForPrompt());
        EXPECT_EQ(Text(), ">msta?\n\n>") << promptMs;
    }
}

// A reply slower than the prompt lands on the prompt's line; the next prompt starts a line of its own,
// so the reply never becomes part of the next command.
TEST_F(ConsoleAlone, AReplyAfterThePromptStaysOutOfTheNextCommand)
{
    Command(QStringLiteral("mem:store3"));
    ASSERT_TRUE(WaitForPrompt());
    Answer("ok");
    ASSERT_TRUE(WaitForPrompt());
    EXPECT_EQ(Text(), ">mem:store3\n\n>ok\n>");
    Sent();
    Command(QStringLiteral("updc"));
    EXPECT_EQ(Sent(), QStringList({"updc"}));
}

// The command typed, then the instrument unplugged: Enter keeps the command and prompts again.
TEST_F(ConsoleAlone, WithoutAnInstrumentEnterStillKeepsTheCommand)
{
    QTest::keyClicks(&edit, QStringLiteral("*idn?"));
    protocol.SetDevice(nullptr);
    console.SetEnabled(false);
    EXPECT_TRUE(edit.isReadOnly());
    EXPECT_EQ(edit.palette().color(QPalette::Text), QColor(128, 128, 128));
    Press(Qt::Key_Return);
    EXPECT_TRUE(device.Written().empty());
    EXPECT_EQ(console.History().At(0), "*idn?");
    ASSERT_TRUE(WaitForPrompt());
    console.SetEnabled(true);
    EXPECT_EQ(edit.palette().color(QPalette::Text), QColor(0, 255, 0));
}

// The window starts its console empty but for the prompt, dark grey, read-only with grey text until an
// instrument is connected.
TEST_F(MainWindowTest, TheConsoleStartsDarkGreyAndReadOnlyWithAPrompt)
{
    Open();
    const TMemo& console = *window->consolePageControls().edConsole;
    EXPECT_EQ(console.Color(), 40 + 256 * 40 + 65536 * 40);
    EXPECT_EQ(console.palette().color(QPalette::Base), QColor(40, 40, 40));
    EXPECT_TRUE(console.isReadOnly());
    EXPECT_EQ(console.palette().color(QPalette::Text), QColor(128, 128, 128));
    EXPECT_EQ(console.toPlainText(), ">");
}

// Entering the page pauses a running recording; leaving it resumes the recording, but only on a
// connected instrument, and stops one started while the page was shown. The pause ends with the page.
struct PageCase {
    const char* name;
    bool recordingBefore;
    bool unplugOnThePage;
    bool recordingAfter;
    int toggles;
    bool startedOnThePage = false; // Record pressed while the page is shown
};

const PageCase PageCases[] = {
    {"NotRecording", false, false, false, 0},
    {"RecordingPausesAndResumes", true, false, true, 2},
    {"UnpluggedOnThePageStaysStopped", true, true, false, 1},
    {"NotRecordingAndUnplugged", false, true, false, 0},
    {"StartedOnThePageStopsWhenItIsLeft", false, false, false, 1, true},
};

void PrintTo(const PageCase& c, std::ostream* os)
{
    *os << c.name;
}

class ConsolePage : public ConsoleAlone, public ::testing::WithParamInterface<PageCase> {};

TEST_P(ConsolePage, PausesRecordingWhileShown)
{
    const PageCase& c = GetParam();
    recording = c.recordingBefore;
    console.PageEntered();
    EXPECT_FALSE(recording);
    EXPECT_EQ(console.Paused(), c.recordingBefore);
    if (c.unplugOnThePage)
        protocol.SetDevice(nullptr);
    if (c.startedOnThePage)
        recording = true;
    promptTimer.SetInterval(10000);
    promptTimer.SetEnabled(true);
    console.PageLeft();
    EXPECT_FALSE(promptTimer.Enabled());
    EXPECT_EQ(recording, c.recordingAfter);
    EXPECT_EQ(toggles, c.toggles);
    EXPECT_FALSE(console.Paused());
}

INSTANTIATE_TEST_SUITE_P(Cases, ConsolePage, ::testing::ValuesIn(PageCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
