/*
 * Works out the plan level for one check and keeps nothing between calls. checkLevel takes a
 * process snapshot, derives the lowest allowed level from the control file and lets running
 * applications raise it.
 */
#include "engine.h"

#include "controlfile.h"
#include "foregroundwindow.h"
#include "processlist.h"

#include <QSet>

int snapshotProcesses(const ProcessList *processes, ForegroundWindow *foreground,
    QStringList *names, QString *foregroundName)
{
    foregroundName->clear();
    if (!processes)
        return -1;
    QList<ProcessInfo> snapshot;
    if (!processes->snapshot(&snapshot))
        return -1;
    // 0 stands for no known foreground process, so the match below is skipped.
    const qint64 foregroundPid = foreground ? foreground->ownerPid() : 0;

    names->clear();
    QSet<QString> seen;
    seen.reserve(snapshot.size());
    for (const ProcessInfo &process : snapshot) {
        // Processes with parent 0 count neither as running nor as foreground.
        if (process.parentPid == 0)
            continue;
        if (foregroundPid != 0 && process.pid == foregroundPid)
            *foregroundName = process.programFile;
        // Names stay unique in first-seen order: processes a, b, a return 2.
        if (!seen.contains(process.programFile)) {
            seen.insert(process.programFile);
            names->append(process.programFile);
        }
    }
    return int(names->size());
}

PlanLevel floorLevel(const QString &dataFolder, const ProfileTable &profiles)
{
    const PlanLevel level = readControlFile(dataFolder);
    // A forced level without a scheme falls back to Green.
    return profiles[level].guid.isNull() ? PlanLevel(Level::Green) : level;
}

PlanLevel chooseLevel(PlanLevel floor, const AppList &apps, const QStringList &names,
    const QString &foregroundName, QString *winner)
{
    // One hash set and one pass over the applications keep a check linear.
    const QSet<QString> running(names.cbegin(), names.cend());
    // Only a strictly higher level replaces this one: with floor 2 a Blue application is passed
    // over and a Red one wins. Among equals the first in the list stays the winner.
    PlanLevel level = floor;
    if (winner)
        winner->clear();
    for (const AppEntry &app : apps) {
        // A hand-edited level outside Blue to Red would win without having a scheme.
        if (app.level < Level::Blue || app.level > Level::Red || app.level <= level)
            continue;
        if ((app.always || app.name == foregroundName) && running.contains(app.name)) {
            level = PlanLevel(app.level);
            if (winner)
                *winner = app.name;
        }
    }
    return level;
}

int checkLevel(const ProcessList *processes, ForegroundWindow *foreground,
    const QString &dataFolder, const ProfileTable &profiles, const AppList &apps, QString *winner)
{
    QStringList names;
    QString foregroundName;
    // An empty list counts as a failure too; winner is then left untouched.
    if (snapshotProcesses(processes, foreground, &names, &foregroundName) <= 0)
        return -1;
    return chooseLevel(floorLevel(dataFolder, profiles), apps, names, foregroundName, winner);
}

int checkIntervalMilliseconds(std::uint16_t refreshSeconds)
{
    // 0 means 60 seconds; the largest value, 65535, gives 65,535,000, which fits an int.
    return (refreshSeconds == 0 ? 60 : int(refreshSeconds)) * 1000;
}
