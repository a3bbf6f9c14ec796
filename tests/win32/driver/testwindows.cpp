/*
 * Creates hidden top-level windows whose window procedure counts restore requests through a
 * pointer to the owning object's counter, kept in the window's user data. Posted requests are
 * counted only when they are dispatched, so a test calls pumpMessages before it reads a count.
 * runChildWindow does the same in a second process: it signals an event once its window exists,
 * pumps until the window is gone or 30 s have passed, and leaves the count in a file for the
 * parent.
 */
#include "testwindows.h"

#include <string>

namespace {

LRESULT CALLBACK recordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The system uses the low four bits of wParam in WM_SYSCOMMAND itself, so they are masked off
    // before the comparison.
    if (message == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_RESTORE) {
        if (auto *count = reinterpret_cast<int *>(GetWindowLongPtrW(window, GWLP_USERDATA)))
            ++*count;
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace

TestWindow::TestWindow(const wchar_t *className, const wchar_t *title)
{
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = recordingProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = className;
    // A class of an earlier window stays registered for the process.
    RegisterClassW(&windowClass);
    m_window = CreateWindowExW(0, className, title, WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr,
        nullptr, GetModuleHandleW(nullptr), nullptr);
    if (m_window)
        SetWindowLongPtrW(m_window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&m_restoreRequests));
}

TestWindow::~TestWindow() { close(); }

void TestWindow::close()
{
    if (exists())
        DestroyWindow(m_window);
    m_window = nullptr;
}

void pumpMessages()
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

int runChildWindow(const std::wstring &markerFile, const std::wstring &readyEvent)
{
    TestWindow window(L"Qt642QWindowIcon", L"Kelvaro");
    if (!window.exists())
        return 3;
    HANDLE ready = OpenEventW(EVENT_MODIFY_STATE, FALSE, readyEvent.c_str());
    if (!ready)
        return 3;
    SetEvent(ready);
    CloseHandle(ready);

    const DWORD start = GetTickCount();
    const DWORD limit = 30000;
    while (window.exists()) {
        // Unsigned subtraction survives a wrap of the tick count: start 0xFFFFFFF0 and now 0x10
        // give 0x20, that is 32 ms.
        const DWORD elapsed = GetTickCount() - start;
        if (elapsed >= limit)
            break;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, limit - elapsed, QS_ALLINPUT);
        pumpMessages();
    }

    const std::string count = std::to_string(window.restoreRequests());
    HANDLE file = CreateFileW(markerFile.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
        FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return 3;
    DWORD written = 0;
    const bool ok
        = WriteFile(file, count.data(), static_cast<DWORD>(count.size()), &written, nullptr)
        && written == count.size();
    CloseHandle(file);
    return ok ? 0 : 3;
}
