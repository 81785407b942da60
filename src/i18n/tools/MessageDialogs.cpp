/*
 * Builds the message dialog as a fixed-size form and runs it. Margins, spacing and button widths
 * come from dialog units of the message-box font, and the message and any main instruction are
 * wrapped at half the screen width. The icon, the texts and a centred row of buttons are placed by
 * hand. Every public call ends in BuildMessageDialog, directly or through ShowMessageDialog, which
 * adds the position and a time-out timer before showing the form modally. Buttons and AllButtons
 * follow TMsgDlgBtn's order, and both the lookup by enum value and the left-to-right placing rely
 * on it.
 */
#include "i18n/tools/MessageDialogs.h"

#include "base/Format.h"
#include "base/LocaleFormats.h"
#include "i18n/StringProperties.h"
#include "i18n/TranslationComponent.h"
#include "i18n/tools/DialogLayout.h"
#include "i18n/tools/MessageForm.h"
#include "ui/Buttons.h"
#include "ui/DialogService.h"
#include "ui/Form.h"
#include "ui/Labels.h"
#include "ui/Timer.h"

#include <QApplication>
#include <QScreen>
#include <QStyle>

#include <algorithm>
#include <array>
#include <climits>

namespace {

// Per button kind: its component name and the modal result it closes the dialog with.
struct ButtonInfo {
    const char* name; // component name; its caption key reads "_" as a blank
    int modalResult;
};

// In TMsgDlgBtn order.
constexpr std::array<ButtonInfo, 12> Buttons{{
    {"Yes", mrYes},
    {"No", mrNo},
    {"OK", mrOk},
    {"Cancel", mrCancel},
    {"Abort", mrAbort},
    {"Retry", mrRetry},
    {"Ignore", mrIgnore},
    {"All", mrAll},
    {"No_To_All", mrNoToAll},
    {"Yes_To_All", mrYesToAll},
    {"Help", mrNone},
    {"Close", mrClose},
}};

// Looks a kind up by its enum value, so Buttons must list the kinds in TMsgDlgBtn's order, or
// buttons get another kind's name and result.
const ButtonInfo& Info(TMsgDlgBtn button)
{
    return Buttons[static_cast<size_t>(button)];
}

// Every kind in placement order: widths, counting and button creation all visit the kinds in this
// order.
constexpr std::array<TMsgDlgBtn, 12> AllButtons{
    TMsgDlgBtn::mbYes,     TMsgDlgBtn::mbNo,       TMsgDlgBtn::mbOK,     TMsgDlgBtn::mbCancel,
    TMsgDlgBtn::mbAbort,   TMsgDlgBtn::mbRetry,    TMsgDlgBtn::mbIgnore, TMsgDlgBtn::mbAll,
    TMsgDlgBtn::mbNoToAll, TMsgDlgBtn::mbYesToAll, TMsgDlgBtn::mbHelp,   TMsgDlgBtn::mbClose,
};

// A custom dialog is captioned with the application's display name; the others use the
// DlgsCaptions entry of their type, e.g. the key "Confirm" for a confirmation.
QString TypeCaption(const TtrCustomLang& lang, TMsgDlgType type)
{
    const char* key = nullptr;
    switch (type) {
    case TMsgDlgType::mtWarning:
        key = "Warning";
        break;
    case TMsgDlgType::mtError:
        key = "Error";
        break;
    case TMsgDlgType::mtInformation:
        key = "Information";
        break;
    case TMsgDlgType::mtConfirmation:
        key = "Confirm";
        break;
    case TMsgDlgType::mtCustom:
        return QGuiApplication::applicationDisplayName();
    }
    return lang.GetTextFrom(lang.DlgsCaptions(), QString::fromLatin1(key), true);
}

// The system's icon of the type; none for a custom dialog.
QPixmap TypeIcon(TMsgDlgType type, int size)
{
    // Starts as the information icon, which mtInformation keeps.
    QStyle::StandardPixmap icon = QStyle::SP_MessageBoxInformation;
    switch (type) {
    case TMsgDlgType::mtWarning:
        icon = QStyle::SP_MessageBoxWarning;
        break;
    case TMsgDlgType::mtError:
        icon = QStyle::SP_MessageBoxCritical;
        break;
    case TMsgDlgType::mtInformation:
        break;
    case TMsgDlgType::mtConfirmation:
        icon = QStyle::SP_MessageBoxQuestion;
        break;
    case TMsgDlgType::mtCustom:
        // A null pixmap: BuildMessageDialog then adds no image and leaves no room for one.
        return {};
    }
    return QApplication::style()->standardIcon(icon).pixmap(size, size);
}

// Only a request for mbOK is replaced, and only when buttons lack OK: {Yes, No} gives mbYes and
// {Abort, Retry, Ignore} gives mbRetry. {Cancel} also gives mbRetry, which no button matches, so
// that dialog has no default.
TMsgDlgBtn ChooseDefault(TMsgDlgButtons buttons, TMsgDlgBtn requested)
{
    if (requested != TMsgDlgBtn::mbOK || buttons.Contains(TMsgDlgBtn::mbOK))
        return requested;
    return buttons.Contains(TMsgDlgBtn::mbYes) ? TMsgDlgBtn::mbYes : TMsgDlgBtn::mbRetry;
}

// The same rule for the cancel button: {Yes, No} makes No the cancel button, and {OK} makes OK
// both the default and the cancel button.
TMsgDlgBtn ChooseCancel(TMsgDlgButtons buttons, TMsgDlgBtn requested)
{
    if (requested != TMsgDlgBtn::mbCancel || buttons.Contains(TMsgDlgBtn::mbCancel))
        return requested;
    return buttons.Contains(TMsgDlgBtn::mbNo) ? TMsgDlgBtn::mbNo : TMsgDlgBtn::mbOK;
}

// Each coordinate is set on its own. A negative one keeps the centred position, so x = 10, y = -1
// moves the dialog only sideways.
void PlaceAt(TDialogForm& form, int x, int y)
{
    if (x >= 0)
        form.SetLeft(x);
    if (y >= 0)
        form.SetTop(y);
}

// Closes the form with the result of its first default button, or TimeOutWithoutDefault.
void DialogTimeOut(TDialogForm& form)
{
    // Only TButton components count, and their order decides which default button answers.
    for (QObject* component : form.Components()) {
        if (const auto* button = qobject_cast<TButton*>(component); button && button->Default()) {
            form.SetModalResult(button->ModalResult());
            return;
        }
    }
    form.SetModalResult(TimeOutWithoutDefault);
}

// The main instruction's font: the dialog's, bold and a third larger.
QFont InstructionFont(QFont font)
{
    font.setBold(true);
    // A positive point size means the font is given in points, otherwise in pixels: 9 pt becomes
    // 12 pt, and 13 px becomes 17 px by integer division.
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * 4 / 3);
    else
        font.setPixelSize(font.pixelSize() * 4 / 3);
    return font;
}

