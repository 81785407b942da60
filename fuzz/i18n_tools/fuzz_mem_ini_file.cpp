// Arbitrary bytes as the text of an INI file read into the in-memory INI file, from a file or from a
// stream (every decoding: byte-order marks, 8-bit text, UTF-8 said by "OPTIONS"), then read, changed with
// names and values cut from the input, and written out: what is written must read back to the same lines.
// The first byte chooses the paths. The seeds are files the INI file writes itself, one per encoding,
// put into the corpus directory at start.

#include "base/Strings.h"
#include "i18n/MemIniFile.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace {

QByteArray Seed(const QStringList& lines, char options)
{
    TtrMemIniFile ini{QString()};
    TStringList list(lines);
    ini.SetStrings(list);
    return options + ini.FileBytes();
}

void WriteSeeds(const QString& directory)
{
    const struct {
        const char* name;
        QByteArray bytes;
    } seeds[] = {
        {"ansi", Seed({"[Captions]", "TCalcFrm.TCalcFrm=Calc caf\u00e9 \u20ac\u0081~!@#x~!@#", "[OPTIONS]",
                       "Delimiter=~!@#", "IsUTF8File=0"},
                      '\x00')},
        {"utf8", Seed({"", "[Captions]", "TSettingsFrm.TSettingsFrm=Settings~!@#Настройки программы~!@#",
                       "[Language names - for internal use only!]", "Language_1=English", "Language_2=Russian",
                       "[OPTIONS]", "Delimiter=~!@#", "IsUTF8File=1"},
                      '\x03')},
        {"utf8-from-file", Seed({"[s]", "k=\u00e9", "[OPTIONS]", "IsUTF8File=1"}, '\x01')},
    };
    for (const auto& seed : seeds) {
        QFile file(QDir(directory).filePath(QStringLiteral("seed-") + QLatin1String(seed.name)));
        if (!file.exists() && file.open(QIODevice::WriteOnly))
            file.write(seed.bytes);
    }
    // UTF-16 in both byte orders: the UTF-8 seed's text with a mark.
    const QString text = QString::fromUtf8(seeds[1].bytes.mid(4));
    for (const bool bigEndian : {false, true}) {
        QByteArray bytes(1, '\x02');
        bytes += bigEndian ? "\xFE\xFF" : "\xFF\xFE";
        for (const QChar c : text) {
            const char high = char(c.unicode() >> 8), low = char(c.unicode() & 0xFF);
            bytes.append(bigEndian ? high : low).append(bigEndian ? low : high);
        }
        QFile file(
            QDir(directory).filePath(bigEndian ? QStringLiteral("seed-utf16be") : QStringLiteral("seed-utf16le")));
        if (!file.exists() && file.open(QIODevice::WriteOnly))
            file.write(bytes);
    }
}

// Pieces of the input between 0x1F bytes, as 8-bit text: names and values to write, CR, LF and NUL
// included.
QStringList Pieces(const QByteArray& bytes)
{
    QStringList pieces;
    for (const QByteArray& piece : bytes.split('\x1F'))
        pieces << QString::fromLatin1(piece);
    return pieces;
}

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

// What the file reads back from its own bytes.
std::unique_ptr<TtrMemIniFile> ReadBack(const TtrMemIniFile& ini)
{
    QByteArray written = ini.FileBytes();
    QBuffer stream(&written);
    stream.open(QIODevice::ReadOnly);
    auto back = std::make_unique<TtrMemIniFile>(QString());
    back->LoadFromStream(stream);
    return back;
}

QStringList Sorted(QStringList lines)
{
    lines.sort();
    return lines;
}

void ReadEverything(const TtrMemIniFile& ini)
{
    TStringList sections, keys, values;
    ini.ReadSections(sections);
    for (int i = 0; i < sections.Count(); ++i) {
        const QString section = sections.Get(i);
        ini.ReadSection(section, keys);
        ini.ReadSectionValues(section, values);
        Check(keys.Count() == values.Count());
        Check(ini.SectionExists(section) == (keys.Count() > 0));
        if (keys.Count() > 0) {
            Check(ini.ValueExists(section, keys.Get(0)));
            ini.ReadInteger(section, keys.Get(0), 0);
            ini.ReadBool(section, keys.Get(0), false);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // The first directory named on the command line is the corpus.
    for (int i = 1; i < *argc; ++i) {
        const char* arg = (*argv)[i];
        if (arg[0] != '-' && QFileInfo(QString::fromLocal8Bit(arg)).isDir()) {
            WriteSeeds(QString::fromLocal8Bit(arg));
            break;
        }
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const uint8_t options = data[0];
    QByteArray bytes(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));

    TtrMemIniFile ini{QString()};
    if (options & 0x01) {
        static QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("fuzz.ini"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return 0;
        file.close();
        ini.Rename(path, true);
    } else {
        QBuffer stream(&bytes);
        stream.open(QIODevice::ReadOnly);
        ini.LoadFromStream(stream);
    }
    ReadEverything(ini);

    // Changes made of the input's own pieces; what is refused changes nothing.
    const QStringList pieces = Pieces(bytes);
    const int writes = (options >> 1) & 0x03;
    for (int n = 0; n < writes && 3 * n + 2 < pieces.size(); ++n) {
        const QString &section = pieces[3 * n], &key = pieces[3 * n + 1], &value = pieces[3 * n + 2];
        const QStringList before = ini.TextImage();
        try {
            ini.WriteString(section, key, value);
            Check(ini.ReadString(section, key, QString()) == value);
        } catch (const std::invalid_argument&) {
            Check(ini.TextImage() == before);
        }
    }
    if ((options & 0x08) && pieces.size() >= 2) {
        try {
            ini.DeleteValueInDelimitedSection(pieces[0], pieces[1], options >> 4);
        } catch (const std::invalid_argument&) {
            Check(pieces[1].isEmpty());
        }
    }

    // What is written reads back to the same lines. Keys equal but for case are read back in the reverse
    // order (the one read last comes first), so a second round trip restores the text exactly.
    const QStringList image = ini.TextImage();
    const std::unique_ptr<TtrMemIniFile> once = ReadBack(ini);
    Check(Sorted(once->TextImage()) == Sorted(image));
    Check(ReadBack(*once)->TextImage() == image);
    return 0;
}
