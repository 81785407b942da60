// The one grammar of Collections keys.

#include "i18n/CollectionKey.h"

#include <gtest/gtest.h>

using i18n::ParseCollectionKey;

// Missing optional parts come back empty: "G.P.C[1].T.Caption" has two segments before the bracket
// (component and subObject) and two after it (property and subProperty), while
// "StatusBar.Panels[3].Text" has one on each side.
TEST(CollectionKey, ReadsEveryPartOfTheKey)
{
    struct {
        const char* key;
        const char* component;
        const char* subObject;
        const char* collection;
        int index;
        const char* property;
        const char* subProperty;
    } cases[] = {
        {"StatusBar.Panels[3].Text", "StatusBar", "", "Panels", 3, "Text", ""},
        {"Grid.Properties.Columns[0].Caption", "Grid", "Properties", "Columns", 0, "Caption", ""},
        {"Grid.Columns[12].Title.Caption", "Grid", "", "Columns", 12, "Title", "Caption"},
        {"G.P.C[1].T.Caption", "G", "P", "C", 1, "T", "Caption"},
    };
    for (const auto& c : cases) {
        // The result is tested for truth before it is dereferenced, so each field is read only
        // after a successful parse.
        const auto key = ParseCollectionKey(QString::fromLatin1(c.key));
        ASSERT_TRUE(key) << c.key;
        EXPECT_EQ(key->component, c.component) << c.key;
        EXPECT_EQ(key->subObject, c.subObject) << c.key;
        EXPECT_EQ(key->collection, c.collection) << c.key;
        EXPECT_EQ(key->index, c.index) << c.key;
        EXPECT_EQ(key->property, c.property) << c.key;
        EXPECT_EQ(key->subProperty, c.subProperty) << c.key;
    }
}

TEST(CollectionKey, RefusesEveryOtherShape)
{
    // Refused: no bracket, an empty, non-digit or negative index, nothing or no dot after the
    // bracket, too many segments on either side, an empty segment, two or reversed brackets, and
    // 99999999999, which is above the int maximum of 2147483647.
    for (const char* key :
         {"", "StatusBar", "StatusBar.Panels", "Panels[3].Text", "StatusBar.Panels[].Text", "StatusBar.Panels[x].Text",
          "StatusBar.Panels[-1].Text", "StatusBar.Panels[3]", "StatusBar.Panels[3]Text", "StatusBar.Panels[3].",
          "StatusBar.Panels[3].A.B.C", "A.B.C.Panels[3].Text", "StatusBar..Panels[3].Text",
          "StatusBar.Panels[3][4].Text", "StatusBar.Panels]3[.Text", "StatusBar.Panels[99999999999].Text"})
        EXPECT_FALSE(ParseCollectionKey(QString::fromLatin1(key))) << key;
}