// The form dialog; a main instruction, when there is one, stands in a larger bold font above the message.
// Every caption and text is set as a translation component sets a property, so that the application's
// set-string hook sees it and may change it. Read right to left (the application's layout), the icon and the texts
// change sides; the buttons keep their row.
std::unique_ptr<TDialogForm> BuildMessageDialog(const TtrCustomLang& lang, const QString& instruction,
                                                const QString& msg, TMsgDlgType dlgType, TMsgDlgButtons buttons,
                                                TMsgDlgBtn defaultBtn, TMsgDlgBtn cancelBtn,
                                                const QString& helpFile = QString())
{
    auto form = std::make_unique<TDialogForm>(QString());
    // Set before anything is measured, as the dialog units and every text size below come from it.
    form->setFont(QApplication::font("QMessageBox"));
    // Created before the buttons, so that the Help button can be connected to it.
    auto* helper = new TMessageForm(*form);
    helper->SetHelpFile(helpFile);

    const QFont font = form->font();
    const i18n::DialogUnits units = i18n::GetAverageCharSize(font);
    // Quarters of X across, eighths of Y down. With X = 7 and Y = 16: margins 14 and 16, spacings
    // 18 and 20, buttons 88 by 28 with 7 between them.
    const int horzMargin = i18n::MulDiv(8, units.X, 4);
    const int vertMargin = i18n::MulDiv(8, units.Y, 8);
    const int horzSpacing = i18n::MulDiv(10, units.X, 4);
    const int vertSpacing = i18n::MulDiv(10, units.Y, 8);
    const int buttonHeight = i18n::MulDiv(14, units.Y, 8);
    const int buttonSpacing = i18n::MulDiv(4, units.X, 4);
    int buttonWidth = i18n::MulDiv(50, units.X, 4);
    // Every button gets the width of the widest caption present plus 8, or the 50-unit minimum.
    for (const TMsgDlgBtn button : AllButtons)
        if (buttons.Contains(button))
            buttonWidth = std::max(buttonWidth, i18n::CaptionWidth(font, DialogText(lang, button)) + 8);

    QScreen* screen = i18n::DialogScreen();
    const int screenWidth = screen ? screen->geometry().width() : 1024;
    const QSize text = i18n::MeasureText(font, msg, screenWidth / 2);
    const QFont instructionFont = InstructionFont(font);
    const QSize instructionText =
        instruction.isEmpty() ? QSize() : i18n::MeasureText(instructionFont, instruction, screenWidth / 2);
    // An instruction adds its height and a gap of 4 eighths of Y, which is 8 pixels at Y = 16.
    const int instructionHeight = instruction.isEmpty() ? 0 : instructionText.height() + i18n::MulDiv(4, units.Y, 8);
    const int textWidth = std::max(text.width(), instructionText.width());
    constexpr int IconSize = 32;
    const QPixmap icon = TypeIcon(dlgType, IconSize);
    // An icon pushes the texts right by its size and one spacing: a 200-wide text gives 200 + 18 +
    // 32 = 250, and the block is at least 32 tall.
    int iconTextWidth = textWidth;
    int iconTextHeight = instructionHeight + text.height();
    if (!icon.isNull()) {
        iconTextWidth += horzSpacing + IconSize;
        iconTextHeight = std::max(iconTextHeight, IconSize);
    }
    const int count = buttons.Count();
    // Two buttons of width 88 with spacing 7 give 88 * 2 + 7 = 183; no buttons give 0.
    const int buttonGroupWidth = count > 0 ? buttonWidth * count + buttonSpacing * (count - 1) : 0;
    // The width is the wider of the text block and the button row plus both margins (250 + 28 =
    // 278). The height adds the text block, the button row, the spacing and both margins, e.g. 48
    // + 28 + 20 + 32 = 128.
    const QSize client(std::max(iconTextWidth, buttonGroupWidth) + 2 * horzMargin,
                       iconTextHeight + buttonHeight + vertSpacing + 2 * vertMargin);
    form->setFixedSize(client);
    form->move(i18n::CentredOn(screen, client));
    SetStringPropByName(form.get(), QStringLiteral("Caption"), TypeCaption(lang, dlgType));

    // Only the icon and the texts go through place; the buttons are set directly and keep their
    // order.
    const bool rightToLeft = form->layoutDirection() == Qt::RightToLeft;
    const auto place = [&](QWidget* widget, int left, int top, int width, int height) {
        // Mirrors the left edge in a right-to-left layout: left 14 and width 32 in a 278-wide
        // client stand at 278 - 14 - 32 = 232.
        widget->setGeometry(rightToLeft ? client.width() - left - width : left, top, width, height);
    };
    if (!icon.isNull()) {
        auto* image = new TImage(form.get(), QStringLiteral("Image"), form.get());
        image->setPixmap(icon);
        place(image, horzMargin, vertMargin, IconSize, IconSize);
    }
    // The texts start after the icon and its spacing, or at the margin without an icon: 250 - 200
    // + 14 = 64 with an icon, 14 without. Both labels share textWidth, the wider of the two texts.
    const int textLeft = iconTextWidth - textWidth + horzMargin;
    if (!instruction.isEmpty()) {
        auto* label = new TLabel(form.get(), QStringLiteral("MainInstruction"), form.get());
        label->setFont(instructionFont);
        label->setWordWrap(true);
        SetStringPropByName(label, QStringLiteral("Caption"), instruction);
        place(label, textLeft, vertMargin, textWidth, instructionText.height());
    }
    auto* message = new TLabel(form.get(), QStringLiteral("Message"), form.get());
    message->setWordWrap(true);
    message->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    SetStringPropByName(message, QStringLiteral("Caption"), msg);
    // At least as tall as the icon's share, so that AlignVCenter centres a one-line message beside
    // the 32-pixel icon.
    place(message, textLeft, vertMargin + instructionHeight, textWidth,
          std::max(text.height(), iconTextHeight - instructionHeight));

    const TMsgDlgBtn defaultButton = ChooseDefault(buttons, defaultBtn);
    const TMsgDlgBtn cancelButton = ChooseCancel(buttons, cancelBtn);
    // Centres the row: (278 - 183) / 2 = 47.
    int x = (client.width() - buttonGroupWidth) / 2;
    for (const TMsgDlgBtn kind : AllButtons) {
        if (!buttons.Contains(kind))
            continue;
        // The name keeps its underscores, so "No_To_All" is found by that name while its caption
        // reads "No To All".
        auto* button = new TButton(form.get(), QString::fromLatin1(Info(kind).name), form.get());
        SetStringPropByName(button, QStringLiteral("Caption"), DialogText(lang, kind));
        // Help has no result: it shows the help and leaves the dialog open.
        button->SetModalResult(Info(kind).modalResult);
        if (kind == TMsgDlgBtn::mbHelp)
            QObject::connect(button, &QAbstractButton::clicked, helper, &TMessageForm::OnHelpClick);
        // Only a kind among buttons is visited, so a chosen default or cancel kind that buttons
        // lack marks no button.
        if (kind == defaultButton) {
            button->SetDefault(true);
            form->SetActiveControl(button);
        }
        button->SetCancel(kind == cancelButton);
        // The row stands below the text block: 48 + 16 + 20 = 84, reaching 112 and leaving the
        // bottom margin of 16.
        button->setGeometry(x, iconTextHeight + vertMargin + vertSpacing, buttonWidth, buttonHeight);
        x += buttonWidth + buttonSpacing;
    }
    return form;
}

