// Records from the simulated instrument (on the simulated bus, whose library the environment names) and
// saves the record automatically again and again, each save starting when the last one ended; every
// third save finds the file touched by someone else and writes it whole, the others append. It prints
//   start whole|append            when a save starts, and
//   saved <file> <bytes> <hash>   when one has ended, with the FNV-1a hash of the first <bytes> of the
//                                 record,
// until it is killed. Arguments: the folder for the settings file and the record.

#include "hidsim/hidsim.h"
#include "instrument/HidSimDriver.h"
#include "mainwin/MainForm.h"
#include "session/RecordLines.h"
#include "ui/DialogService.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTimer>

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

// Answers every question at once: the program must never wait for a user here.
class NoUser : public DialogService {
public:
    bool AskFileName(TFileDialogKind, TFileDialogRequest&, QWidget*) override { return false; }
    bool ChooseColor(int&, QWidget*) override { return false; }
    bool PrinterSetup(QPrinter&, QWidget*) override { return false; }
    int MessageBox(const TMessageBoxRequest&, QWidget*) override { return mrNo; }
    int ShowModal(TDialogForm&) override { return mrCancel; }
};

uint64_t Fnv1a(const RecordStore::Snapshot& snapshot, int64_t bytes)
{
    uint64_t hash = 14695981039346656037ULL;
    int64_t left = bytes;
    snapshot.ForEachPiece(0, [&](QByteArrayView piece) {
        for (qsizetype i = 0; i < piece.size() && left > 0; ++i, --left)
            hash = (hash ^ static_cast<unsigned char>(piece[i])) * 1099511628211ULL;
        return left > 0;
    });
    return hash;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    NoUser noUser;
    DialogService::Install(&noUser);

    hidsim_reset();
    vrxsim::InstrumentConfig config = vrxsim::DemoConfig();
    config.bootMs = 0;
    vrxsim::HidSimDriver driver(config);
    if (!driver.Plug())
        return 3;
    driver.Start();

    QFile ini(dir.filePath(QStringLiteral("vrx.ini")));
    if (!ini.open(QIODevice::WriteOnly))
        return 4;
    ini.write("[App]\nPollTime=100\nAutosave=1\n[Channel1]\nActive=1\n[Channel2]\nActive=1\n[Channel4]\nActive=1\n");
    ini.close();
    MainFrmOptions options;
    options.iniPath = ini.fileName();
    options.autosaveDir = dir.path();
    options.connectDelayMs = 10;
    auto window = std::make_unique<TMainFrm>(options);

    const QDeadlineTimer discovery(10000);
    while (window->connection().DiscoveryState() != Connection::Discovery::Done) {
        if (discovery.hasExpired())
            return 5;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    }
    // A record of some length before the recording, so that a whole save takes a while.
    RecordModel& record = window->recorder().Record();
    record.Append(QStringLiteral(">;01/03/2024 00:00:00; I.1.V; I.1.T; I.2.T"));
    for (int i = 0; i < 20000; ++i)
        record.Append(RecordDataLine(EncodeDate(2024, 3, 1) + i * 2 / SecsPerDay, EncodeDate(2024, 3, 1),
                                     {108.1 + i * 1e-4, 21.5, 412.25}));
    window->RecordBtnClick();

    RecordFiles& files = window->recordFiles();
    int saves = 0;
    bool saving = false;
    QTimer loop;
    loop.setInterval(1);
    QObject::connect(&loop, &QTimer::timeout, [&] {
        if (saving && files.Saving())
            return;
        if (saving) {
            const SavedRecord& saved = files.LastSaved();
            std::printf("saved %s %lld %llu\n", QFile::encodeName(saved.path).constData(),
                        static_cast<long long>(saved.bytes),
                        static_cast<unsigned long long>(Fnv1a(record.Store().TakeSnapshot(), saved.bytes)));
            std::fflush(stdout);
        }
        const bool whole = saves++ % 3 == 2;
        if (whole && !files.CurrentFile().isEmpty()) {
            // Someone else touched the file: it is no longer the one last written.
            const timespec times[2] = {{0, UTIME_OMIT}, {static_cast<time_t>(saves), 0}};
            ::utimensat(AT_FDCWD, QFile::encodeName(files.CurrentFile()).constData(), times, 0);
        }
        std::printf("start %s\n", whole || files.CurrentFile().isEmpty() ? "whole" : "append");
        std::fflush(stdout);
        files.AutosaveTimerTimer();
        saving = true;
    });
    loop.start();
    // Killed long before this.
    QTimer::singleShot(60000, &app, &QCoreApplication::quit);
    return app.exec();
}
