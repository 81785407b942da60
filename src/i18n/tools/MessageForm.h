#pragma once
// The helper component of a message dialog form, owned by the form: Ctrl+C (Ctrl alone, no other
// modifier) beeps and copies the dialog as text, and the Help button shows the dialog's help file.

#include <QObject>
#include <QString>

class TDialogForm;

class TMessageForm : public QObject {
public:
    // Joins the form's components and dies with the form.
    explicit TMessageForm(TDialogForm& form);

    TDialogForm& MessageForm() const { return m_form; }

    // The file the Help button opens; none: the button does nothing, as the program has no help of its own.
    QString HelpFile() const { return m_helpFile; }
    void SetHelpFile(const QString& fileName) { m_helpFile = fileName; }
    // Opens the help file in the desktop's viewer (through the dialog service) and leaves the dialog open;
    // a file that cannot be opened is reported in a message box captioned with the application's name.
    void OnHelpClick();

    // Seven lines joined by CR LF, without a final line break: a divider of 27 "-", the caption, the
    // divider, the text of the component "Message", the divider, the caption of every plain button in
    // component order each followed by a TAB, the divider.
    QString DialogAsText() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TDialogForm& m_form;
    QString m_helpFile;
};
