#pragma once
// A key-press filter for edits, as a Windows OnKeyPress handler that drops characters: a key that types
// a character reaches the control only when the rule accepts that character. Keys that type nothing
// (arrows, Delete, Home, function keys), focus moves (Tab), Enter and Esc (which a Windows dialog takes
// before the control sees their characters) and the clipboard shortcuts always pass; as on Windows, what a
// paste brings in is not filtered.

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
