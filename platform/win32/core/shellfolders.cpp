#include "shellfolders.h"

// windows.h must come first: the shell headers build on it.
#include <windows.h>

#include <knownfolders.h>
#include <objbase.h>
#include <shlobj.h>

namespace wincore {

std::wstring folderPath(int csidl)
{
    wchar_t buffer[MAX_PATH] = {};
    if (SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, buffer) != S_OK)
        return std::wstring();
    std::wstring path(buffer);
    for (wchar_t &c : path) {
        if (c == L'\\')
            c = L'/';
    }
    if (path.empty() || path.back() != L'/')
        path += L'/';
    return path;
}

std::wstring knownFolderPath(KnownFolder folder)
{
    const KNOWNFOLDERID &id
        = folder == KnownFolder::SystemX86 ? FOLDERID_SystemX86 : FOLDERID_Windows;
    PWSTR raw = nullptr;
    const HRESULT result = SHGetKnownFolderPath(id, 0, nullptr, &raw);
    std::wstring path;
    if (SUCCEEDED(result) && raw)
        path = raw;
    // The shell may hand out a buffer even when it fails.
    CoTaskMemFree(raw);
    return SUCCEEDED(result) ? path : std::wstring();
}

} // namespace wincore
