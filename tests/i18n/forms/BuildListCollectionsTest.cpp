// The collection items' entries when the lists are built, and what each exclusion does to them: a whole
// collection's entries deleted, an item property's deleted with the same property of the objects the
// items hold, an object property of the items left out; a window's component that an item holds is
// translated under its own name, not under the item.

#include "BuildTestComponents.h"
#include "BuildWindow.h"

#include "support/PrintQt.h"

#include <gtest/gtest.h>

namespace {

// A grid of three columns (captions and titles) and a list of two links, the first to the window's
// label, the second to an object of its own.
struct CollectionsFixture {
    CollectionsFixture()
        : w(true),
          grid(new TTestGrid(&w, QStringLiteral("Grid"))),
          links(new TTestLinkList(&w, QStringLiteral("Links")))
    {
        for (int k = 0; k < grid->columns->Count(); ++k) {
            grid->columns->Column(k)->caption = QStringLiteral("c%1").arg(k);
            grid->columns->Column(k)->Title()->caption = QStringLiteral("t%1").arg(k);
        }
        links->links->Link(0)->caption = QStringLiteral("l0");
        links->links->Link(0)->SetLink(w.Label1);
        links->links->Link(1)->caption = QStringLiteral("l1");
        auto* title = new TTestTitle(links);
        title->caption = QStringLiteral("linked");
        links->links->Link(1)->SetLink(title);
    }
    BuildWindow w;
    TTestGrid* grid;
    TTestLinkList* links;
};

// Every entry the fixture's collections have, in the order they are listed; with a Russian text or none.
QStringList AllEntries(bool translated)
{
    const QString russian = translated ? QStringLiteral("перевод") : QString();
    QStringList entries;
    for (int k = 0; k < 3; ++k) {
        entries << Entry({QStringLiteral("Grid.Columns[%1].Caption").arg(k), QStringLiteral("c%1").arg(k), russian});
        entries << Entry(
            {QStringLiteral("Grid.Columns[%1].Title.Caption").arg(k), QStringLiteral("t%1").arg(k), russian});
    }
    entries << Entry({"Links.Links[0].Caption", "l0", russian}) << Entry({"Links.Links[1].Caption", "l1", russian})
            << Entry({"Links.Links[1].Link.Caption", "linked", russian});
    return entries;
}

QStringList Without(QStringList entries, const QString& keyPart)
{
    entries.removeIf([&](const QString& entry) { return entry.contains(keyPart); });
    return entries;
}

TEST(BuildListCollections, EachExclusionDeletesOrLeavesOutItsEntries)
{
    struct Case {
        const char* what;
        QStringList smartExcluded;
        QStringList stored;
        QStringList expected;
    };
    const QStringList all = AllEntries(true);
    const QStringList noFirstTitle = Without(all, QStringLiteral("Columns[0].Title"));
    const Case cases[] = {
        {"nothing excluded: all kept, no entry of the label under the link", {}, all, all},
        {"nothing excluded, none stored: all listed", {}, {}, AllEntries(false)},
        {"a collection: all its entries deleted", {"Grid.Columns"}, all, Without(all, QStringLiteral("Grid."))},
        {"an item property: deleted, with the same property of the objects the items hold",
         {"Grid.Caption"},
         all,
         Without(all, QStringLiteral("Grid."))},
        {"an item's object property: left out, its entries kept", {"Grid.Title"}, noFirstTitle, noFirstTitle},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CollectionsFixture f;
        f.w.lang->SmartExcludeProps()->Assign(c.smartExcluded);
        f.w.lang->Collections()->Assign(c.stored);
        f.w.lang->BuildList();
        EXPECT_EQ(Lines(f.w.lang->Collections()), c.expected);
    }
}

} // namespace
