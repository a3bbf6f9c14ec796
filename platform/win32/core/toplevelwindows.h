#pragma once

#include <string>

namespace wincore {

// Whether a top-level window of windowClass titled title exists (FindWindowW), hidden or not.
bool topLevelWindowExists(const std::wstring &windowClass, const std::wstring &title);

// Posts WM_SYSCOMMAND/SC_RESTORE to that window; false when there is none or posting fails.
bool restoreTopLevelWindow(const std::wstring &windowClass, const std::wstring &title);

} // namespace wincore
