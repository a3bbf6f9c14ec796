#include "shellopen.h"

// windows.h must come first: the shell headers build on it.
#include <windows.h>

#include <shellapi.h>

namespace wincore {

bool shellOpen(const std::wstring &path)
{
    const HINSTANCE result
        = ShellExecuteW(nullptr, L"open", path.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    // Not a real handle: a number that counts as success above 32.
    return reinterpret_cast<INT_PTR>(result) > 32;
}

} // namespace wincore
