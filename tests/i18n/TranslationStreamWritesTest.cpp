// Saves of translation text: a file stream the caller opened is replaced whole (no tail of a longer old
// text is left behind), a stream that cannot be written fails the save instead of reporting success, an
// 8-bit text refuses a text or name its code page lacks instead of writing "?" in its place, a key that
// would not read back is refused, a language without a name is saved under one, and a component without
// a window is not saved at all.

#include "FileTestWindows.h"

#include "i18n/LanguageError.h"
#include "i18n/TranslationIniFile.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

const QString Delimiter = QStringLiteral("~!@#");

QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

struct StreamSave {
    const char* what;
    std::function<void(TtrCustomLang&, QIODevice&)> save;
    // A section of keys that the save drops from the text it reads (its window's keys of the older form,
    // its window's items), and their common beginning.
    const char* section;
    const char* droppedKey;
};

const StreamSave Saves[] = {
    {"one list", [](TtrCustomLang& l, QIODevice& s) { l.SaveToStream(TStringsType::stCaptions, s, Delimiter); },
     "[Captions]", "SettingsFrm.Old"},
    {"one list after the text it read",
     [](TtrCustomLang& l, QIODevice& s) {
         l.DoNotEmptyStream = true;
         l.SaveToStream(TStringsType::stCaptions, s, Delimiter);
     },
     "[Captions]", "SettingsFrm.Old"},
    {"the extended items", [](TtrCustomLang& l, QIODevice& s) { l.SaveExtendedToStream(s, Delimiter); }, "[Extended]",
     "TSettingsFrm.Old"},
};

// What the same save writes into an empty memory stream.
QByteArray SavedInMemory(const StreamSave& save, const QByteArray& existing)
{
    SettingsWindow w;
    w.lang->Captions()->Assign(QStringList{Entry({"btOk", "OK", "Okay"})});
    QByteArray bytes = existing;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadWrite);
    save.save(*w.lang, buffer);
    return bytes;
}

TEST(TranslationStreamWrites, AFileStreamHoldsExactlyTheSavedText)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("stream.lng"));
    for (const StreamSave& save : Saves) {
        // Far longer than what is saved: a tail left of it would be read as entries of the file.
        QByteArray old = QByteArray(save.section) + "\r\n";
        for (int i = 0; i < 200; ++i)
            old += save.droppedKey + QByteArray::number(i) + "=old~!@#old~!@#\r\n";
        WriteFile(path, old);
        {
            SettingsWindow w;
            w.lang->Captions()->Assign(QStringList{Entry({"btOk", "OK", "Okay"})});
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            save.save(*w.lang, file);
        }
        EXPECT_EQ(FileBytes(path), SavedInMemory(save, old)) << save.what;
    }
}

TEST(TranslationStreamWrites, AStreamThatCannotBeWrittenFailsTheSave)
{
    const QByteArray old = "[Captions]\r\nTCalcFrm.btOk=OK~!@#Okay~!@#\r\n";
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("readonly.lng"));
    for (const StreamSave& save : Saves) {
        WriteFile(path, old);
        SettingsWindow w;
        w.lang->Captions()->Assign(QStringList{Entry({"btOk", "OK", "Okay"})});
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_THROW(save.save(*w.lang, file), ELanguageError) << save.what;
        file.close();
        EXPECT_EQ(FileBytes(path), old) << save.what;
    }
}

// The texts of an 8-bit file are in their languages' code pages, and what is not a text (keys, language
// names) in the system code page; a character they lack is refused with the text or line that holds it.
TEST(TranslationStreamWrites, AnEightBitTextRefusesWhatItsCodePagesLack)
{
    const struct {
        const char* what;
        QStringList languages;
        QString key, text;
        const char* message;
    } cases[] = {
        {"a language name", {"English", "Русский"}, QStringLiteral("btOk"), QStringLiteral("OK"), "Language_2=Русский"},
        {"a key", {"English", "Russian"}, QStringLiteral("Δ"), QStringLiteral("OK"), "TSettingsFrm.Δ="},
        // The texts are in their languages' code pages: the first language's is the Western one.
        {"a text",
         {"English", "Russian"},
         QStringLiteral("btOk"),
         QStringLiteral("Δmax"),
         "\"TSettingsFrm.btOk\" in English does not fit its code page"},
    };
    for (const auto& c : cases) {
        SettingsWindow w({"btOk"}, c.languages);
        w.lang->SetStoreAsUTF8(false);
        w.lang->Strings()->Assign(QStringList{Entry({c.key, c.text, "Ok"})});
        QByteArray bytes = "[Other]\r\nkept=1\r\n";
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadWrite);
        try {
            w.lang->SaveAllToStream(buffer, Delimiter);
            ADD_FAILURE() << c.what << ": no error";
        } catch (const ELanguageError& e) {
            EXPECT_TRUE(e.Message().contains(QString::fromUtf8(c.message)))
                << c.what << ": " << e.Message().toStdString();
        }
        EXPECT_EQ(bytes, "[Other]\r\nkept=1\r\n") << c.what;
    }
}

