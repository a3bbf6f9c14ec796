#pragma once

#include <QString>

// What the installer asks of the system before it starts.
class InstallerHost
{
public:
    virtual ~InstallerHost() = default;
    // True when another installer titled setupTitle runs; this one then counts as running
    // too until it ends. False when none runs or the system cannot tell.
    virtual bool otherInstallerRunning(const QString &setupTitle) = 0;
    // True when the user has administrator rights; false when that cannot be established.
    virtual bool isAdministrator() const = 0;
    // True when the application runs: its main window titled windowTitle exists, or (where
    // windows cannot be looked up by title) a process of programFile runs. False when unknown.
    virtual bool applicationRunning(const QString &windowTitle,
                                    const QString &programFile) const = 0;
};
