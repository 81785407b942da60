// A translation file that holds only the saving window's texts may change its encoding: the options and
// the language names are written again by the save, so only other texts keep it from changing.

#include "FileTestWindows.h"

#include "i18n/LanguageError.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

TEST(EncodingChange, AWindowsOwnFileChangesItsEncoding)
{
    const QString d = QStringLiteral("~!@#");
    for (const bool toUtf8 : {true, false}) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("own.lng"));
        SettingsWindow w;
        w.lang->Captions()->Assign(QStringList{Entry({"btOk", "OK", "Okay"})});
        w.lang->SetStoreAsUTF8(!toUtf8);
        w.lang->SaveAllToFile(path, d);
        // The misspelt section of language names older files carry, which a save of the lists removes.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::Append));
        file.write("[Language names - for intenal use only!]\r\nLanguage_1=English\r\n");
        file.close();

        w.lang->SetStoreAsUTF8(toUtf8);
        ASSERT_NO_THROW(w.lang->SaveAllToFile(path, d)) << toUtf8;
        EXPECT_EQ(FileBytes(path).startsWith("\xEF\xBB\xBF"), toUtf8);
        SettingsWindow back;
        ASSERT_TRUE(back.lang->LoadAllFromFile(path, true));
        EXPECT_EQ(Lines(back.lang->Captions()), QStringList{Entry({"btOk", "OK", "Okay"})}) << toUtf8;
        EXPECT_EQ(back.lang->StoreAsUTF8(), toUtf8);
    }
}

} // namespace
