#pragma once
// The INI-style translation file as the translation components read and write it: one section per list,
// one key per entry ("<WindowClass>.<entry key>"), the language texts each followed by the file
// delimiter, the language names and the options. The bytes are decoded as every translation file
// reader decodes them (TextDecoding.h); a file without a byte-order mark that is not said to be UTF-8
// holds each language's texts in that language's code page.

#include "i18n/MemIniFile.h"
#include "i18n/StringsType.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class QIODevice;

class TtrTranslationIniFile : public TtrMemIniFile {
public:
    TtrTranslationIniFile() : TtrMemIniFile(QString()) {}

    // Replaces the text by the decoded bytes: by byte-order mark, else as 8-bit text, and again as UTF-8
    // when "OPTIONS"/"IsUTF8File" reads true.
    void LoadTranslationBytes(const QByteArray& bytes);
    // The language texts are 8-bit text of their languages' code pages: no byte-order mark and not said
    // to be UTF-8. An empty text counts as 8-bit.
    bool EightBit() const { return m_eightBit; }
    // After a save: what the text now holds.
    void SetEightBit(bool eightBit) { m_eightBit = eightBit; }
    // No section holds a key.
    bool Empty() const;

    // The bytes to write: an empty first line, then the text image, every line followed by CR LF; UTF-8
    // after its byte-order mark, or the system ANSI code page. ELanguageError, naming the line, when a
    // character does not fit the ANSI code page.
    QByteArray TranslationBytes(bool utf8) const;

private:
    bool m_eightBit = true;
};

// A translation file parsed once for a batch of loads: while set, the single-list and extended-item
// loads read it instead of their stream.
extern TtrTranslationIniFile* SharedIniFile;

// Sets SharedIniFile for its own life when nobody has; the one who set it clears it.
class TSharedIniFileScope {
public:
    explicit TSharedIniFileScope(TtrTranslationIniFile& file);
    ~TSharedIniFileScope();
    TSharedIniFileScope(const TSharedIniFileScope&) = delete;
    TSharedIniFileScope& operator=(const TSharedIniFileScope&) = delete;

private:
    bool m_set = false;
};

namespace i18n {

// What a save writes into one section: the keys with their values, and whether the keys of the older
// form (the owner window's component name and ".") are removed from it.
struct SectionWrites {
    QString Section;
    std::vector<TMemIniEntry::Key> Values;
    bool DropOlderKeys = false;
};

inline const QString DefaultFileDelimiter = QStringLiteral("~!@#");
inline const QString OptionsSection = QStringLiteral("OPTIONS");
inline const QString LanguageNamesSection = QStringLiteral("Language names - for internal use only!");
inline const QString MisspeltLanguageNamesSection = QStringLiteral("Language names - for intenal use only!");
inline const QString ExtendedSection = QStringLiteral("Extended");
inline const QString TypeKindSuffix = QStringLiteral("_TypeKind");

// The key of an extended item's type kind ("<item key>_TypeKind"), in any letter case: a file's keys are
// one key in every case.
bool IsTypeKindKey(const QString& key);
// The file section of a list ("Multilines" for stMultiLines, "Dialogs", "Other"...).
QString TranslationSectionName(TStringsType type);
// The name's extension, upper-cased, is ".TRB": the binary translation file.
bool IsTRBFileName(const QString& fileName);
// ELanguageError for an empty delimiter or one holding CR, LF or NUL: it could not separate the texts.
void CheckFileDelimiter(const QString& delimiter);
// In the sections of collection items a key's "[" is written "-" and "]" "+", and read back.
bool KeysEscapeBrackets(TStringsType type);
QString EscapeKeyBrackets(QString key);
QString UnescapeKeyBrackets(QString key);
// "OPTIONS"/"Delimiter", "~!@#" when missing; checked.
QString FileDelimiter(const TtrMemIniFile& file);
// The names "Language_1", "Language_2"... up to the first missing or empty one; none when the section
// has no usable first name.
std::optional<QStringList> ReadLanguageNames(const TtrMemIniFile& file);
// The whole device from its start (a sequential device from where it is).
QByteArray ReadWholeDevice(QIODevice& device);
// Empties the device and writes the bytes from its start; false when it cannot.
bool ReplaceDeviceContent(QIODevice& device, const QByteArray& bytes);

} // namespace i18n
