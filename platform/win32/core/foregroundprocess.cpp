/*
 * Asks Windows for the foreground window, then for its owning process, keeping nothing between
 * calls.
 */
#include "foregroundprocess.h"

#include <windows.h>

namespace wincore {

unsigned long foregroundProcessId()
{
    const HWND window = GetForegroundWindow();
    if (!window)
        return 0;
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    return pid;
}

} // namespace wincore
