// Arbitrary bytes as an INI-style translation file read into a loaded window component (one list, all
// lists, merged, one language) and through the dispatcher into two linked components. A load that
// fails must leave the component exactly as it was. What a load that succeeds gives must save (as UTF-8,
// with a delimiter none of its texts holds, so that every text can be written) and read back into a
// fresh window to the same texts; a save that throws is a finding too. The first byte chooses the
// paths. The seeds are files the components write themselves, one per encoding, small and of tens of
// kilobytes, put into the corpus directory at start; the campaign runs with -len_control=0
// (fuzz/i18n/CMakeLists.txt), so that long inputs come from the start.

#include "FuzzTranslationWindow.h"
#include "base/Strings.h"
#include "i18n/EntryFields.h"
#include "i18n/ExtendedItems.h"
#include "i18n/LangDispatcher.h"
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
#include <map>
#include <utility>

namespace {

void WriteSeeds(const QString& directory)
{
    int n = 0;
    for (const int strings : {0, 600}) {
        for (const bool utf8 : {false, true}) {
            FuzzWindow window(utf8);
            // Besides the window's own, a file of tens of kilobytes: hundreds of strings, some of several lines.
            QStringList more = window.lang->Strings()->ToStringList();
            const QChar d(1);
            for (int i = 2; i <= strings; ++i)
                more << QStringLiteral("IDS_%1").arg(i) + d + QStringLiteral("Reading %1 of the channel").arg(i) +
                            (i % 5 ? QString() : QStringLiteral("\r\nsecond line")) + d +
                            QStringLiteral("Показание %1 канала").arg(i) + d;
            window.lang->Strings()->Assign(more);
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
}

// Entries as a file keeps them: one per key, keys equal but for case being one key, in key order; the
// key spelt as it came first, with the texts of the entry that came last.
class FileEntries {
public:
    void Add(const QString& key, const QString& texts)
    {
        auto [at, added] = m_entries.try_emplace(key.toCaseFolded(), key, texts);
        if (!added)
            at->second.second = texts;
    }
    // Without the entries whose texts are all empty when `skipEmpty`.
    QStringList Lines(QChar d, bool skipEmpty) const
    {
        QStringList lines;
        for (const auto& [folded, entry] : m_entries)
            if (!skipEmpty || entry.second.size() > entry.second.count(d))
                lines << entry.first + d + entry.second;
        return lines;
    }

private:
    std::map<QString, std::pair<QString, QString>> m_entries;
};

// The component's texts as a file holds them: per list, each entry's key and its texts in languages 1 to
// N (an entry without any text carries nothing: a component that skips empty entries drops it as it
// reads it, whether the file gives it fields or not); the language names (a missing one is written as
// "Language N<n>"); each extended item's values in languages 1 to N.
QStringList Texts(const TtrCustomLang& lang)
{
    const QChar d = lang.Delim();
    const int languages = lang.NumOfLanguages();
    const auto fields = [&](const QString& entry) {
        const i18n::EntryFields split(entry, d);
        QString texts;
        for (int n = 1; n <= languages; ++n) {
            texts += split.View(n);
            texts += d;
        }
        return texts;
    };
    QStringList texts;
    for (TStringsType type : AllStringsTypes) {
        const TStrings* list = lang.GetPropListByType(type);
        if (!list)
            continue;
        FileEntries entries;
        for (int i = 0; i < list->Count(); ++i) {
            const QString entry = list->Get(i);
            entries.Add(i18n::ExtractLangField(entry, d, 0), fields(entry));
        }
        texts << StringsTypeName(type) << entries.Lines(d, true);
    }
    for (int n = 1; n <= languages; ++n) {
        const QString name = n <= lang.LangNames()->Count() ? lang.LangNames()->Get(n - 1) : QString();
        texts << (name.isEmpty() ? QStringLiteral("Language N%1").arg(n) : name);
    }
    FileEntries items;
    for (int i = 0; i < lang.ExtendedTranslations()->Count(); ++i) {
        const TtrExtendedItem* item = lang.ExtendedTranslations()->ItemAt(i);
        items.Add(item->Identifier(), fields(QString(d) + item->Values()));
    }
    return texts << items.Lines(d, false);
}

// A file delimiter that none of the component's texts holds.
QString UnusedDelimiter(const TtrCustomLang& lang)
{
    const QString all = LoadableState(lang).join(QChar(0));
    QString delimiter = QStringLiteral("~!@#");
    for (int n = 0; all.contains(delimiter); ++n)
        delimiter = QStringLiteral("~%1~").arg(n);
    return delimiter;
}

// What was loaded saves and reads back into a fresh window to the same texts.
void CheckSavesAndReadsBack(TtrCustomLang& lang)
{
    lang.SetStoreAsUTF8(true);
    QByteArray saved;
    QBuffer out(&saved);
    out.open(QIODevice::WriteOnly);
    lang.SaveAllToStream(out, UnusedDelimiter(lang));

    FuzzWindow again(true);
    QBuffer in(&saved);
    in.open(QIODevice::ReadOnly);
    Check(again.lang->LoadAllFromStream(&in, true, false));
    Check(Texts(*again.lang) == Texts(lang));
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
    CheckSavesAndReadsBack(lang);
    return 0;
}
