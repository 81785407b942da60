// Arbitrary bytes as a window's stored extended items and as one item's stored values: whatever was
// read must write and read back to the same items and values.

#include "i18n/ExtendedItems.h"
#include "i18n/TranslationComponents.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    TtrLangLinked lang(nullptr);
    ReadStoredExtendedItems(*lang.ExtendedTranslations(), bytes);
    const QByteArray written = WriteStoredExtendedItems(*lang.ExtendedTranslations());
    TtrLangLinked copy(nullptr);
    ReadStoredExtendedItems(*copy.ExtendedTranslations(), written);
    if (WriteStoredExtendedItems(*copy.ExtendedTranslations()) != written)
        std::abort();

    TtrExtendedItem* item = lang.ExtendedTranslations()->Add();
    item->ReadValuesEx(bytes);
    const QString values = item->Values();
    TtrExtendedItem* again = lang.ExtendedTranslations()->Add();
    again->ReadValuesEx(item->WriteValuesEx());
    if (again->Values() != values)
        std::abort();
    for (int n = 0; n < 4; ++n)
        item->LanguageValue(n, QChar(1));
    return 0;
}
