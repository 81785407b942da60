#pragma once
// What the four calculator windows share: the main window they serve (TCalculatorHost), their
// translation component loaded from the window's stored data, their life (created once at start,
// non-modal, hidden by Esc or the window frame, never destroyed before the program ends), the
// activation on which they refresh their module lists, and their message boxes.

#include "i18n/StoredTranslation.h"
#include "ui/DialogService.h"
#include "ui/Form.h"

#include <vector>

class TCalculatorHost;
class TComboBox;
class TtrLangLinked;

class TCalculatorShell : public TToolForm {
    Q_OBJECT

public:
    TtrLangLinked* trLangLinked = nullptr;

    TCalculatorHost& Host() const { return m_host; }
    // Every activation of the window (also called by tests).
    virtual void FormActivate() {}
    // Writes the window's geometry into the settings file; the fitting windows keep it there.
    virtual void SaveGeometry() {}

protected:
    TCalculatorShell(TCalculatorHost& host, const QString& formName, QWidget* parent);
    // Called by each window's own constructor once its components exist, where the window's class name
    // is already its own: the translation component created while loading, the stored values, the
    // window's stored data.
    void LoadTranslation(const TtrStoredProperties& stored);
    void Loaded() override;
    bool event(QEvent* event) override;
    // Esc hides the window from whichever control has the focus, once what is open in the window (a
    // drop-down list, a menu, the grid's in-place editor) has taken its own Esc.
    void keyPressEvent(QKeyEvent* event) override;

    QString AppString(int index) const;
    // Fills the combo box with the Roman numbers of the modules that can take part; their numbers.
    std::vector<unsigned> FillModuleList(TComboBox& combo) const;
    // The number of the module chosen in a list FillModuleList filled; false without a choice.
    static bool ChosenModule(const TComboBox& combo, const std::vector<unsigned>& modules, unsigned& module);
    // Shows the box at once (deferred while an instrument reply is being dispatched).
    void ShowMessage(const QString& text, TMsgIcon icon);

private:
    TCalculatorHost& m_host;
};
