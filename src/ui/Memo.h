#pragma once
// Multi-line text: the memo and the rich edit. Lines is a string list over the text's lines, edited in
// place; as in a Windows memo a final empty line (after the last line break) is not counted. Change
// follows every change of the text, the program's included. The rich edit adds lines in a colour.
// Text is always plain: nothing is ever read as markup. Lines wrap at words, unless a word of hundreds
// of characters comes (which would cost seconds to lay out): the memo then wraps anywhere until its whole
// text is set again.
//
// A memo may take its pastes itself (SetOnPaste): Ctrl+V, Shift+Ins, the context menu's Paste and the
// middle click's paste of the desktop's selection then go to its handler instead of into the text.

#include "base/Strings.h"
#include "ui/Control.h"

#include <QPlainTextEdit>
#include <QTextDocument>

#include <functional>
#include <optional>
#include <utility>

class TMemo : public TControl<QPlainTextEdit> {
    Q_OBJECT
    Q_CLASSINFO("DelphiClass", "TMemo")
    VRX_CONTROL_PROPERTIES
    Q_PROPERTY(TStrings* Lines READ Lines WRITE SetLines)
    Q_PROPERTY(QString Text READ Text WRITE SetText)
    Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE SetReadOnly)
    Q_PROPERTY(bool WordWrap READ WordWrap WRITE SetWordWrap)
    Q_PROPERTY(int Color READ Color WRITE SetColor)

public:
    TMemo(TComponentOwner* owner, const QString& name, QWidget* parent = nullptr);

    TStrings* Lines() const { return m_lines; }
    void SetLines(TStrings* lines);
    // Lines joined by CR LF, as Windows keeps a memo's text.
    QString Text() const;
    void SetText(const QString& text);
    bool ReadOnly() const { return isReadOnly(); }
    void SetReadOnly(bool on) { setReadOnly(on); }
    bool WordWrap() const { return lineWrapMode() != QPlainTextEdit::NoWrap; }
    void SetWordWrap(bool on) { setLineWrapMode(on ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap); }
    // Whether the text was changed since it was last set through Text or the flag was cleared: true after
    // the user's typing, false after the program sets the whole text.
    bool Modified() const { return !m_settingText && document()->isModified(); }
    void SetModified(bool modified) { document()->setModified(modified); }
    // The background colour (a Windows colour value); a system colour gives the style's own.
    TColor Color() const { return m_color; }
    void SetColor(TColor color);

    // text: what is pasted. pointer: for a middle click, the place in the text under the mouse pointer;
    // none for the keys and the context menu, which paste at the caret.
    using TPasteHandler = std::function<void(const QString& text, std::optional<int> pointer)>;
    // From then on every paste goes to the handler: the keys' and the menu's only while the text is
    // editable, as before; the middle click's (the desktop's selection, read through the Clipboard
    // service) wherever the system keeps a selection, also while the text is read-only.
    void SetOnPaste(TPasteHandler handler) { m_onPaste = std::move(handler); }

signals:
    void Change();

protected:
    void insertFromMimeData(const QMimeData* source) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // A middle button event the paste handler takes.
    bool MiddleClickPastes(const QMouseEvent* event) const;

    TStrings* m_lines;
    TPasteHandler m_onPaste;
    TColor m_color = clWindow;
    // Set while Text is being set: the Change it raises is not the user's.
    bool m_settingText = false;
};

class TRichEdit : public TMemo {
    Q_OBJECT
    Q_CLASSINFO("DelphiClass", "TRichEdit")

public:
    TRichEdit(TComponentOwner* owner, const QString& name, QWidget* parent = nullptr);

    // Appends one line in that colour (an invalid colour: the control's text colour).
    void AddLine(const QString& line, const QColor& color);
};
