#include "wininstallerchecks.h"

#include "core/adminrights.h"
#include "toplevelwindows.h"

bool WinInstallerLock::acquire(const QString &setupTitle)
{
    // Asked before this installer has a window, so only another installer is found.
    return !wincore::applicationWindowExists(setupTitle.toStdWString());
}

bool WinAdminRights::isAdministrator() const { return wincore::isAdministrator(); }

bool WinApplicationPresence::isRunning(const QString &windowTitle, const QString &) const
{
    return wincore::applicationWindowExists(windowTitle.toStdWString());
}
