#include "shellicons.h"

#include <windows.h>

#include <shellapi.h>

namespace wincore {

bool extractFirstIcon(const std::wstring &file, IconHandles *icons)
{
    *icons = IconHandles();
    HICON large = nullptr;
    HICON small_ = nullptr;
    const UINT extracted = ExtractIconExW(file.c_str(), 0, &large, &small_, 1);
    // A missing file gives UINT_MAX, a file without icons 0; either way the handles may hold
    // leftovers that must not be destroyed.
    if (extracted == 0 || extracted == UINT_MAX)
        return false;
    icons->largeIcon = large;
    icons->smallIcon = small_;
    return true;
}

bool systemFileIcon(KnownFolder folder, const std::wstring &fileName, IconHandles *icons)
{
    *icons = IconHandles();
    std::wstring path = knownFolderPath(folder);
    if (path.empty())
        return false;
    if (path.back() != L'\\')
        path += L'\\';
    return extractFirstIcon(path + fileName, icons);
}

void destroyIcons(IconHandles *icons)
{
    if (icons->largeIcon)
        DestroyIcon(static_cast<HICON>(icons->largeIcon));
    if (icons->smallIcon)
        DestroyIcon(static_cast<HICON>(icons->smallIcon));
    *icons = IconHandles();
}

} // namespace wincore
