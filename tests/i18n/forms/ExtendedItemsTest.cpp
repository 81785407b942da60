// Extended items over windows' controls: the eleven items the windows store, applied on every switch;
// paths to properties; values converted by the property's kind; the fallbacks of an empty value.

#include "i18n/ExtendedItems.h"
#include "../I18nTestSupport.h"
#include "SwitchTestComponents.h"
#include "base/LocaleFormats.h"
#include "i18n/LangDispatcher.h"
#include "i18n/StoredTranslation.h"
#include "i18n/TestModeInfo.h"
#include "support/PrintQt.h"
#include "ui/Buttons.h"
#include "ui/ComboBox.h"
#include "ui/Edits.h"
#include "ui/Form.h"
#include "ui/Labels.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>

namespace {

// The main window, reduced to its dispatcher.
class MainWindow : public TForm {
public:
    MainWindow() : TForm(QStringLiteral("MainFrm"))
    {
        BeginLoading();
        dispatcher = new TtrLangDispatcher(this, QStringLiteral("trLangDispatcher"));
        LoadStoredDispatcher(*dispatcher);
        EndLoading();
        // MainWindow has no Loaded override, so the dispatcher's FinishLoading is called directly
        // once loading has ended.
        dispatcher->FinishLoading();
    }
    TtrLangDispatcher* dispatcher;
};

// A secondary window with the controls its extended items move, at their designed places, loading its
// stored data (from the derived constructor, where the window's class name is already its own).
class StoredWindow : public TToolForm {
public:
    using TToolForm::TToolForm;

