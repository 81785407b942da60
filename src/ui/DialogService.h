#pragma once
// The one way the program asks the user something: file names, a colour, the printer, message boxes,
// its own dialog forms.
// The windows call the service; the real one shows Qt dialogs, and tests install an answering one
// (tests/support/ui) so that no dialog ever blocks a test.
//
// The service offers the bare questions. The rules around them that the Windows dialogs apply
// (default extension, overwrite prompt, file must exist) live in DialogFiles.h and work the same
// whichever service answers.

#include <QString>

class QPrinter;
class QWidget;
class TDialogForm;

// Windows modal results; a message box answers with the result of the button pressed.
enum TModalResult : int {
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrAbort = 3,
    mrRetry = 4,
    mrIgnore = 5,
    mrYes = 6,
    mrNo = 7,
    mrAll = 8,
    mrNoToAll = 9,
    mrYesToAll = 10,
    mrClose = 11,
};

// The Windows message box button sets; the first button of a set is the default one.
enum class TMsgButtons { OK, OKCancel, AbortRetryIgnore, YesNoCancel, YesNo, RetryCancel };

// The Windows message box icons (and the dialog types of the same names).
enum class TMsgIcon { None, Error, Warning, Information, Confirmation };

struct TMessageBoxRequest {
    QString Text;
    // Empty: the icon's own caption ("Warning", "Error", ...), or the application's name without an icon.
    QString Caption;
    TMsgIcon Icon = TMsgIcon::None;
    TMsgButtons Buttons = TMsgButtons::OK;
    // The result of the default button (the one Return presses); mrNone: the set's first button.
    int Default = mrNone;
};

// The Windows open/save dialog options the program uses.
enum TFileDialogOption : int {
    ofOverwritePrompt = 0x1,
    ofHideReadOnly = 0x2,
    ofPathMustExist = 0x4,
    ofFileMustExist = 0x8,
};

enum class TFileDialogKind { Open, Save };

struct TFileDialogRequest {
    QString Title;
    // Windows filter string: "Record files (*.vrx)|*.vrx|All files (*.*)|*.*".
    QString Filter;
    // 1-based, as in Windows; the dialog writes back the filter the user chose.
    int FilterIndex = 1;
    // Without the dot: "vrx". Empty: none is added.
    QString DefaultExt;
    QString InitialDir;
    // The proposed name on the way in, the chosen one on the way out.
    QString FileName;
    int Options = 0; // TFileDialogOption flags
};

class DialogService {
public:
    virtual ~DialogService() = default;

    // Asks for a file name. On acceptance writes FileName (as typed, without any rule applied) and
    // FilterIndex into the request and returns true; on cancel leaves the request alone.
    virtual bool AskFileName(TFileDialogKind kind, TFileDialogRequest& request, QWidget* parent) = 0;
    // Colour as red + 256 * green + 65536 * blue; written only when the user confirms.
    virtual bool ChooseColor(int& color, QWidget* parent) = 0;
    // The printer set-up dialog over the given printer; false when cancelled.
    virtual bool PrinterSetup(QPrinter& printer, QWidget* parent) = 0;
    // Shows the box at once and returns the modal result of the pressed button. Code that may run while
    // an instrument reply is being dispatched uses ShowMessageBoxDeferred (MessageBoxQueue.h) instead.
    virtual int MessageBox(const TMessageBoxRequest& request, QWidget* parent) = 0;
    // Shows a dialog form the program built (TDialogForm::ShowModal) until a button or the program sets
    // its ModalResult; returns that result, mrCancel when the form was closed with its close box.
    virtual int ShowModal(TDialogForm& form) = 0;
    // Opens a document, such as a help file, in the desktop's viewer for its kind and returns at once;
    // false when no viewer could be started. A service that answers for the user opens nothing.
    virtual bool OpenDocument(const QString& fileName, QWidget* parent);

    // The installed service, or the Qt one when none is installed.
    static DialogService& Current();
    // Installs a service (nullptr restores the Qt one) and returns the one installed before.
    static DialogService* Install(DialogService* service);
};
