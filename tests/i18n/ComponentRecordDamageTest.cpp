// A component's stored record as a hostile or damaged file may give it: every damage the reader checks is
// refused with an error that names it, before a component is handed back.

#include "FileTestWindows.h"

#include "i18n/ComponentStream.h"
#include "i18n/ExtendedItems.h"
#include "i18n/LanguageError.h"

#include <gtest/gtest.h>

namespace {

// A record of a window's component with one extended item, so that every kind of value is stored, and with
// the settings stored only when they differ from their defaults.
QByteArray GoodRecord()
{
    SettingsWindow w;
    w.lang->SetTranslateType(TTranslateType::ttGetDefault);
    w.lang->SetOptions(TtrLangOption::loUseExtUDStrings);
    TtrExtendedItem* item = w.lang->ExtendedTranslations()->Add();
    item->SetIdentifier(QStringLiteral("btOk.Left"));
    return i18n::WriteComponentStream(*w.lang);
}

// Where the value type of a stored property is: after its length byte and its name.
qsizetype TypeOf(const QByteArray& record, const char* name)
{
    const QByteArray n(name);
    const qsizetype at = record.indexOf(char(n.size()) + n);
    return at < 0 ? -1 : at + 1 + n.size();
}

QByteArray Patched(QByteArray record, qsizetype at, const char* hex)
{
    const QByteArray bytes = QByteArray::fromHex(hex);
    if (at >= 0)
        record.replace(at, bytes.size(), bytes);
    return record;
}

QByteArray Renamed(QByteArray record, const char* from, const char* to)
{
    return record.replace(char(qstrlen(from)) + QByteArray(from), char(qstrlen(to)) + QByteArray(to));
}

TEST(ComponentRecord, DamagedRecordsAreRefusedByWhatIsWrong)
{
    const QByteArray good = GoodRecord();
    ASSERT_NO_THROW(i18n::ReadComponentStream(good, 0));
    const struct {
        const char* what;
        QByteArray bytes;
        const char* message;
    } cases[] = {
        {"no mark", Patched(good, 0, "54524332"), "no component record"},
        {"a text of an odd length", Patched(good, TypeOf(good, "Language") + 1, "01000000"), "odd number of bytes"},
        {"a Boolean that is neither", Patched(good, TypeOf(good, "StoreAsUTF8") + 1, "02"), "a Boolean of value 2"},
        {"a list longer than the bytes", Patched(good, TypeOf(good, "LangNames") + 1, "ffffff0f"), "a list of"},
        {"a collection longer than the bytes", Patched(good, TypeOf(good, "ExtendedTranslations") + 1, "ffffff0f"),
         "a collection of"},
        {"a property stored twice", Renamed(good, "LangDelim", "LangNames"), "stored twice"},
        {"an empty list stored as a number", Patched(good, TypeOf(good, "FixedLanguages"), "01"), "another type"},
        {"an unknown property", Renamed(good, "UseTaskMsgDlg", "UseTaskMsgDlx"), "unknown property UseTaskMsgDlx"},
        {"a message dialog setting of another class", Renamed(good, "StoreAsUTF8", "NeedAllDlgs"),
         "unknown property NeedAllDlgs"},
        {"an unknown item property", Renamed(good, "Identifier", "Identifiez"), "unknown item property"},
        {"a third way to translate", Patched(good, TypeOf(good, "TranslateType") + 1, "02000000"),
         "TranslateType of value 2"},
        {"an unknown option", Patched(good, TypeOf(good, "Options") + 1, "05000000"), "Options of value 5"},
    };
    for (const auto& c : cases) {
        ASSERT_NE(c.bytes, good) << c.what << ": the damage was not made";
        try {
            i18n::ReadComponentStream(c.bytes, 0);
            ADD_FAILURE() << c.what << ": no error";
        } catch (const ELanguageError& e) {
            EXPECT_TRUE(e.Message().contains(QLatin1String(c.message))) << c.what << ": " << e.Message().toStdString();
        }
    }
}

TEST(ComponentRecord, ANameTooLongToStoreIsRefused)
{
    SettingsWindow w;
    w.lang->setObjectName(QString(0x10000, u'n'));
    EXPECT_THROW(i18n::WriteComponentStream(*w.lang), ELanguageError);
}

// A record whose language is none of its names adds it, unless the names are already as many as a record
// may hold.
TEST(ComponentRecord, ALanguageBeyondTheMostLanguagesIsRefused)
{
    for (const int languages : {999, 1000}) {
        SettingsWindow w;
        w.lang->SetNumOfLanguages(languages);
        QByteArray record = i18n::WriteComponentStream(*w.lang);
        // "English" as the language becomes "Englisx", a name the list lacks.
        const qsizetype text = TypeOf(record, "Language") + 1 + 4;
        ASSERT_EQ(record.mid(text, 14), QByteArray("E\0n\0g\0l\0i\0s\0h\0", 14));
        record[text + 12] = 'x';
        if (languages < 1000) {
            const auto read = i18n::ReadComponentStream(record, 0);
            EXPECT_EQ(read->NumOfLanguages(), languages + 1);
            EXPECT_EQ(read->Language(), QStringLiteral("Englisx"));
        } else {
            EXPECT_THROW(i18n::ReadComponentStream(record, 0), ELanguageError);
        }
    }
}

} // namespace
