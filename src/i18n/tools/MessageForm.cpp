/*
 * A helper object attached to a message dialog form. It registers among the form's components and
 * filters the form's key presses, so that Ctrl+C copies the dialog as plain text. It also opens
 * the help file when the Help button's click reaches OnHelpClick.
 */
#include "i18n/tools/MessageForm.h"

#include "ui/Buttons.h"
#include "ui/Clipboard.h"
#include "ui/DialogService.h"
#include "ui/Form.h"
#include "ui/Labels.h"

#include <QApplication>
#include <QKeyEvent>

TMessageForm::TMessageForm(TDialogForm& form) : QObject(&form), m_form(form)
{
    form.InsertComponent(this);
    // The dialog's buttons and labels leave Ctrl+C to the form.
    form.installEventFilter(this);
}

QString TMessageForm::DialogAsText() const
{
    const QString divider(27, u'-');
    // A form without a "Message" label still yields seven lines, with an empty one for the
    // message.
    const auto* message = qobject_cast<const TLabel*>(m_form.FindComponent(QStringLiteral("Message")));
    QString buttons;
    for (const QObject* component : m_form.Components())
        if (component->metaObject() == &TButton::staticMetaObject)
            buttons += static_cast<const TButton*>(component)->Caption() + u'\t';
    const QString lineEnd = QStringLiteral("\r\n");
    return divider + lineEnd + m_form.Caption() + lineEnd + divider + lineEnd +
           (message ? message->Caption() : QString()) + lineEnd + divider + lineEnd + buttons + lineEnd + divider;
}

void TMessageForm::OnHelpClick()
{
    if (m_helpFile.isEmpty())
        return;
    // A document the service opens ends the call here; only a failure is reported.
    if (DialogService::Current().OpenDocument(m_helpFile, &m_form))
        return;
    TMessageBoxRequest request;
    request.Text = QStringLiteral("The help file \"%1\" cannot be opened.").arg(m_helpFile);
    request.Caption = QGuiApplication::applicationDisplayName();
    request.Icon = TMsgIcon::Error;
    DialogService::Current().MessageBox(request, &m_form);
}

bool TMessageForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_C && key->modifiers() == Qt::ControlModifier) {
            QApplication::beep();
            Clipboard::Current().SetText(DialogAsText());
            // The event is consumed, so the focused control does not also handle Ctrl+C.
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
