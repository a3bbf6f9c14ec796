/*
 * Carries out a command-line switch and opens the settings it depends on. openSettings has to
 * succeed first: it fills the data folder that locates the control file and the settings object
 * that loadProfiles reads. handleSwitch then turns the argument into a level, has applySwitch
 * change the control file and the power scheme, and returns the outcome as the exit code.
 */
#include "startup.h"

#include "controlfile.h"
#include "datafolder.h"
#include "platform.h"
#include "settingsstore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

int parseSwitch(const QString &argument)
{
    // Case and outer blanks don't matter, but the rest must match whole: " /RED " gives 3, "/red2"
    // gives -1.
    const QString normalized = argument.trimmed().toLower();
    if (normalized == QLatin1String("/red"))
        return Level::Red;
    if (normalized == QLatin1String("/orange"))
        return Level::Orange;
    if (normalized == QLatin1String("/blue"))
        return Level::Blue;
    if (normalized == QLatin1String("/green"))
        return Level::Green;
    return -1;
}

bool openSettings(KelvoState &state, const SpecialFolders &folders, const QString &programDir)
{
    state.dataFolder = deriveDataFolder(folders, programDir);
    if (state.dataFolder.isEmpty())
        return false;
    state.settingsFilePath = state.dataFolder + QLatin1String("kelvo.ini");
    // mkpath also succeeds on an existing folder. It must run before the open below, which returns
    // null when the folder is missing.
    if (!QDir().mkpath(state.dataFolder))
        return false;
    state.settings = SharedSettings::open(state.settingsFilePath);
    return state.settings != nullptr;
}

SwitchOutcome applySwitch(const KelvoState &state, PlanLevel level, PowerSwitch &power)
{
    if (level == Level::Green) {
        // A read-only control file is kept for /green as it is for the other levels.
        const QFileInfo control(controlFilePath(state.dataFolder));
        // Links are left out because isFile and isWritable would describe their target.
        if (control.isFile() && !control.isSymLink() && !control.isWritable())
            return SwitchOutcome::ControlFileUnchanged;
        if (!removeControlFile(state.dataFolder))
            return SwitchOutcome::ControlFileUnchanged;
    } else if (!writeControlFile(state.dataFolder, level)) {
        return SwitchOutcome::ControlFileUnchanged;
    }
    // The control file is already changed here, so a failed activation leaves the new level in
    // force. A null GUID counts as done.
    const QUuid &scheme = state.profiles[level].guid;
    if (!scheme.isNull() && power.setActiveScheme(scheme) != 0)
        return SwitchOutcome::SchemeNotActivated;
    return SwitchOutcome::Done;
}

int handleSwitch(const QString &argument, KelvoState &state, Platform &platform)
{
    const int level = parseSwitch(argument);
    if (level < 0)
        return -1;
    // Only the GUIDs are read; applySwitch needs no names.
    loadProfiles(state);
    const SwitchOutcome outcome = applySwitch(state, PlanLevel(level), *platform.power);
    const QByteArray control = QFile::encodeName(controlFilePath(state.dataFolder));
    switch (outcome) {
    case SwitchOutcome::Done:
        break;
    case SwitchOutcome::ControlFileUnchanged:
        std::fprintf(stderr, "kelvo: %s could not be %s; nothing was changed\n",
            control.constData(), level == Level::Green ? "removed" : "written");
        break;
    case SwitchOutcome::SchemeNotActivated:
        std::fprintf(stderr, "kelvo: %s is as asked, but the power scheme could not be activated\n",
            control.constData());
        break;
    }
    return int(outcome);
}
