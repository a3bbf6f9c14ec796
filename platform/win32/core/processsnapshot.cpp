/*
 * Copies the process list of one Toolhelp32 snapshot into a vector; the entries describe that
 * moment, and a listed process may have ended since.
 */
#include "processsnapshot.h"

#include <windows.h>

#include <tlhelp32.h>

namespace wincore {

bool snapshotProcesses(std::vector<ProcessEntry> *entries)
{
    entries->clear();
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return false;
    PROCESSENTRY32W entry = {};
    // Process32FirstW fails unless dwSize holds the structure's size.
    entry.dwSize = sizeof(entry);
    bool more = Process32FirstW(snapshot, &entry) != FALSE;
    const bool any = more;
    while (more) {
        entries->push_back({ entry.th32ProcessID, entry.th32ParentProcessID, entry.szExeFile });
        entry.dwSize = sizeof(entry);
        more = Process32NextW(snapshot, &entry) != FALSE;
    }
    CloseHandle(snapshot);
    return any;
}

} // namespace wincore
