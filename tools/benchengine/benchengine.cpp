// One engine check as the tray program makes it every interval: a snapshot of the running
// processes from /proc, then the choice among the listed applications. The list is kept from
// one check to the next, as the tray program keeps it. Each figure is taken with at least 100,
// 1,000 and 5,000 processes running (sleeping children of this program make up the number),
// beside the floor a plain C loop sets: list /proc and read each process's exe link.
// tools/bench-engine.sh runs it and compares the medians.

#include "engine.h"
#include "procprocesses.h"

#include <benchmark/benchmark.h>

#include <QStringList>

#include <dirent.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// The process counts the figures are taken at.
const int processCounts[] = { 100, 1000, 5000 };

bool isPidName(const char *name)
{
    if (*name == '\0')
        return false;
    for (const char *p = name; *p; ++p) {
        if (*p < '0' || *p > '9')
            return false;
    }
    return true;
}

int runningProcesses()
{
    DIR *dir = opendir("/proc");
    if (!dir)
        return 0;
    int count = 0;
    while (const dirent *entry = readdir(dir))
        count += isPidName(entry->d_name);
    closedir(dir);
    return count;
}

// Sleeping children that make up the process count. They end with this program, however it
// ends: killed and reaped at exit, and killed by the kernel should it die first.
class Sleepers
{
public:
    ~Sleepers() { resize(0); }

    // Starts children until at least count processes run, or ends some of them when more than
    // count do; false when no more can be started.
    bool reach(int count)
    {
        const int missing = count - runningProcesses();
        if (missing < 0) {
            resize(m_children.size() - std::min<size_t>(size_t(-missing), m_children.size()));
            return true;
        }
        const pid_t self = getpid();
        for (int i = 0; i < missing; ++i) {
            const pid_t child = fork();
            if (child < 0)
                return false;
            if (child == 0) {
                // Only async-signal-safe calls here: the parent may have threads.
                prctl(PR_SET_PDEATHSIG, SIGKILL);
                if (getppid() != self)
                    _exit(0);
                for (;;)
                    pause();
            }
            m_children.push_back(child);
        }
        return true;
    }

private:
    void resize(size_t size)
    {
        for (size_t i = size; i < m_children.size(); ++i)
            kill(m_children[i], SIGKILL);
        for (size_t i = size; i < m_children.size(); ++i) {
            while (waitpid(m_children[i], nullptr, 0) < 0 && errno == EINTR) { }
        }
        m_children.resize(size);
    }

    std::vector<pid_t> m_children;
};

Sleepers sleepers;

// A full list: names that do not run, and last a Blue entry that does (this program, which
// the sleeping children run too).
AppList listedApplications()
{
    AppList apps;
    for (int i = 0; i < MaxApplications - 1; ++i) {
        AppEntry entry;
        entry.name = QStringLiteral("application%1.exe").arg(i, 3, 10, QLatin1Char('0'));
        entry.level = 1 + i % 3;
        entry.always = i % 2 == 0;
        apps.append(entry);
    }
    AppEntry running;
    running.name = QString::fromLocal8Bit(qgetenv("KELVO_BENCH_APP"));
    if (running.name.isEmpty())
        running.name = QStringLiteral("kelvo_benchengine");
    running.level = 1;
    apps.append(running);
    return apps;
}

// The floor: what any check that reads every process's program costs at the least. The number
// of processes listed; -1 when /proc cannot be read.
int readEveryExe()
{
    DIR *dir = opendir("/proc");
    if (!dir)
        return -1;
    const int fd = dirfd(dir);
    int processes = 0;
    while (const dirent *entry = readdir(dir)) {
        if (!isPidName(entry->d_name))
            continue;
        char path[sizeof entry->d_name + 4];
        char target[4096];
        snprintf(path, sizeof path, "%s/exe", entry->d_name);
        benchmark::DoNotOptimize(readlinkat(fd, path, target, sizeof target));
        ++processes;
    }
    closedir(dir);
    return processes;
}

bool setUp(benchmark::State &state)
{
    if (!sleepers.reach(int(state.range(0)))) {
        state.SkipWithError("cannot start the processes");
        return false;
    }
    // The kernel sets up the /proc entries of new processes at their first reading; that is
    // not what any of the figures is about.
    readEveryExe();
    return true;
}

void cLoop(benchmark::State &state)
{
    if (!setUp(state))
        return;
    int processes = 0;
    for (auto _ : state) {
        processes = readEveryExe();
        if (processes < 0) {
            state.SkipWithError("cannot open /proc");
            break;
        }
    }
    state.counters["processes"] = processes;
}

void check(benchmark::State &state)
{
    if (!setUp(state))
        return;
    const ProcProcesses processes;
    const AppList apps = listedApplications();
    // The tray program's checks once the processes are known: the first check reads every
    // process, the second reads every name again to catch an exec.
    QList<ProcessInfo> first;
    processes.snapshot(&first);
    processes.snapshot(&first);
    int nameCount = 0;
    PlanLevel level = 0;
    for (auto _ : state) {
        QStringList names;
        QString foregroundName;
        if (snapshotProcesses(&processes, nullptr, &names, &foregroundName) <= 0) {
            state.SkipWithError("no process snapshot");
            break;
        }
        level = chooseLevel(0, apps, names, foregroundName);
        benchmark::DoNotOptimize(level);
        nameCount = int(names.size());
    }
    state.counters["names"] = nameCount;
    state.counters["level"] = level;
}

// The same check with every process new to the list, as in the first check after a start.
void checkFirst(benchmark::State &state)
{
    if (!setUp(state))
        return;
    const AppList apps = listedApplications();
    for (auto _ : state) {
        const ProcProcesses processes;
        QStringList names;
        QString foregroundName;
        if (snapshotProcesses(&processes, nullptr, &names, &foregroundName) <= 0) {
            state.SkipWithError("no process snapshot");
            break;
        }
        benchmark::DoNotOptimize(chooseLevel(0, apps, names, foregroundName));
    }
}

void snapshotOnly(benchmark::State &state)
{
    if (!setUp(state))
        return;
    const ProcProcesses processes;
    QList<ProcessInfo> list;
    processes.snapshot(&list);
    processes.snapshot(&list);
    for (auto _ : state) {
        if (!processes.snapshot(&list)) {
            state.SkipWithError("no process snapshot");
            break;
        }
        benchmark::DoNotOptimize(list.data());
    }
    state.counters["processes"] = int(list.size());
}

} // namespace

int main(int argc, char **argv)
{
    // By process count first, so the floor and the check see the same processes.
    for (const int count : processCounts) {
        const std::pair<const char *, void (*)(benchmark::State &)> benchmarks[] = {
            { "cLoop", cLoop },
            { "check", check },
            { "checkFirst", checkFirst },
            { "snapshotOnly", snapshotOnly },
        };
        for (const auto &[name, function] : benchmarks) {
            benchmark::RegisterBenchmark(name, function)
                ->Arg(count)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
        }
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
