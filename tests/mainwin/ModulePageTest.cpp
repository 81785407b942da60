// The module settings page on its own, without a window: its controls built as the window builds them,
// the engine over an in-memory instrument that answers as the test scripts.

#include "WindowFixture.h"
#include "WindowHelpers.h"

#include "i18n/LangDispatcher.h"
#include "mainwin/AppStrings.h"
#include "mainwin/ModulePage.h"
#include "protocol/Vrx.h"
#include "support/EventLoop.h"
#include "support/TestHidDevice.h"
#include "support/session/RecordingReporter.h"
#include "support/ui/AnsweringDialogService.h"
#include "support/ui/ScopedService.h"
#include "ui/Buttons.h"
#include "ui/ComboBox.h"
#include "ui/ComponentOwner.h"
#include "ui/Containers.h"
#include "ui/Edits.h"
#include "ui/Labels.h"
#include "ui/Menus.h"
#include "ui/PageControl.h"
#include "ui/Ranges.h"
#include "ui/ValueListEditor.h"

#include <QTest>

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace {

// The echo of a channel query ("sens1:func?" answered "sens1:func R1"), from the path between the
// routing quotes.
QString QueryPath(const QString& command)
{
    // Takes the text between the first quote and the last character, which must be the closing
    // quote, then drops the "?". Example: "pass1 'sens1:filter:size?'" has its quote at 6, so
    // mid(7, 26 - 6 - 2 = 18) gives "sens1:filter:size?" and the chop leaves "sens1:filter:size".
    // A command without a quote, such as "tcold11?", keeps its whole text and becomes "tcold11".
    const qsizetype open = command.indexOf(u'\'');
    QString path = open < 0 ? command : command.mid(open + 1, command.size() - open - 2);
    path.chop(1); // the "?"
    return path;
}

// Fixture for the page without a window: the controls hang on a tab sheet of a page control. The
// engine (Vrx) talks to an in-memory HID device. The module map holds a kvlu module at number 1
// and a kvli module at number 3, shown as tabs 0 and 1. Tests drive the page's handlers directly
// and answer the engine's queue with Answer().
class ModulePageAlone : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The sheet is owned by `owner` and parented to `pages`, so the fixture never deletes it
        // itself.
        sheet = new TTabSheet(&owner, QStringLiteral("OptionsTab"), &pages);
        // Builds the controls in the same way as the window, so the page under test sees the
        // window's layout.
        controls = BuildModulePageControls(&owner, sheet, &pages);
        page = std::make_unique<ModulePage>(controls, protocol, modules, reporter);
        // Platinum, copper and nickel captions in English; the nominal-menu tests read them back
        // and then switch them to another language.
        page->SetNominalNames({"10P", "25P", "50P", "100P", "200P", "500P", "1000P"}, {"50C", "100C", "500C", "1000C"},
                              {"50N", "100N", "500N", "1000N"});
        protocol.SetDevice(&device);
        // Number 1 becomes a voltage/resistance (kvlu) module and number 3 a current (kvli)
        // module; the map's other keys stay absent, which NoModuleChosenMakesNoModuleEntry relies
        // on.
        modules[1].InitKvlu();
        modules[3].InitKvli();
        // Only makes the tabs; no module is chosen yet, so OptModule() stays 0 until a tab change.
        page->ShowModules({1, 3});
    }
    void TearDown() override
    {
        // The engine tells the page of the queries it drops: the page must still be there.
        protocol.SetDevice(nullptr);
        page.reset();
    }

    // A read channel of module 1 or 3, shown as choosing its tab shows it.
    void ShowCached(unsigned module, const ModuleChannel& channel)
    {
        // Marking the channel read makes the tab change show the cache instead of queueing a read,
        // so these tests write nothing to the device.
        modules[module].channels[0] = channel;
        modules[module].chRead[0] = true;
        // Only modules 1 and 3 exist: tab 0 is module 1 and any other number goes to tab 1.
        controls.TabControl->SetTabIndex(module == 1 ? 0 : 1);
        page->TabControlChange();
    }

    // Answers every query the engine writes until its queue is empty: the scripted reply for the command
    // when there is one, "ok" to a setting, else the echo and the default value of the query.
    void Answer()
    {
        // The guard caps the loop at 100 replies, so an engine that keeps queueing cannot hang a
        // test. Each pass answers one command: the last one written, which is the one the engine
        // waits on.
        for (int guard = 0; guard < 100 && protocol.PendingCount() > 0; ++guard) {
            const QStringList written = TakeWrittenCommands(device);
            // Pending work with nothing written means the engine is stuck; the assert ends
            // Answer() there rather than delivering a reply to no command.
            ASSERT_FALSE(written.isEmpty());
            const QString command = written.back();
            // Kept in order so tests can compare the exact sequence of commands sent.
            answered << command;
            QString reply;
            // A scripted reply wins over every default, including "ok" for settings, so a test can
            // also refuse a write.
            if (replies.count(command))
                reply = replies[command];
            else if (!command.endsWith(QLatin1String("?'")) && !command.endsWith(u'?'))
                reply = QStringLiteral("ok");
            else
                reply = QueryPath(command) + u' ' + DefaultValue(QueryPath(command));
            // Each reply ends with CR LF, as the engine's line framing needs.
            device.DeliverPayload(reply.toLatin1() + "\r\n");
        }
    }

    // Checks in this order, so each suffix picks its value. "sens1:func" gives R1 and
    // "mem:sens1:type" gives 18. "sens1:filter:level" gives 0.05 and "sens1:filter:size" gives 10.
    // "tcold11" gives "0,0", and any coefficient falls through to 1.5.
    static QString DefaultValue(const QString& path)
    {
        if (path.endsWith(QLatin1String(":func")))
            return QStringLiteral("R1");
        if (path.endsWith(QLatin1String(":type")))
            return QStringLiteral("18");
        if (path.endsWith(QLatin1String("level")))
            return QStringLiteral("0.05");
        if (path.endsWith(QLatin1String("size")))
            return QStringLiteral("10");
        if (path.startsWith(QLatin1String("tcold")))
            return QStringLiteral("0,0");
        return QStringLiteral("1.5");
    }

    // Rows of the coefficient list as "name=value" strings, title row excluded.
    QStringList Rows() const { return controls.SensorView->Strings()->ToStringList(); }

    // Reads channel I.1 with `command` refused by the instrument: the refusal is shown (message 21), every
    // query is still asked, and the page is free again afterwards.
    void ReadWithARefusal(const QString& command)
    {
        // Replaces every scripted reply, so only `command` is refused and every other query gets
        // its default.
        replies = {{command, QStringLiteral("!E4 not available")}};
        controls.TabControl->SetTabIndex(0);
        page->TabControlChange();
        Answer();
        // A kvlu read of one channel is 19 queries: func, type, filter level, 14 coefficients,
        // tcold and filter size.
        EXPECT_EQ(answered.size(), 19) << "every query asked";
        EXPECT_EQ(reporter.messages, std::vector<int>{21});
        EXPECT_FALSE(page->Busy());
        EXPECT_TRUE(controls.TabControl->Enabled());
        EXPECT_TRUE(controls.ReadOptionsBtn->Enabled());
    }

    // Members are built in declaration order: the page control before the sheet put on it, and the
    // engine, modules and reporter before the page that is given them.
    TAppStrings appStrings;
    TComponentOwner owner;
    TPageControl pages{&owner, QStringLiteral("Tabs")};
    TTabSheet* sheet = nullptr;
    ModulePageControls controls;
    AnsweringDialogService dialogs;
    // Ties the answering dialog service to DialogService for the fixture's life, so the page's
    // questions are answered from `dialogs` instead of blocking.
    ScopedService<DialogService> scopedDialogs{dialogs};
    RecordingReporter reporter;
    TestHidDevice device;
    // Starts without a device; SetUp attaches `device` after the page exists.
    Vrx protocol{nullptr, 100};
    ModuleMap modules;
    std::unique_ptr<ModulePage> page;
    // Command text to reply text, for commands a test scripts; looked up by exact string, quotes
    // and prefix included.
    std::map<QString, QString> replies;
    // Every command Answer() replied to, in the order it was written.
    QStringList answered;
};

