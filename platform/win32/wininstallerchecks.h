#pragma once

#include "adminrights.h"
#include "applicationpresence.h"
#include "installerlock.h"

// Windows answers by top-level window: the installer's and the application's windows are
// found by a Qt window class ("QWidget" or Qt 6's "Qt<version>QWindow...") and exact title.

// The installer's own window is its lock: another installer's window means it is taken.
class WinInstallerLock : public InstallerLock
{
public:
    bool acquire(const QString &setupTitle) override;
};

// Membership in the built-in Administrators group.
class WinAdminRights : public AdminRights
{
public:
    bool isAdministrator() const override;
};

// The application runs while its main window exists.
class WinApplicationPresence : public ApplicationPresence
{
public:
    bool isRunning(const QString &windowTitle, const QString &programFile) const override;
};