    void Load(int storedLanguage, const std::function<void(StoredWindow&)>& build)
    {
        BeginLoading();
        // The controls are built before lang and before loading ends, so the stored items' paths
        // have objects to reach when Loaded calls FinishLoading.
        build(*this);
        lang = new TtrLangLinked(this, QStringLiteral("trLangLinked"));
        TtrStoredProperties stored;
        stored.ActiveLanguage = storedLanguage;
        // Language 1 is stored as English, any other value as Russian.
        stored.Language = storedLanguage == 1 ? QStringLiteral("English") : QStringLiteral("Russian");
        LoadStoredTranslation(*lang, stored);
        EndLoading();
    }
    TtrLangLinked* lang = nullptr;

protected:
    void Loaded() override { lang->FinishLoading(); }
};

// Defines a window class whose class name is the macro's first argument, with Form as its object
// name, the stored language, and a build body that runs with the window as w.
#define VRX_STORED_WINDOW(Class, Form, Language, ...)                                                                  \
    class Class : public StoredWindow {                                                                                \
        Q_OBJECT                                                                                                       \
        Q_CLASSINFO("DelphiClass", #Class)                                                                             \
    public:                                                                                                            \
        Class() : StoredWindow(QStringLiteral(Form))                                                                   \
        {                                                                                                              \
            Load(Language, [](StoredWindow& w) { __VA_ARGS__; });                                                      \
        }                                                                                                              \
    };

// The module and channel choice; their places are the same in both languages, so the window builds them
// where only the stored items can move them from.
void ModuleChannel(StoredWindow& w, int mod, int cnl, int dot)
{
    (new TComboBox(&w, QStringLiteral("cbMod"), &w))->SetLeft(mod);
    (new TComboBox(&w, QStringLiteral("cbCnl"), &w))->SetLeft(cnl);
    (new TStaticText(&w, QStringLiteral("stDot"), &w))->SetLeft(dot);
}

// The two calculation windows are built at left 0 and expect 115, 183 and 170 in both languages,
// so only the stored items can put the controls there.
VRX_STORED_WINDOW(TCalcFrm, "CalcFrm", 2, ModuleChannel(w, 0, 0, 0))
VRX_STORED_WINDOW(TCalcPolyFrm, "CalcPolyFrm", 2, ModuleChannel(w, 0, 0, 0))
VRX_STORED_WINDOW(TCalcRtdFrm, "CalcRtdFrm", 1,
                  (new TLabeledEdit(&w, QStringLiteral("edRx"), &w))->EditLabel()->SetCaption(QStringLiteral("R, Ohm")))
VRX_STORED_WINDOW(TCalcTCFrm, "CalcTCFrm", 1, (new TComboBox(&w, QStringLiteral("cbTCouple"), &w))->SetLeft(100))
VRX_STORED_WINDOW(TSettingsFrm, "SettingsFrm", 1,
                  (new TSpinEdit(&w, QStringLiteral("edAutosaveTime"), &w))->SetLeft(145);
                  (new TLabel(&w, QStringLiteral("Label2"), &w))->SetLeft(200);
                  (new TCheckBox(&w, QStringLiteral("cbAutosave"), &w))->SetWidth(135))

QWidget* Control(const StoredWindow& window, const char* name)
{
    // Null when no component has that name or it is not a widget; callers dereference the result,
    // so every name asked for must be built.
    return qobject_cast<QWidget*>(window.FindComponent(QString::fromLatin1(name)));
}

// One numeric stored item: which window holds it, a label for failure messages, how to read the
// number, and the value expected in each language.
struct StoredItem {
    int window; // index into the windows below
    const char* what;
    std::function<int(const StoredWindow&)> readNumber; // null for the caption
    int english;
    int russian;
};

// Reads the widget's geometry x(), which is how a Left value shows up once applied.
int LeftOf(const StoredWindow& w, const char* name)
{
    return Control(w, name)->x();
}

// Ten numeric items; the eleventh stored item, edRx's label caption in TCalcRtdFrm, is text and is
// checked apart in the test.
const StoredItem Items[] = {
    {0, "TCalcFrm cbMod.Left", [](const StoredWindow& w) { return LeftOf(w, "cbMod"); }, 115, 115},
    {0, "TCalcFrm cbCnl.Left", [](const StoredWindow& w) { return LeftOf(w, "cbCnl"); }, 183, 183},
    {0, "TCalcFrm stDot.Left", [](const StoredWindow& w) { return LeftOf(w, "stDot"); }, 170, 170},
    {1, "TCalcPolyFrm cbMod.Left", [](const StoredWindow& w) { return LeftOf(w, "cbMod"); }, 115, 115},
    {1, "TCalcPolyFrm cbCnl.Left", [](const StoredWindow& w) { return LeftOf(w, "cbCnl"); }, 183, 183},
    {1, "TCalcPolyFrm stDot.Left", [](const StoredWindow& w) { return LeftOf(w, "stDot"); }, 170, 170},
    {3, "TCalcTCFrm cbTCouple.Left", [](const StoredWindow& w) { return LeftOf(w, "cbTCouple"); }, 100, 108},
    {4, "TSettingsFrm edAutosaveTime.Left", [](const StoredWindow& w) { return LeftOf(w, "edAutosaveTime"); }, 145,
     205},
    {4, "TSettingsFrm Label2.Left", [](const StoredWindow& w) { return LeftOf(w, "Label2"); }, 200, 260},
    {4, "TSettingsFrm cbAutosave.Width", [](const StoredWindow& w) { return Control(w, "cbAutosave")->width(); }, 135,
     195},
};

} // namespace

TEST(ExtendedItems, TheElevenStoredItemsFollowEverySwitch)
{
    MainWindow mainWindow;
    std::unique_ptr<StoredWindow> windows[] = {std::make_unique<TCalcFrm>(), std::make_unique<TCalcPolyFrm>(),
                                               std::make_unique<TCalcRtdFrm>(), std::make_unique<TCalcTCFrm>(),
                                               std::make_unique<TSettingsFrm>()};
    // 3 + 3 + 1 + 1 + 3 items, the eleven stored ones.
    const int counts[] = {3, 3, 1, 1, 3};
    for (size_t i = 0; i < std::size(windows); ++i)
        EXPECT_EQ(windows[i]->lang->ExtendedTranslations()->Count(), counts[i]) << i;
    // Only the main dispatcher is switched, so the expected values show that each stored window
    // follows it; the return to 1 checks that the English values come back.
    for (int language : {1, 2, 1}) {
        mainWindow.dispatcher->SetActiveLanguage(language);
        for (const StoredItem& item : Items)
            EXPECT_EQ(item.readNumber(*windows[item.window]), language == 1 ? item.english : item.russian)
                << item.what << " in language " << language;
        // The caption item's path reaches through edRx to its EditLabel sub-object.
        auto* edRx = qobject_cast<TLabeledEdit*>(windows[2]->FindComponent(QStringLiteral("edRx")));
        EXPECT_EQ(edRx->EditLabel()->Caption(), language == 1 ? "R, Ohm" : "R, Ом");
    }
}

namespace {

// A window whose component holds extended items written by each test.
class ItemWindow : public TToolForm {
    Q_OBJECT
    Q_CLASSINFO("DelphiClass", "TItemFrm")

public:
    ItemWindow() : TToolForm(QStringLiteral("ItemFrm"))
    {
        // Loading ends inside the constructor, so items added later by Item are applied only when
        // a language is switched.
        BeginLoading();
        SetCaption(QStringLiteral("Items"));
        Label1 = new TLabel(this, QStringLiteral("Label1"), this);
        Label1->SetLeft(10);
        edRx = new TLabeledEdit(this, QStringLiteral("edRx"), this);
        Grid = new TTestGrid(this, QStringLiteral("Grid"));
        Kinds = new TTestKinds(this, QStringLiteral("Kinds"));
        lang = new TtrLangLinked(this, QStringLiteral("trLangLinked"));
        lang->SetNumOfLanguages(2);
        EndLoading();
    }

