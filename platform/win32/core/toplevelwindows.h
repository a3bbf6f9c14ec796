#pragma once

#include <string>

namespace wincore {

// The application's and the installer's windows are Qt top-level windows found by their exact
// title. Older Qt registered them as class "QWidget"; Qt 6 registers "Qt" + version digits,
// an optional "d" (debug Qt) and "QWindow" + a suffix, e.g. "Qt642QWindowIcon".
// Title matching is whole and case-sensitive; other classes never match. Hidden windows count
// (the tray-only main window is hidden); only this desktop's top-level windows are seen.

// Finds such a window; stores it (an HWND) in *window unless window is null. False when none.
bool findApplicationWindow(const std::wstring &title, void **window);

// Whether such a window exists.
bool applicationWindowExists(const std::wstring &title);

// Posts WM_SYSCOMMAND/SC_RESTORE (lParam 0) to such a window; false when there is none or
// posting fails.
bool restoreApplicationWindow(const std::wstring &title);

} // namespace wincore
