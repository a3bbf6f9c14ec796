/*
 * Recognises installer files by name and has the core check their signature against the publisher
 * fixed at build time.
 */
#include "wininstallertrust.h"

#include "installerstart.h"

bool WinInstallerTrust::isInstallerName(const QString &fileName) const
{
    // The comparison is case-sensitive, so "setup.EXE" does not match.
    return fileName.endsWith(QLatin1String(".exe"));
}

QString WinInstallerTrust::signatureSuffix() const { return QString(); }

bool WinInstallerTrust::verify(const QString &path) const
{
    return wincore::verifyInstaller(
        path.toStdWString(), QStringLiteral(KELVARO_INSTALLER_PUBLISHER).toStdWString());
}
