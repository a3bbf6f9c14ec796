// The installer's refusals and the single-instance handshake: administrator rights and the
// application's top-level window, found by a Qt window class and the exact title.
#include "toplevelwindows.h"
#include "adminrights.h"
#include "testrunner.h"
#include "testwindows.h"

#include <windows.h>

#include <string>

using namespace wincore;

namespace {

// The temporary file a child process writes its count of restore requests to.
class MarkerFile
{
public:
    MarkerFile()
    {
        wchar_t folder[MAX_PATH + 1] = {};
        wchar_t path[MAX_PATH + 1] = {};
        // With 0 as the unique number, GetTempFileNameW also creates the file, empty, which
        // reserves the name until the destructor deletes it. If either call fails the path stays
        // empty, and the test must check for that before it uses the path.
        if (GetTempPathW(MAX_PATH + 1, folder) && GetTempFileNameW(folder, L"kvt", 0, path))
            m_path = path;
    }
    ~MarkerFile()
    {
        if (!m_path.empty())
            DeleteFileW(m_path.c_str());
    }
    const std::wstring &path() const { return m_path; }
    // Reads at most 64 bytes, ample for a decimal count. A file that cannot be opened or read
    // gives the same empty text as an empty file, so either one fails a comparison with "1".
    std::string contents() const
    {
        std::string text;
        HANDLE file = CreateFileW(m_path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE)
            return text;
        char buffer[64];
        DWORD read = 0;
        if (ReadFile(file, buffer, sizeof buffer, &read, nullptr))
            text.assign(buffer, read);
        CloseHandle(file);
        return text;
    }

private:
    std::wstring m_path;
};

// This driver re-run with kChildWindowSwitch; ended by force if it outlives the test.
class ChildProcess
{
public:
    ChildProcess(const std::wstring &markerFile, const std::wstring &readyEvent)
    {
        wchar_t driver[MAX_PATH] = {};
        if (!GetModuleFileNameW(nullptr, driver, MAX_PATH))
            return;
        // The driver and marker paths are quoted because they may contain spaces. The event name
        // goes in bare, so it must not contain any, or the child would see it as several
        // arguments.
        std::wstring commandLine = L"\"" + std::wstring(driver) + L"\" " + kChildWindowSwitch
            + L" \"" + markerFile + L"\" " + readyEvent;
        STARTUPINFOW startup = {};
        startup.cb = sizeof startup;
        // CreateProcessW may write to its command line buffer, hence the pointer into a modifiable
        // string instead of c_str().
        if (CreateProcessW(driver, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                &startup, &m_info)) {
            // Nothing here needs the thread handle. The process handle stays open until the
            // destructor, so the process can still be waited for and its exit code read after it
            // has ended.
            CloseHandle(m_info.hThread);
            m_info.hThread = nullptr;
        }
    }
    ~ChildProcess()
    {
        if (!m_info.hProcess)
            return;
        // A wait of 0 ms only asks whether the child still runs. TerminateProcess returns before
        // the process is gone, so up to 5 s are allowed for its window to disappear, which a later
        // case would otherwise find.
        if (WaitForSingleObject(m_info.hProcess, 0) == WAIT_TIMEOUT) {
            TerminateProcess(m_info.hProcess, 1);
            WaitForSingleObject(m_info.hProcess, 5000);
        }
        CloseHandle(m_info.hProcess);
    }
    bool started() const { return m_info.hProcess != nullptr; }
    HANDLE process() const { return m_info.hProcess; }
    DWORD id() const { return m_info.dwProcessId; }

private:
    PROCESS_INFORMATION m_info = {};
};

} // namespace

TEST_CASE(wineRunsAsAdministrator)
{
    CHECK(isAdministrator(), "the Wine user belongs to the Administrators group");
}

