// Goals: one language switch of all six windows (the main window shown, as in the program); and the start
// of the program to its main window shown with every translation loaded at most twice as long as a bare
// Qt program that shows one window, both started as separate processes the same way.

#include "calc/CalculatorWindows.h"
#include "i18n/LangDispatcher.h"
#include "mainwin/MainForm.h"
#include "mainwin/SettingsForm.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>

extern char** environ;

namespace {

void BM_SwitchLanguageAllWindows(benchmark::State& state)
{
    QTemporaryDir dir;
    MainFrmOptions options;
    options.iniPath = dir.filePath(QStringLiteral("vrx.ini"));
    TMainFrm mainFrm(options);
    TSettingsFrm settingsFrm(&mainFrm);
    mainFrm.SetCalculators(CreateCalculatorWindows(mainFrm, &mainFrm));
    mainFrm.show();
    QApplication::processEvents();
    TtrLangDispatcher& dispatcher = *mainFrm.trLangDispatcher;
    dispatcher.SetActiveLanguage(2); // the first switch also sets aside what the windows lack
    dispatcher.SetActiveLanguage(1);
    int language = 1;
    for (auto _ : state) {
        language = 3 - language;
        dispatcher.SetActiveLanguage(language);
    }
    benchmark::DoNotOptimize(language);
}

std::string besideThisProgram(const char* name)
{
    char path[4096];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    std::string self(path, length > 0 ? static_cast<size_t>(length) : 0);
    return self.substr(0, self.rfind('/') + 1) + name;
}

// Starts the program and waits for its "shown"; the time from the start to that line. The program's
// own end is waited for outside the measured time.
double startToShown(const std::string& program)
{
    int out[2];
    if (pipe(out) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string text;
    char buffer[64];
    ssize_t got = 0;
    while (spawned == 0 && text.find("shown") == std::string::npos && (got = read(out[0], buffer, sizeof buffer)) > 0)
        text.append(buffer, static_cast<size_t>(got));
    const auto shown = std::chrono::steady_clock::now();
    close(out[0]);
    int status = 0;
    if (spawned == 0)
        waitpid(pid, &status, 0);
    if (spawned != 0 || text.find("shown") == std::string::npos)
        return -1;
    return std::chrono::duration<double>(shown - start).count();
}

void BM_StartToMainWindow(benchmark::State& state, const char* program)
{
    const std::string path = besideThisProgram(program);
    for (auto _ : state) {
        const double seconds = startToShown(path);
        if (seconds < 0) {
            state.SkipWithError(("could not start " + path).c_str());
            return;
        }
        state.SetIterationTime(seconds);
    }
}

} // namespace

BENCHMARK(BM_SwitchLanguageAllWindows)->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK_CAPTURE(BM_StartToMainWindow, vrx, "start_vrx_windows")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20)
    ->Repetitions(5);
BENCHMARK_CAPTURE(BM_StartToMainWindow, bare_qwidget, "start_bare_window")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20)
    ->Repetitions(5);
