#include "windesktopshell.h"

#include "installerstart.h"
#include "shellfolders.h"
#include "shellopen.h"
#include "specialfolders.h"

bool WinDesktopShell::openDocument(const QString &path)
{
    return wincore::shellOpen(path.toStdWString());
}

bool WinDesktopShell::powerOptionsCommand(QString *program, QStringList *arguments) const
{
    const QString system = QString::fromStdWString(wincore::folderPath(Csidl::System));
    *program = system + QStringLiteral("control.exe");
    *arguments = QStringList { system + QStringLiteral("powercfg.cpl") };
    return true;
}

bool WinDesktopShell::startInstaller(const QString &path)
{
    return wincore::verifyAndStartInstaller(
        path.toStdWString(), QStringLiteral(KELVARO_INSTALLER_PUBLISHER).toStdWString());
}
