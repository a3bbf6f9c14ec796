/*
 * Derives the data folder from where the program lives: below program files its relative path is
 * repeated under the common application data folder, anywhere else a fixed subfolder is used.
 */
#include "datafolder.h"

#include "specialfolders.h"

QString deriveDataFolder(const SpecialFolders &folders, const QString &programDir)
{
    QString data = folders.folderPath(Csidl::CommonAppData);
    if (data.isEmpty())
        return QString();

    QString programFiles = folders.folderPath(Csidl::ProgramFilesX86);
    if (programFiles.isEmpty())
        programFiles = folders.folderPath(Csidl::ProgramFiles);

    // An empty program-files folder would match every path; treat it as no match.
    if (!programFiles.isEmpty() && programDir.startsWith(programFiles, Qt::CaseInsensitive)) {
        // If the folders were C:/PF/ and C:/Data/, the program in C:/PF/App would get
        // C:/Data/App/.
        data += programDir.mid(programFiles.size());
        if (!data.endsWith(QLatin1Char('/')))
            data += QLatin1Char('/');
    } else {
        data += QLatin1String("Ostrafen Engineering/kelvo/");
    }
    return data;
}
