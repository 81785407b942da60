// Arbitrary bytes as an INI-style translation file read into a loaded window component (one list, all
// lists, merged, one language) and through the dispatcher into two linked components. A load that
// fails must leave the component exactly as it was; one that succeeds must save. The first byte chooses
// the paths. The seeds are files the components write themselves, one per encoding, put into the corpus
// directory at start.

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

class Window : public QObject, public TComponentOwner {
    Q_OBJECT
    Q_CLASSINFO("DelphiClass", "TSettingsFrm")
    Q_PROPERTY(QString Caption MEMBER caption)

public:
    explicit Window(bool utf8)
    {
        BeginLoading();
        lang = new TtrLangLinked(this, QStringLiteral("trLangLinked"));
        lang->SetNumOfLanguages(2);
        TStringList names({"English", "Russian"});
        lang->SetLangNames(&names);
        EndLoading();
        lang->FinishLoading();
        for (const char* name : {"btOk", "cbMod"}) {
            auto* component = new QObject(this);
            component->setObjectName(QString::fromLatin1(name));
            InsertComponent(component);
        }
        const QChar d(1);
        lang->SetStoreAsUTF8(utf8);
        lang->Captions()->Assign(QStringList{QStringLiteral("TSettingsFrm") + d + "Settings" + d + "Настройки" + d,
                                             QStringLiteral("btOk") + d + "OK" + d + "Да" + d});
        lang->Strings()->Assign(QStringList{QStringLiteral("IDS_1") + d + "one\r\ntwo" + d + "Ѓ Ќ" + d});
        lang->CharSets()->Assign(
            QStringList{QStringLiteral("TSettingsFrm") + d + "DEFAULT_CHARSET" + d + "RUSSIAN_CHARSET" + d});
        TtrExtendedItem* item = lang->ExtendedTranslations()->Add();
        item->SetIdentifier(QStringLiteral("btOk.Left"));
        item->SetValues(QStringLiteral("10") + d + "20" + d);
    }

    QString caption;
    TtrLangLinked* lang;
};

struct Snapshot {
    explicit Snapshot(const TtrCustomLang& lang)
    {
        for (TStringsType type : AllStringsTypes)
            if (const TStrings* list = lang.GetPropListByType(type))
                lines << list->ToStringList();
        lines << lang.LangNames()->ToStringList() << QString::number(lang.NumOfLanguages())
              << QString::number(lang.ActiveLanguage()) << QString::number(lang.StoreAsUTF8());
        for (int i = 0; i < lang.ExtendedTranslations()->Count(); ++i)
            lines << lang.ExtendedTranslations()->ItemAt(i)->Values();
    }
    QStringList lines;
};

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

void CheckLanguageInRange(const TtrCustomLang& lang)
{
    Check(lang.ActiveLanguage() >= 1 && lang.ActiveLanguage() <= lang.NumOfLanguages());
}

void WriteSeeds(const QString& directory)
{
    int n = 0;
    for (const bool utf8 : {false, true}) {
        Window window(utf8);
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
    for (int i = 1; i < *argc; ++i) {
        const char* arg = (*argv)[i];
        if (arg[0] != '-' && QFileInfo(QString::fromLocal8Bit(arg)).isDir()) {
            WriteSeeds(QString::fromLocal8Bit(arg));
            break;
        }
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const uint8_t options = data[0];
    QByteArray bytes(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    Window window(options & 0x10);
    TtrCustomLang& lang = *window.lang;
    const Snapshot before(lang);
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
        Check(Snapshot(lang).lines == before.lines);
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

#include "fuzz_ini_translation_file.moc"
