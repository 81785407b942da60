/*
 * Builds the calibration page: two group boxes, each holding a pair of buttons side by side, sit
 * above a read-only monospaced memo that takes the remaining height, and a save and an open dialog
 * for text files are made with the window as parent. Every component is registered with the given
 * owner under its name, and the filled struct of pointers is returned by value.
 */
#include "mainwin/CalibrationPageControls.h"

#include "ui/Buttons.h"
#include "ui/Containers.h"
#include "ui/DialogComponents.h"
#include "ui/Memo.h"
#include "ui/PageControl.h"

#include <QFont>
#include <QHBoxLayout>
#include <QVBoxLayout>

CalibrationPageControls BuildCalibrationPageControls(TComponentOwner* owner, TTabSheet* page, QWidget* window)
{
    CalibrationPageControls c;
    c.GroupBox1 = new TGroupBox(owner, QStringLiteral("GroupBox1"), page);
    c.ClbLogReadBtn = new TButton(owner, QStringLiteral("ClbLogReadBtn"), c.GroupBox1);
    c.ClbLogDeleteBtn = new TButton(owner, QStringLiteral("ClbLogDeleteBtn"), c.GroupBox1);
    auto* log = new QHBoxLayout(c.GroupBox1);
    log->addWidget(c.ClbLogReadBtn);
    log->addWidget(c.ClbLogDeleteBtn);
    c.GroupBox2 = new TGroupBox(owner, QStringLiteral("GroupBox2"), page);
    c.ClbCoefReadBtn = new TButton(owner, QStringLiteral("ClbCoefReadBtn"), c.GroupBox2);
    c.ClbCoefWriteBtn = new TButton(owner, QStringLiteral("ClbCoefWriteBtn"), c.GroupBox2);
    auto* coefficients = new QHBoxLayout(c.GroupBox2);
    coefficients->addWidget(c.ClbCoefReadBtn);
    coefficients->addWidget(c.ClbCoefWriteBtn);
    c.ClbLogMemo = new TMemo(owner, QStringLiteral("ClbLogMemo"), page);
    c.ClbLogMemo->SetReadOnly(true);
    c.ClbLogMemo->SetWordWrap(false);
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::Monospace);
    c.ClbLogMemo->setFont(font);
    // This row of group boxes gets its parent only when it is added to the page's vertical layout
    // below; the trailing stretch takes the spare width, so the boxes keep their natural width at
    // the left.
    auto* groups = new QHBoxLayout;
    groups->addWidget(c.GroupBox1);
    groups->addWidget(c.GroupBox2);
    groups->addStretch(1);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(groups);
    // Stretch factor 1 gives the memo all the height the button row does not need.
    layout->addWidget(c.ClbLogMemo, 1);

    c.SaveAllCoefDlg = new TSaveDialog(owner, QStringLiteral("SaveAllCoefDlg"), window);
    c.SaveAllCoefDlg->SetDefaultExt(QStringLiteral("txt"));
    // Saving asks before replacing an existing file; the open dialog below instead requires the
    // chosen file to exist.
    c.SaveAllCoefDlg->SetOptions(ofOverwritePrompt | ofHideReadOnly);
    c.OpenAllCoefDlg = new TOpenDialog(owner, QStringLiteral("OpenAllCoefDlg"), window);
    c.OpenAllCoefDlg->SetDefaultExt(QStringLiteral("txt"));
    c.OpenAllCoefDlg->SetOptions(ofFileMustExist | ofHideReadOnly);
    return c;
}
