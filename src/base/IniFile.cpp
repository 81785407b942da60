#include "base/IniFile.h"

#include "base/AtomicFile.h"
#include "base/NumberParse.h"

#include <QFile>

EIniFileException::EIniFileException(const QString& message) : std::runtime_error(message.toStdString())
{}

TCustomIniFile::TCustomIniFile(QString fileName) : m_fileName(std::move(fileName))
{}

int TCustomIniFile::ReadInteger(const QString& section, const QString& ident, int defaultValue) const
{
    return StrToIntDef(ReadString(section, ident, QString()), defaultValue);
}

bool TCustomIniFile::ReadBool(const QString& section, const QString& ident, bool defaultValue) const
{
    return ReadInteger(section, ident, defaultValue ? 1 : 0) != 0;
}

void TCustomIniFile::WriteInteger(const QString& section, const QString& ident, int value)
{
    WriteString(section, ident, QString::number(value));
}

void TCustomIniFile::WriteBool(const QString& section, const QString& ident, bool value)
{
    WriteString(section, ident, value ? QStringLiteral("1") : QStringLiteral("0"));
}

QByteArray TCustomIniFile::ReadExisting() const
{
    QFile file(m_fileName);
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly))
        throw EIniFileException(QStringLiteral("Unable to read %1: %2").arg(m_fileName, file.errorString()));
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw EIniFileException(QStringLiteral("Unable to read %1: %2").arg(m_fileName, file.errorString()));
    return bytes;
}

void TCustomIniFile::Commit(const IniDocument& document) const
{
    QString error;
    if (!WriteFileAtomically(m_fileName, document.Serialize(), &error))
        throw EIniFileException(error);
}

QString TIniFile::ReadString(const QString& section, const QString& ident, const QString& defaultValue) const
{
    QFile file(FileName());
    if (!file.open(QIODevice::ReadOnly))
        return defaultValue;
    return IniDocument::Parse(file.readAll()).Value(section, ident).value_or(defaultValue);
}

void TIniFile::WriteString(const QString& section, const QString& ident, const QString& value)
{
    // The rest of the file is kept as it is on disk now, so it is read first.
    IniDocument document = IniDocument::Parse(ReadExisting());
    document.SetValue(section, ident, value);
    Commit(document);
}

TMemIniFile::TMemIniFile(QString fileName) : TCustomIniFile(std::move(fileName))
{
    try {
        m_document = IniDocument::Parse(ReadExisting());
    } catch (const EIniFileException& e) {
        m_readError = QString::fromUtf8(e.what());
    }
}

QString TMemIniFile::ReadString(const QString& section, const QString& ident, const QString& defaultValue) const
{
    return m_document.Value(section, ident).value_or(defaultValue);
}

void TMemIniFile::WriteString(const QString& section, const QString& ident, const QString& value)
{
    if (m_document.Value(section, ident) == value)
        return;
    m_document.SetValue(section, ident, value);
    m_modified = true;
}

void TMemIniFile::UpdateFile()
{
    if (!m_readError.isEmpty())
        throw EIniFileException(m_readError);
    Commit(m_document);
    m_modified = false;
}
