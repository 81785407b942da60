// Killed while saving: a program recording from the simulated instrument and saving without pause is
// killed (SIGKILL) at random moments, inside whole saves and inside appends, again and again; after every
// kill its record file reads without error and holds every byte of the last save it completed.

#include "session/RecordReader.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <thread>

namespace {

struct Saved {
    QString path;
    qint64 bytes = 0;
    quint64 hash = 0;
};

quint64 Fnv1a(QByteArrayView bytes)
{
    quint64 hash = 14695981039346656037ULL;
    for (const char c : bytes)
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
    return hash;
}

// The child's report lines: "start whole|append" and "saved <file> <bytes> <hash>".
class Child {
public:
    explicit Child(const QString& folder)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("VRX_HID_LIBRARY"), QStringLiteral(VRX_HIDSIM_LIBRARY));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        m_process.setProcessEnvironment(environment);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QStringLiteral(VRX_CRASH_CHILD), {folder});
    }
    ~Child()
    {
        m_process.kill();
        m_process.waitForFinished();
    }

    // The next line, within the bound; empty when none came.
    QByteArray NextLine(int boundMs)
    {
        QElapsedTimer waited;
        waited.start();
        while (!m_process.canReadLine()) {
            if (waited.elapsed() > boundMs || !m_process.waitForReadyRead(boundMs))
                return {};
        }
        return m_process.readLine().trimmed();
    }

    void Kill()
    {
        m_process.kill();
        m_process.waitForFinished();
    }

    // The lines written before the kill and not read yet.
    QList<QByteArray> RestOfOutput() { return m_process.readAllStandardOutput().split('\n'); }

private:
    QProcess m_process;
};

void TakeReport(const QByteArray& line, Saved& saved)
{
    const QList<QByteArray> fields = line.split(' ');
    if (fields.size() == 4 && fields[0] == "saved") {
        saved.path = QFile::decodeName(fields[1]);
        saved.bytes = fields[2].toLongLong();
        saved.hash = fields[3].toULongLong();
    }
}

TEST(RecordCrash, EveryKillLeavesTheLastCompletedSaveReadable)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    std::mt19937 random(seed);
    // How long each kind of save took last, in ms: the kills fall anywhere in one.
    double lasting[2] = {30, 5};
    for (int kill = 0; kill < 24; ++kill) {
        SCOPED_TRACE(testing::Message() << "kill " << kill);
        const QString folder = dir.filePath(QString::number(kill));
        ASSERT_TRUE(QDir().mkpath(folder));
        Child child(folder);
        const bool whole = kill % 2 == 0;
        Saved saved;
        QElapsedTimer since;
        bool started[2] = {false, false};
        for (;;) {
            const QByteArray line = child.NextLine(20000);
            ASSERT_FALSE(line.isEmpty()) << "the child stopped reporting";
            if (line.startsWith("saved")) {
                TakeReport(line, saved);
                for (int kind = 0; kind < 2; ++kind)
                    if (started[kind])
                        lasting[kind] = 0.5 * lasting[kind] + 0.5 * double(since.elapsed());
                started[0] = started[1] = false;
                continue;
            }
            const int kind = line == "start whole" ? 0 : 1;
            started[kind] = true;
            since.start();
            // Once a save has been completed, a save of the kind wanted is cut short somewhere.
            if (!saved.path.isEmpty() && kind == (whole ? 0 : 1)) {
                std::uniform_real_distribution<double> moment(0, 1.5 * lasting[kind]);
                std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(moment(random)));
                break;
            }
        }
        child.Kill();
        for (const QByteArray& line : child.RestOfOutput())
            TakeReport(line.trimmed(), saved);

        QFile file(saved.path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << saved.path.toStdString();
        const QByteArray bytes = file.readAll();
        ASSERT_GE(bytes.size(), saved.bytes);
        EXPECT_EQ(Fnv1a(QByteArrayView(bytes).first(saved.bytes)), saved.hash)
            << "the last completed save is not whole in " << saved.path.toStdString();
        RecordReadOptions options;
        options.threads = 2;
        const RecordReadResult read = ParseRecord(BlockOf(bytes), options);
        EXPECT_TRUE(read.failure.isEmpty());
        EXPECT_EQ(read.errorCode, RecordFormat::NoError) << "line " << read.errorLine;
        EXPECT_GT(read.lines, 20000);
    }
}

} // namespace
