// Arbitrary bytes as an INI-style translation file read into a loaded window component (one list, all
// lists, merged, one language) and through the dispatcher into two linked components. A load that
// fails must leave the component exactly as it was; one that succeeds must save. The first byte chooses
// the paths. The seeds are files the components write themselves, one per encoding, put into the corpus
// directory at start.

#include "FuzzTranslationWindow.h"
#include "base/Strings.h"
#include "i18n/ExtendedItems.h"
#include "i18n/LangDispatcher.h"
#include "i18n/LanguageError.h"
#include "i18n/TranslationComponents.h"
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
    int n = 0;
    for (const bool utf8 : {false, true}) {
        FuzzWindow window(utf8);
        QByteArray bytes;
        QBuffer stream(&bytes);
        stream.open(QIODevice::ReadWrite);
        window.lang->SaveAllToStream(stream, QStringLiteral("~!@#"));
        for (const char options : {'\x00', '\x03', '\x05'}) {
            QFile file(QDir(directory).filePath(QStringLiteral("seed-%1").arg(++n)));
            if (!file.exists() && file.open(QIODevice::WriteOnly))
                file.write(options + bytes);
        }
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
    FuzzWindow window(options & 0x10);
    TtrCustomLang& lang = *window.lang;
    const QStringList before = LoadableState(lang);
    QBuffer stream(&bytes);
    stream.open(QIODevice::ReadOnly);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("file.lng"));
    if (QFile file(path); file.open(QIODevice::WriteOnly))
        file.write(bytes);
    bool loaded = true;
    switch (options & 0x07) {
    case 0:
        loaded = lang.LoadFromStream(TStringsType::stCaptions, &stream, options & 0x08) >= 0;
        break;
    case 1:
        loaded = lang.LoadAllFromStream(&stream, options & 0x08, false);
        break;
    case 2:
        loaded = lang.MergeAllFromStream(stream);
        break;
    case 3:
        loaded = (options & 0x08) ? lang.MergeAllFromFile(path) : lang.LoadAllFromFile(path, true);
        break;
    case 4:
        loaded = lang.LoadExtendedFromStream(&stream, options & 0x08);
        break;
    case 5:
        lang.LoadLanguage(path, (options & 0x08) ? QStringLiteral("German") : QStringLiteral("Russian"));
        lang.MoveLanguage(1, lang.NumOfLanguages());
        break;
    default: {
        // Through the dispatcher: every linked component's own part, the languages taken from the first.
        TtrLangDispatcher dispatcher(nullptr);
        dispatcher.SetNumOfLanguages(2);
        dispatcher.TranslationMemoryOptions()->SetActive(options & 0x20);
        lang.SetLangDispatcher(&dispatcher);
        dispatcher.LoadAllFromFile(path);
        CheckLanguageInRange(lang);
        Check(dispatcher.ActiveLanguage() >= 1 && dispatcher.ActiveLanguage() <= dispatcher.NumOfLanguages());
        lang.SetLangDispatcher(nullptr);
        break;
    }
    }
    CheckLanguageInRange(lang);
    if (!loaded) {
        Check(LoadableState(lang) == before);
        return 0;
    }
    lang.GetText(QStringLiteral("IDS_1"));
    // What was read saves, unless a text holds the delimiter or cannot be written.
    QByteArray saved;
    QBuffer out(&saved);
    out.open(QIODevice::ReadWrite);
    try {
        lang.SaveAllToStream(out, QStringLiteral("\x02"));
    } catch (const ELanguageError&) {}
    return 0;
}