// The form dialog at x, y (where not negative) with its help file, answered by its default button when
// timeOutMs (none: 0) and 100 ms more have passed.
int ShowMessageDialog(const TtrCustomLang& lang, const QString& msg, TMsgDlgType dlgType, TMsgDlgButtons buttons, int x,
                      int y, const QString& helpFile, unsigned timeOutMs, TMsgDlgBtn defaultBtn, TMsgDlgBtn cancelBtn)
{
    const std::unique_ptr<TDialogForm> form =
        BuildMessageDialog(lang, QString(), msg, dlgType, buttons, defaultBtn, cancelBtn, helpFile);
    // Runs after the centring in BuildMessageDialog and overrides it wherever x or y is not
    // negative.
    PlaceAt(*form, x, y);
    if (timeOutMs != 0) {
        auto* timer = new TTimer(form.get(), QString(), form.get());
        // Added in 64 bits and clamped to INT_MAX, so a timeOutMs near the unsigned maximum cannot
        // wrap round to a short interval.
        timer->SetInterval(static_cast<int>(std::min<unsigned long long>(timeOutMs + 100ull, INT_MAX)));
        TDialogForm* dialog = form.get();
        // The dialog is the connection's context, so the lambda is not called once the form is
        // destroyed.
        QObject::connect(timer, &TTimer::Timer, dialog, [dialog] { DialogTimeOut(*dialog); });
        timer->SetEnabled(true);
    }
    return form->ShowModal();
}

} // namespace

