// The process snapshot the engine and the Add dialog read.
#include "processsnapshot.h"
#include "testenv.h"
#include "testrunner.h"

#include <windows.h>

#include <algorithm>

using namespace wincore;

namespace {

// The result points into the caller's vector and is valid until that vector changes, for example
// by being filled again. Null means the process is not listed.
const ProcessEntry *find(const std::vector<ProcessEntry> &entries, unsigned long pid)
{
    const auto it = std::find_if(entries.begin(), entries.end(),
        [pid](const ProcessEntry &entry) { return entry.pid == pid; });
    return it == entries.end() ? nullptr : &*it;
}

} // namespace

// The expected name is the bare file name without a folder, so the test depends on the driver
// being built under exactly this name.
TEST_CASE(snapshotListsThisDriver)
{
    std::vector<ProcessEntry> entries;
    REQUIRE(snapshotProcesses(&entries), "no snapshot");
    const ProcessEntry *self = find(entries, GetCurrentProcessId());
    REQUIRE(self != nullptr, "the driver is not listed");
    CHECK_EQ(self->exeFile, std::wstring(L"kelvo-wincore-tests.exe"));
}

// The copy runs under a name of its own, with spaces in it, which tells it from the driver in the
// list. Its parent must be this process.
TEST_CASE(childCopyIsListedUnderItsOwnNameUntilItEnds)
{
    wchar_t temp[MAX_PATH];
    REQUIRE(GetTempPathW(MAX_PATH, temp) > 0, "no temporary folder");
    const std::wstring child = std::wstring(temp) + L"kelvo snapshot child.exe";
    const std::wstring driver = driverFolder() + L"\\kelvo-wincore-tests.exe";
    REQUIRE(CopyFileW(driver.c_str(), child.c_str(), FALSE), "cannot copy the driver");

    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process = {};
    // The quotes keep the path with spaces together as one argument. CreateProcessW may write to
    // the command line, hence a string of its own, passed as a writable buffer.
    std::wstring commandLine = L"\"" + child + L"\"";
    // Suspended: it exists for the snapshot without running any test itself.
    const BOOL started = CreateProcessW(child.c_str(), &commandLine[0], nullptr, nullptr, FALSE,
        CREATE_SUSPENDED, nullptr, nullptr, &startup, &process);
    if (started) {
        std::vector<ProcessEntry> entries;
        CHECK(snapshotProcesses(&entries), "no snapshot");
        const ProcessEntry *listed = find(entries, process.dwProcessId);
        CHECK(listed != nullptr, "the child is not listed");
        if (listed) {
            CHECK_EQ(listed->exeFile, std::wstring(L"kelvo snapshot child.exe"));
            CHECK_EQ(listed->parentPid, GetCurrentProcessId());
        }
        TerminateProcess(process.hProcess, 0);
        // TerminateProcess returns before the process has ended, so the second snapshot waits for
        // the end, for at most 10 seconds.
        WaitForSingleObject(process.hProcess, 10000);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
        // Fills the same vector again, after which listed must no longer be used.
        CHECK(snapshotProcesses(&entries), "no snapshot after the end");
        CHECK(find(entries, process.dwProcessId) == nullptr, "still listed after it ended");
    }
    // Comes after the child has ended, because Windows does not delete the file of a running
    // program. The start is checked last so that the copy is deleted even when it failed.
    DeleteFileW(child.c_str());
    CHECK(started, "cannot start the child copy");
}
