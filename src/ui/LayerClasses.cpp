/*
 * Returns a fixed list of the meta-objects of the Windows-named classes, for callers that find
 * classes by their metadata. The classes shown here carry a "DelphiClass" class info naming their
 * Windows class.
 */
#include "ui/LayerClasses.h"

#include "base/Strings.h"
#include "ui/Action.h"
#include "ui/Buttons.h"
#include "ui/Collection.h"
#include "ui/ComboBox.h"
#include "ui/Containers.h"
#include "ui/DialogComponents.h"
#include "ui/Edits.h"
#include "ui/Font.h"
#include "ui/Form.h"
#include "ui/Labels.h"
#include "ui/Memo.h"
#include "ui/Menus.h"
#include "ui/PageControl.h"
#include "ui/Ranges.h"
#include "ui/StatusBar.h"
#include "ui/StringGrid.h"
#include "ui/Timer.h"
#include "ui/ValueListEditor.h"

// The list holds 38 meta-objects. It includes TStaticText beside TLabel, which it inherits from,
// because TStaticText declares a "DelphiClass" of its own. TFont, a plain QObject, is listed
// alongside the widgets.
QList<const QMetaObject*> LayerClasses()
{
    // TDialogForm and TToolForm are registered as "TForm" through TForm.
    return {
        &TStrings::staticMetaObject,     &TStringList::staticMetaObject,
        &TFont::staticMetaObject,        &TCollection::staticMetaObject,
        &TForm::staticMetaObject,        &TAction::staticMetaObject,
        &TLabel::staticMetaObject,       &TStaticText::staticMetaObject,
        &TButton::staticMetaObject,      &TToolButton::staticMetaObject,
        &TCheckBox::staticMetaObject,    &TRadioButton::staticMetaObject,
        &TGroupBox::staticMetaObject,    &TPanel::staticMetaObject,
        &TToolBar::staticMetaObject,     &TEdit::staticMetaObject,
        &TBoundLabel::staticMetaObject,  &TLabeledEdit::staticMetaObject,
        &TSpinEdit::staticMetaObject,    &TComboBox::staticMetaObject,
        &TMemo::staticMetaObject,        &TRichEdit::staticMetaObject,
        &TStringGrid::staticMetaObject,  &TValueListEditor::staticMetaObject,
        &TPageControl::staticMetaObject, &TTabSheet::staticMetaObject,
        &TTabControl::staticMetaObject,  &TTrackBar::staticMetaObject,
        &TScrollBar::staticMetaObject,   &TProgressBar::staticMetaObject,
        &TStatusBar::staticMetaObject,   &TPopupMenu::staticMetaObject,
        &TMenuItem::staticMetaObject,    &TTimer::staticMetaObject,
        &TOpenDialog::staticMetaObject,  &TSaveDialog::staticMetaObject,
        &TColorDialog::staticMetaObject, &TPrinterSetupDialog::staticMetaObject,
    };
}