TMsgDlgButtons::TMsgDlgButtons(std::initializer_list<TMsgDlgBtn> buttons)
{
    // One bit per kind, at its enum value. A repeated kind sets the same bit, so Count counts it
    // once.
    for (const TMsgDlgBtn button : buttons)
        m_bits |= 1u << static_cast<int>(button);
}

int TMsgDlgButtons::Count() const
{
    // Counts the kinds held among the twelve in AllButtons.
    return static_cast<int>(
        std::count_if(AllButtons.begin(), AllButtons.end(), [this](TMsgDlgBtn button) { return Contains(button); }));
}

QString DialogText(const TtrCustomLang& lang, TMsgDlgBtn button)
{
    // The key is the component name with "_" read as a blank, e.g. "Yes_To_All" looks up "Yes To
    // All".
    const QString key = QString::fromLatin1(Info(button).name).replace(u'_', u' ');
    return lang.GetTextFrom(lang.DlgsCaptions(), key, true);
}

std::unique_ptr<TDialogForm> CreateMessageDialog(const TtrCustomLang& lang, const QString& msg, TMsgDlgType dlgType,
                                                 TMsgDlgButtons buttons, TMsgDlgBtn defaultBtn, TMsgDlgBtn cancelBtn)
{
    // No help file is given, so a Help button on this dialog opens nothing.
    return BuildMessageDialog(lang, QString(), msg, dlgType, buttons, defaultBtn, cancelBtn);
}

int MessageDlgPos(const TtrCustomLang& lang, const QString& msg, TMsgDlgType dlgType, TMsgDlgButtons buttons, int x,
                  int y, TMsgDlgBtn defaultBtn, TMsgDlgBtn cancelBtn)
{
    return ShowMessageDialog(lang, msg, dlgType, buttons, x, y, QString(), 0, defaultBtn, cancelBtn);
}

