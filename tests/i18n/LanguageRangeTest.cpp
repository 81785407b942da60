// A translation file of fewer languages than the component had brings the active, default and resource
// languages back within its languages: language 1 takes the place of one the file does not have.

#include "FileTestWindows.h"
#include "support/PrintQt.h"
#include "ui/Published.h"

#include <QBuffer>

#include <gtest/gtest.h>

TEST(LanguageRange, AFileOfFewerLanguagesBringsEveryLanguageNumberWithinThem)
{
    const struct {
        const char* what;
        QByteArray names;
        int kept; // the number each of the three has after the load
    } cases[] = {
        {"one language", "Language_1=A\r\n", 1},
        {"as many, the last one in use", "Language_1=A\r\nLanguage_2=B\r\n", 2},
        {"three languages", "Language_1=A\r\nLanguage_2=B\r\nLanguage_3=C\r\n", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SettingsWindow w;
        w.lang->SetActiveLanguage(2);
        w.lang->SetDefaultLanguage(2);
        ASSERT_TRUE(rtti::writeInteger(w.lang, "ResourceLanguageIndex", 2));
        QByteArray bytes = "[Language names - for internal use only!]\r\n" + c.names +
                           "[Strings]\r\nTSettingsFrm.A=x~!@#y~!@#z~!@#\r\n";
        QBuffer stream(&bytes);
        stream.open(QIODevice::ReadOnly);
        ASSERT_EQ(w.lang->LoadFromStream(TStringsType::stStrings, &stream, true), 1);
        EXPECT_EQ(w.lang->ActiveLanguage(), c.kept);
        EXPECT_EQ(w.lang->DefaultLanguage(), c.kept);
        EXPECT_EQ(rtti::readInteger(w.lang, "ResourceLanguageIndex"), c.kept);
    }
}
