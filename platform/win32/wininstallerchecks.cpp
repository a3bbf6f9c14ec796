#include "wininstallerchecks.h"

#include "adminrights.h"
#include "toplevelwindows.h"

namespace {

const std::wstring kQtWindowClass = L"QWidget";

} // namespace

bool WinInstallerLock::acquire(const QString &setupTitle)
{
    // Asked before this installer has a window, so only another installer is found.
    return !wincore::topLevelWindowExists(kQtWindowClass, setupTitle.toStdWString());
}

bool WinAdminRights::isAdministrator() const
{
    return wincore::isAdministrator();
}

bool WinApplicationPresence::isRunning(const QString &windowTitle, const QString &) const
{
    return wincore::topLevelWindowExists(kQtWindowClass, windowTitle.toStdWString());
}
