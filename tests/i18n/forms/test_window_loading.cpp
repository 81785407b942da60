// A window builds its translation component as its stored form would: created while loading, stored
// values in stored order, the window's stored data, then the end of loading.

#include "base/Strings.h"
#include "i18n/LangDispatcher.h"
#include "i18n/StoredTranslation.h"
#include "i18n/TranslationComponents.h"
#include "ui/Form.h"
#include "ui/Labels.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// The main window, reduced to its language dispatcher.
class MainWindow : public TForm {
public:
    // This main window has no Loaded hook and no translation component of its own, so the
    // dispatcher's loading is finished in the constructor, right after the window's.
    MainWindow() : TForm(QStringLiteral("MainFrm"))
    {
        BeginLoading();
        dispatcher = new TtrLangDispatcher(this, QStringLiteral("trLangDispatcher"));
        LoadStoredDispatcher(*dispatcher);
        EndLoading();
        dispatcher->FinishLoading();
    }

    TtrLangDispatcher* dispatcher;
};

// The resistance-thermometer calculator, reduced to what its translation component touches.
class RtdWindow : public TToolForm {
    Q_OBJECT
    Q_CLASSINFO("DelphiClass", "TCalcRtdFrm")

public:
    RtdWindow() : TToolForm(QStringLiteral("CalcRtdFrm"))
    {
        BeginLoading();
        new TLabel(this, QStringLiteral("StaticText4"), this);
        trLangLinked = new TtrLangLinked(this, QStringLiteral("trLangLinked"));
        // Reads the window's stored translation with default stored properties and keeps whether
        // the load succeeded.
        loaded = LoadStoredTranslation(*trLangLinked, TtrStoredProperties{});
        EndLoading();
    }

    TtrLangLinked* trLangLinked = nullptr;
    bool loaded = false;

protected:
    void Loaded() override { trLangLinked->FinishLoading(); }
};

} // namespace

TEST(WindowLoading, ReadsItsStoredDataAndFinishesLoading)
{
    MainWindow mainWindow;
    RtdWindow window;
    TtrLangLinked& lang = *window.trLangLinked;
    ASSERT_TRUE(window.loaded);
    EXPECT_FALSE(lang.Loading());
    EXPECT_EQ(window.FindComponent("trlanglinked"), &lang);
    EXPECT_EQ(lang.LangDispatcher(), mainWindow.dispatcher);
    // The main window links no component of its own, so the calculator's is the only one linked.
    EXPECT_EQ(mainWindow.dispatcher->LinkedComponents(), QList<TtrCustomLang*>{&lang});
    EXPECT_EQ(lang.NumOfLanguages(), 2);
    EXPECT_EQ(lang.Language(), "English");
    EXPECT_FALSE(lang.DontHandleFonts());
    // The first caption entry is the window's own, keyed by its class name and followed by the
    // delimiter, character 1.
    EXPECT_TRUE(lang.Captions()->Get(0).startsWith(QStringLiteral("TCalcRtdFrm") + QChar(1)));

    EXPECT_EQ(lang.GetTextOrDefault("IDS_9"), "Resistance value is not a number");
    // Switching to language 2 changes the language name, the current charset and the text that
    // GetTextOrDefault returns for IDS_9.
    lang.SetActiveLanguage(2);
    EXPECT_EQ(lang.Language(), "Russian");
    EXPECT_EQ(lang.CurrentCharset(), 204);
    EXPECT_EQ(lang.GetTextOrDefault("IDS_9"), QString::fromUtf16(u"Значение сопротивления не является числом"));
}

TEST(WindowLoading, SecondTranslationComponentIsRefused)
{
    RtdWindow window;
    // A second translation component on the same window throws std::runtime_error when
    // constructed.
    EXPECT_THROW(TtrLang(&window, QStringLiteral("trLang")), std::runtime_error);
}

#include "test_window_loading.moc"
