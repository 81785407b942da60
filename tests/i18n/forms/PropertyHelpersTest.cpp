// The published-property list and the helpers that read and write properties by name.

#include "i18n/PropInfoList.h"
#include "i18n/StringProperties.h"
#include "i18n/TranslationComponents.h"
#include "support/PrintQt.h"
#include "ui/Action.h"
#include "ui/Buttons.h"
#include "ui/Edits.h"
#include "ui/Form.h"

#include <gtest/gtest.h>

#include <stdexcept>

// TtrPropInfoList gathers an object's published properties, sorted by name while ignoring case. It
// refuses null, and also a plain QObject, by throwing std::runtime_error.
TEST(PropInfoList, ListsFindsAndIntersects)
{
    TToolForm window(QStringLiteral("Window"));
    TButton button(&window, QStringLiteral("Button"), &window);
    TEdit edit(&window, QStringLiteral("Edit"), &window);

    try {
        TtrPropInfoList none(nullptr);
        FAIL() << "no object";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "NIL passed as AObject in TtrPropInfoList.Create!");
    }
    QObject plain;
    EXPECT_THROW(TtrPropInfoList{&plain}, std::runtime_error);

    TtrPropInfoList list(&button);
    // Find ignores case, but the entry it returns carries the name as declared, Caption.
    ASSERT_NE(list.Find("caption"), nullptr);
    EXPECT_EQ(list.Find("caption")->name, "Caption");
    EXPECT_EQ(PropInfoName(*list.Find("caption")), "Caption") << "the name as declared";
    EXPECT_EQ(list.Find("font") ? list.Find("font")->typeName : QString(), "TFont");
    EXPECT_EQ(list.Find("toolTip"), nullptr) << "Qt's own properties are not published";
    // Each name is strictly greater than the one before it, ignoring case, so no name appears
    // twice.
    for (int i = 1; i < list.Count(); ++i)
        EXPECT_LT(QString::compare(list.GetItemName(i - 1), list.GetItemName(i), Qt::CaseInsensitive), 0);

    // Intersect keeps only the names the edit also publishes. Caption and Action belong to the
    // button alone and Text to the edit alone, while Hint and Font are shared and stay.
    list.Intersect(TtrPropInfoList(&edit));
    EXPECT_EQ(list.Find("Caption"), nullptr);
    EXPECT_EQ(list.Find("Action"), nullptr);
    EXPECT_NE(list.Find("Hint"), nullptr);
    EXPECT_NE(list.Find("Font"), nullptr);
    EXPECT_EQ(list.Find("Text"), nullptr);
    const int count = list.Count();
    list.Delete(0);
    EXPECT_EQ(list.Count(), count - 1);

    // Built with a kind filter, the list holds only string-kind properties, so Font, which is a
    // class, is left out.
    const TtrPropInfoList strings(&button, rtti::tkStrings);
    EXPECT_NE(strings.Find("Caption"), nullptr);
    EXPECT_EQ(strings.Find("Font"), nullptr);
}

TEST(PropertyHelpers, ReadWriteAndTestByName)
{
    TToolForm window(QStringLiteral("Window"));
    TButton button(&window, QStringLiteral("Button"), &window);
    button.SetCaption(QStringLiteral("Go"));

    // HasProperty matches the name ignoring case and also requires the kind to match. When a class
    // name is given it is compared ignoring case (tfont matches TFont), and a null object gives
    // false.
    EXPECT_TRUE(HasProperty(&button, "caption", rtti::tkStrings));
    EXPECT_FALSE(HasProperty(&button, "Caption", rtti::kind(rtti::TypeKind::tkInteger)));
    EXPECT_TRUE(HasProperty(&button, "Font", rtti::kind(rtti::TypeKind::tkClass), "tfont"));
    EXPECT_FALSE(HasProperty(&button, "Font", rtti::kind(rtti::TypeKind::tkClass), "TStrings"));
    EXPECT_FALSE(HasProperty(nullptr, "Caption", rtti::tkStrings));

    // Reading and writing by name also ignore case. A missing name reads as an empty string, and
    // writing to one raises no exception.
    EXPECT_EQ(GetStringPropByName(&button, "CAPTION"), "Go");
    EXPECT_EQ(GetStringPropByName(&button, "Missing"), "");
    SetStringPropByName(&button, "caption", "Stop");
    EXPECT_EQ(button.Caption(), "Stop");
    SetStringPropByName(&button, "Missing", "x");
}

// IsValueFromAction holds only when a control has an action whose caption or hint equals its own.
// Fonts never count, an equal caption without an action does not count, and OverrideActionsValues
// turns the check off.
TEST(PropertyHelpers, ACaptionEqualToItsActionsComesFromTheAction)
{
    TToolForm window(QStringLiteral("Window"));
    TAction action(&window, QStringLiteral("OpenAction"), &window);
    action.SetCaption(QStringLiteral("Open"));
    action.SetHint(QStringLiteral("Open a file"));
    TButton button(&window, QStringLiteral("Button"), &window);
    TButton alone(&window, QStringLiteral("Alone"), &window);
    alone.SetCaption(QStringLiteral("Open"));
    TtrLangLinked lang(&window, QStringLiteral("trLangLinked"));

    EXPECT_FALSE(lang.IsValueFromAction(&button, TStringsType::stCaptions)) << "no action yet";
    button.SetAction(&action);
    EXPECT_TRUE(lang.IsValueFromAction(&button, TStringsType::stCaptions));
    EXPECT_TRUE(lang.IsValueFromAction(&button, TStringsType::stHints));
    EXPECT_FALSE(lang.IsValueFromAction(&button, TStringsType::stFonts));
    EXPECT_FALSE(lang.IsValueFromAction(&alone, TStringsType::stCaptions));
    // Qt's setText changes the caption the button shows, so it no longer equals the action's.
    button.setText(QStringLiteral("Changed"));
    EXPECT_FALSE(lang.IsValueFromAction(&button, TStringsType::stCaptions));
    lang.SetOverrideActionsValues(true);
    EXPECT_FALSE(lang.IsValueFromAction(&button, TStringsType::stHints));
}
