/*
 * Answers the installer's questions about its surroundings: whether another setup or the
 * application is running, judged by window class and exact title, and whether the user has
 * administrator rights.
 */
#include "wininstallerhost.h"

#include "adminrights.h"
#include "toplevelwindows.h"

namespace {

const std::wstring kQtWindowClass = L"QWidget";

} // namespace

bool WinInstallerHost::otherInstallerRunning(const QString &setupTitle)
{
    return wincore::topLevelWindowExists(kQtWindowClass, setupTitle.toStdWString());
}

bool WinInstallerHost::isAdministrator() const
{
    return wincore::isAdministrator();
}

// The program file is ignored; only the window title counts.
bool WinInstallerHost::applicationRunning(const QString &windowTitle, const QString &) const
{
    return wincore::topLevelWindowExists(kQtWindowClass, windowTitle.toStdWString());
}
