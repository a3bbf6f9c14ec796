#include "toplevelwindows.h"

#include <windows.h>

namespace wincore {

bool topLevelWindowExists(const std::wstring &windowClass, const std::wstring &title)
{
    return FindWindowW(windowClass.c_str(), title.c_str()) != nullptr;
}

bool restoreTopLevelWindow(const std::wstring &windowClass, const std::wstring &title)
{
    HWND window = FindWindowW(windowClass.c_str(), title.c_str());
    return window && PostMessageW(window, WM_SYSCOMMAND, SC_RESTORE, 0);
}

} // namespace wincore
