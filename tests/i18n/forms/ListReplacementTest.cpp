// String list properties replaced line by line on a language switch: the set-string hook sees (and may
// change) every line, and a sorted list takes the new lines and stays sorted.

#include "../I18nTestSupport.h"
#include "SwitchTestComponents.h"
#include "i18n/StringProperties.h"
#include "i18n/TranslationComponents.h"
#include "support/PrintQt.h"
#include "ui/ComboBox.h"
#include "ui/Form.h"

#include <gtest/gtest.h>

namespace {

// A component with a sorted list of lines.
class TSortedLines : public QObject {
    Q_OBJECT
    Q_CLASSINFO("DelphiClass", "TSortedLines")
    Q_PROPERTY(TStrings* Lines READ Lines WRITE SetLines)

public:
    // The line list is a child of this object and starts as "x"; it is sorted only after that
    // first assignment.
    TSortedLines(TComponentOwner* owner, const QString& name)
        : QObject(dynamic_cast<QObject*>(owner)), lines(new TStringList(this))
    {
        setObjectName(name);
        owner->InsertComponent(this);
        lines->Assign(QStringList{"x"});
        lines->SetSorted(true);
    }
    TStrings* Lines() const { return lines; }
    // Copies the other list's lines into the existing list, which keeps its sorted flag.
    void SetLines(TStrings* other) { lines->Assign(*other); }

    TStringList* lines;
};

class LinesWindow : public TToolForm {
    Q_OBJECT
    Q_CLASSINFO("DelphiClass", "TLinesFrm")

public:
    LinesWindow() : TToolForm(QStringLiteral("LinesFrm"))
    {
        BeginLoading();
        cbKind = new TComboBox(this, QStringLiteral("cbKind"), this);
        cbKind->Items()->Assign(QStringList{"a", "b"});
        Sorted = new TSortedLines(this, QStringLiteral("Sorted"));
        Grid = new TTestGrid(this, QStringLiteral("Grid"));
        lang = new TtrLangLinked(this, QStringLiteral("trLangLinked"));
        lang->SetNumOfLanguages(2);
        lang->MultiLines()->Assign(QStringList{
            Entry({"cbKind.Items", "a,b", "а,б"}),
            Entry({"Sorted.Lines", "x", "в,а,б"}),
            Entry({"Grid.Properties.Lines", "", "один"}),
        });
        lang->Collections()->Assign(QStringList{Entry({"Grid.Columns[0].Lines", "", "вверх\r\nвниз"})});
        EndLoading();
    }

    TComboBox* cbKind;
    TSortedLines* Sorted;
    TTestGrid* Grid;
    TtrLangLinked* lang;

protected:
    void Loaded() override { lang->FinishLoading(); }
};

} // namespace

TEST(ListReplacement, TheSetStringHookSeesAndMayChangeEveryLine)
{
    LinesWindow w;
    QStringList seen;
    SetStringHook([&](QObject* object, const QString& property, QString& text) {
        // Each line is recorded with the class name, the property and the text before the hook
        // appends "!".
        seen << rtti::delphiClassName(object) + u'.' + property + u'=' + text;
        text += u'!';
    });
    w.lang->SetActiveLanguage(2);
    SetStringHook({});
    // The hook sees the lines in the order of the entries, with "в,а,б" in its written order
    // before sorting.
    EXPECT_EQ(seen, (QStringList{
                        "TComboBox.Items=а",
                        "TComboBox.Items=б",
                        "TSortedLines.Lines=в",
                        "TSortedLines.Lines=а",
                        "TSortedLines.Lines=б",
                        "TTestGridProperties.Lines=один",
                        "TTestColumn.Lines=вверх",
                        "TTestColumn.Lines=вниз",
                    }));
    // Each line the hook changed is stored in the list as changed.
    EXPECT_EQ(Lines(w.cbKind->Items()), (QStringList{"а!", "б!"}));
    EXPECT_EQ(Lines(w.Grid->properties->lines), QStringList{"один!"});
    EXPECT_EQ(Lines(w.Grid->columns->Column(0)->Lines()), (QStringList{"вверх!", "вниз!"}));
}

TEST(ListReplacement, ASortedListTakesTheLinesAndStaysSorted)
{
    LinesWindow w;
    w.lang->SetActiveLanguage(2);
    // The Russian lines arrive unsorted, yet the list holds them in order and remains sorted.
    EXPECT_EQ(Lines(w.Sorted->lines), (QStringList{"а", "б", "в"}));
    EXPECT_TRUE(w.Sorted->lines->Sorted());
    w.lang->SetActiveLanguage(1);
    // Switching back puts the single English line in place of the three Russian ones.
    EXPECT_EQ(Lines(w.Sorted->lines), QStringList{"x"});
    EXPECT_TRUE(w.Sorted->lines->Sorted());
}

#include "ListReplacementTest.moc"
