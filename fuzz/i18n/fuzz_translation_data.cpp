// Arbitrary bytes as a window's stored translation data: read them into each component class, with and
// without UTF-8, as an inherited window and into a window with an owner class name; what was read must
// write and read back to the same bytes.

#include "i18n/TranslationComponents.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

template <class Lang> void readAndRoundTrip(const QByteArray& bytes, uint8_t options)
{
    Lang lang(nullptr);
    lang.SetNumOfLanguages(1 + options % 3);
    lang.SetStoreAsUTF8(options & 0x4);
    lang.SetIsInheritedOwner(options & 0x8);
    if (options & 0x10)
        lang.SetLangDelim(9);
    lang.ReadTranslationData(bytes);
    lang.GetTextOrDefault(QStringLiteral("IDS_1"));
    lang.GetTextFrom(lang.OtherStrings(), QStringLiteral("a"), true);

    const QByteArray written = lang.WriteTranslationData();
    Lang copy(nullptr);
    copy.SetNumOfLanguages(lang.NumOfLanguages());
    if (options & 0x10)
        copy.SetLangDelim(9);
    copy.ReadTranslationData(written);
    if (copy.WriteTranslationData() != written)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const uint8_t options = data[0];
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    if (options & 0x20)
        readAndRoundTrip<TtrLang>(bytes, options);
    else
        readAndRoundTrip<TtrLangLinked>(bytes, options);
    return 0;
}
