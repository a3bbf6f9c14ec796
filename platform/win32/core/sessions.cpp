/*
 * Tells which session this process runs in and which one is at the console, asking Windows on each
 * call.
 */
#include "sessions.h"

#include <windows.h>

namespace wincore {

bool ownSessionId(unsigned long *id)
{
    DWORD session = 0;
    if (!ProcessIdToSessionId(GetCurrentProcessId(), &session))
        return false;
    *id = session;
    return true;
}

unsigned long activeConsoleSessionId() { return WTSGetActiveConsoleSessionId(); }

} // namespace wincore
