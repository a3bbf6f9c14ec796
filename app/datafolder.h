#pragma once

#include <QString>

class SpecialFolders;

// The data folder for a program living in programDir (no final '/'), with a final '/';
// empty when the common application data folder is unknown. The installer derives the same.
QString deriveDataFolder(const SpecialFolders &folders, const QString &programDir);
