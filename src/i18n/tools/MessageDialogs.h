#pragma once
// The translation component's own message dialogs: they look like the standard ones, but every caption
// and button text comes from the component's DlgsCaptions list in the active language (an empty text
// when the key is missing), set through the set-string hook. Each dialog is a form of the component layer
// shown through the dialog service, so that tests answer it off screen. An application that reads right
// to left gets the icon and the texts on the other side, the buttons in the same row.
//
// There is no task dialog on Linux: the calls that would show one show the form dialog.

#include "base/FormatArg.h"

#include <QString>

#include <initializer_list>
#include <memory>

class TDialogForm;
class TtrCustomLang;

enum class TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

// In the order buttons are placed.
enum class TMsgDlgBtn {
    mbYes,
    mbNo,
    mbOK,
    mbCancel,
    mbAbort,
    mbRetry,
    mbIgnore,
    mbAll,
    mbNoToAll,
    mbYesToAll,
    mbHelp,
    mbClose
};

class TMsgDlgButtons {
public:
    TMsgDlgButtons(std::initializer_list<TMsgDlgBtn> buttons);
    bool Contains(TMsgDlgBtn button) const { return (m_bits >> static_cast<int>(button)) & 1u; }
    int Count() const;

private:
    unsigned m_bits = 0;
};

// What the form dialog's time-out answers when no button is the default one.
inline constexpr int TimeOutWithoutDefault = 32000;

// The button's caption from DlgsCaptions: its key is the button's name with "_" read as a blank.
QString DialogText(const TtrCustomLang& lang, TMsgDlgBtn button);

// The form dialog, centred on the screen of the active window; the caller shows it. The default button
// is defaultBtn when it is not mbOK, else mbOK, mbYes or mbRetry, the first that buttons hold; the
// cancel button cancelBtn when it is not mbCancel, else mbCancel, mbNo or mbOK. A chosen button that is
// not among buttons leaves the dialog without one. Ctrl+C copies the dialog as text.
std::unique_ptr<TDialogForm> CreateMessageDialog(const TtrCustomLang& lang, const QString& msg, TMsgDlgType dlgType,
                                                 TMsgDlgButtons buttons, TMsgDlgBtn defaultBtn = TMsgDlgBtn::mbOK,
                                                 TMsgDlgBtn cancelBtn = TMsgDlgBtn::mbCancel);

// The modal result of the button pressed (mrCancel for the close box). x and y, when not negative, are
// the screen coordinates of the dialog's top-left corner.
int MessageDlg(const TtrCustomLang& lang, const QString& msg, TMsgDlgType dlgType, TMsgDlgButtons buttons,
               TMsgDlgBtn defaultBtn = TMsgDlgBtn::mbOK, TMsgDlgBtn cancelBtn = TMsgDlgBtn::mbCancel);
int MessageDlgPos(const TtrCustomLang& lang, const QString& msg, TMsgDlgType dlgType, TMsgDlgButtons buttons, int x,
                  int y, TMsgDlgBtn defaultBtn = TMsgDlgBtn::mbOK, TMsgDlgBtn cancelBtn = TMsgDlgBtn::mbCancel);

// As MessageDlgPos, with a Help button (when buttons hold it) that opens helpFileName in the desktop's
// viewer and leaves the dialog open; it opens nothing without a file. helpCtx means nothing on Linux.
int MessageDlgPosHelp(const TtrCustomLang& lang, const QString& msg, TMsgDlgType dlgType, TMsgDlgButtons buttons,
                      int helpCtx, int x, int y, const QString& helpFileName, TMsgDlgBtn defaultBtn = TMsgDlgBtn::mbOK,
                      TMsgDlgBtn cancelBtn = TMsgDlgBtn::mbCancel);

// The same, answered by the default button (TimeOutWithoutDefault without one) when nobody pressed a
// button within timeOutMs + 100 ms. A time-out of 0 means none, and the dialog then stands centred
// whatever x and y are.
int MessageDlgPosTimeOut(const TtrCustomLang& lang, const QString& msg, TMsgDlgType dlgType, TMsgDlgButtons buttons,
                         int x, int y, unsigned timeOutMs, TMsgDlgBtn defaultBtn = TMsgDlgBtn::mbOK,
                         TMsgDlgBtn cancelBtn = TMsgDlgBtn::mbCancel);
// As MessageDlgPosTimeOut, with the help file as MessageDlgPosHelp has it; without a time-out the dialog
// has no help file either.
int MessageDlgPosHelpTimeOut(const TtrCustomLang& lang, const QString& msg, TMsgDlgType dlgType, TMsgDlgButtons buttons,
                             int helpCtx, int x, int y, const QString& helpFileName, unsigned timeOutMs,
                             TMsgDlgBtn defaultBtn = TMsgDlgBtn::mbOK, TMsgDlgBtn cancelBtn = TMsgDlgBtn::mbCancel);
int MessageDlgTimeOut(const TtrCustomLang& lang, const QString& msg, TMsgDlgType dlgType, TMsgDlgButtons buttons,
                      unsigned timeOutMs, TMsgDlgBtn defaultBtn = TMsgDlgBtn::mbOK,
                      TMsgDlgBtn cancelBtn = TMsgDlgBtn::mbCancel);

// A dialog captioned with the application's name, with one OK button.
void ShowMessage(const TtrCustomLang& lang, const QString& msg);
void ShowMessagePos(const TtrCustomLang& lang, const QString& msg, int x, int y);
// The message made by Format with the user's locale; throws EConvertError for a malformed format.
void ShowMessageFmt(const TtrCustomLang& lang, const QString& msg, std::initializer_list<TVarRec> args);

// The form dialog with the title as its main instruction, in a larger bold font above the message (the
// label "MainInstruction"; none for an empty title). Without defaultBtn the default button follows
// CreateMessageDialog's rule.
int TaskMessageDlg(const TtrCustomLang& lang, const QString& title, const QString& msg, TMsgDlgType dlgType,
                   TMsgDlgButtons buttons, TMsgDlgBtn defaultBtn);
int TaskMessageDlg(const TtrCustomLang& lang, const QString& title, const QString& msg, TMsgDlgType dlgType,
                   TMsgDlgButtons buttons);
