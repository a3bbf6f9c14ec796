// One engine check as the tray program makes it every interval: a snapshot of the running
// processes from /proc, then the choice among the listed applications. The list is kept from
// one check to the next, as the tray program keeps it. tools/bench-engine.sh
// starts the processes and compares the figures with ps.

#include "engine.h"
#include "procprocesses.h"

#include <benchmark/benchmark.h>

#include <QStringList>

namespace {

// A full list: names that do not run, and last a Blue entry that does.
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
        running.name = QStringLiteral("sleep");
    running.level = 1;
    apps.append(running);
    return apps;
}

void check(benchmark::State &state)
{
    const ProcProcesses processes;
    const AppList apps = listedApplications();
    int processCount = 0;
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
        processCount = int(names.size());
    }
    state.counters["names"] = processCount;
    state.counters["level"] = level;
}
BENCHMARK(check)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same check with every process new to the list, as in the first check after a start.
void checkFirst(benchmark::State &state)
{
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
BENCHMARK(checkFirst)->Unit(benchmark::kMillisecond)->UseRealTime();

void snapshotOnly(benchmark::State &state)
{
    const ProcProcesses processes;
    QList<ProcessInfo> list;
    for (auto _ : state) {
        if (!processes.snapshot(&list)) {
            state.SkipWithError("no process snapshot");
            break;
        }
        benchmark::DoNotOptimize(list.data());
    }
    state.counters["processes"] = int(list.size());
}
BENCHMARK(snapshotOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