TEST_CASE(membershipDependsOnTheGroupAsked)
{
    // Wine's token holds Administrators and Users among the built-in groups, nothing else.
    const struct
    {
        unsigned long rid;
        bool member;
    } cases[] = {
        { DOMAIN_ALIAS_RID_ADMINS, true }, { DOMAIN_ALIAS_RID_USERS, true },
        { DOMAIN_ALIAS_RID_GUESTS, false }, { DOMAIN_ALIAS_RID_REPLICATOR, false },
        { 0xFFFFFFFFUL, false }, // no such group
    };
    for (const auto &c : cases) {
        CHECK(tokenInBuiltinGroup(c.rid) == c.member,
            "S-1-5-32-" + std::to_string(c.rid) + (c.member ? " is" : " is not")
                + " in the Wine user's token");
    }
}

TEST_CASE(applicationWindowIsFoundByQtClassAndExactTitle)
{
    // The rows below prove something only if no window with this title was there before.
    CHECK(!applicationWindowExists(L"Kelvaro"), "no window before one is created");
    const struct
    {
        const wchar_t *windowClass;
        const wchar_t *title;
        bool found;
    } cases[] = {
        { L"Qt642QWindowIcon", L"Kelvaro", true }, // a Qt 6 main window
        { L"Qt642QWindowToolSaveBits", L"Kelvaro", true },
        { L"Qt6100QWindow", L"Kelvaro", true }, // two-digit minor version, no suffix
        { L"Qt642dQWindowIcon", L"Kelvaro", true }, // debug Qt
        { L"QWidget", L"Kelvaro", true }, // older Qt
        { L"Notepad", L"Kelvaro", false },
        { L"QtQWindowIcon", L"Kelvaro", false }, // no version
        { L"Qt642xQWindowIcon", L"Kelvaro", false },
        { L"XQt642QWindowIcon", L"Kelvaro", false },
        { L"Qt642QWidget", L"Kelvaro", false },
        { L"Qt642TrayIconMessageWindowClass", L"Kelvaro", false }, // Qt's tray icon window
        { L"Qt642QWindowIcon", L"Kelvaro Setup", false }, // the installer
        { L"Qt642QWindowIcon", L"Kelvar", false },
        { L"Qt642QWindowIcon", L"kelvaro", false },
        { L"QWidget", L"KELVARO", false },
        { L"Qt642QWindowIcon", L"", false },
    };
    for (const auto &c : cases) {
        // Destroyed at the end of each pass, so every row is searched with only its own window
        // present. If it lived on, the "Qt642QWindowIcon" window of the first row would still be
        // found when the "Notepad" row expects nothing.
        TestWindow window(c.windowClass, c.title);
        REQUIRE(window.exists(), "cannot create the test window " + printable(c.windowClass));
        void *found = nullptr;
        CHECK(findApplicationWindow(L"Kelvaro", &found) == c.found,
            printable(c.windowClass) + " titled " + printable(c.title)
                + (c.found ? " is" : " is not") + " the application's window");
        if (c.found)
            CHECK(found == window.handle(), "the handle is the hidden window's");
        else
            CHECK(found == nullptr, "no handle when nothing is found");
        CHECK_EQ(applicationWindowExists(L"Kelvaro"), c.found);
    }
    CHECK(!applicationWindowExists(L"Kelvaro"), "gone once destroyed");
}

TEST_CASE(theInstallerFindsItsOwnTitleOnly)
{
    TestWindow setup(L"Qt642QWindowIcon", L"Ostrafen Engineering Setup");
    REQUIRE(setup.exists(), "cannot create the test window");
    CHECK(applicationWindowExists(L"Ostrafen Engineering Setup"), "another installer runs");
    CHECK(!applicationWindowExists(L"Kelvaro"), "the installer is not the application");
}

