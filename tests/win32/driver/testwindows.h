#pragma once

#include <windows.h>

#include <string>

// A hidden top-level window, as the application's main window is while it sits in the
// notification area, that counts the restore requests it receives.
class TestWindow
{
public:
    TestWindow(const wchar_t *className, const wchar_t *title);
    ~TestWindow();
    TestWindow(const TestWindow &) = delete;
    TestWindow &operator=(const TestWindow &) = delete;

    bool exists() const { return m_window && IsWindow(m_window); }
    HWND handle() const { return m_window; }
    int restoreRequests() const { return m_restoreRequests; }
    void close();

private:
    HWND m_window = nullptr;
    int m_restoreRequests = 0;
};

// Dispatches the messages waiting for this thread.
void pumpMessages();

// The driver re-run as "--child-window <marker file> <ready event>": shows a window of class
// "Qt642QWindowIcon" titled "Kelvaro", sets the named event, runs until the window is closed
// (at most 30 s, so it never outlives a failed parent), then writes the number of restore
// requests it received to the marker file. Returns the process exit code.
constexpr const wchar_t *kChildWindowSwitch = L"--child-window";
int runChildWindow(const std::wstring &markerFile, const std::wstring &readyEvent);
