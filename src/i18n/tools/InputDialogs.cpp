/*
 * Builds and runs a one-line text input dialog. InputQuery sizes the parts in dialog units of the
 * form's font and widens the form to fit the prompt. It then stacks the label, the edit and an
 * OK/Cancel pair, centres the form on the dialog screen and shows it modally. InputBox wraps
 * InputQuery to return a string.
 */
#include "i18n/tools/InputDialogs.h"

#include "i18n/StringProperties.h"
#include "i18n/TranslationComponent.h"
#include "i18n/tools/DialogLayout.h"
#include "ui/Buttons.h"
#include "ui/DialogService.h"
#include "ui/Edits.h"
#include "ui/Form.h"
#include "ui/Labels.h"

#include <QApplication>
#include <QScreen>

#include <algorithm>

bool InputQuery(const TtrCustomLang& lang, const QString& caption, const QString& prompt, QString& value,
                QChar passwordChar)
{
    TDialogForm form{QString()};
    const QFont font = form.font();
    const i18n::DialogUnits units = i18n::GetAverageCharSize(font);
    // Every caption and text goes through the set-string hook, as a translation component sets them.
    SetStringPropByName(&form, QStringLiteral("Caption"), caption);

    const QString okText = lang.GetTextFrom(lang.DlgsCaptions(), QStringLiteral("OK"), true);
    const QString cancelText = lang.GetTextFrom(lang.DlgsCaptions(), QStringLiteral("Cancel"), true);
    // At least 50 quarter-units, and at least each caption plus 8: with X = 7, MulDiv(50, 7, 4) =
    // 88, and both buttons share that width.
    const int buttonWidth = std::max(
        {i18n::MulDiv(50, units.X, 4), i18n::CaptionWidth(font, okText) + 8, i18n::CaptionWidth(font, cancelText) + 8});
    int clientWidth = 2 * buttonWidth + 36;
    QScreen* screen = i18n::DialogScreen();
    const int screenWidth = screen ? screen->geometry().width() : 1024;
    const QSize promptSize = i18n::MeasureText(font, prompt, screenWidth / 2);
    const int margin = i18n::MulDiv(8, units.X, 4);
    // A prompt too wide for the margins widens the form: with margin 14 and a 300-wide prompt, 212
    // <= 328, so the width becomes 364.
    if (clientWidth <= 2 * margin + promptSize.width())
        clientWidth = 2 * margin + promptSize.width() + 36;

    auto* label = new TLabel(&form, QString(), &form);
    label->setWordWrap(true);
    SetStringPropByName(label, QStringLiteral("Caption"), prompt);
    // The label keeps the prompt's wrapped width, capped by the room between the margins, and its
    // height is measured again at that width.
    const int labelWidth = std::min(promptSize.width(), clientWidth - 2 * margin);
    label->setGeometry(margin, i18n::MulDiv(8, units.Y, 8), labelWidth,
                       i18n::MeasureText(font, prompt, labelWidth).height());

    auto* edit = new TEdit(&form, QString(), &form);
    // A longer value than the limit is kept whole: the limit only stops typing beyond it.
    edit->setMaxLength(std::max<int>(InputQueryMaxLength, static_cast<int>(value.size())));
    SetStringPropByName(edit, QStringLiteral("Text"), value);
    edit->SetPasswordChar(passwordChar);
    // Selected so that typing replaces the starting value.
    edit->selectAll();
    edit->setGeometry(margin, label->y() + label->height() + 5, clientWidth - 2 * margin, edit->sizeHint().height());
    form.SetActiveControl(edit);

    const int buttonTop = edit->y() + edit->height() + 15;
    const int buttonHeight = i18n::MulDiv(14, units.Y, 8);
    auto* ok = new TButton(&form, QString(), &form);
    SetStringPropByName(ok, QStringLiteral("Caption"), okText);
    ok->SetModalResult(mrOk);
    ok->SetDefault(true);
    // The buttons stand 4 pixels either side of the centre: at width 364, OK covers 90 to 178 and
    // Cancel 186 to 274.
    ok->setGeometry(clientWidth / 2 - buttonWidth - 4, buttonTop, buttonWidth, buttonHeight);
    auto* cancel = new TButton(&form, QString(), &form);
    SetStringPropByName(cancel, QStringLiteral("Caption"), cancelText);
    cancel->SetModalResult(mrCancel);
    cancel->SetCancel(true);
    cancel->setGeometry(clientWidth / 2 + 4, buttonTop, buttonWidth, buttonHeight);

    const QSize client(clientWidth, cancel->y() + cancel->height() + 13);
    form.setFixedSize(client);
    form.move(i18n::CentredOn(screen, client));

    // Any result but mrOk leaves value as it came in.
    if (form.ShowModal() != mrOk)
        return false;
    value = edit->Text();
    return true;
}

QString InputBox(const TtrCustomLang& lang, const QString& caption, const QString& prompt, const QString& defaultValue,
                 QChar passwordChar)
{
    // A cancelled dialog leaves value untouched, so defaultValue comes back.
    QString value = defaultValue;
    InputQuery(lang, caption, prompt, value, passwordChar);
    return value;
}
