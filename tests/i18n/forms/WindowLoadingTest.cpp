// A window builds its translation component as its stored form would: created while loading, stored
// values in stored order, the window's stored data, then the end of loading.

#include "../I18nTestSupport.h"
#include "base/Strings.h"
#include "i18n/LangDispatcher.h"
#include "i18n/StoredTranslation.h"
#include "i18n/TranslationComponents.h"
#include "ui/Form.h"
#include "ui/Labels.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// The main window, reduced to its language dispatcher and its own translation component, whose
// charsets name the main window only.
class MainWindow : public TForm {
    Q_OBJECT
    Q_CLASSINFO("DelphiClass", "TMainFrm")

public:
    // Builds the dispatcher from the window's stored data, then its own TtrLang with a single
    // charset entry keyed by TMainFrm, and links that component to the dispatcher before loading
    // ends.
    MainWindow() : TForm(QStringLiteral("MainFrm"))
    {
        BeginLoading();
        dispatcher = new TtrLangDispatcher(this, QStringLiteral("trLangDispatcher"));
        LoadStoredDispatcher(*dispatcher);
        lang = new TtrLang(this, QStringLiteral("trLang_MainFrm"));
        lang->SetNumOfLanguages(2);
        lang->CharSets()->Add(Entry({"TMainFrm", "DEFAULT_CHARSET", "RUSSIAN_CHARSET"}));
        lang->SetLangDispatcher(dispatcher);
        EndLoading();
    }

    TtrLangDispatcher* dispatcher;
    TtrLang* lang;

protected:
    // The dispatcher finishes loading before the component linked to it.
    void Loaded() override
    {
        dispatcher->FinishLoading();
        lang->FinishLoading();
    }
};

// A component owner that is not a window.
class PlainOwner : public QObject, public TComponentOwner {
    Q_OBJECT
    Q_CLASSINFO("DelphiClass", "TPlain")
};

// The CvD calculator, designed in Russian: its component is stored with language 2.
class CvdWindow : public TToolForm {
    Q_OBJECT
    Q_CLASSINFO("DelphiClass", "TCalcFrm")

public:
    // Loads stored data that marks language 2, Russian, as active, while the window's caption and
    // label hold the designed text. Whether the stored texts replace it depends on the
    // dispatcher's language when the window is built.
    CvdWindow() : TToolForm(QStringLiteral("CalcFrm"))
    {
        BeginLoading();
        SetCaption(QStringLiteral("as designed"));
        label = new TLabel(this, QStringLiteral("StaticText1"), this);
        label->SetCaption(QStringLiteral("as designed"));
        trLangLinked = new TtrLangLinked(this, QStringLiteral("trLangLinked"));
        TtrStoredProperties stored;
        stored.ActiveLanguage = 2;
        stored.Language = QStringLiteral("Russian");
        LoadStoredTranslation(*trLangLinked, stored);
        EndLoading();
    }

    TtrLangLinked* trLangLinked;
    TLabel* label;

protected:
    void Loaded() override { trLangLinked->FinishLoading(); }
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
        // Default stored properties. loaded keeps what the load returned, and the first test
        // checks it.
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
    // Built first, so its dispatcher already exists when the calculator's component is created and
    // linked.
    MainWindow mainWindow;
    RtdWindow window;
    TtrLangLinked& lang = *window.trLangLinked;
    ASSERT_TRUE(window.loaded);
    EXPECT_FALSE(lang.Loading());
    EXPECT_EQ(window.FindComponent("trlanglinked"), &lang);
    EXPECT_EQ(lang.LangDispatcher(), mainWindow.dispatcher);
    // Linked in the order they were created: the main window's component, then the calculator's.
    EXPECT_EQ(mainWindow.dispatcher->LinkedComponents(), (QList<TtrCustomLang*>{mainWindow.lang, &lang}));
    EXPECT_EQ(lang.NumOfLanguages(), 2);
    EXPECT_EQ(lang.Language(), "English");
    EXPECT_FALSE(lang.DontHandleFonts());
    // The first caption entry is the window's own, keyed by its class name and followed by the
    // delimiter, character 1.
    EXPECT_TRUE(lang.Captions()->Get(0).startsWith(QStringLiteral("TCalcRtdFrm") + QChar(1)));

