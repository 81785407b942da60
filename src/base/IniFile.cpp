#include "base/IniFile.h"

#include "base/AtomicFile.h"
#include "base/IniDocument.h"
#include "base/NumberParse.h"

#include <QFile>

EIniFileException::EIniFileException(const QString& message) : std::runtime_error(message.toStdString())
{}

TIniFile::TIniFile(QString fileName) : m_fileName(std::move(fileName))
{}

QString TIniFile::ReadString(const QString& section, const QString& ident, const QString& defaultValue) const
{
    QFile file(m_fileName);
    if (!file.open(QIODevice::ReadOnly))
        return defaultValue;
    return IniDocument::Parse(file.readAll()).Value(section, ident).value_or(defaultValue);
}

int TIniFile::ReadInteger(const QString& section, const QString& ident, int defaultValue) const
{
    return StrToIntDef(ReadString(section, ident, QString()), defaultValue);
}

bool TIniFile::ReadBool(const QString& section, const QString& ident, bool defaultValue) const
{
    return ReadInteger(section, ident, defaultValue ? 1 : 0) != 0;
}

void TIniFile::WriteString(const QString& section, const QString& ident, const QString& value)
{
    // The rest of the file is kept as it is on disk now, so it must be read first; a file that exists
    // but cannot be read is never replaced by one holding only this value.
    QByteArray old;
    if (QFile file(m_fileName); file.exists()) {
        if (!file.open(QIODevice::ReadOnly))
            throw EIniFileException(QStringLiteral("Unable to read %1: %2").arg(m_fileName, file.errorString()));
        old = file.readAll();
        if (file.error() != QFileDevice::NoError)
            throw EIniFileException(QStringLiteral("Unable to read %1: %2").arg(m_fileName, file.errorString()));
    }
    IniDocument doc = IniDocument::Parse(old);
    doc.SetValue(section, ident, value);

    try {
        WriteFileAtomically(m_fileName, doc.Serialize());
    } catch (const EFileStreamError& e) {
        throw EIniFileException(e.Message());
    }
}

void TIniFile::WriteInteger(const QString& section, const QString& ident, int value)
{
    WriteString(section, ident, QString::number(value));
}

void TIniFile::WriteBool(const QString& section, const QString& ident, bool value)
{
    WriteString(section, ident, value ? QStringLiteral("1") : QStringLiteral("0"));
}
