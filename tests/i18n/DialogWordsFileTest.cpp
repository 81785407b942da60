// The main window's kind of component keeps its dialog words in a translation file's "Dialogs" section
// and its locale values in "Locales": saved there, and read from there in a file another program wrote.

#include "FileTestWindows.h"

#include <QBuffer>

#include <gtest/gtest.h>

namespace {

using MainWindow = StandInWindow<SettingsStandIn, TtrLang>;

TEST(DialogWordsFile, DialogWordsAndLocalesHaveTheirOwnSections)
{
    const QString d = QStringLiteral("~!@#");
    const QByteArray written = "\xEF\xBB\xBF[Dialogs]\r\nTSettingsFrm.Cancel=Cancel~!@#Отмена~!@#\r\n"
                               "[Locales]\r\nTSettingsFrm.Decimal Separator=.~!@#,~!@#\r\n"
                               "[OPTIONS]\r\nIsUTF8File=1\r\n";
    const QString words = Entry({"Cancel", "Cancel", "Отмена"});
    const QString locale = Entry({"Decimal Separator", ".", ","});
    {
        MainWindow w;
        QByteArray bytes = written;
        QBuffer stream(&bytes);
        stream.open(QIODevice::ReadOnly);
        ASSERT_TRUE(w.lang->LoadAllFromStream(&stream, true, true));
        EXPECT_TRUE(Lines(w.lang->DlgsCaptions()).contains(words));
        EXPECT_EQ(Lines(w.lang->Locales()), QStringList{locale});
    }
    MainWindow w;
    w.lang->SetStoreAsUTF8(true);
    w.lang->DlgsCaptions()->Assign(QStringList{words});
    w.lang->Locales()->Assign(QStringList{locale});
    QByteArray saved;
    QBuffer stream(&saved);
    stream.open(QIODevice::ReadWrite);
    w.lang->SaveAllToStream(stream, d);
    EXPECT_TRUE(saved.contains("\r\n[Dialogs]\r\nTSettingsFrm.Cancel=Cancel~!@#Отмена~!@#\r\n"));
    EXPECT_TRUE(saved.contains("\r\n[Locales]\r\nTSettingsFrm.Decimal Separator=.~!@#,~!@#\r\n"));
}

} // namespace
