/*
 * Passes the folder number to the core and converts its path to QString.
 */
#include "winfolders.h"

#include "shellfolders.h"

QString WinFolders::folderPath(int csidl) const
{
    return QString::fromStdWString(wincore::folderPath(csidl));
}