// A help context number means nothing on Linux; the help file is what the Help button opens.
int MessageDlgPosHelp(const TtrCustomLang& lang, const QString& msg, TMsgDlgType dlgType, TMsgDlgButtons buttons,
                      int /*helpCtx*/, int x, int y, const QString& helpFileName, TMsgDlgBtn defaultBtn,
                      TMsgDlgBtn cancelBtn)
{
    return ShowMessageDialog(lang, msg, dlgType, buttons, x, y, helpFileName, 0, defaultBtn, cancelBtn);
}

int MessageDlg(const TtrCustomLang& lang, const QString& msg, TMsgDlgType dlgType, TMsgDlgButtons buttons,
               TMsgDlgBtn defaultBtn, TMsgDlgBtn cancelBtn)
{
    // -1 for both coordinates keeps the dialog centred.
    return MessageDlgPos(lang, msg, dlgType, buttons, -1, -1, defaultBtn, cancelBtn);
}

int MessageDlgPosTimeOut(const TtrCustomLang& lang, const QString& msg, TMsgDlgType dlgType, TMsgDlgButtons buttons,
                         int x, int y, unsigned timeOutMs, TMsgDlgBtn defaultBtn, TMsgDlgBtn cancelBtn)
{
    // Forwards with help context 0 and no help file.
    return MessageDlgPosHelpTimeOut(lang, msg, dlgType, buttons, 0, x, y, QString(), timeOutMs, defaultBtn, cancelBtn);
}

// Without a time-out: centred and without the help file, whatever the place and file asked.
int MessageDlgPosHelpTimeOut(const TtrCustomLang& lang, const QString& msg, TMsgDlgType dlgType, TMsgDlgButtons buttons,
                             int /*helpCtx*/, int x, int y, const QString& helpFileName, unsigned timeOutMs,
                             TMsgDlgBtn defaultBtn, TMsgDlgBtn cancelBtn)
{
    if (timeOutMs == 0)
        return MessageDlgPos(lang, msg, dlgType, buttons, -1, -1, defaultBtn, cancelBtn);
    return ShowMessageDialog(lang, msg, dlgType, buttons, x, y, helpFileName, timeOutMs, defaultBtn, cancelBtn);
}

int MessageDlgTimeOut(const TtrCustomLang& lang, const QString& msg, TMsgDlgType dlgType, TMsgDlgButtons buttons,
                      unsigned timeOutMs, TMsgDlgBtn defaultBtn, TMsgDlgBtn cancelBtn)
{
    return MessageDlgPosTimeOut(lang, msg, dlgType, buttons, -1, -1, timeOutMs, defaultBtn, cancelBtn);
}

void ShowMessagePos(const TtrCustomLang& lang, const QString& msg, int x, int y)
{
    // The custom type gives the application's name as caption and no icon. Neither Cancel nor No
    // is among {OK}, so OK is both the default and the cancel button.
    MessageDlgPos(lang, msg, TMsgDlgType::mtCustom, {TMsgDlgBtn::mbOK}, x, y, TMsgDlgBtn::mbOK, TMsgDlgBtn::mbCancel);
}

void ShowMessage(const TtrCustomLang& lang, const QString& msg)
{
    ShowMessagePos(lang, msg, -1, -1);
}

void ShowMessageFmt(const TtrCustomLang& lang, const QString& msg, std::initializer_list<TVarRec> args)
{
    // Format runs first, so if it throws, no dialog is built.
    ShowMessage(lang, Format(msg, args, LocaleFormat));
}

int TaskMessageDlg(const TtrCustomLang& lang, const QString& title, const QString& msg, TMsgDlgType dlgType,
                   TMsgDlgButtons buttons, TMsgDlgBtn defaultBtn)
{
    const std::unique_ptr<TDialogForm> form =
        BuildMessageDialog(lang, title, msg, dlgType, buttons, defaultBtn, TMsgDlgBtn::mbCancel);
    return form->ShowModal();
}

int TaskMessageDlg(const TtrCustomLang& lang, const QString& title, const QString& msg, TMsgDlgType dlgType,
                   TMsgDlgButtons buttons)
{
    // mbOK lets ChooseDefault fall back to Yes or Retry when buttons lack OK.
    return TaskMessageDlg(lang, title, msg, dlgType, buttons, TMsgDlgBtn::mbOK);
}
