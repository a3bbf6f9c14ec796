// The process of the foreground window, which foreground-only applications are matched by.
#include "foregroundprocess.h"
#include "testrunner.h"
#include "testwindows.h"

#include <windows.h>

using namespace wincore;

TEST_CASE(foregroundWindowOfTheDriverGivesItsPid)
{
    TestWindow window(L"KelvaroForegroundTest", L"Kelvaro foreground test");
    REQUIRE(window.exists(), "no window");
    ShowWindow(window.handle(), SW_SHOW);
    SetForegroundWindow(window.handle());
    pumpMessages();
    REQUIRE(GetForegroundWindow() == window.handle(), "the window did not become foreground");
    CHECK_EQ(foregroundProcessId(), GetCurrentProcessId());
}
