// The changing cursor: shown while a window's language changes, when the screen shows the normal
// cursor and the window is not being designed, and put back on every way out of the switch.

#include "../I18nTestSupport.h"
#include "i18n/TranslationComponents.h"
#include "ui/Form.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>

namespace {

// Stands in for a loaded window: its translation component is made between BeginLoading and
// EndLoading and finishes loading in Loaded, so SetActiveLanguage meets a component in its normal
// state.
class CursorWindow : public TToolForm {
    Q_OBJECT
    Q_CLASSINFO("DelphiClass", "TCursorFrm")

public:
    CursorWindow() : TToolForm(QStringLiteral("CursorFrm"))
    {
        BeginLoading();
        lang = new TtrLangLinked(this, QStringLiteral("trLangLinked"));
        lang->SetNumOfLanguages(2);
        EndLoading();
    }

    TtrLangLinked* lang;

protected:
    void Loaded() override { lang->FinishLoading(); }
};

// Gives the shape of the application's override cursor, or nullopt when none is set, so "nothing
// shown" compares equal to a case's none.
std::optional<Qt::CursorShape> ShownCursor()
{
    const QCursor* cursor = QGuiApplication::overrideCursor();
    return cursor ? std::optional(cursor->shape()) : std::nullopt;
}

// Applied and Refused leave normally; the two throwing ways leave the switch by an exception from
// the asking or the told handler.
enum class WayOut { Applied, Refused, AskingThrows, ApplyingThrows };

} // namespace

TEST(ChangingCursor, ShownWhileTheLanguageChangesAndPutBackOnEveryWayOut)
{
    const std::optional<Qt::CursorShape> none;
    const struct {
        const char* what;
        WayOut way;
        // -1 means no changing cursor is set, as in the "no changing cursor" case.
        int changingCursor;
        bool designing;
        std::optional<Qt::CursorShape> before; // a cursor another task shows already
        std::optional<Qt::CursorShape> during;
    } cases[] = {
        {"applied", WayOut::Applied, Qt::WaitCursor, false, none, Qt::WaitCursor},
        {"refused", WayOut::Refused, Qt::WaitCursor, false, none, Qt::WaitCursor},
        {"the asking handler throws", WayOut::AskingThrows, Qt::WaitCursor, false, none, Qt::WaitCursor},
        {"the told handler throws", WayOut::ApplyingThrows, Qt::WaitCursor, false, none, Qt::WaitCursor},
        {"no changing cursor", WayOut::Applied, -1, false, none, none},
        {"designed", WayOut::Applied, Qt::WaitCursor, true, none, none},
        {"another cursor shown", WayOut::Applied, Qt::WaitCursor, false, Qt::BusyCursor, Qt::BusyCursor},
        {"another cursor shown, the handler throws", WayOut::ApplyingThrows, Qt::WaitCursor, false, Qt::BusyCursor,
         Qt::BusyCursor},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CursorWindow w;
        w.SetDesigning(c.designing);
        w.lang->SetChangingCursor(c.changingCursor);
        // ArrowCursor is the expected value of no case, so if neither handler ran, the check on
        // during fails.
        std::optional<Qt::CursorShape> during = Qt::ArrowCursor; // overwritten by the handler that ran
        w.lang->SetOnLanguageChanging([&](QObject*, int, bool& allow) {
            during = ShownCursor();
            if (c.way == WayOut::AskingThrows)
                throw std::runtime_error("asking");
            allow = c.way != WayOut::Refused;
        });
        w.lang->SetOnChangeLanguage([&](QObject*) {
            during = ShownCursor();
            if (c.way == WayOut::ApplyingThrows)
                throw std::runtime_error("told");
        });
        // A cursor pushed first stands for another task's; the cases expect the switch to put none
        // of its own on top of it, so during equals before.
        if (c.before)
            QGuiApplication::setOverrideCursor(QCursor(*c.before));
        const bool throws = c.way == WayOut::AskingThrows || c.way == WayOut::ApplyingThrows;
        if (throws) {
            EXPECT_THROW(w.lang->SetActiveLanguage(2), std::runtime_error);
        } else {
            w.lang->SetActiveLanguage(2);
        }
        EXPECT_EQ(during, c.during);
        // Checked on every way out, exceptions included: the override stack must hold exactly what
        // it held before the switch.
        EXPECT_EQ(ShownCursor(), c.before) << "afterwards";
        if (c.before)
            QGuiApplication::restoreOverrideCursor();
        // Empties whatever a failing case left, so it cannot leak into the next case's window.
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
    }
}

#include "ChangingCursorTest.moc"
