// Forms: the owner registry of components, the loading state, class and form names, fonts inherited by
// controls, and fixed geometry that Left/Width writes move.
#include "ui/Action.h"
#include "ui/Buttons.h"
#include "ui/ClassRegistry.h"
#include "ui/ComboBox.h"
#include "ui/Edits.h"
#include "ui/Form.h"
#include "ui/Labels.h"
#include "ui/Menus.h"
#include "ui/Published.h"
#include "ui/Timer.h"

#include "support/PrintQt.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A probe form holding components of several kinds, made in a fixed order. Its Loaded override
// counts calls and records Loading() at the time of each call.
class TProbeFrm : public TDialogForm {
    Q_OBJECT
    Q_CLASSINFO("DelphiClass", "TProbeFrm")

public:
    // Each component is made with the form as its first argument. The orphan test below shows that
    // the last argument is the Qt parent.
    TProbeFrm() : TDialogForm("ProbeFrm")
    {
        Label1 = new TLabel(this, "Label1", this);
        OpenAction = new TAction(this, "OpenAction", this);
        Popup = new TPopupMenu(this, "Popup", this);
        N11 = new TMenuItem(this, "N11", Popup, this);
        DataTimer = new TTimer(this, "DataTimer", this);
        edRx = new TLabeledEdit(this, "edRx", this);
        cbAutosave = new TCheckBox(this, "cbAutosave", this);
    }

    int loadedCalls = 0;
    // Starts true, so a Loaded that never runs, or one that runs while Loading() is still true,
    // fails the check.
    bool loadingSeenByLoaded = true;
    TLabel* Label1;
    TAction* OpenAction;
    TPopupMenu* Popup;
    TMenuItem* N11;
    TTimer* DataTimer;
    TLabeledEdit* edRx;
    TCheckBox* cbAutosave;

protected:
    void Loaded() override
    {
        ++loadedCalls;
        loadingSeenByLoaded = Loading();
    }
};

// Lists the object names of the components in the owner's list order.
QStringList ComponentNames(const TComponentOwner& owner)
{
    QStringList names;
    for (QObject* c : owner.Components())
        names.append(c->objectName());
    return names;
}

TEST(Forms, OwnComponentsInCreationOrderVisualOrNot)
{
    TProbeFrm form;
    EXPECT_EQ(ComponentNames(form),
              QStringList({"Label1", "OpenAction", "Popup", "N11", "DataTimer", "edRx", "cbAutosave"}));
    EXPECT_EQ(form.ComponentCount(), 7);
    // The bound label of edRx is a sub-object, not a component.
    EXPECT_EQ(form.FindComponent("SubLabel"), nullptr);
    // The label's Qt parent is the form, yet it is not in the component list: the count stays 7.
    EXPECT_EQ(form.edRx->EditLabel()->parent(), &form);
}

TEST(Forms, FindComponentIgnoresCase)
{
    TProbeFrm form;
    EXPECT_EQ(form.FindComponent("label1"), form.Label1);
    EXPECT_EQ(form.FindComponent("DATATIMER"), form.DataTimer);
    EXPECT_EQ(form.FindComponent("n11"), form.N11);
    EXPECT_EQ(form.FindComponent("Nothing"), nullptr);
    // An empty name finds nothing, even though some objects may have empty names.
    EXPECT_EQ(form.FindComponent(""), nullptr);
}

TEST(Forms, AStoredReferenceFindsAComponentOfAnotherOpenWindow)
{
    // Made on the heap so that it can be destroyed partway through the test.
    auto probe = std::make_unique<TProbeFrm>();
    // A registered window that lacks those components, so OtherFrm.Label1 resolves to null.
    TToolForm other(QStringLiteral("OtherFrm"));
    EXPECT_EQ(FindGlobalComponent("probefrm.OPENACTION"), probe->OpenAction);
    EXPECT_EQ(FindGlobalComponent("ProbeFrm.Label1"), probe->Label1);
    // The failing references are an unknown component, a right name on the wrong window, an
    // unknown window, no window part, an empty window part and an empty string.
    for (const char* reference : {"ProbeFrm.Missing", "OtherFrm.Label1", "NoSuchFrm.Label1", "Label1", ".Label1", ""})
        EXPECT_EQ(FindGlobalComponent(QString::fromLatin1(reference)), nullptr) << reference;
    probe.reset();
    EXPECT_EQ(FindGlobalComponent("ProbeFrm.Label1"), nullptr);
}