// A kvlu channel of sensor `type`, with filter size 10 and level 0.050. `coefs` fill prm.coef from
// index 0 in order; the others keep their defaults.
kvlu::Channel Kvlu(int type, std::initializer_list<const char*> coefs = {})
{
    kvlu::Channel channel;
    channel.SetSensorType(type);
    channel.filterSize = QStringLiteral("10");
    channel.filterLevel = QStringLiteral("0.050");
    size_t i = 0;
    for (const char* coef : coefs)
        channel.prm.coef[i++] = QString::fromLatin1(coef);
    return channel;
}

// A kvli channel with conversion function `function` and the scaling 4.00, 0.00, 20.00, 100.00,
// whose third value the function tests check is kept.
kvli::Channel Kvli(int function)
{
    kvli::Channel channel;
    channel.SetConvFunc(function);
    channel.filterSize = QStringLiteral("10");
    channel.filterLevel = QStringLiteral("0.050");
    channel.prm.coef = {QStringLiteral("4.00"), QStringLiteral("0.00"), QStringLiteral("20.00"),
                        QStringLiteral("100.00")};
    return channel;
}

// One nominal set: the sensor type cached, which popup item to press, how many items the popup
// must have, its caption and the four values expected.
struct NominalCase {
    const char* name;
    // Sensor type: 18 platinum, 19 copper, 20 nickel.
    int sensorType;
    int item;
    int items;
    const char* caption;
    QStringList values; // R0, A, B, C
};

// Runs each NominalCase on the alone fixture.
class NominalSets : public ModulePageAlone, public ::testing::WithParamInterface<NominalCase> {};

TEST_P(NominalSets, FillTheFirstFourCoefficients)
{
    const NominalCase& c = GetParam();
    // Four coefficients are cached so the list has Ro, A, B and C rows for the nominal set to
    // overwrite.
    ShowCached(1, Kvlu(c.sensorType, {"1", "2", "3", "4"}));
    ASSERT_TRUE(controls.SetStdCoefBtn->Visible());
    page->SetStdCoefBtnClick();
    const QList<TMenuItem*> items = controls.StdCoefPopup->Items();
    // Platinum has 14 items: the 7 names given in SetNominalNames followed by 7 Pt items. Copper
    // and nickel have 4 each.
    ASSERT_EQ(items.size(), c.items);
    EXPECT_EQ(items[c.item]->Caption(), QString::fromUtf8(c.caption));
    // Pressing the item writes the four values into the rows; the captions' number is R0. Example:
    // "100P" gives Ro=100 with A, B, C from PSet.
    items[c.item]->trigger();
    EXPECT_EQ(Rows(), QStringList({"Ro=" + c.values[0], "A=" + c.values[1], "B=" + c.values[2], "C=" + c.values[3]}));
    // Closes the popup so it does not stay open after the test.
    controls.StdCoefPopup->close();
}

// The A, B and C values of the two platinum families; each case puts its R0 in front.
const QStringList PSet{"3.9690E-3", "-5.841E-7", "-4.330E-12"};
const QStringList PtSet{"3.9083E-3", "-5.775E-7", "-4.183E-12"};

