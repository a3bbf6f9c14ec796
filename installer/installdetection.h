#pragma once

#include "productinfo.h"

#include <QStringList>

class SpecialFolders;

// What the uninstall entry says about an installed copy.
struct Installation
{
    InstallMode mode = InstallMode::InitialInstall;
    int installedVersion = 0;
    int setupVersion = 0;
    QString programFolder; // '/' separators, final '/'
};

// Whether the registered uninstall command starts the program at runningProgram ('/'
// separators). Either form of the command counts, quoted or not; Windows ignores case, other
// systems compare the cleaned paths exactly.
bool isRegisteredUninstaller(const QString &uninstallString, const QString &runningProgram);

// The mode, versions and program folder for an uninstall entry of six values (any other list:
// nothing installed). Without a registered folder the program folder is the default one below
// the program-files folder.
Installation detectInstallation(
    const QStringList &entry, const QString &runningProgram, const SpecialFolders *folders);
