// The installer's refusals and the single-instance handshake: administrator rights and a
// top-level window found by class and title.
#include "toplevelwindows.h"
#include "adminrights.h"
#include "testrunner.h"

#include <windows.h>

using namespace wincore;

namespace {

int g_restoreRequests = 0;

LRESULT CALLBACK recordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_RESTORE) {
        ++g_restoreRequests;
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// A hidden top-level window of class "QWidget" titled "Kelvaro", as the application's main
// window is while it sits in the notification area.
class ApplicationWindow
{
public:
    ApplicationWindow()
    {
        WNDCLASSW windowClass = {};
        windowClass.lpfnWndProc = recordingProc;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"QWidget";
        RegisterClassW(&windowClass);
        m_window = CreateWindowExW(0, L"QWidget", L"Kelvaro", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100,
            nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    }
    ~ApplicationWindow() { close(); }
    void close()
    {
        if (m_window)
            DestroyWindow(m_window);
        m_window = nullptr;
    }
    bool exists() const { return m_window != nullptr; }

private:
    HWND m_window = nullptr;
};

void pumpMessages()
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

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

TEST_CASE(windowIsFoundByClassAndTitle)
{
    CHECK(!topLevelWindowExists(L"QWidget", L"Kelvaro"), "no window before it is created");
    ApplicationWindow window;
    REQUIRE(window.exists(), "cannot create the test window");
    CHECK(topLevelWindowExists(L"QWidget", L"Kelvaro"), "found while hidden");
    CHECK(!topLevelWindowExists(L"QWidget", L"Kelvaro Setup"), "a longer title is another window");
    CHECK(!topLevelWindowExists(L"QWidget", L"Kelvar"), "a shorter title is another window");
    CHECK(!topLevelWindowExists(L"QWidget", L"Ostrafen Engineering Setup"), "no installer runs");
    CHECK(!topLevelWindowExists(L"Notepad", L"Kelvaro"), "the class must match too");
    CHECK(topLevelWindowExists(L"qwidget", L"KELVARO"), "matching ignores case, as on Windows");
    window.close();
    CHECK(!topLevelWindowExists(L"QWidget", L"Kelvaro"), "gone once destroyed");
}

TEST_CASE(restoreRequestReachesTheRunningWindow)
{
    ApplicationWindow window;
    REQUIRE(window.exists(), "cannot create the test window");
    g_restoreRequests = 0;
    CHECK(restoreTopLevelWindow(L"QWidget", L"Kelvaro"), "the request is posted");
    pumpMessages();
    CHECK_EQ(g_restoreRequests, 1);
    CHECK(!restoreTopLevelWindow(L"QWidget", L"Kelvaro (other)"), "nothing to restore");
    pumpMessages();
    CHECK_EQ(g_restoreRequests, 1);
}
