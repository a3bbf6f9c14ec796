#include "startup.h"

#include "controlfile.h"
#include "datafolder.h"
#include "platform.h"
#include "schemecatalogue.h"

#include <QSettings>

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

bool openSettings(const SpecialFolders &folders, const QString &programDir)
{
    dataFolder = deriveDataFolder(folders, programDir);
    if (dataFolder.isEmpty())
        return false;
    settingsFilePath = dataFolder + QLatin1String("kelvo.ini");
    settings = new QSettings(settingsFilePath, QSettings::IniFormat);
    // The check creates the folder when it is missing.
    if (!settings->isWritable()) {
        closeSettings();
        return false;
    }
    return true;
}

void closeSettings()
{
    delete settings;
    settings = nullptr;
}

int handleSwitch(const QString &argument, Platform &platform)
{
    const int level = parseSwitch(argument);
    if (level < 0)
        return -1;
    loadProfiles();
    if (level == Level::Green)
        removeControlFile(*platform.power);
    else
        writeControlFile(PlanLevel(level), *platform.power);
    return 0;
}
