// Every key of every window's stored translation data names a component and a property the window has:
// a key that names nothing would leave its text unshown in every language, and nobody would notice.

#include "WindowFixture.h"

#include "calc/CalculatorShells.h"
#include "calc/CalculatorWindows.h"
#include "i18n/ExtendedItems.h"
#include "i18n/LangDispatcher.h"
#include "i18n/StoredTranslation.h"
#include "i18n/StringsType.h"
#include "i18n/TranslationComponents.h"
#include "mainwin/SettingsForm.h"
#include "support/PrintQt.h"
#include "ui/Published.h"

#include <QCoreApplication>
#include <QFile>
#include <QMap>

namespace {

// The property a list sets when its key names only a component.
QString DefaultProperty(TStringsType type)
{
    switch (type) {
    case TStringsType::stCaptions:
        return QStringLiteral("Caption");
    case TStringsType::stHints:
        return QStringLiteral("Hint");
    case TStringsType::stFonts:
    case TStringsType::stCharSets:
        return QStringLiteral("Font");
    default:
        return QString();
    }
}

// The lists of a window's stored data as stored (the window prunes entries of missing components when it
// applies a language, so its live lists cannot show them): list name to keys.
QMap<QString, QStringList> StoredKeys(const QString& windowClass)
{
    QFile file(StoredTranslationResource(windowClass));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    const QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2);
    QMap<QString, QStringList> lists;
    QString current;
    for (const QString& line : text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
        if (line.startsWith(QStringLiteral("st")) && line.endsWith(QStringLiteral("_Unicode")) &&
            !line.contains(QChar(1)))
            current = line.chopped(8);
        else
            lists[current] << line.section(QChar(1), 0, 0);
    }
    return lists;
}

// "<window>: <key>" for each key of the lists that name components (the window's own entry left out)
// that names no component or no property of the live window.
QStringList UnknownKeys(const TtrCustomLang& lang)
{
    const QMap<QString, TStringsType> lists = {{QStringLiteral("stCaptions"), TStringsType::stCaptions},
                                               {QStringLiteral("stHints"), TStringsType::stHints},
                                               {QStringLiteral("stDisplayLabels"), TStringsType::stDisplayLabels},
                                               {QStringLiteral("stFonts"), TStringsType::stFonts},
                                               {QStringLiteral("stMultiLines"), TStringsType::stMultiLines},
                                               {QStringLiteral("stOtherStrings"), TStringsType::stOtherStrings},
                                               {QStringLiteral("stCharSets"), TStringsType::stCharSets}};
    QStringList unknown;
    const QMap<QString, QStringList> stored = StoredKeys(lang.GetOwnerClassName());
    for (auto list = stored.begin(); list != stored.end(); ++list) {
        if (!lists.contains(list.key()))
            continue;
        for (const QString& key : list.value()) {
            if (key == lang.GetOwnerClassName())
                continue;
            const QString path = key.contains(u'.') ? key : key + u'.' + DefaultProperty(lists[list.key()]);
            const QObject* object = lang.GetObjByPath(path);
            if (!object || !rtti::findProp(object, path.section(u'.', -1)))
                unknown << lang.GetOwnerClassName() + QStringLiteral(": ") + key;
        }
    }
    return unknown;
}

TEST_F(MainWindowTest, EveryStoredKeyNamesAComponentAndAProperty)
{
    Open();
    auto* settings = new TSettingsFrm(window.get());
    window->SetCalculators(CreateCalculatorWindows(*window, window.get()));
    QStringList unknown = UnknownKeys(*window->trLang_MainFrm);
    unknown << UnknownKeys(*settings->trLangLinked);
    const TCalculatorWindows& calculators = window->Calculators();
    for (int tag = 0; tag < 4; ++tag)
        unknown << UnknownKeys(*calculators.ByTag(tag)->trLangLinked);
    unknown.removeDuplicates();
    unknown.sort();
    EXPECT_EQ(unknown.join(u'\n').toStdString(), "");
}

} // namespace

namespace {

// The stored extended items move and size controls per language (a longer Russian label pushes its edit
// to the right); each must reach its control, and the window's layout must not put the control back.
TEST_F(MainWindowTest, EveryExtendedItemSetsItsControlInEachLanguage)
{
    Open();
    auto* settings = new TSettingsFrm(window.get());
    window->SetCalculators(CreateCalculatorWindows(*window, window.get()));
    QList<QWidget*> windows = {settings};
    QList<TtrCustomLang*> langs = {settings->trLangLinked};
    for (int tag = 0; tag < 4; ++tag) {
        windows << window->Calculators().ByTag(tag);
        langs << window->Calculators().ByTag(tag)->trLangLinked;
    }
    int items = 0;
    for (int language : {2, 1}) {
        window->trLangDispatcher->SetActiveLanguage(language);
        for (QWidget* shown : windows)
            shown->show();
        QCoreApplication::processEvents();
        for (const TtrCustomLang* lang : langs) {
            for (int k = 0; k < lang->ExtendedTranslations()->Count(); ++k) {
                const TtrExtendedItem* item = lang->ExtendedTranslations()->ItemAt(k);
                const QString path = item->Identifier();
                SCOPED_TRACE(lang->GetOwnerClassName().toStdString() + " " + path.toStdString());
                ASSERT_NE(lang->GetPropTypeByPath(path), rtti::TypeKind::tkUnknown);
                EXPECT_EQ(lang->GetPropValueByPath(path), item->Values().split(QChar(1)).value(language - 1))
                    << "language " << language;
                ++items;
            }
        }
        for (QWidget* shown : windows)
            shown->hide();
    }
    EXPECT_EQ(items, 2 * 11);
}

} // namespace
