/*
 * Applies the Windows file-dialog rules around the service's bare file-name question: the default
 * extension, the folder and file existence checks, the program's own check and the overwrite
 * prompt. ExecuteFileDialog loops over AskFileName and works on a copy of the request, so a
 * refused name becomes the next proposal. It writes the caller's request only when a name passes
 * every check.
 */
#include "ui/DialogFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

// Builds a box captioned with the dialog's own title, so the message reads as part of that dialog.
TMessageBoxRequest FileProblem(const TFileDialogRequest& request, const QString& text, TMsgIcon icon,
                               TMsgButtons buttons)
{
    TMessageBoxRequest box;
    box.Caption = request.Title;
    box.Text = text;
    box.Icon = icon;
    box.Buttons = buttons;
    return box;
}

} // namespace

// Example with defaultExt ".vrx": "data/run" becomes "data/run.vrx", "data/run.old" stays,
// "data/run." becomes "data/run", and "data/" stays because its last component is empty.
QString AddDefaultExtension(const QString& fileName, const QString& defaultExt)
{
    QString ext = defaultExt.trimmed();
    if (ext.startsWith(u'.'))
        ext.remove(0, 1);
    // Only the part after the last forward slash is tested, so a dot in a folder name such as
    // "v1.2/run" does not count as an extension.
    const qsizetype slash = fileName.lastIndexOf(u'/');
    const QString base = fileName.mid(slash + 1);
    if (base.isEmpty())
        return fileName;
    if (base.endsWith(u'.'))
        return fileName.left(fileName.size() - 1);
    if (base.contains(u'.') || ext.isEmpty())
        return fileName;
    return fileName + u'.' + ext;
}

bool ExecuteFileDialog(TFileDialogKind kind, TFileDialogRequest& request, QWidget* parent,
                       const TFileNameCheck& canClose)
{
    DialogService& service = DialogService::Current();
    // The copy carries the last attempt's name and filter into the next round, so after a refusal
    // the dialog reopens on what the user chose.
    TFileDialogRequest attempt = request;
    while (service.AskFileName(kind, attempt, parent)) {
        QString name = attempt.FileName;
        // An open dialog takes an existing file by its literal name before trying the extension.
        if (kind == TFileDialogKind::Save || !QFileInfo::exists(name))
            name = AddDefaultExtension(name, request.DefaultExt);
        attempt.FileName = name;
        // A name such as "." becomes empty once its trailing dot is removed; the dialog is simply
        // asked again.
        if (name.isEmpty())
            continue;
        const QFileInfo info(name);
        // absoluteDir resolves a relative name against the current working directory before the
        // folder is checked.
        if ((request.Options & ofPathMustExist) && !info.absoluteDir().exists()) {
            service.MessageBox(
                FileProblem(request,
                            QStringLiteral("%1\nPath does not exist.\nCheck the path and try again.").arg(name),
                            TMsgIcon::Warning, TMsgButtons::OK),
                parent);
            continue;
        }
        if (kind == TFileDialogKind::Open && (request.Options & ofFileMustExist) && !info.exists()) {
            service.MessageBox(
                FileProblem(request,
                            QStringLiteral("%1\nFile not found.\nCheck the file name and try again.").arg(name),
                            TMsgIcon::Warning, TMsgButtons::OK),
                parent);
            continue;
        }
        // canClose sees the final name, with the extension added; a refusal reopens the dialog
        // without any message from here.
        if (canClose && !canClose(name))
            continue;
        if (kind == TFileDialogKind::Save && (request.Options & ofOverwritePrompt) && info.exists()) {
            // Qt's own file dialog asks this in these words: the question follows Qt's translation, which
            // follows the interface language.
            const QString question =
                QCoreApplication::translate("QFileDialog", "%1 already exists.\nDo you want to replace it?").arg(name);
            const int answer =
                service.MessageBox(FileProblem(request, question, TMsgIcon::Warning, TMsgButtons::YesNo), parent);
            // Any answer other than Yes reopens the dialog rather than cancelling it.
            if (answer != mrYes)
                continue;
        }
        // This is the only place the caller's request changes, and FileName gets the final name,
        // not the raw one typed.
        request.FileName = name;
        request.FilterIndex = attempt.FilterIndex;
        return true;
    }
    // The user cancelled the dialog itself, so the request keeps its earlier values.
    return false;
}
