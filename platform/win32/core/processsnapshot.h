#pragma once

#include <string>
#include <vector>

namespace wincore {

// One process of a Toolhelp32 snapshot.
struct ProcessEntry
{
    unsigned long pid = 0;
    unsigned long parentPid = 0;
    std::wstring exeFile; // the program file name without folder, as szExeFile holds it
};

// CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0) walked with Process32FirstW/Process32NextW;
// false, and no entries, when the snapshot cannot be taken or holds no first process.
bool snapshotProcesses(std::vector<ProcessEntry> *entries);

} // namespace wincore