TEST_CASE(restoreRequestReachesOnlyTheApplicationWindow)
{
    // Created after the application's window, the look-alikes come first in the Z order.
    TestWindow application(L"Qt642QWindowIcon", L"Kelvaro");
    TestWindow otherClass(L"Notepad", L"Kelvaro");
    TestWindow otherTitle(L"Qt642QWindowIcon", L"Kelvaro Setup");
    TestWindow otherCase(L"Qt642QWindowIcon", L"kelvaro");
    REQUIRE(
        application.exists() && otherClass.exists() && otherTitle.exists() && otherCase.exists(),
        "cannot create the test windows");

    CHECK(restoreApplicationWindow(L"Kelvaro"), "the request is posted");
    // The window belongs to this thread, so the posted request waits in this thread's queue and
    // the count stays 0 until it is dispatched.
    pumpMessages();
    CHECK_EQ(application.restoreRequests(), 1);

    // With the real window gone only the look-alikes remain. The zero counts are read after the
    // second pump, so they cover both requests: one sent while the application's window existed
    // and one sent without it.
    application.close();
    CHECK(!restoreApplicationWindow(L"Kelvaro"), "nothing to restore once it is gone");
    pumpMessages();
    CHECK_EQ(otherClass.restoreRequests(), 0);
    CHECK_EQ(otherTitle.restoreRequests(), 0);
    CHECK_EQ(otherCase.restoreRequests(), 0);
}

TEST_CASE(restoreRequestReachesAnotherProcess)
{
    // A leftover window here could be found in place of the child's, and the request would never
    // leave this process.
    REQUIRE(!applicationWindowExists(L"Kelvaro"), "no window of this process is left over");
    MarkerFile marker;
    REQUIRE(!marker.path().empty(), "cannot create the marker file");
    // The process id keeps drivers that run at the same time from sharing an event. The name has
    // no spaces, as ChildProcess puts it on the command line unquoted.
    const std::wstring readyName
        = L"KelvoTestChildWindowReady-" + std::to_wstring(GetCurrentProcessId());
    // Must exist before the child starts: the child only opens the event, and exits with 3 if it
    // is not there. It is manual-reset, so it stays signalled once set.
    HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, readyName.c_str());
    REQUIRE(ready != nullptr, "cannot create the ready event");
    // REQUIRE leaves the case by an exception, so the handle is closed by a destructor and not by
    // a call at the end.
    struct EventCloser
    {
        HANDLE handle;
        ~EventCloser() { CloseHandle(handle); }
    } readyCloser { ready };

    // Declared after the marker file and the event closer, so it is destroyed before them: the
    // child has been ended by the time its marker file is deleted.
    ChildProcess child(marker.path(), readyName);
    REQUIRE(child.started(), "cannot start the child driver");
    // Waiting for the process as well ends the wait at once if the child exits early. That gives
    // WAIT_OBJECT_0 + 1 and fails the check, while the event, at index 0, gives WAIT_OBJECT_0.
    const HANDLE waitFor[] = { ready, child.process() };
    REQUIRE(WaitForMultipleObjects(2, waitFor, FALSE, 15000) == WAIT_OBJECT_0,
        "the child shows its window within 15 s");

    void *window = nullptr;
    REQUIRE(findApplicationWindow(L"Kelvaro", &window), "the child's window is found");
    DWORD owner = 0;
    GetWindowThreadProcessId(static_cast<HWND>(window), &owner);
    // The window's owner must be the process just started, which shows that the search reaches
    // beyond this process.
    CHECK_EQ(owner, child.id());
    CHECK(restoreApplicationWindow(L"Kelvaro"), "the request is posted");

    // Posted after the request, so the child has seen it when it ends.
    PostMessageW(static_cast<HWND>(window), WM_CLOSE, 0, 0);
    REQUIRE(WaitForSingleObject(child.process(), 15000) == WAIT_OBJECT_0,
        "the child ends within 15 s of being closed");
    DWORD exitCode = 1;
    GetExitCodeProcess(child.process(), &exitCode);
    CHECK_EQ(exitCode, 0UL);
    // The child writes the file only after its window is gone, so it is read after the process has
    // ended. One request was posted, hence "1".
    CHECK_EQ(marker.contents(), std::string("1"));
}
