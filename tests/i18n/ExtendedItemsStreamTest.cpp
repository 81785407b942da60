// The extended items read from a stream the caller opened: the window's items replace or join its own,
// and a text that cannot be read (no stream, a delimiter that cannot separate texts) is reported and
// changes nothing.

#include "FileTestWindows.h"

#include "i18n/ExtendedItems.h"

#include <QBuffer>

#include <gtest/gtest.h>

namespace {

// Lists each extended item as identifier=values in list order, so that a case can compare the
// whole list at once.
QStringList Items(const TtrCustomLang& lang)
{
    QStringList items;
    for (int i = 0; i < lang.ExtendedTranslations()->Count(); ++i) {
        const TtrExtendedItem* item = lang.ExtendedTranslations()->ItemAt(i);
        items << item->Identifier() + u'=' + item->Values();
    }
    return items;
}

TEST(ExtendedItemsStream, TheWindowsItemsAreReadFromAStream)
{
    // Items of two windows: only the TSettingsFrm line is read, without its window prefix, and its
    // texts are split on "~!@#" into U+0001-ended fields.
    const QByteArray good = "\xEF\xBB\xBF[Extended]\r\nTSettingsFrm.btOk.Left=10~!@#20~!@#\r\n"
                            "TCalcFrm.btOk.Left=1~!@#2~!@#\r\n";
    // The empty Delimiter option cannot separate texts, so a load of this text fails.
    const QByteArray noDelimiter = "\xEF\xBB\xBF[Extended]\r\nTSettingsFrm.btOk.Left=10|20|\r\n"
                                   "[OPTIONS]\r\nDelimiter=\r\n";
    const QString own = QStringLiteral("cbMod.Left=5") + QChar(1) + QStringLiteral("6") + QChar(1);
    const QString read = QStringLiteral("btOk.Left=10") + QChar(1) + QStringLiteral("20") + QChar(1);
    const struct {
        const char* what;
        const QByteArray* bytes;
        bool canRewrite;
        bool loaded;
        QStringList items;
    } cases[] = {
        {"replacing", &good, true, true, {read}},
        {"joining", &good, false, true, {own, read}},
        {"a delimiter that cannot separate texts", &noDelimiter, true, false, {own}},
        {"no stream", nullptr, true, false, {own}},
    };
    for (const auto& c : cases) {
        SettingsWindow w;
        TtrExtendedItem* item = w.lang->ExtendedTranslations()->Add();
        item->SetIdentifier(QStringLiteral("cbMod.Left"));
        item->SetValues(Entry({"5", "6"}));
        QByteArray bytes = c.bytes ? *c.bytes : QByteArray();
        QBuffer stream(&bytes);
        stream.open(QIODevice::ReadOnly);
        // Rewriting replaces the own cbMod item, while joining appends the read item after it. A
        // failed load, or one with no stream, keeps the own item alone.
        EXPECT_EQ(w.lang->LoadExtendedFromStream(c.bytes ? &stream : nullptr, c.canRewrite), c.loaded) << c.what;
        EXPECT_EQ(Items(*w.lang), c.items) << c.what;
    }
}

} // namespace
