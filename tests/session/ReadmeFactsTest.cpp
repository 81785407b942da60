// What the README tells a newcomer, held against the program: where the settings file and the automatic
// saves go when the program's folder cannot be written, the key that offers the instrument's
// calculators, the record's header and data lines as its examples show them, the names an automatic save
// takes beside a file another program changed, and the limits of the notes.

#include "base/IniFile.h"
#include "session/ProgramSettings.h"
#include "session/RecordLines.h"
#include "session/RecordWriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Returns an empty string when the README cannot be opened, so every check against it then fails.
QString Readme()
{
    QFile file(QStringLiteral(VRX_README));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The program's names and a home folder of the test's own while it lives.
class AsTheProgramAtHome {
public:
    // Saves HOME, both XDG folders and the application's names. It then points HOME at the test's
    // folder and unsets the XDG variables, so lookups of those folders fall back to their defaults
    // under that home.
    explicit AsTheProgramAtHome(const QString& home)
        : m_home(qgetenv("HOME")),
          m_config(qgetenv("XDG_CONFIG_HOME")),
          m_data(qgetenv("XDG_DATA_HOME")),
          m_name(QCoreApplication::applicationName()),
          m_organization(QCoreApplication::organizationName())
    {
        qputenv("HOME", QFile::encodeName(home));
        qunsetenv("XDG_CONFIG_HOME");
        qunsetenv("XDG_DATA_HOME");
        QCoreApplication::setApplicationName(QStringLiteral("vrx"));
        QCoreApplication::setOrganizationName(QStringLiteral("vrx"));
    }
    ~AsTheProgramAtHome()
    {
        qputenv("HOME", m_home);
        Restore("XDG_CONFIG_HOME", m_config);
        Restore("XDG_DATA_HOME", m_data);
        QCoreApplication::setApplicationName(m_name);
        QCoreApplication::setOrganizationName(m_organization);
    }

private:
    // An empty saved value counts as unset, so a variable that was set but empty comes back unset.
    static void Restore(const char* name, const QByteArray& value)
    {
        if (value.isEmpty())
            qunsetenv(name);
        else
            qputenv(name, value);
    }

    QByteArray m_home, m_config, m_data;
    QString m_name, m_organization;
};

TEST(ReadmeFacts, WhereTheSettingsAndTheAutomaticSavesGo)
{
    const QString readme = Readme();
    ASSERT_FALSE(readme.isEmpty());
    QTemporaryDir home;
    const QString unwritable = home.filePath(QStringLiteral("no-such-folder"));
    QString settings, saves;
    {
        // The program's names and environment hold only inside this block, and both paths are
        // taken before the destructor restores them.
        const AsTheProgramAtHome program(home.path());
        settings = IniPathFor(unwritable);
        saves = AutosaveDirFor(unwritable);
    }
    // Swaps the home prefix for "~", as the README writes paths: home + "/a/b.ini" becomes
    // "~/a/b.ini".
    const auto told = [&](const QString& path) { return QStringLiteral("~") + path.mid(home.path().size()); };
    EXPECT_TRUE(readme.contains(told(settings))) << told(settings).toStdString();
    EXPECT_TRUE(readme.contains(told(saves))) << told(saves).toStdString();
    EXPECT_TRUE(readme.contains(QStringLiteral("`noname_hhmmss.vrx`")));
}

TEST(ReadmeFacts, TheNamesBesideAChangedFileAndTheNotesLimits)
{
    const QString readme = Readme();
    QTemporaryDir dir;
    const QString run = dir.filePath(QStringLiteral("run.vrx"));
    QFile file(run);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // With run.vrx present, the first free name beside it is returned. Creating that file makes
    // the next call return the name after it.
    const QString second = FreeNameBeside(run);
    QFile made(second);
    ASSERT_TRUE(made.open(QIODevice::WriteOnly));
    const QString third = FreeNameBeside(run);
    const auto told = [](const QString& path) {
        return QLatin1Char('`') + QFileInfo(path).fileName() + QLatin1Char('`');
    };
    // The README must list them as "`second`, `third` and so on for `run.vrx`", in the order the
    // function gives them.
    EXPECT_TRUE(readme.contains(told(second) + QStringLiteral(", ") + told(third) + QStringLiteral(" and so on for ") +
                                told(run)));
    EXPECT_TRUE(readme.contains(QStringLiteral("longer than %1 bytes").arg(MaxNotesBytes)));
    EXPECT_TRUE(readme.contains(QStringLiteral("more than %1 combining marks").arg(MaxCombiningMarks)));
}

TEST(ReadmeFacts, TheKeyThatOffersTheInstrumentsCalculators)
{
    // The README shows the block indented four spaces. Stripping the spaces gives the two INI
    // lines that are written and read back.
    const QString block = QStringLiteral("    [App]\n    CalcInstrument=1\n");
    ASSERT_TRUE(Readme().contains(block));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("vrx.ini"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QString(block).remove(QStringLiteral("    ")).toUtf8());
    file.close();
    // Reading that file must turn CalcInstrument on in the application settings.
    EXPECT_TRUE(ReadAppSettings(TMemIniFile(path)).CalcInstrument);
}

TEST(ReadmeFacts, TheRecordLinesOfItsExamples)
{
    const QString readme = Readme();
    const TDateTime start = EncodeDate(2024, 3, 5) + EncodeTime(14, 3, 22, 0);
    // The header built for the example start time and two channels must appear verbatim between
    // backquotes.
    const QString header = RecordHeaderLine(start, {QStringLiteral("I.1.V"), QStringLiteral("I.1.T")});
    EXPECT_TRUE(readme.contains(QStringLiteral("`") + header + QStringLiteral("`"))) << header.toStdString();
    // Five seconds into a new record, whatever the clock says.
    const TDateTime monthStart = EncodeDate(2024, 3, 1);
    // No values are passed, so the README must show the line followed by "; ..." inside the
    // backquotes.
    const QString data = RecordDataLine(monthStart + EncodeTime(0, 0, 5, 0), monthStart, {});
    EXPECT_TRUE(readme.contains(QStringLiteral("`") + data + QStringLiteral("; ...`"))) << data.toStdString();
}

} // namespace
