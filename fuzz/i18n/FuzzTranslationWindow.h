#pragma once
// A window stand-in for the translation file fuzz targets: an owner with a window class name, a caption,
// a font (so that its own font and charset entries are kept, as a window's are) and a few named
// components, and its loaded two-language component with texts in every kind of list
// the files carry (an extended item among them); what a load may change, to compare; and the corpus
// directory named on the command line, where the seeds go.

#include "base/Strings.h"
#include "i18n/ExtendedItems.h"
#include "i18n/TranslationComponents.h"
#include "ui/ComponentOwner.h"
#include "ui/Font.h"

#include <QFileInfo>
#include <QObject>
#include <QString>
#include <QStringList>

#include <cstdlib>

class FuzzWindow : public QObject, public TComponentOwner {
    Q_OBJECT
    Q_CLASSINFO("DelphiClass", "TSettingsFrm")
    Q_PROPERTY(QString Caption MEMBER caption)
    Q_PROPERTY(TFont* Font MEMBER font)

public:
    explicit FuzzWindow(bool utf8)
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
    TFont* font = new TFont(this);
    TtrLangLinked* lang;
};

// Everything a load may change.
inline QStringList LoadableState(const TtrCustomLang& lang)
{
    QStringList lines;
    for (TStringsType type : AllStringsTypes)
        if (const TStrings* list = lang.GetPropListByType(type))
            lines << list->ToStringList();
    lines << lang.LangNames()->ToStringList() << QString::number(lang.NumOfLanguages())
          << QString::number(lang.ActiveLanguage()) << QString::number(lang.StoreAsUTF8());
    for (int i = 0; i < lang.ExtendedTranslations()->Count(); ++i)
        lines << lang.ExtendedTranslations()->ItemAt(i)->Values();
    return lines;
}

inline void Check(bool condition)
{
    if (!condition)
        std::abort();
}

inline void CheckLanguageInRange(const TtrCustomLang& lang)
{
    Check(lang.ActiveLanguage() >= 1 && lang.ActiveLanguage() <= lang.NumOfLanguages());
}

// The first directory on the command line: the corpus. Empty when there is none.
inline QString CorpusDirectory(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (argv[i][0] != '-' && QFileInfo(QString::fromLocal8Bit(argv[i])).isDir())
            return QString::fromLocal8Bit(argv[i]);
    return {};
}
