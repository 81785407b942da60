// The characters a key filter lets into an edit: those its rule accepts; keys that type nothing, and keys
// pressed with Ctrl (the edit's own shortcuts, whatever character the desktop gives them), always pass.
#include "ui/KeyFilter.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

struct KeyCase {
    const char* name;
    int key;
    Qt::KeyboardModifiers modifiers;
    const char* text;
    bool passes;
};

const KeyCase Keys[] = {
    {"Digit", Qt::Key_5, Qt::NoModifier, "5", true},
    {"Letter", Qt::Key_A, Qt::NoModifier, "a", false},
    {"Blank", Qt::Key_Space, Qt::NoModifier, " ", false},
    {"ShiftedLetter", Qt::Key_A, Qt::ShiftModifier, "A", false},
    {"Backspace", Qt::Key_Backspace, Qt::NoModifier, "\b", true},
    {"Escape", Qt::Key_Escape, Qt::NoModifier, "\x1b", true},
    {"Left", Qt::Key_Left, Qt::NoModifier, "", true},
    {"SelectAllAsADesktopTypesIt", Qt::Key_A, Qt::ControlModifier, "\x01", true},
    {"SelectAllWithItsLetter", Qt::Key_A, Qt::ControlModifier, "a", true},
    {"Undo", Qt::Key_Z, Qt::ControlModifier, "\x1a", true},
    {"Paste", Qt::Key_V, Qt::ControlModifier, "\x16", true},
};

// Sees the key presses the filter lets through (installed first, it runs after the filter).
class Witness : public QObject {
public:
    bool seen = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        seen = seen || event->type() == QEvent::KeyPress;
        return false;
    }
};

class KeyFilterRule : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyFilterRule, LetsInWhatTheRuleAcceptsAndEveryShortcut)
{
    const KeyCase& c = GetParam();
    QLineEdit edit;
    Witness witness;
    edit.installEventFilter(&witness);
    TKeyFilter::Install(&edit, [](QChar key) { return key >= u'0' && key <= u'9'; });
    QKeyEvent press(QEvent::KeyPress, c.key, c.modifiers, QString::fromLatin1(c.text));
    QCoreApplication::sendEvent(&edit, &press);
    EXPECT_EQ(witness.seen, c.passes);
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyFilterRule, ::testing::ValuesIn(Keys),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