// The last argument names each instance after its case, for example "Cases/NominalSets.Pt100/...".
INSTANTIATE_TEST_SUITE_P(
    Cases, NominalSets,
    ::testing::Values(NominalCase{"Platinum10P", 18, 0, 14, "10P", QStringList{"10"} + PSet},
                      NominalCase{"Platinum100P", 18, 3, 14, "100P", QStringList{"100"} + PSet},
                      NominalCase{"Platinum1000P", 18, 6, 14, "1000P", QStringList{"1000"} + PSet},
                      NominalCase{"Pt10", 18, 7, 14, "Pt10", QStringList{"10"} + PtSet},
                      NominalCase{"Pt100", 18, 10, 14, "Pt100", QStringList{"100"} + PtSet},
                      NominalCase{"Pt1000", 18, 13, 14, "Pt1000", QStringList{"1000"} + PtSet},
                      NominalCase{"Copper50", 19, 0, 4, "50C", {"50", "4.28E-3", "-6.2032E-7", "8.5154E-10"}},
                      NominalCase{"Copper1000", 19, 3, 4, "1000C", {"1000", "4.28E-3", "-6.2032E-7", "8.5154E-10"}},
                      NominalCase{"Nickel100", 20, 1, 4, "100N", {"100", "5.4963E-3", "6.7556E-6", "9.2004E-9"}},
                      NominalCase{"Nickel500", 20, 2, 4, "500N", {"500", "5.4963E-3", "6.7556E-6", "9.2004E-9"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ModulePageAlone, NominalCoefficientsOnlyForPlatinumCopperAndNickel)
{
    // Type 21 has seven coefficients named R0.01, a, b, c, d, W660 and M, and no nominal set.
    ShowCached(1, Kvlu(21, {"25.5", "0", "0", "0", "0", "0", "0"}));
    EXPECT_FALSE(controls.SetStdCoefBtn->Visible());
    // Pressing the hidden button must still add no items to the popup.
    page->SetStdCoefBtnClick();
    EXPECT_TRUE(controls.StdCoefPopup->Items().isEmpty());
    EXPECT_EQ(Rows().value(0), "R0.01=25.5");
}

// The menu is made anew at each press: for the sensor chosen now, with the names of the language shown now,
// and without the items of the press before.
TEST_F(ModulePageAlone, TheNominalMenuIsMadeAtEachPress)
{
    // Reads the captions and closes the popup, so the next press starts from a closed menu.
    const auto captions = [this] {
        QStringList texts;
        for (TMenuItem* item : controls.StdCoefPopup->Items())
            texts << item->Caption();
        controls.StdCoefPopup->close();
        return texts;
    };
    ShowCached(1, Kvlu(18, {"1", "2", "3", "4"}));
    page->SetStdCoefBtnClick();
    const QStringList platinum = captions();
    // Pressing twice gives the same 14 captions, so a second press does not append to the first.
    ASSERT_EQ(platinum.size(), 14);
    page->SetStdCoefBtnClick();
    EXPECT_EQ(captions(), platinum);

    // Index 19 is copper; the change handler writes it into the cached channel before the press.
    controls.cbSensor->SetItemIndex(19);
    page->cbSensorChange();
    page->SetStdCoefBtnClick();
    EXPECT_EQ(captions(), QStringList({"50C", "100C", "500C", "1000C"}));
    // The popup's tag records the sensor type the menu was built for.
    EXPECT_EQ(controls.StdCoefPopup->Tag(), 19);

    // New names take effect at the next press, with no other call in between.
    page->SetNominalNames({"10П", "25П", "50П", "100П", "200П", "500П", "1000П"}, {"50М", "100М", "500М", "1000М"},
                          {"50Н", "100Н", "500Н", "1000Н"});
    page->SetStdCoefBtnClick();
    EXPECT_EQ(captions(), QStringList({"50М", "100М", "500М", "1000М"}));
    controls.cbSensor->SetItemIndex(18);
    page->cbSensorChange();
    page->SetStdCoefBtnClick();
    // Seven localized platinum names and then Pt10, whose caption is not taken from
    // SetNominalNames.
    EXPECT_EQ(captions().mid(0, 8), QStringList({"10П", "25П", "50П", "100П", "200П", "500П", "1000П", "Pt10"}));
}

// Conversion-function case for the kvli module; -1 stands for no choice in the list.
struct FunctionCase {
    const char* name;
    int function; // of the cached channel
    int choice;   // in the list
    int chosen;   // then cached
};

// gtest prints the parameter by this overload, so a failure shows the case name instead of the
// struct's bytes.
void PrintTo(const FunctionCase& c, std::ostream* os)
{
    *os << c.name;
}

class ConversionFunctionChoices : public ModulePageAlone, public ::testing::WithParamInterface<FunctionCase> {};

// On a current-measuring module the list holds the conversion functions: the choice is the cached
// channel's function, and the page is drawn anew from it (scaling rows only with a function).
TEST_P(ConversionFunctionChoices, SetTheChannelsFunction)
{
    const FunctionCase& c = GetParam();
    // Module 3 is the kvli module, shown on tab 1.
    ShowCached(3, Kvli(c.function));
    controls.cbSensor->SetItemIndex(c.choice);
    page->cbSensorChange();
    // boost::get here would throw if the cached channel were no longer a kvli one.
    const auto& cached = boost::get<kvli::Channel>(modules[3].channels[0]);
    EXPECT_EQ(cached.GetConvFunc(), c.chosen);
    EXPECT_EQ(controls.cbSensor->ItemIndex(), c.chosen);
    // A function above 0 gets four scaling rows; 0 and -1 get none.
    EXPECT_EQ(Rows().size(), c.chosen > 0 ? 4 : 0);
    // coef[2] is the third scaling value, 20.00, set by Kvli().
    EXPECT_EQ(cached.prm.coef[2], "20.00") << "the scaling is kept";
}

INSTANTIATE_TEST_SUITE_P(Cases, ConversionFunctionChoices,
                         ::testing::Values(FunctionCase{"LinearAfterNone", 0, 1, 1},
                                           FunctionCase{"RootAfterLinear", 1, 3, 3},
                                           FunctionCase{"NoneAfterQuadratic", 2, 0, 0},
                                           FunctionCase{"NothingChosen", 2, -1, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

// `length` is whether the integer filter (IntNumberKey) takes the key, `threshold` whether the
// number filter (FloatNumberKey) does.
struct KeyCase {
    char16_t key;
    bool length;
    bool threshold;
};

TEST(ModulePageKeys, LengthTakesDigitsThresholdANumbersCharacters)
{
    // Digits, backspace and the control codes 3, 22 and 24 pass both filters. Point, comma, e, E,
    // plus and minus pass only the number filter. Letters, space, the codes 1 and 13 and a
    // non-ASCII digit pass neither.
    const KeyCase cases[] = {
        {u'0', true, true},  {u'9', true, true},   {u'\b', true, true},  {3, true, true},      {22, true, true},
        {24, true, true},    {u'.', false, true},  {u',', false, true},  {u'e', false, true},  {u'E', false, true},
        {u'+', false, true}, {u'-', false, true},  {u'a', false, false}, {u' ', false, false}, {1, false, false},
        {13, false, false},  {u'x', false, false}, {u'٣', false, false},
    };
    for (const KeyCase& c : cases) {
        // The key's code is traced so a failure names the key that was judged wrongly.
        SCOPED_TRACE(static_cast<int>(c.key));
        EXPECT_EQ(ModulePage::IntNumberKey(QChar(c.key)), c.length);
        EXPECT_EQ(ModulePage::FloatNumberKey(QChar(c.key)), c.threshold);
    }
}

// The filter edits of the window take only the keys of their rule; keys that type nothing pass.
TEST_F(MainWindowTest, FilterEditsTakeOnlyTheirKeys)
{
    Open();
    // The letter, the point and the space are refused, leaving "125".
    QTest::keyClicks(window->modulePageControls().edFilterSize, QStringLiteral("1a2.5 "));
    EXPECT_EQ(window->modulePageControls().edFilterSize->Text(), "125");
    // Home moves the cursor, and the 9 typed there lands in front: "9125".
    QTest::keyClick(window->modulePageControls().edFilterSize, Qt::Key_Home);
    QTest::keyClick(window->modulePageControls().edFilterSize, Qt::Key_9);
    EXPECT_EQ(window->modulePageControls().edFilterSize->Text(), "9125");
    // The number filter takes the comma, e, minus and plus but drops a and x.
    QTest::keyClicks(window->modulePageControls().edFilterLevel, QStringLiteral("1a2,5e-3x+"));
    EXPECT_EQ(window->modulePageControls().edFilterLevel->Text(), "12,5e-3+");
    // Backspace is not refused and deletes the trailing plus.
    QTest::keyClick(window->modulePageControls().edFilterLevel, Qt::Key_Backspace);
    EXPECT_EQ(window->modulePageControls().edFilterLevel->Text(), "12,5e-3");
}

// The page's texts are the window's translation data: each language switch shows them, and the sensor
// list stored with the window comes back with the choice kept.
TEST_F(MainWindowTest, ThePageShowsTheTextsOfEachLanguage)
{
    Open();
    // Language 2 is Russian and 1 English. The sensor is chosen and a row typed under language 2
    // first, so the loop checks that both survive a switch to English and back.
    window->trLangDispatcher->SetActiveLanguage(2);
    window->modulePageControls().cbSensor->SetItemIndex(18);
    window->modulePageControls().SensorView->Strings()->Add(QStringLiteral("Ro=100.5"));
    for (int language : {1, 2}) {
        SCOPED_TRACE(language);
        window->trLangDispatcher->SetActiveLanguage(language);
        const bool english = language == 1;
        // Picks the English text for language 1, else the Russian one.
        const auto text = [english](const char* en, const char16_t* ru) {
            return english ? QString::fromUtf8(en) : QString::fromUtf16(ru);
        };
        EXPECT_EQ(window->OptionsTab->Caption(), text("Measuring modules", u"Измерительные модули"));
        EXPECT_EQ(window->modulePageControls().StaticText1->Caption(), text("Channel", u"Канал"));
        EXPECT_EQ(window->modulePageControls().gbChannelSettings->Caption(),
                  text("Channel settings", u"Настройки канала"));
        EXPECT_EQ(window->modulePageControls().stMeasMode->Caption(), text("Mode", u"Режим"));
        EXPECT_EQ(window->modulePageControls().StaticText13->Caption(), text("Length", u"Глубина"));
        EXPECT_EQ(window->modulePageControls().WriteOptionsBtn->Caption(),
                  text("Write to instrument", u"Записать в прибор"));
        EXPECT_EQ(window->modulePageControls().SetStdCoefBtn->Caption(),
                  text("Set default values", u"Значения по умолчанию"));
        EXPECT_EQ(window->modulePageControls().ProgressPnl->Caption(), text("Please wait...", u"Подождите..."));
        EXPECT_EQ(window->modulePageControls().edFilterSize->Hint(),
                  text("Filter length, [1, 100]", u"Глубина фильтра, [1, 100]"));
        EXPECT_EQ(window->modulePageControls().SensorView->TitleCaptions()->ToStringList(),
                  QStringList({text("Parameter", u"Параметр"), text("Value", u"Значение")}));
        EXPECT_EQ(window->modulePageControls().cbSensor->Items()->Count(), kvlu::SensorTypeCount);
        // Index 18 reads "Pt" in English and "TCП" in Russian.
        EXPECT_EQ(window->modulePageControls().cbSensor->Text(), text("Pt", u"TCП"));
        // Mode and channel lists are not translated.
        EXPECT_EQ(window->modulePageControls().cbMeasMode->Items()->ToStringList(), QStringList({"U", "R1.0", "R0.1"}));
        EXPECT_EQ(window->modulePageControls().cbModuleChannel->Items()->ToStringList(), QStringList({"1", "2", "3"}));
        EXPECT_EQ(window->modulePageControls().SensorView->Strings()->ToStringList(),
                  QStringList{"Ro=100.5"}); // what was typed stays
    }
}

// The coefficient list's name column is 115 wide and its value column 125, as the window builds them,
// and they keep those widths whatever rows the list gets.
TEST_F(MainWindowTest, TheCoefficientListsColumnsAre115And125Wide)
{
    Open();
    TValueListEditor& list = *window->modulePageControls().SensorView;
    // Checks the widths both with no rows and with four rows, so assigning rows does not resize
    // the columns.
    for (const QStringList& rows : {QStringList(), QStringList{"Ro=100", "A=3.9083e-3", "B=-5.775e-7", "C=0"}}) {
        list.Strings()->Assign(rows);
        EXPECT_EQ(list.ColWidths(0), 115) << rows.size() << " rows";
        EXPECT_EQ(list.ColWidths(1), 125) << rows.size() << " rows";
    }
}

// The channel shown, the row names expected in order and whether the defaults button is visible.
struct ListCase {
    const char* name;
    ModuleChannel channel;
    QStringList names;
    bool defaultsButton;
};

class CoefficientList : public ModulePageAlone, public ::testing::WithParamInterface<ListCase> {};

// One row per coefficient of the sensor type, named by it; the list grows with its rows up to twelve,
// its title row counted.
TEST_P(CoefficientList, HasTheSensorsRowsAndItsHeight)
{
    const ListCase& c = GetParam();
    // which() is the variant's alternative index: 0 is a kvlu channel, shown on module 1, any
    // other index is put on module 3.
    ShowCached(c.channel.which() == 0 ? 1 : 3, c.channel);
    QStringList names;
    for (const QString& row : Rows())
        names << row.section(u'=', 0, 0);
    EXPECT_EQ(names, c.names);
    // Rows counted include the title row and are capped at MaxListRows. Example: copper has 4
    // names, giving 5 rows and a height of 5 × rowHeight + 8; the reference thermocouple's 14
    // names give 15, capped.
    const int rows = std::min(static_cast<int>(c.names.size()) + 1, ModulePage::MaxListRows);
    // No names still sizes for the title and one empty row, so the height is 2 × rowHeight + 5.
    const int shown = c.names.isEmpty() ? 2 : rows; // an empty list still shows one empty line
    const int rowHeight = controls.SensorView->DefaultRowHeight();
    // Height is a row height plus one pixel per shown row, plus 3.
    EXPECT_EQ(controls.SensorView->Height(), rowHeight * shown + shown + 3);
    EXPECT_EQ(controls.SetStdCoefBtn->Visible(), c.defaultsButton);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CoefficientList,
    ::testing::Values(ListCase{"NoSensor", Kvlu(0), {}, false}, ListCase{"Thermocouple", Kvlu(7), {"Tck"}, false},
                      ListCase{"Copper", Kvlu(19), {"Ro", "A", "B", "C"}, true},
                      ListCase{"Sprt", Kvlu(21), {"R0.01", "a", "b", "c", "d", "W660", "M"}, false},
                      ListCase{"Thermistor", Kvlu(22), {"a", "b", "c", "d"}, false},
                      ListCase{"ReferenceThermocouple",
                               Kvlu(17),
                               {"Tck", "E600", "E700", "E800", "E900", "E1000", "E1100", "E1200", "E1300", "E1400",
                                "E1500", "E1600", "E1700", "E1800"},
                               false},
                      ListCase{"CurrentWithoutFunction", Kvli(0), {}, false},
                      ListCase{"CurrentLinear", Kvli(1), {"Ток 1", "Температура 1", "Ток 2", "Температура 2"}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Each case uses one list: a field set to -2 marks the list not used. Modes index the list U,
// R1.0, R0.1.
struct ChoiceCase {
    const char* name;
    int type;         // of the cached channel
    int modeChoice;   // chosen in the mode list, or -2
    int sensorChoice; // chosen in the sensor list, or -2
    int mode;         // then cached
    int sensorType;
};

class ModeAndSensorChoices : public ModulePageAlone, public ::testing::WithParamInterface<ChoiceCase> {};

// A mode that does not suit the sensor drops the sensor; a sensor chooses its mode. The page is drawn
// anew from the cache, so a text typed before is not kept.
TEST_P(ModeAndSensorChoices, FollowTheModelsRules)
{
    const ChoiceCase& c = GetParam();
    // Seven coefficients, so even a type with seven rows has values to show.
    ShowCached(1, Kvlu(c.type, {"1", "2", "3", "4", "5", "6", "7"}));
    // Cell (1, 1) is the first value row; the choice must redraw it from the cache.
    controls.SensorView->SetCells(1, 1, QStringLiteral("typed"));
    // Either the mode list or the sensor list is changed, never both.
    if (c.modeChoice != -2) {
        controls.cbMeasMode->SetItemIndex(c.modeChoice);
        page->cbMeasModeChange();
    } else {
        controls.cbSensor->SetItemIndex(c.sensorChoice);
        page->cbSensorChange();
    }
    const auto& cached = boost::get<kvlu::Channel>(modules[1].channels[0]);
    EXPECT_EQ(cached.GetMeasMode(), c.mode);
    EXPECT_EQ(cached.GetSensorType(), c.sensorType);
    EXPECT_EQ(controls.cbMeasMode->ItemIndex(), c.mode);
    EXPECT_EQ(controls.cbSensor->ItemIndex(), c.sensorType);
    EXPECT_NE(controls.SensorView->Cells(1, 1), "typed");
}

// Type 20 under U and type 5 under R0.1 fall back to 0. Type 5 under U and type 22 under R0.1 are
// kept. Choosing 22, 18 or 7 sets R0.1, R1.0 or U. Choosing 0 keeps type 21's mode R1.0.
INSTANTIATE_TEST_SUITE_P(Cases, ModeAndSensorChoices,
                         ::testing::Values(ChoiceCase{"VoltageDropsAResistanceSensor", 20, 0, -2, 0, 0},
                                           ChoiceCase{"R01DropsAThermocouple", 5, 2, -2, 2, 0},
                                           ChoiceCase{"VoltageKeepsAThermocouple", 5, 0, -2, 0, 5},
                                           ChoiceCase{"R01KeepsAThermistor", 22, 2, -2, 2, 22},
                                           ChoiceCase{"ThermistorMeasuresR01", 18, -2, 22, 2, 22},
                                           ChoiceCase{"PlatinumMeasuresR10", 7, -2, 18, 1, 18},
                                           ChoiceCase{"ThermocoupleMeasuresVoltage", 21, -2, 7, 0, 7},
                                           ChoiceCase{"NoneKeepsTheMode", 21, -2, 0, 1, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// With no module chosen every control of the page does nothing: it asks nothing, shows nothing and,
// above all, makes no module entry for the number 0.
TEST_F(ModulePageAlone, NoModuleChosenMakesNoModuleEntry)
{
    // No tab change has happened, so no module is chosen.
    ASSERT_EQ(page->OptModule(), 0u);
    page->TabControlChanging();
    page->cbModuleChannelChange();
    page->cbMeasModeChange();
    page->cbSensorChange();
    page->ReadOptionsBtnClick();
    page->WriteOptionsBtnClick();
    // Channel handlers are called for module 0 directly, as well as through the controls.
    page->ShowOrRequestChannel(0, 0);
    page->StoreChannel(0, 0);
    page->ShowChannel(0, 0);
    page->RequestChannelSettings(0, 0);
    // Spins the event loop for a bounded while, so any work the calls posted would have run before
    // the checks.
    SpinEventLoopUntil([] { return false; }, 20);
    // Only the fixture's modules 1 and 3 remain; a map lookup by [] for 0 would have added a third
    // entry.
    EXPECT_EQ(modules.size(), 2u);
    EXPECT_EQ(modules.count(0), 0u);
    EXPECT_TRUE(TakeWrittenCommands(device).isEmpty());
    EXPECT_TRUE(reporter.messages.empty());
    EXPECT_TRUE(dialogs.Journal.isEmpty());
}

// What a read fills from the scripted replies; `redLine` is the error line logged, or empty when
// nothing is logged.
struct ReplyCase {
    const char* name;
    std::map<QString, QString> replies;
    int mode;
    int sensorType;
    QString filterSize;
    QString filterLevel;
    QString coef1;
    QString coef2;
    QString redLine; // empty: none
};

class ReadReplies : public ModulePageAlone, public ::testing::WithParamInterface<ReplyCase> {};

// What each reply of a read puts into the channel; a reply without its value is logged and leaves the
// field at its cleared value, and the read still completes.
TEST_P(ReadReplies, FillTheChannel)
{
    const ReplyCase& c = GetParam();
    // Scripted replies for this case; commands not in it get Answer()'s defaults.
    replies = c.replies;
    controls.TabControl->SetTabIndex(0);
    // The channel is not marked read, so choosing the tab queues a read and disables the tabs
    // until it ends.
    page->TabControlChange();
    ASSERT_TRUE(page->Reading());
    EXPECT_FALSE(controls.TabControl->Enabled());
    Answer();
    EXPECT_FALSE(page->Busy());
    EXPECT_TRUE(controls.TabControl->Enabled());
    ASSERT_TRUE(modules[1].chRead[0]);
    const auto& channel = boost::get<kvlu::Channel>(modules[1].channels[0]);
    EXPECT_EQ(channel.GetMeasMode(), c.mode);
    EXPECT_EQ(channel.GetSensorType(), c.sensorType);
    EXPECT_EQ(channel.filterSize, c.filterSize);
    EXPECT_EQ(channel.filterLevel, c.filterLevel);
    EXPECT_EQ(channel.prm.coef[0], c.coef1);
    EXPECT_EQ(channel.prm.coef[1], c.coef2);
    // The reporter records error lines with a "red: " prefix.
    EXPECT_EQ(reporter.lines, c.redLine.isEmpty() ? QStringList() : QStringList{"red: " + c.redLine});
    EXPECT_TRUE(reporter.messages.empty());
    // The edit shows the read channel, so a size of "0" from a bad reply also reaches the page.
    EXPECT_EQ(controls.edFilterSize->Text(), c.filterSize);
}

// The type query of module 1, channel 1, as several cases script it.
const QString TypeQuery = QStringLiteral("pass1 'mem:sens1:type?'");

// Echoed takes every default. Bare values after "1," are taken, and the mode word in any case. A
// type beyond the list gives -1 and no log. A reply without its value logs a red line and leaves
// the cleared value: 0, "0.000" or "". A non-number coefficient gives "NAN". Coefficient text
// formatting depends on the sensor type.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadReplies,
    ::testing::Values(
        ReplyCase{"Echoed", {}, 1, 18, "10", "0.050", "1.50000", "1.50000E+00", {}},
        ReplyCase{"BareValues",
                  {{"pass1 'sens1:func?'", "1,R2"}, {TypeQuery, "1,22"}, {"pass1 'sens1:filter:size?'", "1,7"}},
                  2,
                  22,
                  "7",
                  "0.050",
                  "1.5000E+00",
                  "1.5000E+00",
                  {}},
        ReplyCase{"ModeInAnyCase",
                  {{"pass1 'sens1:func?'", "sens1:func r2"}, {TypeQuery, "mem:sens1:type 0"}},
                  2,
                  0,
                  "10",
                  "0.050",
                  "1.5000000E+00",
                  "1.5000000E+00",
                  {}},
        ReplyCase{"TypeBeyondTheList",
                  {{TypeQuery, "mem:sens1:type 23"}},
                  1,
                  -1,
                  "10",
                  "0.050",
                  "1.5000000E+00",
                  "1.5000000E+00",
                  {}},
        ReplyCase{"NoMode",
                  {{"pass1 'sens1:func?'", "R1"}, {TypeQuery, "mem:sens1:type 0"}},
                  -1,
                  0,
                  "10",
                  "0.050",
                  "1.5000000E+00",
                  "1.5000000E+00",
                  "'sens:func?' query error: 'R1'"},
        ReplyCase{"NoType",
                  {{TypeQuery, "mem:sens1:type"}},
                  1,
                  -1,
                  "10",
                  "0.050",
                  "1.5000000E+00",
                  "1.5000000E+00",
                  "'mem:sens:type?' query error: 'mem:sens1:type'"},
        ReplyCase{"UnknownModeWord",
                  {{"pass1 'sens1:func?'", "sens1:func X2"}, {TypeQuery, "mem:sens1:type 0"}},
                  -1,
                  0,
                  "10",
                  "0.050",
                  "1.5000000E+00",
                  "1.5000000E+00",
                  {}},
        ReplyCase{"NoLevel",
                  {{"pass1 'sens1:filter:level?'", "sens1:filter:level"}},
                  1,
                  18,
                  "10",
                  "0.000",
                  "1.50000",
                  "1.50000E+00",
                  "'sens:filter:level?' query error: 'sens1:filter:level'"},
        ReplyCase{"NoSizeStillCompletes",
                  {{"pass1 'sens1:filter:size?'", "10"}},
                  1,
                  18,
                  "0",
                  "0.050",
                  "1.50000",
                  "1.50000E+00",
                  "'sens:filter:size?' query error: '10'"},
        ReplyCase{"NoCoefficient",
                  {{"pass1 'mem:sens1:coef2?'", "mem:sens1:coef2"}},
                  1,
                  18,
                  "10",
                  "0.050",
                  "1.50000",
                  "",
                  "'mem:sens:coef?' query error: 'mem:sens1:coef2'"},
        ReplyCase{
            "NotANumber", {{"pass1 'mem:sens1:coef2?'", "coef2 abc"}}, 1, 18, "10", "0.050", "1.50000", "NAN", {}},
        ReplyCase{"ColdJunctionOfAThermocouple",
                  {{TypeQuery, "mem:sens1:type 7"}, {"tcold11?", "tcold11 2,3"}},
                  0,
                  7,
                  "10",
                  "0.050",
                  "II.3",
                  "1.50000",
                  {}},
        ReplyCase{"ColdJunctionWithOneField",
                  {{TypeQuery, "mem:sens1:type 7"}, {"tcold11?", "tcold11 2"}},
                  0,
                  7,
                  "10",
                  "0.050",
                  "1.50000",
                  "1.50000",
                  "'tcold?' query error: 'tcold11 2'"},
        ReplyCase{"ColdJunctionOutOfRange",
                  {{TypeQuery, "mem:sens1:type 7"}, {"tcold11?", "tcold11 5,1"}},
                  0,
                  7,
                  "10",
                  "0.050",
                  "1.50000",
                  "1.50000",
                  {}},
        ReplyCase{"ColdJunctionChannelBeyondThree",
                  {{TypeQuery, "mem:sens1:type 7"}, {"tcold11?", "tcold11 2,4"}},
                  0,
                  7,
                  "10",
                  "0.050",
                  "1.50000",
                  "1.50000",
                  {}},
        ReplyCase{"ColdJunctionChannelZero",
                  {{TypeQuery, "mem:sens1:type 7"}, {"tcold11?", "tcold11 2,0"}},
                  0,
                  7,
                  "10",
                  "0.050",
                  "1.50000",
                  "1.50000",
                  {}},
        ReplyCase{"ColdJunctionModuleZero",
                  {{TypeQuery, "mem:sens1:type 7"}, {"tcold11?", "tcold11 0,2"}},
                  0,
                  7,
                  "10",
                  "0.050",
                  "1.50000",
                  "1.50000",
                  {}},
        ReplyCase{"NoColdJunctionForAResistance",
                  {{"tcold11?", "tcold11 2,3"}},
                  1,
                  18,
                  "10",
                  "0.050",
                  "1.50000",
                  "1.50000E+00",
                  {}}),
    [](const auto& info) { return std::string(info.param.name); });

// A read where only `command` is refused; the rest are the fields expected afterwards.
struct RefusedQueryCase {
    const char* name;
    const char* command;
    int sensorType;
    QString filterLevel;
    QString coef1;
    QString coef2;
    QString filterSize;
};

// Prints the case by name in gtest output.
void PrintTo(const RefusedQueryCase& c, std::ostream* os)
{
    *os << c.name;
}

class RefusedReadQueries : public ModulePageAlone, public ::testing::WithParamInterface<RefusedQueryCase> {};

// A query the instrument answers with an error is shown (message 21) and leaves its field at its
// cleared value; the queries after it are still asked and the read completes, also when the refused
// query was the last one.
TEST_P(RefusedReadQueries, LetTheReadComplete)
{
    const RefusedQueryCase& c = GetParam();
    // The shared helper already checks the count of queries, the message and that the page is
    // free.
    ReadWithARefusal(QString::fromLatin1(c.command));
    ASSERT_TRUE(modules[1].chRead[0]);
    const auto& channel = boost::get<kvlu::Channel>(modules[1].channels[0]);
    // func is never refused here, so the mode is always the echoed R1.
    EXPECT_EQ(channel.GetMeasMode(), 1);
    EXPECT_EQ(channel.GetSensorType(), c.sensorType);
    EXPECT_EQ(channel.filterLevel, c.filterLevel);
    EXPECT_EQ(channel.filterSize, c.filterSize);
    EXPECT_EQ(channel.prm.coef[0], c.coef1);
    EXPECT_EQ(channel.prm.coef[1], c.coef2);
}

// The refused field is left cleared: type 0, level "", coef2 "" or size "". A refused tcold leaves
// everything as for a plain type 18 read.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedReadQueries,
    // Without its type the channel keeps what the mode left it: mode R1.0 takes no thermocouple, so "none".
    ::testing::Values(
        RefusedQueryCase{"Type", "pass1 'mem:sens1:type?'", 0, "0.050", "1.5000000E+00", "1.5000000E+00", "10"},
        RefusedQueryCase{"Level", "pass1 'sens1:filter:level?'", 18, "", "1.50000", "1.50000E+00", "10"},
        RefusedQueryCase{"Coefficient", "pass1 'mem:sens1:coef2?'", 18, "0.050", "1.50000", "", "10"},
        RefusedQueryCase{"ColdJunction", "tcold11?", 18, "0.050", "1.50000", "1.50000E+00", "10"},
        RefusedQueryCase{"Size", "pass1 'sens1:filter:size?'", 18, "0.050", "1.50000", "1.50000E+00", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// What was typed on the page goes into the channel left when another channel is chosen: coming back shows
// it, and nothing is read again.
TEST_F(ModulePageAlone, ChangingChannelKeepsThePagesEditsInTheChannelLeft)
{
    // The second channel is cached too, so switching to it shows it without queueing a read.
    modules[1].channels[1] = Kvlu(0);
    modules[1].chRead[1] = true;
    ShowCached(1, Kvlu(18, {"100", "3.9083E-3", "-5.775E-7", "-4.183E-12"}));
    controls.edFilterSize->SetText(QStringLiteral("25"));
    controls.edFilterLevel->SetText(QStringLiteral("0.5"));
    // Row 1, column 1 is the Ro value of the platinum channel.
    controls.SensorView->SetCells(1, 1, QStringLiteral("99.5"));

    // Leaving channel 0 must store the edits into its cache before the second channel is drawn.
    controls.cbModuleChannel->SetItemIndex(1);
    page->cbModuleChannelChange();
    const auto& left = boost::get<kvlu::Channel>(modules[1].channels[0]);
    EXPECT_EQ(left.filterSize, "25");
    EXPECT_EQ(left.filterLevel, "0.5");
    EXPECT_EQ(left.prm.coef[0], "99.5");
    // Only the first value row was typed; coef[1] keeps its cached text.
    EXPECT_EQ(left.prm.coef[1], "3.9083E-3");
    EXPECT_EQ(controls.edFilterSize->Text(), "10") << "the second channel is shown";

    controls.cbModuleChannel->SetItemIndex(0);
    page->cbModuleChannelChange();
    EXPECT_EQ(controls.edFilterSize->Text(), "25");
    EXPECT_EQ(controls.edFilterLevel->Text(), "0.5");
    EXPECT_EQ(controls.SensorView->Cells(1, 1), "99.5");
    // Both switches came from the cache, so the engine's queue stays empty.
    EXPECT_EQ(protocol.PendingCount(), 0u);
}

TEST_F(ModulePageAlone, AKvluReadAsksFourteenCoefficientsAKvliReadFour)
{
    controls.TabControl->SetTabIndex(0);
    page->TabControlChange();
    Answer();
    // The kvlu order: func, type and level, then coef1 to coef14, then the cold junction and the
    // filter size last.
    QStringList expected{"pass1 'sens1:func?'", "pass1 'mem:sens1:type?'", "pass1 'sens1:filter:level?'"};
    for (int i = 1; i <= 14; ++i)
        expected << QStringLiteral("pass1 'mem:sens1:coef%1?'").arg(i);
    expected << "tcold11?"
             << "pass1 'sens1:filter:size?'";
    EXPECT_EQ(answered, expected);

    answered.clear();
    controls.TabControl->SetTabIndex(1);
    // Choosing the third channel before the tab makes the read use channel index 2, "sens3", on
    // module 3.
    controls.cbModuleChannel->SetItemIndex(2);
    page->TabControlChange();
    Answer();
    // A kvli read asks no func, and only four coefficients: 8 queries.
    expected = QStringList{"pass3 'mem:sens3:type?'", "pass3 'sens3:filter:level?'"};
    for (int i = 1; i <= 4; ++i)
        expected << QStringLiteral("pass3 'mem:sens3:coef%1?'").arg(i);
    expected << "tcold33?"
             << "pass3 'sens3:filter:size?'";
    EXPECT_EQ(answered, expected);
    const auto& channel = boost::get<kvli::Channel>(modules[3].channels[2]);
    EXPECT_EQ(channel.GetConvFunc(), -1); // 18 is no conversion function
    // The default 1.5 is shown with two decimals on a kvli channel.
    EXPECT_EQ(channel.prm.coef[3], "1.50");
}

// The module, the channel cached on it and the commands its write must send, in order.
struct PlanCase {
    const char* name;
    unsigned module;
    ModuleChannel channel;
    QStringList commands;
};

class WritePlans : public ModulePageAlone, public ::testing::WithParamInterface<PlanCase> {};

// What a confirmed write sends: the settings, the cold junction of a thermocouple, the coefficients,
// the module's store and the instrument's update; then the channel is read again.
TEST_P(WritePlans, SendTheSettingsStoreAndUpdate)
{
    const PlanCase& c = GetParam();
    ShowCached(c.module, c.channel);
    // Queues Yes for the page's confirmation question.
    dialogs.MessageResults.push_back(mrYes);
    page->WriteOptionsBtnClick();
    // The question is answered through the event loop, so writing starts only after spinning.
    ASSERT_TRUE(SpinEventLoopUntil([this] { return page->Writing(); }));
    EXPECT_TRUE(controls.ProgressPnl->Visible());
    EXPECT_FALSE(controls.WriteOptionsBtn->Enabled());
    Answer();
    // Answer() replies "ok" to each setting, so the whole plan runs before the checks.
    EXPECT_EQ(answered.mid(0, c.commands.size()), c.commands);
    // The command after the plan is the first query of the re-read: func on module 1, type on
    // module 3.
    EXPECT_EQ(answered.value(c.commands.size()),
              QString(c.module == 1 ? "pass1 'sens1:func?'" : "pass3 'mem:sens1:type?'"));
    EXPECT_FALSE(controls.ProgressPnl->Visible());
    // The progress bar ends at its maximum.
    EXPECT_EQ(controls.QueryProgress->Position(), ModulePageControls::ProgressMax);
    EXPECT_TRUE(reporter.messages.empty());
    // Exactly one dialog: the confirmation, AppString(5), asked with Yes and No.
    EXPECT_EQ(dialogs.Journal, QStringList{"message: " + AppString(5)});
    EXPECT_EQ(dialogs.Messages.at(0).Buttons, TMsgButtons::YesNo);
}

// A thermocouple's coefficient "II.3" is written as "tcold11 2,3" with coef1 0.0. A plain number
// writes "tcold11 0,0" and itself as coef1. Other kvlu sensors send "tcold11 0,0". The kvli plan
// sends no func and no tcold. Each plan ends with "pass<module> 'mem:store3'" and "updc".
INSTANTIATE_TEST_SUITE_P(
    Cases, WritePlans,
    ::testing::Values(
        PlanCase{"ThermocoupleWithColdJunctionChannel",
                 1,
                 Kvlu(7, {"II.3"}),
                 {"pass1 'sens1:func V'", "pass1 'sens1:filter:size 10'", "pass1 'sens1:filter:level 0.050'",
                  "pass1 'mem:sens1:type 7'", "tcold11 2,3", "pass1 'mem:sens1:coef1 0.0'", "pass1 'mem:store3'",
                  "updc"}},
        PlanCase{"ThermocoupleWithFixedColdJunction",
                 1,
                 Kvlu(7, {"20.5"}),
                 {"pass1 'sens1:func V'", "pass1 'sens1:filter:size 10'", "pass1 'sens1:filter:level 0.050'",
                  "pass1 'mem:sens1:type 7'", "tcold11 0,0", "pass1 'mem:sens1:coef1 20.5'", "pass1 'mem:store3'",
                  "updc"}},
        PlanCase{"Thermistor",
                 1,
                 Kvlu(22, {"1.1E-3", "2.3E-4", "0", "8.7E-8"}),
                 {"pass1 'sens1:func R2'", "pass1 'sens1:filter:size 10'", "pass1 'sens1:filter:level 0.050'",
                  "pass1 'mem:sens1:type 22'", "tcold11 0,0", "pass1 'mem:sens1:coef1 1.1E-3'",
                  "pass1 'mem:sens1:coef2 2.3E-4'", "pass1 'mem:sens1:coef3 0'", "pass1 'mem:sens1:coef4 8.7E-8'",
                  "pass1 'mem:store3'", "updc"}},
        PlanCase{"Current",
                 3,
                 Kvli(3),
                 {"pass3 'sens1:filter:size 10'", "pass3 'sens1:filter:level 0.050'", "pass3 'mem:sens1:type 3'",
                  "pass3 'mem:sens1:coef1 4.00'", "pass3 'mem:sens1:coef2 0.00'", "pass3 'mem:sens1:coef3 20.00'",
                  "pass3 'mem:sens1:coef4 100.00'", "pass3 'mem:store3'", "updc"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ModulePageAlone, AnsweringNoSendsNothing)
{
    ShowCached(1, Kvlu(18, {"100", "3.9083E-3", "-5.775E-7", "-4.183E-12"}));
    // No to the confirmation question.
    dialogs.MessageResults.push_back(mrNo);
    page->WriteOptionsBtnClick();
    // Right after the click the question has not been answered yet, and the page already counts as
    // busy.
    EXPECT_TRUE(page->Busy()); // the question is open
    EXPECT_FALSE(controls.TabControl->Enabled());
    // After No the page frees itself with nothing queued or written.
    ASSERT_TRUE(SpinEventLoopUntil([this] { return !page->Busy(); }));
    EXPECT_TRUE(controls.TabControl->Enabled());
    EXPECT_TRUE(TakeWrittenCommands(device).isEmpty());
    EXPECT_FALSE(controls.ProgressPnl->Visible());
}

// What happens while the write's question is open.
enum class WhileAsked { InstrumentLeft, ModuleGone, ModuleOfAnotherKind };

struct ChangedWhileAskedCase {
    const char* name;
    WhileAsked change;
};

// Each case answers Yes after one of the changes.
class WriteAnsweredYes : public ModulePageAlone, public ::testing::WithParamInterface<ChangedWhileAskedCase> {};

// The write's question runs a nested event loop: the instrument may leave, or the module go or come back
// as a module of the other kind, before the user answers Yes. Nothing is then written (the channel's
// settings are not the module's to write) and the page is free again.
TEST_P(WriteAnsweredYes, AfterTheModuleChangedWritesNothing)
{
    ShowCached(1, Kvlu(18, {"100", "3.9083E-3", "-5.775E-7", "-4.183E-12"}));
    dialogs.MessageResults.push_back(mrYes);
    // The hook is matched on "message: " and runs while the question is shown, before the queued
    // Yes is returned.
    dialogs.WhileShown.push_back({"message: ", [&] {
                                      switch (GetParam().change) {
                                      case WhileAsked::InstrumentLeft:
                                          protocol.SetDevice(nullptr);
                                          break;
                                      case WhileAsked::ModuleGone:
                                          modules.erase(1);
                                          break;
                                      case WhileAsked::ModuleOfAnotherKind:
                                          // Module 1 is now a kvli module, so the cached kvlu
                                          // channel no longer fits it.
                                          modules[1].InitKvli();
                                          break;
                                      }
                                  }});
    page->WriteOptionsBtnClick();
    ASSERT_TRUE(SpinEventLoopUntil([this] { return !page->Busy(); }));
    EXPECT_FALSE(page->Writing());
    // Spins longer so any late write would reach the device before the check.
    SpinEventLoopUntil([] { return false; }, 20);
    EXPECT_TRUE(TakeWrittenCommands(device).isEmpty());
    EXPECT_EQ(protocol.PendingCount(), 0u);
    EXPECT_FALSE(controls.ProgressPnl->Visible());
    EXPECT_TRUE(controls.TabControl->Enabled());
    EXPECT_TRUE(reporter.messages.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, WriteAnsweredYes,
                         ::testing::Values(ChangedWhileAskedCase{"InstrumentLeft", WhileAsked::InstrumentLeft},
                                           ChangedWhileAskedCase{"ModuleGone", WhileAsked::ModuleGone},
                                           ChangedWhileAskedCase{"ModuleOfAnotherKind",
                                                                 WhileAsked::ModuleOfAnotherKind}),
                         [](const auto& info) { return std::string(info.param.name); });

// A read whose queries the engine dropped, because a query before them timed out, ends: it says so once,
// and the page is enabled again with the channel still unread.
TEST_F(ModulePageAlone, AReadDroppedBehindAnotherQueryEnds)
{
    // A configuration request is queued first and never answered, so it holds the queue until it
    // times out.
    std::vector<int> cfg;
    protocol.GetCfg([&](int status, QByteArray&, int) { cfg.push_back(status); });
    controls.TabControl->SetTabIndex(0);
    page->TabControlChange();
    ASSERT_TRUE(page->Reading());
    // 2000 bounds the wait for the timeout and the end of the read.
    ASSERT_TRUE(SpinEventLoopUntil([this] { return !page->Busy(); }, 2000));
    // The configuration request reports Timeout; the read's queries behind it are dropped.
    EXPECT_EQ(cfg, std::vector<int>{Vrx::Timeout});
    // Message 20 comes once, not once per dropped query.
    EXPECT_EQ(reporter.messages, std::vector<int>{20});
    EXPECT_EQ(reporter.lines, QStringList{"red: " + AppString(20)});
    EXPECT_TRUE(controls.TabControl->Enabled());
    EXPECT_TRUE(controls.ReadOptionsBtn->Enabled());
    EXPECT_FALSE(modules[1].chRead[0]);
}

// A read query that times out ends the read with its own message; the queries dropped behind it add none.
TEST_F(ModulePageAlone, AReadQueryTimingOutEndsTheRead)
{
    controls.TabControl->SetTabIndex(0);
    page->TabControlChange();
    // Discards what was written so far; the replies below answer the first two queries.
    TakeWrittenCommands(device);
    device.DeliverPayload("sens1:func R1\r\n");
    // The third query, the filter level, is never answered and times out.
    device.DeliverPayload("mem:sens1:type 18\r\n");
    ASSERT_TRUE(page->Reading());
    ASSERT_TRUE(SpinEventLoopUntil([this] { return !page->Busy(); }, 2000));
    EXPECT_EQ(reporter.messages, std::vector<int>{20});
    EXPECT_TRUE(controls.TabControl->Enabled());
    EXPECT_FALSE(modules[1].chRead[0]);
    // The queries after the timed-out one are dropped, not left pending.
    EXPECT_EQ(protocol.PendingCount(), 0u);
}

// A write that loses its instrument ends: the failure is shown once, the progress panel goes, the page is
// enabled again and nothing is read.
TEST_F(ModulePageAlone, AWriteWhoseInstrumentLeavesEnds)
{
    ShowCached(1, Kvlu(18, {"100", "3.9083E-3", "-5.775E-7", "-4.183E-12"}));
    dialogs.MessageResults.push_back(mrYes);
    page->WriteOptionsBtnClick();
    ASSERT_TRUE(SpinEventLoopUntil([this] { return page->Writing(); }));
    // Answers the first setting of the write, so the write has progressed before the device goes.
    device.DeliverPayload("ok\r\n");
    // Detaching the device ends the write at once: the checks follow with no spin.
    protocol.SetDevice(nullptr);
    EXPECT_FALSE(page->Busy());
    EXPECT_EQ(reporter.messages, std::vector<int>{28});
    EXPECT_FALSE(controls.ProgressPnl->Visible());
    EXPECT_TRUE(controls.WriteOptionsBtn->Enabled());
    // The channel is still marked read from ShowCached, since no read was started.
    EXPECT_TRUE(modules[1].chRead[0]);
}

// While one action runs, no other starts: a second read or write, a channel or module change do nothing.
TEST_F(ModulePageAlone, OneActionAtATime)
{
    controls.TabControl->SetTabIndex(0);
    // The uncached channel starts a read; every call after it must be ignored while that read
    // runs.
    page->TabControlChange();
    page->ReadOptionsBtnClick();
    page->WriteOptionsBtnClick();
    controls.cbModuleChannel->SetItemIndex(1);
    page->cbModuleChannelChange();
    page->RequestChannelSettings(3, 0);
    // 19 pending commands is exactly one kvlu read, so neither the second read nor the write was
    // queued.
    EXPECT_EQ(protocol.PendingCount(), 19u); // one read
    // The channel switch was refused, so channel 0 stays chosen.
    EXPECT_EQ(page->OptChannel(), 0);
    Answer();
    EXPECT_TRUE(modules[1].chRead[0]);
    // The request for module 3 was ignored.
    EXPECT_FALSE(modules[3].chRead[0]);
    EXPECT_TRUE(dialogs.Journal.isEmpty());
}

// Forgetting the modules ends an action and clears the view and the staging channels.
TEST_F(ModulePageAlone, ForgettingTheModulesClearsThePage)
{
    ShowCached(1, Kvlu(18, {"100", "3.9083E-3", "-5.775E-7", "-4.183E-12"}));
    // Reading again a cached channel still queues a read; the first reply fills the staging
    // channel.
    page->ReadOptionsBtnClick();
    device.DeliverPayload("sens1:func R1\r\n");
    // EditKvlu is the staging channel the read fills; mode 1 is the R1 just delivered.
    EXPECT_EQ(page->EditKvlu().GetMeasMode(), 1);
    page->ModulesCleared();
    EXPECT_FALSE(page->Busy());
    EXPECT_TRUE(controls.TabControl->Enabled());
    EXPECT_EQ(page->OptModule(), 0u);
    EXPECT_EQ(page->OptChannel(), 0);
    // Clearing resets the staging channel to mode -1 as well as the controls.
    EXPECT_EQ(page->EditKvlu().GetMeasMode(), -1);
    EXPECT_EQ(controls.SensorView->Strings()->Count(), 0);
    EXPECT_EQ(controls.cbSensor->ItemIndex(), -1);
    EXPECT_TRUE(controls.edFilterLevel->Text().isEmpty());
    // Replies for the abandoned read still arrive here and must not fill the staging channel or
    // the list.
    Answer(); // the rest of the read's replies change nothing
    EXPECT_EQ(page->EditKvlu().GetMeasMode(), -1);
    EXPECT_EQ(controls.SensorView->Strings()->Count(), 0);
}

} // namespace
