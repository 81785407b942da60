// Entries of collection items on a language switch: those of a component the window lacks, or of an item
// beyond the collection, are set aside; those whose property no longer resolves, or cannot be written,
// are deleted; the others are applied and stay.

#include "../I18nTestSupport.h"
#include "SwitchTestComponents.h"
#include "i18n/TranslationComponents.h"
#include "support/PrintQt.h"
#include "ui/Form.h"

#include <gtest/gtest.h>

namespace {

// An item with a property of every shape an entry may name.
class TEntryItem : public QObject {
    Q_OBJECT
    Q_CLASSINFO("DelphiClass", "TEntryItem")
    Q_PROPERTY(QString Caption MEMBER caption)
    Q_PROPERTY(QString Fixed READ Fixed)
    Q_PROPERTY(TTestTitle* Title READ Title WRITE SetTitle)
    Q_PROPERTY(TTestTitle* FixedTitle READ Title)
    Q_PROPERTY(TTestTitle* Empty READ Empty WRITE SetEmpty)

public:
    explicit TEntryItem(QObject* parent) : QObject(parent), title(new TTestTitle(this)) {}
    QString Fixed() const { return QStringLiteral("fixed"); }
    TTestTitle* Title() const { return title; }
    void SetTitle(TTestTitle*) {}
    TTestTitle* Empty() const { return nullptr; }
    void SetEmpty(TTestTitle*) {}

    QString caption;
    TTestTitle* title;
};

class TEntryItems : public TCollection {
    Q_OBJECT
    Q_CLASSINFO("DelphiClass", "TEntryItems")

public:
    explicit TEntryItems(QObject* parent) : TCollection(parent), item(new TEntryItem(this)) {}
    int Count() const override { return 1; }
    QObject* Item(int index) const override { return index == 0 ? item : nullptr; }

    TEntryItem* item;
};

class TEntryList : public QObject {
    Q_OBJECT
    Q_CLASSINFO("DelphiClass", "TEntryList")
    Q_PROPERTY(TCollection* Items READ Items)

public:
    TEntryList(TComponentOwner* owner, const QString& name)
        : QObject(dynamic_cast<QObject*>(owner)), items(new TEntryItems(this))
    {
        setObjectName(name);
        owner->InsertComponent(this);
    }
    TCollection* Items() const { return items; }

    TEntryItems* items;
};

class EntryWindow : public TToolForm {
    Q_OBJECT
    Q_CLASSINFO("DelphiClass", "TEntryFrm")

public:
    explicit EntryWindow(const QStringList& collections) : TToolForm(QStringLiteral("EntryFrm"))
    {
        BeginLoading();
        List = new TEntryList(this, QStringLiteral("List"));
        Grid = new TTestGrid(this, QStringLiteral("Grid"));
        lang = new TtrLangLinked(this, QStringLiteral("trLangLinked"));
        lang->SetNumOfLanguages(2);
        lang->Collections()->Assign(collections);
        EndLoading();
    }

    TEntryList* List;
    TTestGrid* Grid;
    TtrLangLinked* lang;

protected:
    void Loaded() override { lang->FinishLoading(); }
};

enum class Outcome { Applied, SetAside, Deleted };

} // namespace

TEST(CollectionEntries, EachEntryIsAppliedSetAsideOrDeleted)
{
    const struct {
        const char* key;
        Outcome outcome;
    } cases[] = {
        {"List.Items[0].Caption", Outcome::Applied},
        {"List.Items[0].Title.Caption", Outcome::Applied},
        {"Ghost.Items[0].Caption", Outcome::SetAside},
        {"List.Items[1].Caption", Outcome::SetAside},
        {"List.Rows[0].Caption", Outcome::Deleted},             // no such collection
        {"List.Items[0].Missing", Outcome::Deleted},            // no such item property
        {"List.Items[0].Caption.Caption", Outcome::Deleted},    // the item property holds no object
        {"List.Items[0].Empty.Caption", Outcome::Deleted},      // nor here, an object property unassigned
        {"List.Items[0].FixedTitle.Caption", Outcome::Deleted}, // an object property that cannot be written
        {"List.Items[0].Title.Missing", Outcome::Deleted},      // no such property of the item's object
        {"List.Items[0].Empty", Outcome::Deleted},              // an object property unassigned
        {"List.Items[0].Fixed", Outcome::Deleted},              // a text that cannot be written
        // Collections of a sub-object: the grid has three columns, its Properties two.
        {"Grid.Properties.Columns[2].Caption", Outcome::SetAside},
        {"Grid.Nothing.Columns[0].Caption", Outcome::Deleted},  // no such sub-object
        {"Grid.Properties.Rows[0].Caption", Outcome::Deleted},  // the sub-object has no such collection
        {"Grid.Properties.Lines[0].Caption", Outcome::Deleted}, // nor here: a list of lines
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        const QString entry = Entry({c.key, "text", "текст"});
        EntryWindow w({entry});
        w.lang->SetActiveLanguage(2);
        EXPECT_EQ(Lines(w.lang->Collections()), c.outcome == Outcome::Applied ? QStringList{entry} : QStringList{});
        EXPECT_EQ(Lines(w.lang->RemovedEntries()), c.outcome == Outcome::SetAside ? QStringList{entry} : QStringList{});
        if (c.outcome == Outcome::Applied) {
            const TEntryItem* item = w.List->items->item;
            EXPECT_EQ(QString(c.key).endsWith("Title.Caption") ? item->title->caption : item->caption, "текст");
        }
    }
}

#include "CollectionEntriesTest.moc"
