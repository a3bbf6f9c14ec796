/*
 * Turns a command-line switch into a forced level and opens the settings this depends on.
 * openSettings must succeed first, because handleSwitch loads the profiles through the state and
 * changes the control file in its data folder. The forced level is kept in that file, so it
 * outlasts the process that set it.
 */
#include "startup.h"

#include "controlfile.h"
#include "datafolder.h"
#include "platform.h"
#include "settingsstore.h"

#include <QDir>

// -1 stays apart from Green, which is a valid request to drop the forced level. Case and outer
// blanks do not matter: " /RED " gives Level::Red.
int parseSwitch(const QString &argument)
{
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
    // No separator is added here, so dataFolder must already end in one.
    state.settingsFilePath = state.dataFolder + QLatin1String("kelvo.ini");
    state.settings = std::make_unique<QSettings>(state.settingsFilePath, QSettings::IniFormat);
    // The check creates the folder when it is missing.
    if (!state.settings->isWritable()) {
        state.settings.reset();
        return false;
    }
    return true;
}

bool applySwitch(const KelvoState &state, PlanLevel level, PowerSwitch &power)
{
    if (level == Level::Green)
        removeControlFile(state.dataFolder);
    else if (!writeControlFile(state.dataFolder, level))
        return false;
    // A level without a scheme still counts as done: the forced level has changed and the result
    // is true.
    const QUuid &scheme = state.profiles[level].guid;
    if (!scheme.isNull())
        power.setActiveScheme(scheme);
    return true;
}

int handleSwitch(const QString &argument, KelvoState &state, Platform &platform)
{
    const int level = parseSwitch(argument);
    if (level < 0)
        return -1;
    // Must precede applySwitch, which takes the scheme's guid from state.profiles. A recognised
    // switch also needs platform.power to be set, as it is dereferenced below.
    loadProfiles(state);
    // The exit code stays 0 either way; a script's log still learns why nothing changed.
    if (!applySwitch(state, PlanLevel(level), *platform.power))
        qWarning("kelvo: %s could not be written; nothing was changed",
            qPrintable(QDir::toNativeSeparators(controlFilePath(state.dataFolder))));
    return 0;
}
