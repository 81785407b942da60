#pragma once
// A key-press filter for edits, as a Windows OnKeyPress handler that drops characters: a key that types
// a character reaches the control only when the rule accepts that character. Keys that type nothing
// always pass: arrows, Delete, Home, function keys, the keys whose character is a control character
// (Backspace, Tab, Enter, Esc) and the keys pressed with Ctrl, the edit's shortcuts (Ctrl+A selects all,
// Ctrl+C, Ctrl+V and Ctrl+X use the clipboard, Ctrl+Z undoes); as on Windows, what a paste brings in is
// not filtered.

#include <QChar>
#include <QObject>

#include <functional>

class QWidget;

class TKeyFilter : public QObject {
    Q_OBJECT

public:
    using Rule = std::function<bool(QChar)>;

    // Filters the keys typed into `control` for as long as it lives.
    static void Install(QWidget* control, Rule accept);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TKeyFilter(QWidget* control, Rule accept);

    Rule m_accept;
};
