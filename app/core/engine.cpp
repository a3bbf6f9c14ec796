#include "engine.h"

#include "controlfile.h"
#include "foregroundwindow.h"
#include "processlist.h"

#include <QSet>

namespace {

// The unique program file names of a snapshot in its order, leaving out processes whose parent
// pid is 0; running receives the same names as a set.
void uniqueNames(const QList<ProcessInfo> &snapshot, QStringList *names, QSet<QString> *running)
{
    names->clear();
    running->clear();
    running->reserve(snapshot.size());
    for (const ProcessInfo &process : snapshot) {
        if (process.parentPid == 0)
            continue;
        if (!running->contains(process.programFile)) {
            running->insert(process.programFile);
            names->append(process.programFile);
        }
    }
}

// The name of the listed process that owns the foreground window; empty when none is listed.
QString foregroundProgram(const QList<ProcessInfo> &snapshot, ForegroundWindow *foreground)
{
    const qint64 pid = foreground ? foreground->ownerPid() : 0;
    if (pid == 0)
        return QString();
    QString name;
    for (const ProcessInfo &process : snapshot) {
        if (process.parentPid != 0 && process.pid == pid)
            name = process.programFile;
    }
    return name;
}

bool canWin(const AppEntry &app, PlanLevel level)
{
    // A hand-edited level outside Blue to Red would win without having a scheme.
    return app.level >= Level::Blue && app.level <= Level::Red && app.level > level;
}

PlanLevel chooseAmong(PlanLevel floor, const AppList &apps, const QSet<QString> &running,
    const QString &foregroundName, QString *winner)
{
    PlanLevel level = floor;
    if (winner)
        winner->clear();
    for (const AppEntry &app : apps) {
        if (!canWin(app, level))
            continue;
        if ((app.always || app.name == foregroundName) && running.contains(app.name)) {
            level = PlanLevel(app.level);
            if (winner)
                *winner = app.name;
        }
    }
    return level;
}

// Whether the foreground window can change the choice: only an application that counts in the
// foreground alone, runs and would raise the level above the floor.
bool foregroundMatters(PlanLevel floor, const AppList &apps, const QSet<QString> &running)
{
    for (const AppEntry &app : apps) {
        if (!app.always && canWin(app, floor) && running.contains(app.name))
            return true;
    }
    return false;
}

} // namespace

int snapshotProcesses(const ProcessList *processes, ForegroundWindow *foreground,
    QStringList *names, QString *foregroundName)
{
    foregroundName->clear();
    if (!processes)
        return -1;
    QList<ProcessInfo> snapshot;
    if (!processes->snapshot(&snapshot))
        return -1;
    *foregroundName = foregroundProgram(snapshot, foreground);
    QSet<QString> running;
    uniqueNames(snapshot, names, &running);
    return int(names->size());
}

PlanLevel floorLevel(const QString &dataFolder, const ProfileTable &profiles)
{
    const PlanLevel level = readControlFile(dataFolder);
    return profiles[level].guid.isNull() ? PlanLevel(Level::Green) : level;
}

PlanLevel chooseLevel(PlanLevel floor, const AppList &apps, const QStringList &names,
    const QString &foregroundName, QString *winner)
{
    // One hash set and one pass over the applications keep a check linear.
    const QSet<QString> running(names.cbegin(), names.cend());
    return chooseAmong(floor, apps, running, foregroundName, winner);
}

std::optional<PlanLevel> checkLevel(const ProcessList *processes, ForegroundWindow *foreground,
    const QString &dataFolder, const ProfileTable &profiles, const AppList &apps, QString *winner)
{
    if (!processes)
        return std::nullopt;
    QList<ProcessInfo> snapshot;
    if (!processes->snapshot(&snapshot))
        return std::nullopt;
    QStringList names;
    QSet<QString> running;
    uniqueNames(snapshot, &names, &running);
    if (names.isEmpty())
        return std::nullopt;
    const PlanLevel floor = floorLevel(dataFolder, profiles);
    // Asking the display costs a round trip to its server at every check; most checks have no
    // foreground-only application running that could win.
    const QString foregroundName = foregroundMatters(floor, apps, running)
        ? foregroundProgram(snapshot, foreground)
        : QString();
    return chooseAmong(floor, apps, running, foregroundName, winner);
}

int checkIntervalMilliseconds(std::uint16_t refreshSeconds)
{
    return (refreshSeconds == 0 ? 60 : int(refreshSeconds)) * 1000;
}
