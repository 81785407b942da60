// Arbitrary bytes as a binary translation file: loaded into a window component (all of it, one list, a
// merge) and through the dispatcher, and read whole by the file manager. A load that fails must leave
// the component exactly as it was; a file the manager read must write again and read back to the same
// bytes. The first byte chooses the paths. The seeds are files the manager writes itself.

#include "FuzzTranslationWindow.h"
#include "base/Strings.h"
#include "i18n/ExtendedItems.h"
#include "i18n/LangDispatcher.h"
#include "i18n/LanguageError.h"
#include "i18n/TranslationComponents.h"
#include "i18n/TrbFileManager.h"
#include "ui/ComponentOwner.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void WriteSeeds(const QString& directory)
{
    FuzzWindow window(false);
    TTRBFileManager manager;
    TStringList fixed({"English"});
    manager.SetFixedLanguages(fixed);
    manager.Add(window.lang);
    manager.CommentsFileName = QStringLiteral("notes.txt");
    const QByteArray bytes = manager.SaveToBytes();
    int n = 0;
    for (const char options : {'\x00', '\x01', '\x02', '\x03', '\x04'}) {
        QFile file(QDir(directory).filePath(QStringLiteral("seed-%1").arg(++n)));
        if (!file.exists() && file.open(QIODevice::WriteOnly))
            file.write(options + bytes);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    if (const QString corpus = CorpusDirectory(*argc, *argv); !corpus.isEmpty())
        WriteSeeds(corpus);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const uint8_t options = data[0];
    QByteArray bytes(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("file.trb"));
    if (QFile file(path); file.open(QIODevice::WriteOnly))
        file.write(bytes);
    FuzzWindow window(false);
    TtrCustomLang& lang = *window.lang;
    const QStringList before = LoadableState(lang);
    bool failed = false;
    try {
        switch (options % 5) {
        case 0:
            lang.LoadAllFromBinaryFile(path);
            break;
        case 1:
            lang.LoadPropFromBinaryFile(TStringsType::stStrings, path);
            break;
        case 2:
            failed = !lang.MergeAllFromFile(path);
            break;
        case 3: {
            // Linking gives the component the dispatcher's languages: the state to keep is the linked one.
            TtrLangDispatcher dispatcher(nullptr);
            TStringList names({"English", "Russian"});
            dispatcher.SetLangNames(&names);
            lang.SetLangDispatcher(&dispatcher);
            const QStringList linked = LoadableState(lang);
            QBuffer stream(&bytes);
            stream.open(QIODevice::ReadOnly);
            if (!dispatcher.LoadAllFromStream(stream))
                Check(LoadableState(lang) == linked);
            Check(dispatcher.ActiveLanguage() >= 1 && dispatcher.ActiveLanguage() <= dispatcher.NumOfLanguages());
            lang.SetLangDispatcher(nullptr);
            break;
        }
        default: {
            const auto manager = TTRBFileManager::CreateByName(path);
            const QByteArray written = manager->SaveToBytes();
            QBuffer stream;
            stream.setData(written);
            stream.open(QIODevice::ReadOnly);
            TTRBFileManager again;
            again.LoadDirectory(stream);
            Check(again.SaveToBytes() == written);
            break;
        }
        }
    } catch (const ELanguageError&) {
        failed = true;
    }
    Check(lang.ActiveLanguage() >= 1 && lang.ActiveLanguage() <= lang.NumOfLanguages());
    if (failed)
        Check(LoadableState(lang) == before);
    else
        lang.GetText(QStringLiteral("IDS_1"));
    return 0;
}
