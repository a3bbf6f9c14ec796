#pragma once

#include "appentry.h"
#include "planlevel.h"

#include <QStringList>

#include <cstdint>
#include <optional>

class ForegroundWindow;
class ProcessList;

// The plan arbitration without widgets: which program names run, which level wins, how often
// the main window asks.

// Fills names with the unique program file names of the running processes, in snapshot order,
// leaving out processes whose parent pid is 0, and foregroundName with the name of the process
// owning the foreground window (empty when none is listed). A null foreground counts as no
// foreground window. Returns the number of names, or -1 when no snapshot could be taken (names
// then stay as they were).
int snapshotProcesses(const ProcessList *processes, ForegroundWindow *foreground,
    QStringList *names, QString *foregroundName);

// The control file's level, 0 when its level has no scheme.
PlanLevel floorLevel(const QString &dataFolder, const ProfileTable &profiles);

// The highest of floor and the levels 1 to 3 of the applications that run (always) or own the
// foreground window. Names compare exactly; other levels never take part. winner, when given,
// receives the name of the application whose level won, empty when the floor did.
PlanLevel chooseLevel(PlanLevel floor, const AppList &apps, const QStringList &names,
    const QString &foregroundName, QString *winner = nullptr);

// One check without the session test: the chosen level, or none when the snapshot failed or
// listed nothing (the level then stays); winner as for chooseLevel. The foreground window is
// asked only when a foreground-only application runs that could raise the level.
std::optional<PlanLevel> checkLevel(const ProcessList *processes, ForegroundWindow *foreground,
    const QString &dataFolder, const ProfileTable &profiles, const AppList &apps,
    QString *winner = nullptr);

// The check timer's period: refreshSeconds, with 0 (a hand-edited file) read as 60 seconds.
int checkIntervalMilliseconds(std::uint16_t refreshSeconds);
