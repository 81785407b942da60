// The settings that steer list building: outside loading, a new StringsTypes or SmartExcludeProps
// builds the lists again at once; while loading they are only kept.

#include "../I18nTestSupport.h"
#include "i18n/TranslationComponents.h"
#include "support/PrintQt.h"
#include "ui/Form.h"
#include "ui/Labels.h"

#include <gtest/gtest.h>

namespace {

// A tool window whose translation component starts with a single caption entry, for Label1, so a
// label added after construction has no entry of its own until the lists are built again.
class SetterWindow : public TToolForm {
    Q_OBJECT
    Q_CLASSINFO("DelphiClass", "TSetFrm")

public:
    SetterWindow() : TToolForm(QStringLiteral("SetFrm"))
    {
        BeginLoading();
        Label1 = new TLabel(this, QStringLiteral("Label1"), this);
        Label1->SetCaption(QStringLiteral("Label"));
        lang = new TtrLangLinked(this, QStringLiteral("trLangLinked"));
        lang->SetNumOfLanguages(2);
        lang->Captions()->Assign(QStringList{Entry({"Label1", "Label", "Метка"})});
        EndLoading();
    }

    TLabel* Label1;
    TtrLangLinked* lang;

protected:
    // The component finishes its loading in the window's Loaded hook, after Label1 and the caption
    // list are in place.
    void Loaded() override { lang->FinishLoading(); }
};

} // namespace

TEST(ListSetters, StringsTypesAndSmartExcludePropsBuildTheListsOutsideLoading)
{
    const struct {
        const char* what;
        const char* property;
        QStringList value;
        bool loading;
        QStringList captions;
    } cases[] = {
        // Built again: the new label gets its entry.
        {"StringsTypes",
         "StringsTypes",
         {"TSTRINGLIST"},
         false,
         {Entry({"Label1", "Label", "Метка"}), Entry({"Label2", "Second", ""})}},
        {"StringsTypes while loading", "StringsTypes", {"TSTRINGLIST"}, true, {Entry({"Label1", "Label", "Метка"})}},
        // Built again: the excluded caption loses its entry.
        {"SmartExcludeProps", "SmartExcludeProps", {"Label1.Caption"}, false, {Entry({"Label2", "Second", ""})}},
        {"SmartExcludeProps while loading",
         "SmartExcludeProps",
         {"Label1.Caption"},
         true,
         {Entry({"Label1", "Label", "Метка"})}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetterWindow w;
        // Label2 appears after the lists were built, so only a rebuild gives it an entry, and that
        // entry has an empty second-language field.
        auto* added = new TLabel(&w, QStringLiteral("Label2"), &w);
        added->SetCaption(QStringLiteral("Second"));
        // BeginLoading on the component alone puts it back into loading, so the next write only
        // stores the value and the captions keep Label1's entry and nothing for Label2.
        if (c.loading)
            w.lang->BeginLoading();
        TStringList value(c.value);
        // The setting is written by property name through rtti, as stored data would set it. Read
        // back, it must equal the written lines whether or not the lists were built again.
        ASSERT_TRUE(rtti::writeObject(w.lang, QString::fromLatin1(c.property), &value));
        EXPECT_EQ(Lines(qobject_cast<TStrings*>(rtti::readObject(w.lang, QString::fromLatin1(c.property)))), c.value);
        // Outside loading, StringsTypes adds Label2's entry, while SmartExcludeProps with
        // Label1.Caption drops Label1's entry and leaves only Label2's.
        EXPECT_EQ(Lines(w.lang->Captions()), c.captions);
    }
}

#include "ListSettersTest.moc"
