/*
 * Loads and saves the INI-style text of TtrTranslationIniFile: the encoding is chosen on load and
 * the byte form on save. SharedIniFile is the file a batch of loads reads, and a scope object sets
 * and clears it. The i18n helpers name sections, check the delimiter, escape collection keys, read
 * options and language names, and read or replace a device's whole content.
 */
#include "i18n/TranslationIniFile.h"

#include "base/Strings.h"
#include "i18n/LanguageError.h"
#include "i18n/TextDecoding.h"

#include <QBuffer>
#include <QFileDevice>
#include <QFileInfo>

// Null unless a TSharedIniFileScope has set it. It points at a file owned by whoever created that
// scope.
TtrTranslationIniFile* SharedIniFile = nullptr;

TSharedIniFileScope::TSharedIniFileScope(TtrTranslationIniFile& file)
{
    // A scope created while another holds the pointer leaves it alone. With m_set false it does
    // not clear the pointer on destruction, so the outermost scope's file stays shared for the
    // whole batch.
    if (SharedIniFile)
        return;
    SharedIniFile = &file;
    m_set = true;
}

TSharedIniFileScope::~TSharedIniFileScope()
{
    if (m_set)
        SharedIniFile = nullptr;
}

void TtrTranslationIniFile::LoadTranslationBytes(const QByteArray& bytes)
{
    const i18n::DecodedText decoded = i18n::DecodeText(bytes);
    TStringList lines;
    lines.SetText(decoded.Text);
    SetStrings(lines);
    m_eightBit = decoded.Encoding == i18n::TextEncoding::Ansi;
    // The option is read from the text just decoded as 8-bit. Only when that text says IsUTF8File
    // are the same bytes decoded again as UTF-8, and the file then counts as not 8-bit.
    if (m_eightBit && ReadBool(i18n::OptionsSection, QStringLiteral("IsUTF8File"), false)) {
        lines.SetText(i18n::DecodeText(bytes, i18n::TextEncoding::Utf8).Text);
        SetStrings(lines);
        m_eightBit = false;
    }
}

bool TtrTranslationIniFile::Empty() const
{
    TStringList sections;
    ReadSections(sections);
    for (int i = 0; i < sections.Count(); ++i)
        if (SectionExists(sections.Get(i)))
            return false;
    return true;
}

QByteArray TtrTranslationIniFile::TranslationBytes(bool utf8) const
{
    QStringList lines = TextImage();
    // An empty first line is ensured but never doubled. ["[A]", "k=v"] becomes
    // "\r\n[A]\r\nk=v\r\n", an already empty first line is kept as is, and an empty image gives
    // just "\r\n".
    if (lines.isEmpty() || !lines.first().isEmpty())
        lines.prepend(QString());
    QString text;
    for (const QString& line : lines)
        text += line + QStringLiteral("\r\n");
    if (utf8)
        return i18n::TextToUtf8WithMark(text);
    bool complete = true;
    QByteArray bytes = i18n::TextToAnsiBytes(text, &complete);
    // The whole text is converted once. The lines are checked one by one only after a loss, to
    // name the first line that does not fit.
    if (!complete) {
        for (const QString& line : lines)
            if (!i18n::FitsAnsi(line))
                throw ELanguageError(
                    QStringLiteral("\"%1\" cannot be written in the system code page; save the file as UTF-8")
                        .arg(line));
    }
    return bytes;
}

namespace i18n {

QString TranslationSectionName(TStringsType type)
{
    switch (type) {
    case TStringsType::stMultiLines:
        return QStringLiteral("Multilines");
    case TStringsType::stDlgsCaptions:
        return QStringLiteral("Dialogs");
    case TStringsType::stOtherStrings:
        return QStringLiteral("Other");
    default:
        return StringsTypeName(type).mid(2);
    }
}

bool IsTypeKindKey(const QString& key)
{
    return key.endsWith(TypeKindSuffix, Qt::CaseInsensitive);
}

bool IsTRBFileName(const QString& fileName)
{
    // Only the name part is checked, so a dot in a directory name does not count. "a.trb" and
    // "b.tar.TRB" match; a name without a dot does not.
    const QString name = QFileInfo(fileName).fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot >= 0 && name.mid(dot).toUpper() == QLatin1String(".TRB");
}

void CheckFileDelimiter(const QString& delimiter)
{
    if (delimiter.isEmpty() || delimiter.contains(u'\r') || delimiter.contains(u'\n') ||
        delimiter.contains(QChar(u'\0')))
        throw ELanguageError(QStringLiteral("\"%1\" is not a valid file delimiter!").arg(delimiter));
}

bool KeysEscapeBrackets(TStringsType type)
{
    return type == TStringsType::stCollections || type == TStringsType::stListView_TreeView_Items;
}

QString EscapeKeyBrackets(QString key)
{
    return key.replace(u'[', u'-').replace(u']', u'+');
}

QString UnescapeKeyBrackets(QString key)
{
    return key.replace(u'-', u'[').replace(u'+', u']');
}

QString FileDelimiter(const TtrMemIniFile& file)
{
    const QString delimiter = file.ReadString(OptionsSection, QStringLiteral("Delimiter"), DefaultFileDelimiter);
    CheckFileDelimiter(delimiter);
    return delimiter;
}

std::optional<QStringList> ReadLanguageNames(const TtrMemIniFile& file)
{
    QStringList names;
    // Stops at the first missing or empty name, so a gap ends the list: Language_1, Language_2 and
    // Language_4 give two names.
    for (int n = 1;; ++n) {
        const QString name = file.ReadString(LanguageNamesSection, QStringLiteral("Language_%1").arg(n), QString());
        if (name.isEmpty())
            break;
        names << name;
    }
    if (names.isEmpty())
        return std::nullopt;
    return names;
}

QByteArray ReadWholeDevice(QIODevice& device)
{
    // A random-access device is rewound, so its whole content is read whatever was read before.
    if (!device.isSequential())
        device.seek(0);
    return device.readAll();
}

bool ReplaceDeviceContent(QIODevice& device, const QByteArray& bytes)
{
    // A buffer's byte array and a file are truncated first, so shorter content leaves no tail of
    // the old one. Any other random-access device is only rewound, and a sequential one is written
    // where it is.
    if (auto* buffer = qobject_cast<QBuffer*>(&device)) {
        buffer->buffer().clear();
        buffer->seek(0);
    } else if (auto* file = qobject_cast<QFileDevice*>(&device)) {
        if (!file->resize(0) || !file->seek(0))
            return false;
    } else if (!device.isSequential() && !device.seek(0)) {
        return false;
    }
    // True only when every byte was written.
    return device.write(bytes) == bytes.size();
}

} // namespace i18n
