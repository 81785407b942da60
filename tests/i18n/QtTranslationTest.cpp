// Qt's own texts in the interface language: the translation Qt ships for a language is installed while
// that language is active; English, a language without a translation file and a missing file leave Qt's
// English texts.
#include "i18n/QtTranslation.h"

#include "support/PrintQt.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A text of Qt's own, from an edit's context menu.
QString QtUndo()
{
    return QCoreApplication::translate("QLineEdit", "&Undo");
}

TEST(QtTranslation, FollowsTheLanguageName)
{
    TQtTranslation translation;
    ASSERT_TRUE(translation.SetLanguage(QStringLiteral("Russian"))) << "tools/install-deps installs Qt's translations";
    EXPECT_TRUE(translation.Installed());
    const QString russian = QtUndo();
    EXPECT_NE(russian, "&Undo");
    EXPECT_TRUE(russian.contains(QChar(0x041E))) << russian.toStdString(); // "О" of "Отменить"

    EXPECT_FALSE(translation.SetLanguage(QStringLiteral("English")));
    EXPECT_EQ(QtUndo(), "&Undo");
    EXPECT_TRUE(translation.SetLanguage(QStringLiteral("russian")));
    EXPECT_EQ(QtUndo(), russian);
    EXPECT_FALSE(translation.SetLanguage(QStringLiteral("Language 3")));
    EXPECT_FALSE(translation.Installed());
    EXPECT_EQ(QtUndo(), "&Undo");
}

TEST(QtTranslation, WithoutTheFileQtStaysEnglish)
{
    QTemporaryDir empty;
    TQtTranslation translation(nullptr, empty.path());
    EXPECT_FALSE(translation.SetLanguage(QStringLiteral("Russian")));
    EXPECT_EQ(QtUndo(), "&Undo");
}

TEST(QtTranslation, LeavesWithItsOwner)
{
    {
        QObject owner;
        auto* translation = new TQtTranslation(&owner);
        ASSERT_TRUE(translation->SetLanguage(QStringLiteral("Russian")));
        EXPECT_NE(QtUndo(), "&Undo");
    }
    EXPECT_EQ(QtUndo(), "&Undo");
}

} // namespace
