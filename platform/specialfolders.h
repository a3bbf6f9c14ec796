#pragma once

#include <QString>

// Special folders by their Windows CSIDL number.
namespace Csidl {
enum : int {
    Programs = 2,
    CommonPrograms = 23,
    CommonStartup = 24,
    CommonAppData = 35,
    System = 37,
    ProgramFiles = 38,
    ProgramFilesX86 = 42,
};
}

class SpecialFolders
{
public:
    virtual ~SpecialFolders() = default;
    // Absolute path with '/' separators and a final '/'; empty when the folder is unknown.
    virtual QString folderPath(int csidl) const = 0;
};
