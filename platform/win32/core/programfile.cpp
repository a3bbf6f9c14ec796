#include "programfile.h"

#include <windows.h>

namespace wincore {

namespace {

    // The longest path Windows accepts, with its NUL.
    constexpr DWORD kLongestPath = 32768;

} // namespace

std::wstring programFilePath() { return programFilePath(MAX_PATH); }

std::wstring programFilePath(unsigned long firstCapacity)
{
    std::wstring path(firstCapacity > 0 ? firstCapacity : 1, L'\0');
    for (;;) {
        const DWORD capacity = static_cast<DWORD>(path.size());
        const DWORD length = GetModuleFileNameW(nullptr, &path[0], capacity);
        if (length == 0)
            return std::wstring();
        // A cut path fills the whole buffer: Vista and later also report
        // ERROR_INSUFFICIENT_BUFFER, XP only returns the buffer size.
        if (length < capacity) {
            path.resize(length);
            return path;
        }
        if (capacity >= kLongestPath)
            return std::wstring();
        path.assign(capacity * 2 < kLongestPath ? capacity * 2 : kLongestPath, L'\0');
    }
}

} // namespace wincore
