/*
 * Works out from the uninstall entry what kind of run this is and which folder it concerns. The
 * uninstall command serves twice: compared with the running program it tells whether this copy is
 * the uninstaller, and its path yields the program folder. If this is not the uninstaller, the
 * installed version is compared with this setup's to choose the mode.
 */
#include "installdetection.h"

#include "pathcheck.h"
#include "specialfolders.h"
#include "uninstallentry.h"

#include <QDir>

bool isRegisteredUninstaller(const QString &uninstallString, const QString &runningProgram)
{
    const QString registered = UninstallEntry::commandProgram(uninstallString);
    // Two empty paths would otherwise compare as equal and turn a first installation into an
    // uninstallation.
    if (registered.isEmpty() || runningProgram.isEmpty())
        return false;
    if (windowsPaths) {
        // Separators are made alike first, so C:/A/x.exe matches c:\a\X.EXE.
        return QDir::toNativeSeparators(registered)
                   .compare(QDir::toNativeSeparators(runningProgram), Qt::CaseInsensitive)
            == 0;
    }
    // cleanPath works on the text alone: /opt/a/../b/x equals /opt/b/x, but symbolic links are not
    // followed.
    return QDir::cleanPath(registered) == QDir::cleanPath(runningProgram);
}

Installation detectInstallation(
    const QStringList &entry, const QString &runningProgram, const SpecialFolders *folders)
{
    Installation found;
    if (entry.size() == 6) {
        if (isRegisteredUninstaller(entry.at(2), runningProgram)) {
            // No versions are compared in this case, so both stay 0.
            found.mode = InstallMode::Uninstall;
        } else {
            found.setupVersion = parseVersion(QLatin1String(Product::productVersion));
            found.installedVersion = parseVersion(entry.at(1));
            if (found.installedVersion == found.setupVersion)
                found.mode = InstallMode::Reinstall;
            else if (found.installedVersion < found.setupVersion)
                found.mode = InstallMode::Upgrade;
            else
                found.mode = InstallMode::VersionConflict;
        }
        found.programFolder
            = QDir::fromNativeSeparators(UninstallEntry::commandProgram(entry.at(2)));
    }

    // C:/P/x.exe becomes C:/P/. In a path without '/' the search gives -1, the text is cut to
    // length 0, and the default folder below takes over.
    if (!found.programFolder.isEmpty()) {
        // The folder of the registered uninstaller.
        found.programFolder.truncate(found.programFolder.lastIndexOf(QLatin1Char('/')) + 1);
    }
    if (found.programFolder.isEmpty()) {
        QString programFiles;
        if (folders) {
            programFiles = folders->folderPath(Csidl::ProgramFilesX86);
            if (programFiles.isEmpty())
                programFiles = folders->folderPath(Csidl::ProgramFiles);
        }
        found.programFolder = programFiles + QLatin1String(Product::companyName) + QLatin1Char('/')
            + QLatin1String(Product::shortName) + QLatin1Char('/');
    }
    return found;
}