TEST(Forms, ADestroyedComponentLeavesTheList)
{
    TProbeFrm form;
    // Deleting a component directly drops it from the list, so the count goes from 7 to 6.
    delete form.Label1;
    EXPECT_EQ(form.FindComponent("Label1"), nullptr);
    EXPECT_EQ(form.ComponentCount(), 6);
    form.RemoveComponent(form.DataTimer);
    EXPECT_EQ(form.FindComponent("DataTimer"), nullptr);
    // Inserting twice adds it once: the timer moves to the end and the count stays 6.
    form.InsertComponent(form.DataTimer);
    form.InsertComponent(form.DataTimer);
    EXPECT_EQ(ComponentNames(form).last(), "DataTimer");
    EXPECT_EQ(form.ComponentCount(), 6);
}

TEST(Forms, ComponentsMayOutliveNothing)
{
    // The form dies with its components; their destroyed signals must not reach a dead owner.
    auto* form = new TProbeFrm;
    new TTimer(form, "Orphan", nullptr); // not a Qt child: outlives the form
    // Found through the form's list, so the orphan is registered as a component even without a Qt
    // parent.
    const QPointer<QObject> orphan = form->FindComponent("Orphan");
    delete form;
    // The QPointer shows the orphan survived the form. It is then deleted by hand.
    ASSERT_TRUE(orphan);
    delete orphan.data();
}

TEST(Forms, LoadingStateAndLoadedHook)
{
    TProbeFrm form;
    EXPECT_FALSE(form.Loading());
    form.BeginLoading();
    EXPECT_TRUE(form.Loading());
    EXPECT_EQ(form.loadedCalls, 0);
    // Loaded runs once, at EndLoading, after Loading() has already turned false.
    form.EndLoading();
    EXPECT_FALSE(form.Loading());
    EXPECT_EQ(form.loadedCalls, 1);
    EXPECT_FALSE(form.loadingSeenByLoaded);
}

TEST(Forms, NamesAndPublishedTexts)
{
    TProbeFrm form;
    EXPECT_EQ(form.FormName(), "ProbeFrm");
    EXPECT_EQ(form.FormClassName(), "TProbeFrm");
    // Registration returns true, and class lookup ignores case.
    EXPECT_TRUE(ClassRegistry::RegisterClass(&TProbeFrm::staticMetaObject));
    EXPECT_EQ(ClassRegistry::GetClass("tprobefrm"), &TProbeFrm::staticMetaObject);

    // The published caption and Hint map onto Qt's windowTitle and toolTip, while Qt's own names
    // windowTitle and modal are not published.
    EXPECT_TRUE(rtti::writeString(&form, "caption", "Settings"));
    EXPECT_EQ(form.windowTitle(), "Settings");
    EXPECT_TRUE(rtti::writeString(&form, "Hint", "a hint"));
    EXPECT_EQ(form.toolTip(), "a hint");
    EXPECT_FALSE(rtti::findProp(&form, "windowTitle"));
    EXPECT_FALSE(rtti::findProp(&form, "modal"));
}

TEST(Forms, ControlsFollowTheFormFontUntilGivenTheirOwn)
{
    TProbeFrm form;
    EXPECT_TRUE(form.Label1->ParentFont());
    // Writing Name on the form's Font object reaches Label1, which still has ParentFont.
    ASSERT_TRUE(rtti::writeString(rtti::readObject(&form, "Font"), "Name", "Tahoma"));
    EXPECT_EQ(form.Label1->Font()->Name(), "Tahoma");

    // Giving the control a font of its own clears ParentFont, so later changes to the form's font
    // skip it.
    form.cbAutosave->Font()->SetName("Courier New");
    EXPECT_FALSE(form.cbAutosave->ParentFont());
    EXPECT_EQ(rtti::readEnumeration(form.cbAutosave, "ParentFont"), "False");
    form.Font()->SetName("Segoe UI");
    EXPECT_EQ(form.cbAutosave->Font()->Name(), "Courier New");
    EXPECT_EQ(form.Label1->Font()->Name(), "Segoe UI");

    // Setting ParentFont back to True makes the control take the form's current font again.
    EXPECT_TRUE(rtti::writeEnumeration(form.cbAutosave, "ParentFont", "True"));
    EXPECT_EQ(form.cbAutosave->Font()->Name(), "Segoe UI");
}

