// Entries of the text and line lists whose property is of another kind (a number, an object that is no
// list, nothing at all): the switch leaves that property as it was and goes on.

#include "../I18nTestSupport.h"
#include "SwitchTestComponents.h"
#include "i18n/TranslationComponents.h"
#include "support/PrintQt.h"
#include "ui/Form.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

class KindsWindow : public TToolForm {
    Q_OBJECT
    Q_CLASSINFO("DelphiClass", "TKindsFrm")

public:
    KindsWindow(TStringsType type, const QString& entry) : TToolForm(QStringLiteral("KindsFrm"))
    {
        BeginLoading();
        Kinds = new TTestKinds(this, QStringLiteral("Kinds"));
        Kinds->title->caption = QStringLiteral("title");
        lang = new TtrLangLinked(this, QStringLiteral("trLangLinked"));
        lang->SetNumOfLanguages(2);
        // The entry, then one that shows the switch went on past it.
        const QString last = Entry({"Kinds.Text", "text", "текст"});
        if (type == TStringsType::stMultiLines) {
            lang->MultiLines()->Assign(QStringList{entry});
            lang->OtherStrings()->Assign(QStringList{last});
        } else {
            lang->OtherStrings()->Assign(QStringList{entry, last});
        }
        EndLoading();
    }

    TTestKinds* Kinds;
    TtrLangLinked* lang;

protected:
    void Loaded() override { lang->FinishLoading(); }
};

} // namespace

TEST(MismatchedEntries, APropertyOfAnotherKindIsLeftAsItWas)
{
    const auto count = [](const TTestKinds& k) { return QString::number(k.count); };
    const auto lines = [](const TTestKinds& k) { return k.lines->CommaText(); };
    const auto title = [](const TTestKinds& k) { return k.title->caption; };
    const struct {
        const char* key;
        TStringsType type;
        std::function<QString(const TTestKinds&)> read;
        QString shown;
    } cases[] = {
        {"Kinds.Count", TStringsType::stOtherStrings, count, "0"},             // a number is no text
        {"Kinds.Title.Missing", TStringsType::stOtherStrings, title, "title"}, // no such property of the object
        {"Kinds.Title.Caption", TStringsType::stOtherStrings, title, "2"},
        {"Kinds.Lines", TStringsType::stMultiLines, lines, "2"},
        {"Kinds.Title", TStringsType::stMultiLines, title, "title"},         // an object that is no list
        {"Kinds.Title.Caption", TStringsType::stMultiLines, title, "title"}, // a text is no list
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + (c.type == TStringsType::stMultiLines ? " (lines)" : " (text)"));
        KindsWindow w(c.type, Entry({c.key, "1", "2"}));
        w.lang->SetActiveLanguage(2);
        EXPECT_EQ(c.read(*w.Kinds), c.shown);
        EXPECT_EQ(w.Kinds->text, "текст");
    }
}

#include "MismatchedEntriesTest.moc"