    EXPECT_EQ(lang.GetTextOrDefault("IDS_9"), "Resistance value is not a number");
    lang.SetActiveLanguage(2);
    EXPECT_EQ(lang.Language(), "Russian");
    EXPECT_EQ(lang.CurrentCharset(), 204);
    EXPECT_EQ(lang.GetTextOrDefault("IDS_9"), QString::fromUtf16(u"Значение сопротивления не является числом"));
}

TEST(WindowLoading, AWindowDesignedInAnotherLanguageSwitchesWhenLinked)
{
    MainWindow mainWindow;
    {
        // Built while the dispatcher is on language 1. The stored language 2 differs from it, so
        // the component switches to language 1 and the stored first-language texts replace the
        // designed ones.
        CvdWindow window;
        EXPECT_EQ(window.trLangLinked->ActiveLanguage(), 1);
        EXPECT_EQ(window.trLangLinked->Language(), "English");
        EXPECT_EQ(window.Caption(), "CvD coefficients calculation");
        EXPECT_EQ(window.label->Caption(), "Module.Channel");
    }
    mainWindow.dispatcher->SetActiveLanguage(2);
    CvdWindow window;
    EXPECT_EQ(window.trLangLinked->ActiveLanguage(), 2);
    // Stored with the dispatcher's language: nothing is applied, the window stays as designed.
    EXPECT_EQ(window.Caption(), "as designed");
    EXPECT_EQ(window.label->Caption(), "as designed");
}

TEST(WindowLoading, AWindowWithoutCharsetsTakesThemFromAnotherLinkedWindow)
{
    MainWindow mainWindow;
    RtdWindow window;
    // A component on an owner that is not a window, with GREEK_CHARSET for both languages. It is
    // linked third and is not to be used as a charset source.
    PlainOwner plain;
    auto* notAWindow = new TtrLangLinked(&plain, QStringLiteral("trLangLinked"));
    notAWindow->SetNumOfLanguages(2);
    notAWindow->CharSets()->Add(Entry({"TPlain", "GREEK_CHARSET", "GREEK_CHARSET"}));
    notAWindow->SetLangDispatcher(mainWindow.dispatcher);
    ASSERT_EQ(mainWindow.dispatcher->TrLangsCount(), 3);

    // With its own charsets cleared, the window borrows the main window's TMainFrm entry, so
    // language 2 gives 204 and language 1 gives 1. Had the plain owner's Greek entry been taken,
    // language 2 would give 161.
    window.trLangLinked->CharSets()->Clear();
    EXPECT_EQ(window.trLangLinked->GetCharsetForLanguage(2), 204);
    EXPECT_EQ(window.trLangLinked->GetCharsetForLanguage(1), 1);
    EXPECT_EQ(window.trLangLinked->FontsInfoHolder(), mainWindow.lang);

    // Of two other windows, the one linked last.
    CvdWindow later;
    later.trLangLinked->CharSets()->Assign(QStringList{Entry({"TCalcFrm", "BALTIC_CHARSET", "GREEK_CHARSET"})});
    ASSERT_EQ(mainWindow.dispatcher->LinkedComponents().last(), later.trLangLinked);
    // Clearing the holder makes the next lookup search again. This time it takes the last linked
    // window, later, whose BALTIC_CHARSET gives 186 for language 1 and whose GREEK_CHARSET gives
    // 161 for language 2.
    window.trLangLinked->SetFontsInfoHolder(nullptr);
    EXPECT_EQ(window.trLangLinked->GetCharsetForLanguage(2), 161);
    EXPECT_EQ(window.trLangLinked->GetCharsetForLanguage(1), 186);
    EXPECT_EQ(window.trLangLinked->FontsInfoHolder(), later.trLangLinked);
}

TEST(WindowLoading, SecondTranslationComponentIsRefused)
{
    RtdWindow window;
    // A second translation component on the same window is refused at construction with
    // std::runtime_error.
    EXPECT_THROW(TtrLang(&window, QStringLiteral("trLang")), std::runtime_error);
}

#include "WindowLoadingTest.moc"
