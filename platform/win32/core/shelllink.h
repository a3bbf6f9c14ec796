#pragma once

#include <string>

namespace wincore {

// What a shell link holds; paths in native form.
struct ShellLinkFields
{
    std::wstring target;
    std::wstring arguments;
    std::wstring workingFolder;
    std::wstring description;
    std::wstring iconFile;
    int iconIndex = 0;
    int showCommand = 0; // 0: not set
};

// Writes the link file through the shell's link object (CLSID_ShellLink, IPersistFile::Save).
// False when COM, the object or the save fails; the link file's folder must exist. '/' in the
// arguments, description and working folder become '\'.
bool saveShellLink(const ShellLinkFields &link, const std::wstring &linkFile);

} // namespace wincore