    // Adds an extended item for the path with one value per language and returns it, so a test can
    // inspect or adjust it.
    TtrExtendedItem* Item(const QString& path, const QString& english, const QString& russian)
    {
        TtrExtendedItem* item = lang->ExtendedTranslations()->Add();
        item->SetIdentifier(path);
        item->SetValues(Entry({english, russian}));
        return item;
    }

    TLabel* Label1;
    TLabeledEdit* edRx;
    TTestGrid* Grid;
    TTestKinds* Kinds;
    TtrLangLinked* lang;

protected:
    void Loaded() override { lang->FinishLoading(); }
};

} // namespace

TEST(ExtendedItems, PathsReachOwnerComponentsSubObjectsAndCollectionItems)
{
    ItemWindow window;
    TtrLangLinked& lang = *window.lang;
    struct {
        const char* path;
        QObject* object;
        const char* value;
    } cases[] = {
        {"TItemFrm.Caption", &window, "Items"},
        {"Label1.Left", window.Label1, "10"},
        {"edRx.EditLabel.Caption", window.edRx->EditLabel(), ""},
        {"Grid.Columns[1].Caption", window.Grid->columns->Column(1), ""},
        {"Grid.Columns[1].Title.Caption", window.Grid->columns->Column(1)->Title(), ""},
        {"Grid.Properties.Columns[0].Width", window.Grid->properties->columns->Column(0), "0"},
        {"Grid.Properties.Note", window.Grid->properties, ""},
        {"label1.left", window.Label1, "10"},
        // A segment that names nothing, holds no object, or an item beyond the collection.
        {"Grid.Nothing.Caption", nullptr, ""},
        {"Label1.Caption.Length", nullptr, ""},
        {"Grid.Columns[9].Caption", nullptr, ""},
        {"Grid.Columns[x].Caption", nullptr, ""},
        {"Grid.Unassigned.Note", nullptr, ""},
        {"Missing.Left", nullptr, ""},
        {"NoPoint", nullptr, ""},
        // The object exists, its property does not.
        {"Label1.Nothing", window.Label1, ""},
    };
    for (const auto& c : cases) {
        // GetObjByPath yields the object that holds the last segment: the window itself for
        // "TItemFrm.Caption", the column's Title for ".Title.Caption". Segments match without
        // case, and GetPropValueByPath gives "" whenever the object or its property is missing.
        EXPECT_EQ(lang.GetObjByPath(QString::fromLatin1(c.path)), c.object) << c.path;
        EXPECT_EQ(lang.GetPropValueByPath(QString::fromLatin1(c.path)), QString::fromLatin1(c.value)) << c.path;
    }
    lang.SetPropValueByPath("Grid.Columns[1].Title.Caption", "set");
    EXPECT_EQ(window.Grid->columns->Column(1)->Title()->caption, "set");
    // No object or no property on these paths; no expectation follows, the calls only have to
    // return.
    lang.SetPropValueByPath("Grid.Columns[9].Caption", "nowhere");
    lang.SetPropValueByPath("Label1.Nothing", "nowhere");
}

TEST(ExtendedItems, ValuesAreConvertedByTheKindOfTheProperty)
{
    const TFormatSettings saved = LocaleFormat;
    // A comma separator makes "1,5" a valid float and "2.5" an invalid one; the global format is
    // restored at the end.
    LocaleFormat.DecimalSeparator = u',';
    ItemWindow window;
    TtrLangLinked& lang = *window.lang;
    struct {
        const char* property;
        rtti::TypeKind kind;
        const char* written;
        // A rejected write leaves the old value: "4x2" keeps 42, "$10" is read as hex 16, and
        // "99999999999" is too large for tkInteger and keeps 16. 9007199254740993 is above 2 to
        // the 53rd, so it only survives if no double is used on the way. "12.5" keeps the 64-bit
        // minimum written before it. A tkUnknown property takes nothing and reads "".
        const char* read; // after writing; the old text when the value does not convert
    } cases[] = {
        {"Count", rtti::TypeKind::tkInteger, "42", "42"},
        {"Count", rtti::TypeKind::tkInteger, "4x2", "42"},
        {"Count", rtti::TypeKind::tkInteger, "-7", "-7"},
        {"Count", rtti::TypeKind::tkInteger, "$10", "16"},
        {"Count", rtti::TypeKind::tkInteger, "99999999999", "16"},
        // 64-bit integers keep all their digits.
        {"Big", rtti::TypeKind::tkInt64, "9007199254740993", "9007199254740993"},
        {"Big", rtti::TypeKind::tkInt64, "-9223372036854775808", "-9223372036854775808"},
        {"Big", rtti::TypeKind::tkInt64, "12.5", "-9223372036854775808"},
        {"Ratio", rtti::TypeKind::tkFloat, "1,5", "1,5"},
        {"Ratio", rtti::TypeKind::tkFloat, "2.5", "1,5"},
        {"Flag", rtti::TypeKind::tkEnumeration, "True", "True"},
        {"Flag", rtti::TypeKind::tkEnumeration, "maybe", "True"},
        {"Align", rtti::TypeKind::tkEnumeration, "alClient", "alClient"},
        {"Align", rtti::TypeKind::tkEnumeration, "alNowhere", "alClient"},
        {"Anchors", rtti::TypeKind::tkSet, "akLeft,akRight", "akLeft,akRight"},
        {"Anchors", rtti::TypeKind::tkSet, "akLeft,akBottom", "akLeft,akRight"},
        {"Text", rtti::TypeKind::tkUString, "Текст", "Текст"},
        {"Letter", rtti::TypeKind::tkWChar, "Ж", "Ж"},
        {"Lines", rtti::TypeKind::tkClass, "a,\"b c\",d", "a,\"b c\",d"},
        {"Lines", rtti::TypeKind::tkClass, "x,y", "x,y"},
        {"Title", rtti::TypeKind::tkUnknown, "z", ""},
    };
    for (const auto& c : cases) {
        const QString path = QStringLiteral("Kinds.") + QString::fromLatin1(c.property);
        EXPECT_EQ(lang.GetPropTypeByPath(path), c.kind) << c.property;
        lang.SetPropValueByPath(path, QString::fromUtf8(c.written));
        EXPECT_EQ(lang.GetPropValueByPath(path), QString::fromUtf8(c.read)) << c.property << " " << c.written;
    }
    // The last valid Big write was the 64-bit minimum.
    EXPECT_EQ(window.Kinds->big, std::numeric_limits<qlonglong>::min());
    // The comma text "x,y" leaves two lines after the three of the earlier write.
    EXPECT_EQ(window.Kinds->lines->Count(), 2) << "the list's lines replaced in place, the rest deleted";
    EXPECT_EQ(lang.GetPropTypeByPath("Kinds.Nothing"), rtti::TypeKind::tkUnknown);
    LocaleFormat = saved;
}

TEST(ExtendedItems, AnEmptyValueFallsBackOnlyWhenAskedTo)
{
    struct {
        const char* name;
        TTranslateType type;
        bool useDefault;
        bool testMode;
        const char* shown; // Label1's caption in Russian; the English value is "Label"
    } cases[] = {
        {"left alone", TTranslateType::ttNoChange, false, false, "designed"},
        {"default language", TTranslateType::ttGetDefault, false, false, "Label"},
        {"use default language", TTranslateType::ttNoChange, true, false, "Label"},
        {"test mode", TTranslateType::ttNoChange, false, true, "lABEL"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the window, the dispatcher is destroyed after it, while the window's
        // lang still points at it.
        TtrLangDispatcher dispatcher(nullptr);
        dispatcher.SetNumOfLanguages(2);
        dispatcher.TestModeInfo()->SetActive(c.testMode);
        dispatcher.TestModeInfo()->SetKind(TTestModeInfo::tmFlipCase);
        ItemWindow window;
        window.Label1->SetCaption("designed");
        // The Russian value is empty, so what Label1 shows depends only on the case's fallback
        // settings; in test mode it is the English value with its case flipped.
        window.Item("Label1.Caption", "Label", "");
        window.lang->SetLangDispatcher(&dispatcher);
        window.lang->SetTranslateType(c.type);
        window.lang->SetUseDefaultLanguage(c.useDefault);
        dispatcher.SetActiveLanguage(2);
        EXPECT_EQ(window.Label1->Caption(), c.shown);
    }
}

TEST(ExtendedItems, TheChangingEventMayReplaceTheValue)
{
    ItemWindow window;
    window.Item("Label1.Left", "10", "40");
    QStringList seen;
    window.lang->SetOnExtendedChanging([&](QObject* sender, int language, TtrExtendedItem* item, QString& value) {
        EXPECT_EQ(sender, window.lang);
        seen << QStringLiteral("%1 %2 %3").arg(language).arg(item->Identifier(), value);
        // The handler sees the Russian "40" and returns 41, which is what Label1 ends up with; the
        // one line in seen shows a single call, at the switch to language 2.
        value = QString::number(value.toInt() + 1);
    });
    window.lang->SetActiveLanguage(2);
    EXPECT_EQ(window.Label1->Left(), 41);
    EXPECT_EQ(seen, QStringList{"2 Label1.Left 40"});
}

TEST(ExtendedItems, ApplyAfterTheListsUnlessAskedFirst)
{
    for (bool first : {false, true}) {
        ItemWindow window;
        window.lang->Captions()->Add(Entry({"Label1", "Label", "Метка"}));
        window.Item("Label1.Caption", "Item", "Элемент");
        window.lang->SetTranslateExtendedFirst(first);
        window.lang->SetActiveLanguage(2);
        // Both the captions list and the item write Label1's caption; whichever is applied last
        // wins, the item by default and the list when the extended items go first.
        EXPECT_EQ(window.Label1->Caption(), first ? "Метка" : "Элемент") << first;
    }
}

TEST(ExtendedItems, ADelimiterChangeKeepsEveryValueReadable)
{
    ItemWindow window;
    window.Item("Label1.Left", "10", "40");
    window.lang->Captions()->Add(Entry({"Label1", "Label", "Метка"}));
    // The entries were built with Entry before the change; after it both languages still read back
    // for the item and the captions list.
    window.lang->SetLangDelim(9);
    window.lang->SetActiveLanguage(2);
    EXPECT_EQ(window.Label1->Left(), 40);
    EXPECT_EQ(window.Label1->Caption(), "Метка");
    window.lang->SetActiveLanguage(1);
    EXPECT_EQ(window.Label1->Left(), 10);
    EXPECT_EQ(window.Label1->Caption(), "Label");
}

TEST(ExtendedItems, RefreshTakesTheShownValuesAndDropsLostPaths)
{
    ItemWindow window;
    window.Item("Label1.Left", "10", "40");
    window.Item("Gone.Left", "1", "2");
    window.lang->SetActiveLanguage(2);
    window.Label1->SetLeft(55);
    // The refresh writes the shown Left, 55, into the active language's slot and keeps 10 for
    // English, and drops "Gone.Left", whose path reaches no object.
    window.lang->RefreshExtendedItems();
    ASSERT_EQ(window.lang->ExtendedTranslations()->Count(), 1);
    EXPECT_EQ(window.lang->ExtendedTranslations()->ItemAt(0)->Values(), Entry({"10", "55"}));
    EXPECT_TRUE(window.lang->ExtendedTranslations()->ItemAt(0)->Identifier() == "Label1.Left");
    EXPECT_FALSE(window.lang->ExtendedTranslations()->ItemAt(0)->IsRoot());
    // An item whose path starts with the window's class name counts as a root item, unlike a
    // component's path.
    EXPECT_TRUE(window.Item("TItemFrm.Caption", "a", "b")->IsRoot());
}

#include "ExtendedItemsTest.moc"
