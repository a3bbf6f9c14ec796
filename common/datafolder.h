#pragma once

#include <QString>

class SpecialFolders;

// The data folder for a program living in programDir ('/' separators, with or without a final
// '/'), with a final '/'; empty when the common application data folder is unknown. The
// installer shows and creates the folder kelvo derives here.
QString deriveDataFolder(const SpecialFolders &folders, const QString &programDir);
