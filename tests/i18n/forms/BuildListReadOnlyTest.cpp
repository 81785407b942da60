// Building the lists lists only what a language switch can write back: a text or a list that can only
// be read, of a component, of its "Properties" sub-object, of a collection item or of an item's object,
// gets no entry.

#include "BuildTestComponents.h"
#include "BuildWindow.h"

#include "support/PrintQt.h"
#include "ui/Collection.h"

#include <gtest/gtest.h>

namespace {

// A text that can be written ("t") and one that can only be read ("f").
class TFixedTexts : public QObject {
    Q_OBJECT
    Q_CLASSINFO("DelphiClass", "TFixedTexts")
    Q_PROPERTY(QString Text MEMBER text)
    Q_PROPERTY(QString Fixed READ Fixed)

public:
    using QObject::QObject;
    // Fixed has no WRITE, so a language switch could not set it back. No list may contain an entry
    // for it at any level.
    QString Fixed() const { return QStringLiteral("f"); }
    // A MEMBER property, so it is both readable and writable, and "t" is the text every expected
    // entry shows.
    QString text = QStringLiteral("t");
};

class TFixedItem : public TFixedTexts {
    Q_OBJECT
    Q_CLASSINFO("DelphiClass", "TFixedItem")
    Q_PROPERTY(TFixedTexts* Sub READ Sub WRITE SetSub)

public:
    // Sub's setter ignores its argument. The sub-object's Text is still expected as
    // "Holder.Items[0].Sub.Text", while its Fixed is not.
    explicit TFixedItem(QObject* parent) : TFixedTexts(parent), sub(new TFixedTexts(this)) {}
    TFixedTexts* Sub() const { return sub; }
    void SetSub(TFixedTexts*) {}
    TFixedTexts* sub;
};

class TFixedItems : public TCollection {
    Q_OBJECT
    Q_CLASSINFO("DelphiClass", "TFixedItems")

public:
    explicit TFixedItems(QObject* parent) : TCollection(parent), item(new TFixedItem(this)) {}
    // There is exactly one item. Item returns nullptr for any other index, so only "[0]" keys can
    // appear.
    int Count() const override { return 1; }
    QObject* Item(int index) const override { return index == 0 ? item : nullptr; }
    TFixedItem* item;
};

// Items is read-only here, yet "Holder.Properties.Items[0].Text" is expected. A collection
// property being read-only does not keep its items' writable texts out of the lists.
class TFixedProperties : public TFixedTexts {
    Q_OBJECT
    Q_CLASSINFO("DelphiClass", "TFixedProperties")
    Q_PROPERTY(TCollection* Items READ Items)

public:
    explicit TFixedProperties(QObject* parent) : TFixedTexts(parent), items(new TFixedItems(this)) {}
    TCollection* Items() const { return items; }
    TFixedItems* items;
};

// Lines has a WRITE that copies the given list's contents, so it is listed in MultiLines.
// FixedLines has only READ and gets no entry.
class TFixedHolderBase : public TFixedTexts {
    Q_OBJECT
    Q_CLASSINFO("DelphiClass", "TFixedHolder")
    Q_PROPERTY(TStrings* Lines READ Lines WRITE SetLines)
    Q_PROPERTY(TStrings* FixedLines READ FixedLines)
    Q_PROPERTY(TCollection* Items READ Items)
    Q_PROPERTY(TFixedProperties* Properties READ Properties WRITE SetProperties)

public:
    explicit TFixedHolderBase(QObject* parent)
        : TFixedTexts(parent),
          lines(new TStringList(QStringList{"l"}, this)),
          fixedLines(new TStringList(QStringList{"fl"}, this)),
          items(new TFixedItems(this)),
          properties(new TFixedProperties(this))
    {}
    TStrings* Lines() const { return lines; }
    void SetLines(TStrings* other) { lines->Assign(*other); }
    TStrings* FixedLines() const { return fixedLines; }
    TCollection* Items() const { return items; }
    TFixedProperties* Properties() const { return properties; }
    // SetProperties ignores its argument; "Holder.Properties.Text" is expected listed all the
    // same.
    void SetProperties(TFixedProperties*) {}

    TStringList* lines;
    TStringList* fixedLines;
    TFixedItems* items;
    TFixedProperties* properties;
};
using TFixedHolder = TTestOwned<TFixedHolderBase>;

} // namespace

TEST(BuildListReadOnly, WhatCanOnlyBeReadGetsNoEntry)
{
    BuildWindow w(false);
    new TFixedHolder(&w, QStringLiteral("Holder"));
    w.lang->BuildList();
    // The lists are sorted before comparing, since the test checks only which entries exist, not
    // their order.
    const auto sorted = [](const TStrings* list) {
        QStringList lines = Lines(list);
        lines.sort();
        return lines;
    };
    EXPECT_EQ(sorted(w.lang->OtherStrings()),
              (QStringList{Entry({"Holder.Properties.Text", "t", ""}), Entry({"Holder.Text", "t", ""})}));
    EXPECT_EQ(sorted(w.lang->MultiLines()), QStringList{Entry({"Holder.Lines", "l", ""})});
    EXPECT_EQ(sorted(w.lang->Collections()),
              (QStringList{Entry({"Holder.Items[0].Sub.Text", "t", ""}), Entry({"Holder.Items[0].Text", "t", ""}),
                           Entry({"Holder.Properties.Items[0].Text", "t", ""})}));
}

#include "BuildListReadOnlyTest.moc"
