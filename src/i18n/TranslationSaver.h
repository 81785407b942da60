#pragma once
// A translation component's translations written into translation files: the INI-style text (one list,
// every list with the extended items, or the extended items alone; into a stream, a file, or a text that
// several windows share) and the binary kind. A save changes this window's part and keeps the other
// windows'. Saves raise ELanguageError: a refused delimiter, a text holding it or not fitting its code page,
// a component without an owner window, a binary file's name, a shared file in another encoding, a failed
// write.

#include "i18n/StringsType.h"

#include <QByteArray>
#include <QList>
#include <QString>

class QIODevice;
class TtrCustomLang;
class TtrTranslationIniFile;

class TtrTranslationSaver {
public:
    explicit TtrTranslationSaver(TtrCustomLang& lang) : m_lang(lang) {}

    // Merges the list into the translation text of the stream, which it replaces (with the component's
    // DoNotEmptyStream, the new text follows the text it read); the list's entry count, -1 without it.
    int SaveList(TStringsType type, QIODevice& stream, const QString& delimiter);
    // Merges the extended items into the translation text of the stream, which it replaces.
    void SaveExtended(QIODevice& stream, const QString& delimiter);
    // The whole translation text of this window, written at the stream's position.
    void SaveAll(QIODevice& stream, const QString& delimiter);
    // Each file save reads the file, changes this window's part and replaces the file atomically, once.
    int SaveListFile(TStringsType type, const QString& fileName, const QString& delimiter);
    void SaveAllFile(const QString& fileName, const QString& delimiter);
    void SaveExtendedFile(const QString& fileName, const QString& delimiter);
    // Every list and the extended items into a text that other windows' parts share.
    void SaveAllInto(TtrTranslationIniFile& file, const QString& delimiter);
    // Rewrites the binary file with this window's component in it, keeping the other windows'.
    void SaveBinaryFile(const QString& fileName);

private:
    // The types of the lists the component has.
    QList<TStringsType> listTypes() const;
    // Writes the lists of those types, and the extended items, into the file's text.
    void saveInto(TtrTranslationIniFile& file, const QList<TStringsType>& types, bool extended,
                  const QString& delimiter);
    QByteArray saveBytes(const QByteArray& existing, const QList<TStringsType>& types, bool extended,
                         const QString& delimiter);
    void saveFile(const QString& fileName, const QList<TStringsType>& types, bool extended, const QString& delimiter);

    TtrCustomLang& m_lang;
};

namespace i18n {
// The bytes of the INI-style translation file that a save changes: none when it does not exist.
// ELanguageError for a binary file's name and for a file that cannot be read.
QByteArray ReadFileBeforeSave(const QString& fileName);
// Replaces the file atomically; ELanguageError when it cannot.
void WriteTranslationFile(const QString& fileName, const QByteArray& bytes);
} // namespace i18n