TEST(Forms, FontObjectKeepsWindowsValues)
{
    TProbeFrm form;
    TFont* font = form.Label1->Font();
    EXPECT_TRUE(rtti::writeInteger(font, "Charset", 204));
    EXPECT_TRUE(rtti::writeInteger(font, "Size", 13));
    EXPECT_TRUE(rtti::writeSet(font, "Style", "fsBold,fsItalic"));
    EXPECT_TRUE(rtti::writeInteger(font, "Color", 0x0000FF)); // red in Windows byte order
    EXPECT_EQ(rtti::readInteger(font, "Charset"), 204);
    EXPECT_EQ(rtti::readInteger(font, "Size"), 13);
    EXPECT_EQ(rtti::readSet(font, "Style"), "fsBold,fsItalic");
    EXPECT_TRUE(form.Label1->font().bold());
    // 0x0000FF in Windows byte order reaches the palette as QColor(255, 0, 0).
    EXPECT_EQ(form.Label1->palette().color(QPalette::WindowText), QColor(255, 0, 0));

    // Assigning a font copies it.
    TFont other;
    other.SetName("Courier New");
    other.SetCharset(0);
    // SetFont copies the values into the label's existing TFont, so its pointer stays the same.
    form.Label1->SetFont(&other);
    EXPECT_EQ(font->Name(), "Courier New");
    EXPECT_EQ(font->Charset(), 0);
    EXPECT_EQ(form.Label1->Font(), font);
}

TEST(Forms, FixedGeometryTakesLeftAndWidth)
{
    TProbeFrm form;
    form.cbAutosave->setGeometry(16, 40, 135, 17);
    form.edRx->setGeometry(145, 80, 40, 21);
    // Writing Left changes only x, and width only the width; the other three values keep their
    // settings. The lowercase name is accepted.
    EXPECT_TRUE(rtti::writeInteger(form.edRx, "Left", 205));
    EXPECT_TRUE(rtti::writeInteger(form.cbAutosave, "width", 195));
    EXPECT_EQ(form.edRx->geometry(), QRect(205, 80, 40, 21));
    EXPECT_EQ(form.cbAutosave->geometry(), QRect(16, 40, 195, 17));
    EXPECT_EQ(rtti::readInteger(form.edRx, "Left"), 205);
    EXPECT_TRUE(rtti::writeInteger(form.edRx, "Top", 90));
    EXPECT_TRUE(rtti::writeInteger(form.edRx, "Height", 25));
    EXPECT_EQ(form.edRx->geometry(), QRect(205, 90, 40, 25));
}

TEST(Forms, EditLabelCaptionThroughItsPath)
{
    TProbeFrm form;
    form.edRx->setGeometry(60, 50, 80, 21);
    form.edRx->SetLabelPosition(TLabeledEdit::lpLeft);
    QString last;
    // resolvePath walks through EditLabel and returns the label object, leaving Caption in last
    // for the write.
    QObject* label = rtti::resolvePath(form.FindComponent("edRx"), "EditLabel.Caption", &last);
    ASSERT_EQ(label, form.edRx->EditLabel());
    EXPECT_EQ(rtti::typeKindName(rtti::findProp(form.edRx, "EditLabel")->kind), "tkClass");
    EXPECT_TRUE(rtti::writeString(label, last, "R, Ом"));
    EXPECT_EQ(form.edRx->EditLabel()->text(), "R, Ом");
    // The label stays beside the edit, its right edge before the edit's left, also after a move.
    EXPECT_LT(form.edRx->EditLabel()->geometry().right(), form.edRx->x());
    // After SetLeft(120) and showing the form, the label's right edge must land between 100 and
    // 120.
    form.edRx->SetLeft(120);
    form.show();
    EXPECT_LT(form.edRx->EditLabel()->geometry().right(), 120);
    EXPECT_GT(form.edRx->EditLabel()->geometry().right(), 100);
}

TEST(Forms, VisibleAndEnabledAreTheControlsOwnFlags)
{
    TProbeFrm form; // never shown
    EXPECT_EQ(rtti::readEnumeration(form.Label1, "Visible"), "True");
    EXPECT_TRUE(rtti::writeEnumeration(form.Label1, "Visible", "False"));
    EXPECT_FALSE(form.Label1->Visible());
    // isVisibleTo the form follows the controls' own flags, since the form is never shown. Hiding
    // the edit hides its bound label too.
    EXPECT_TRUE(form.edRx->EditLabel()->isVisibleTo(&form));
    form.edRx->SetVisible(false);
    EXPECT_FALSE(form.edRx->EditLabel()->isVisibleTo(&form));

    // Disabling the form leaves Label1's own Enabled flag true. A flag cleared while the form is
    // disabled survives re-enabling the form.
    form.setEnabled(false);
    EXPECT_TRUE(form.Label1->Enabled());
    form.Label1->SetEnabled(false);
    form.setEnabled(true);
    EXPECT_FALSE(form.Label1->Enabled());
}

} // namespace

#include "FormsTest.moc"
