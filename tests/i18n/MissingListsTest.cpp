// One list loaded or saved when the component has no such list (the secondary windows' kind has no
// dialog words) or no stream is given: the call answers -1 and neither the component nor the file changes.
// A merge into such a list has nothing to do.

#include "FileTestWindows.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

TEST(MissingLists, LoadsAndSavesOfNoListAnswerMinusOne)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("words.lng"));
    const QByteArray text = "\xEF\xBB\xBF[Dialogs]\r\nTSettingsFrm.OK=OK~!@#Da~!@#\r\n"
                            "[Captions]\r\nTSettingsFrm.btOk=Okay~!@#Gut~!@#\r\n";
    const QString d = QStringLiteral("~!@#");
    const struct {
        const char* what;
        std::function<int(TtrCustomLang&)> call;
    } cases[] = {
        {"a list loaded from a stream",
         [&](TtrCustomLang& l) {
             QByteArray bytes = text;
             QBuffer stream(&bytes);
             stream.open(QIODevice::ReadOnly);
             return l.LoadFromStream(TStringsType::stDlgsCaptions, &stream, true);
         }},
        {"no stream", [&](TtrCustomLang& l) { return l.LoadFromStream(TStringsType::stCaptions, nullptr, true); }},
        {"a list loaded from a file",
         [&](TtrCustomLang& l) { return l.LoadFromFile(TStringsType::stDlgsCaptions, path, true); }},
        {"a list saved into a stream",
         [&](TtrCustomLang& l) {
             QByteArray bytes = text;
             QBuffer stream(&bytes);
             stream.open(QIODevice::ReadWrite);
             const int saved = l.SaveToStream(TStringsType::stDlgsCaptions, stream, d);
             EXPECT_EQ(bytes, text);
             return saved;
         }},
        {"a list saved into a file",
         [&](TtrCustomLang& l) { return l.SaveToFile(TStringsType::stDlgsCaptions, path, d); }},
    };
    for (const auto& c : cases) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
        file.close();
        SettingsWindow w;
        w.lang->Captions()->Assign(QStringList{Entry({"btOk", "OK", "Да"})});
        EXPECT_EQ(c.call(*w.lang), -1) << c.what;
        EXPECT_EQ(Lines(w.lang->Captions()), QStringList{Entry({"btOk", "OK", "Да"})}) << c.what;
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), text) << c.what;
    }
}

// Merging into a list the component lacks has nothing to merge: it succeeds and changes nothing.
TEST(MissingLists, MergesIntoNoListChangeNothing)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("words.lng"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("\xEF\xBB\xBF[Dialogs]\r\nTSettingsFrm.OK=OK~!@#Da~!@#\r\n");
    file.close();
    SettingsWindow w;
    w.lang->Captions()->Assign(QStringList{Entry({"btOk", "OK", "Да"})});
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(w.lang->MergeFromStream(TStringsType::stDlgsCaptions, file));
    EXPECT_EQ(Lines(w.lang->Captions()), QStringList{Entry({"btOk", "OK", "Да"})});
}

} // namespace
