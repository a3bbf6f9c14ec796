#pragma once

#include "specialfolders.h"

// The shell's special folders (SHGetFolderPathW).
class WinFolders : public SpecialFolders
{
public:
    // Empty when the shell does not know the folder.
    QString folderPath(int csidl) const override;
};
