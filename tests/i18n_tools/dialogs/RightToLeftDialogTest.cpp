// A message dialog of an application that reads right to left: the icon and the texts change sides, the
// buttons keep their row.

#include "DialogTestSupport.h"

#include "i18n/tools/MessageDialogs.h"
#include "ui/Buttons.h"

#include <QApplication>
#include <QMap>

#include <functional>

namespace {

using B = TMsgDlgBtn;

// The geometry of every named control of the next dialog shown, and the dialog's width.
struct Controls {
    // Keyed by object name and kept sorted, so the two directions' key lists compare equal
    // whatever order the components come in; a second widget with the same name replaces the
    // first.
    QMap<QString, QRect> rects;
    int width = 0;
};

class RightToLeftDialogTest : public DialogTest {
protected:
    // Puts the application back to left to right, so later tests start from the default direction.
    ~RightToLeftDialogTest() override { QApplication::setLayoutDirection(Qt::LeftToRight); }

    Controls Shown(Qt::LayoutDirection direction, const std::function<void()>& show)
    {
        QApplication::setLayoutDirection(direction);
        Controls controls;
        // The callback has to be registered before show() runs, so that it sees the form once that
        // form is laid out.
        Answer([&](TDialogForm& form) {
            controls.width = form.width();
            // Only components that are widgets have a geometry to record; other objects are
            // skipped.
            for (const QObject* component : form.Components())
                if (const auto* widget = qobject_cast<const QWidget*>(component))
                    controls.rects.insert(widget->objectName(), widget->geometry());
        });
        show();
        return controls;
    }
};

TEST_F(RightToLeftDialogTest, TheIconAndTheTextsChangeSidesAndTheButtonsStay)
{
    const struct {
        const char* what;
        std::function<void()> show;
        QStringList mirrored;
    } cases[] = {
        {"message",
         [&] {
             MessageDlg(*m_lang, "Disk is full.", TMsgDlgType::mtWarning, {B::mbYes, B::mbNo, B::mbCancel});
         },
         {"Image", "Message"}},
        {"task message",
         [&] { TaskMessageDlg(*m_lang, "Saving failed", "Disk is full.", TMsgDlgType::mtError, {B::mbOK}); },
         {"Image", "MainInstruction", "Message"}},
    };
    for (const auto& c : cases) {
        const Controls ltr = Shown(Qt::LeftToRight, c.show);
        const Controls rtl = Shown(Qt::RightToLeft, c.show);
        // The mirror formula below takes the left-to-right width as the right-to-left one, so the
        // widths must match first.
        ASSERT_EQ(rtl.width, ltr.width) << c.what;
        ASSERT_EQ(rtl.rects.keys(), ltr.rects.keys()) << c.what;
        for (auto it = ltr.rects.cbegin(); it != ltr.rects.cend(); ++it) {
            const QRect& left = it.value();
            const QRect& right = rtl.rects.value(it.key());
            const bool mirrored = c.mirrored.contains(it.key());
            // A mirrored control keeps its right margin as the new left margin: for a width of 400
            // and an icon at 10 that is 32 wide, the expected left is 400 - 10 - 32 = 358.
            EXPECT_EQ(right.left(), mirrored ? ltr.width - left.left() - left.width() : left.left())
                << c.what << ": " << it.key().toStdString();
            EXPECT_EQ(right.top(), left.top()) << c.what << ": " << it.key().toStdString();
            EXPECT_EQ(right.size(), left.size()) << c.what << ": " << it.key().toStdString();
        }
        // This fails for a control that lands where it was, and for a name never recorded, since
        // both lookups then give the same empty rectangle.
        for (const QString& name : c.mirrored)
            EXPECT_NE(rtl.rects.value(name), ltr.rects.value(name)) << c.what << ": " << name.toStdString();
    }
}

} // namespace