// A batch of loads shares one parsed file: a batch begun inside another leaves the outer one's file in
// place, and only the scope that set it clears it.
TEST(TranslationStreamWrites, AnInnerBatchKeepsTheOuterSharedFile)
{
    TtrTranslationIniFile outer, inner;
    {
        const TSharedIniFileScope outerScope(outer);
        {
            const TSharedIniFileScope innerScope(inner);
            EXPECT_EQ(SharedIniFile, &outer);
        }
        EXPECT_EQ(SharedIniFile, &outer);
    }
    EXPECT_EQ(SharedIniFile, nullptr);
}

// A key that a file line could not give back as it was is refused with its name, and the file stays.
TEST(TranslationStreamWrites, KeysThatWouldNotReadBackAreRefused)
{
    const struct {
        const char* what;
        QString key;
    } cases[] = {
        {"an equals sign", QStringLiteral("IDS_a=b")},
        {"a NUL", QStringLiteral("IDS_a") + QChar(0) + QStringLiteral("b")},
    };
    const QByteArray other = "\xEF\xBB\xBF[Other]\r\nkept=1\r\n";
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("keys.lng"));
    for (const auto& c : cases) {
        WriteFile(path, other);
        SettingsWindow w;
        w.lang->SetStoreAsUTF8(true);
        w.lang->Strings()->Assign(QStringList{Entry({c.key, "one", "two"})});
        try {
            w.lang->SaveAllToFile(path, Delimiter);
            ADD_FAILURE() << c.what << ": no error";
        } catch (const ELanguageError& e) {
            EXPECT_TRUE(e.Message().contains(QStringLiteral("IDS_a"))) << c.what << ": " << e.Message().toStdString();
        }
        EXPECT_EQ(FileBytes(path), other) << c.what;
    }
}

// A language without a name is saved under a made-up one: an empty name would end the file's list of
// names there, and a load would drop that language's texts.
TEST(TranslationStreamWrites, ALanguageWithoutANameIsSavedUnderAMadeUpOne)
{
    SettingsWindow w({"btOk"}, {"English", ""});
    w.lang->SetStoreAsUTF8(true);
    w.lang->Captions()->Assign(QStringList{Entry({"btOk", "OK", "Ok2"})});
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadWrite);
    w.lang->SaveAllToStream(buffer, Delimiter);

    SettingsWindow back({"btOk"}, {"English"});
    buffer.seek(0);
    ASSERT_TRUE(back.lang->LoadAllFromStream(&buffer, true, true));
    EXPECT_EQ(Lines(back.lang->LangNames()), (QStringList{"English", "Language N2"}));
    EXPECT_EQ(Lines(back.lang->Captions()), QStringList{Entry({"btOk", "OK", "Ok2"})});
}

// A component without a window has no class name to key its texts by: its saves are refused and the text
// stays as it was.
TEST(TranslationStreamWrites, AComponentWithoutAWindowCannotBeSaved)
{
    const QByteArray old = "[Captions]\r\nTCalcFrm.btOk=OK~!@#Okay~!@#\r\n";
    for (const StreamSave& save : Saves) {
        TtrLangLinked lang(nullptr);
        lang.SetNumOfLanguages(2);
        lang.Captions()->Assign(QStringList{Entry({"btOk", "OK", "Okay"})});
        QByteArray bytes = old;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadWrite);
        EXPECT_THROW(save.save(lang, buffer), ELanguageError) << save.what;
        EXPECT_EQ(bytes, old) << save.what;
    }
}

} // namespace
