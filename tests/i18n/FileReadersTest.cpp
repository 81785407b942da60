// Every reader of translation files (and of Qt's own translation), given what is no file: a pipe no
// writer ever opens, a folder, and a link to /dev/zero. Each refuses it at once, before opening it: a
// load or a merge fails as it fails for a file that cannot be read, and where the reader raises an error
// it says why in words. The program's other readers have the same table in tests/mainwin.

#include "I18nTestSupport.h"

#include "base/IniFile.h"
#include "i18n/LangDispatcher.h"
#include "i18n/LanguageError.h"
#include "i18n/MemIniFile.h"
#include "i18n/QtTranslation.h"
#include "support/NotAFile.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

namespace {

// What a read gave: nothing when it read the path as a file; otherwise what it said (empty when the
// reader tells only by its result).
using Refusal = std::optional<QString>;

template <class Error> Refusal ErrorOf(const std::function<void()>& read)
{
    try {
        read();
    } catch (const Error& e) {
        return QString::fromUtf8(e.what());
    }
    return std::nullopt;
}

Refusal FalseIsRefused(bool read)
{
    return read ? std::nullopt : Refusal(QString());
}

struct Reader {
    const char* name;
    const char* fileName; // what the path is called
    bool says;            // the refusal says why
    std::function<Refusal(const QString& path)> read;
};

const Reader Readers[] = {
    {"a list loaded from a text file", "texts.lng", false,
     [](const QString& path) {
         CountingComponent window;
         return window.lang->LoadFromFile(TStringsType::stStrings, path, true) < 0 ? Refusal(QString()) : std::nullopt;
     }},
    {"a component loaded from a binary file", "texts.trb", true,
     [](const QString& path) {
         CountingComponent window;
         return ErrorOf<ELanguageError>([&] { window.lang->LoadAllFromBinaryFile(path); });
     }},
    {"a component merged from a file", "texts.lng", false,
     [](const QString& path) {
         CountingComponent window;
         return FalseIsRefused(window.lang->MergeAllFromFile(path));
     }},
    {"a component saved into a file, which it reads first", "texts.lng", true,
     [](const QString& path) {
         CountingComponent window;
         return ErrorOf<ELanguageError>([&] { window.lang->SaveAllToFile(path, QStringLiteral("~!@#")); });
     }},
    {"every component loaded by the dispatcher", "texts.lng", false,
     [](const QString& path) {
         TtrLangDispatcher dispatcher(nullptr);
         return FalseIsRefused(dispatcher.LoadAllFromFile(path));
     }},
    {"an INI text loaded from a file", "texts.ini", true,
     [](const QString& path) {
         TtrMemIniFile file(QString{});
         return ErrorOf<EIniFileException>([&] { file.LoadFromFile(path); });
     }},
    {"an INI text read when it is named", "texts.ini", true,
     [](const QString& path) { return ErrorOf<EIniFileException>([&] { TtrMemIniFile file(path); }); }},
    {"Qt's own translation", "qtbase_ru.qm", false,
     [](const QString& path) {
         TQtTranslation translation(nullptr, QFileInfo(path).path());
         return FalseIsRefused(translation.SetLanguage(QStringLiteral("Russian")));
     }},
};

TEST(TranslationFileReaders, RefuseWhatIsNoFileAtOnce)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    int folder = 0;
    for (const Reader& reader : Readers) {
        for (const NotAFile kind : NotAFileKinds) {
            const std::string what = std::string(reader.name) + ", given " + NameOf(kind);
            SCOPED_TRACE(what);
            const QString path = dir.filePath(QString::number(folder++) + QLatin1Char('/') + reader.fileName);
            ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
            ASSERT_TRUE(MakeNotAFile(kind, path));
            FileWatchdog watchdog(what, kind == NotAFile::Pipe ? path : QString());
            const Refusal refusal = reader.read(path);
            EXPECT_TRUE(watchdog.Finished()) << "it waited";
            EXPECT_TRUE(refusal.has_value()) << "read as a file";
            if (refusal && reader.says) {
                EXPECT_TRUE(refusal->contains(path) && refusal->endsWith(": " + RefusalReason(kind)))
                    << refusal->toStdString();
            }
        }
    }
}

} // namespace
