// A translation list given to the component as a whole (a published list property) is applied to the
// window at once, in the active language, and alone: the other lists are not applied again.

#include "../I18nTestSupport.h"
#include "SwitchTestComponents.h"
#include "i18n/ExtendedItems.h"
#include "i18n/TranslationComponents.h"
#include "support/PrintQt.h"
#include "ui/ComboBox.h"
#include "ui/Edits.h"
#include "ui/Form.h"
#include "ui/Labels.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// Russian is active; Label2 (Captions, and an extended item for its hint) and edOther (OtherStrings) show
// texts set by hand after the switch, so that a list or the extended items applied again show on them.
class AssignWindow : public TToolForm {
    Q_OBJECT
    Q_CLASSINFO("DelphiClass", "TAssignFrm")

public:
    // The components are made and the lists filled between BeginLoading and EndLoading, as a
    // loaded window would have them. Only after that is language 2 made active. Label2's caption
    // and hint and edOther's text are then set by hand, so if any of them later changes, a list or
    // the extended items were applied again.
    explicit AssignWindow(bool extendedFirst) : TToolForm(QStringLiteral("AssignFrm"))
    {
        BeginLoading();
        Label1 = new TLabel(this, QStringLiteral("Label1"), this);
        Label2 = new TLabel(this, QStringLiteral("Label2"), this);
        Mono = new TLabel(this, QStringLiteral("Mono"), this);
        // Mono gets a font of its own, so the Fonts and CharSets entries keyed "Mono" have a font
        // to act on.
        Mono->SetParentFont(false);
        Mono->Font()->SetName(QStringLiteral("Arial"));
        edName = new TEdit(this, QStringLiteral("edName"), this);
        edOther = new TEdit(this, QStringLiteral("edOther"), this);
        cbKind = new TComboBox(this, QStringLiteral("cbKind"), this);
        Field = new TTestField(this, QStringLiteral("Field"));
        Grid = new TTestGrid(this, QStringLiteral("Grid"));
        lang = new TtrLangLinked(this, QStringLiteral("trLangLinked"));
        // With two languages, each entry holds its key, then the first language's text, then the
        // second's. Language 2 is the Russian one that every case expects to see.
        lang->SetNumOfLanguages(2);
        lang->Captions()->Assign(QStringList{Entry({"Label2", "Second", "Второй"})});
        lang->OtherStrings()->Assign(QStringList{Entry({"edOther.Text", "other", "другой"})});
        // Untranslated: the charset alone comes from its own list.
        lang->Fonts()->Assign(QStringList{Entry({"Mono", "Arial", ""})});
        TtrExtendedItem* item = lang->ExtendedTranslations()->Add();
        item->SetIdentifier(QStringLiteral("Label2.Hint"));
        item->SetValues(Entry({"tip", "подсказка"}));
        // Each case runs with this flag off and then on, so that in neither order does an
        // assignment bring the extended item's "Label2.Hint" back.
        lang->SetTranslateExtendedFirst(extendedFirst);
        EndLoading();
        lang->SetActiveLanguage(2);
        Label2->SetCaption(QStringLiteral("by hand"));
        edOther->SetText(QStringLiteral("by hand"));
        Label2->SetHint(QStringLiteral("by hand"));
    }

    TLabel* Label1;
    TLabel* Label2;
    TLabel* Mono;
    TEdit* edName;
    TEdit* edOther;
    TComboBox* cbKind;
    TTestField* Field;
    TTestGrid* Grid;
    TtrLangLinked* lang;

protected:
    // The window's end of loading is passed on to lang through FinishLoading.
    void Loaded() override { lang->FinishLoading(); }
};

} // namespace

TEST(AssignedLists, EachListIsAppliedAtOnceAndAlone)
{
    // Each case names a published list property written by name and the single entry written to
    // it. It also gives a reader for the value that entry drives and the value that language 2
    // must show after the write.
    const struct {
        const char* property;
        QString entry;
        std::function<QString(const AssignWindow&)> read;
        QString shown;
    } cases[] = {
        {"Captions", Entry({"Label1", "Label", "Метка"}), [](const AssignWindow& w) { return w.Label1->Caption(); },
         "Метка"},
        {"Hints", Entry({"Label1", "Tip", "Подсказка"}), [](const AssignWindow& w) { return w.Label1->Hint(); },
         "Подсказка"},
        {"DisplayLabels", Entry({"Field", "Name", "Имя"}), [](const AssignWindow& w) { return w.Field->displayLabel; },
         "Имя"},
        {"Fonts", Entry({"Mono", "Arial", "Verdana"}), [](const AssignWindow& w) { return w.Mono->Font()->Name(); },
         "Verdana"},
        {"CharSets", Entry({"Mono", "DEFAULT_CHARSET", "RUSSIAN_CHARSET"}),
         [](const AssignWindow& w) { return QString::number(w.Mono->Font()->Charset()); }, "204"},
        {"MultiLines", Entry({"cbKind.Items", "a,b", "а,б"}),
         [](const AssignWindow& w) { return w.cbKind->Items()->CommaText(); }, "а,б"},
        {"OtherStrings", Entry({"edName.Text", "name", "имя"}), [](const AssignWindow& w) { return w.edName->Text(); },
         "имя"},
        {"Collections", Entry({"Grid.Columns[0].Caption", "First", "Первый"}),
         [](const AssignWindow& w) { return w.Grid->columns->Column(0)->caption; }, "Первый"},
    };
    for (const auto& c : cases) {
        for (bool extendedFirst : {false, true}) {
            // The trace names the property and the order, so a failure tells which of the sixteen
            // runs it was: eight cases, each with the flag off and on.
            SCOPED_TRACE(std::string(c.property) + (extendedFirst ? ", extended items first" : ""));
            // A new window for each run, so nothing an earlier assignment applied is still on the
            // components.
            AssignWindow w(extendedFirst);
            // The new list holds just the case's one entry, so only that entry can reach the
            // window.
            TStringList value(QStringList{c.entry});
            // The write goes through the property's name, the path this test is about. ASSERT ends
            // the run if the write reports failure, since the checks below would then test
            // nothing.
            ASSERT_TRUE(rtti::writeObject(w.lang, QString::fromLatin1(c.property), &value));
            // Reading the property back must give exactly the one entry: the write replaces the
            // list's contents rather than adding to them.
            EXPECT_EQ(Lines(qobject_cast<TStrings*>(rtti::readObject(w.lang, QString::fromLatin1(c.property)))),
                      QStringList{c.entry});
            // The Russian value shows at once, with no further SetActiveLanguage call. For
            // CharSets, the expected value is the font's charset number after "RUSSIAN_CHARSET" is
            // applied.
            EXPECT_EQ(c.read(w), c.shown);
            // All three hand-set texts must survive. Each comes from a different source (Captions,
            // OtherStrings and the extended items), and each message names which one was applied
            // again.
            EXPECT_EQ(w.Label2->Caption(), "by hand") << "Captions applied again";
            EXPECT_EQ(w.edOther->Text(), "by hand") << "OtherStrings applied again";
            EXPECT_EQ(w.Label2->Hint(), "by hand") << "the extended items applied again";
        }
    }
}

#include "AssignedListsTest.moc"
