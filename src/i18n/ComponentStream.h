#pragma once
// A translation component stored whole inside a binary translation file: a self-describing record of
// its class ("TtrLang" or "TtrLangLinked"), its name and its stored properties (settings, language
// names, the lists as the window's stored translation data, the extended items), each property named and
// typed. The dispatcher it links to is not stored.
//
// Layout (integers little-endian): "TRC1"; class name (16-bit byte count, ASCII); component name (16-bit
// byte count, UTF-8); 32-bit property count; per property its name (8-bit byte count, ASCII), a type byte
// and the value: 1 Integer (32 bits), 2 Boolean (one byte, 0 or 1), 3 String (32-bit byte count,
// UTF-16LE), 4 String list (32-bit count of strings), 5 Bytes (32-bit count), 6 Collection (32-bit item
// count, each item a 32-bit property count and its properties; items hold no collections).

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <memory>

class TtrCustomLang;

namespace i18n {

// ELanguageError when a name or text is too long for the layout. Against an ancestor (the component of the
// stored window that lang's window derives from) the lists are written only when they differ from the
// ancestor's, and an extended item's values only when they differ from those of the ancestor's item at the
// same place (TranslationDataDiffers, HasValuesExData): what is left out is the ancestor's.
QByteArray WriteComponentStream(const TtrCustomLang& lang, const TtrCustomLang* ancestor = nullptr);

// A new component of the stored class, without owner, with the stored properties. *end receives the
// offset after the record. ELanguageError, and nothing made, for anything that is not a well-formed
// record of one of the two classes with known properties of their types and values in range.
std::unique_ptr<TtrCustomLang> ReadComponentStream(QByteArrayView bytes, qsizetype offset, qsizetype* end = nullptr);
// A new component of that class without owner; none for another class.
std::unique_ptr<TtrCustomLang> CreateTranslationComponent(const QString& className);

} // namespace i18n
