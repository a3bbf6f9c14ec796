#include "sharedfiles.h"

#include <windows.h>

namespace wincore {

bool readFileStart(const std::wstring &path, unsigned long maxBytes, std::string *bytes)
{
    bytes->clear();
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ,
        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
        FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    BY_HANDLE_FILE_INFORMATION info = {};
    bool ok = GetFileType(file) == FILE_TYPE_DISK && GetFileInformationByHandle(file, &info)
        && !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
    if (ok && maxBytes > 0) {
        bytes->resize(maxBytes);
        DWORD length = 0;
        ok = ReadFile(file, &(*bytes)[0], maxBytes, &length, nullptr) != FALSE;
        bytes->resize(ok ? length : 0);
    }
    CloseHandle(file);
    return ok;
}

bool replaceFile(
    const std::wstring &fresh, const std::wstring &target, unsigned attempts, unsigned long pauseMs)
{
    for (unsigned attempt = 1;; ++attempt) {
        if (MoveFileExW(fresh.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING))
            return true;
        const DWORD error = GetLastError();
        // A reader's open handle only blocks for a moment; anything else will not pass.
        if ((error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION)
            || attempt >= attempts)
            return false;
        Sleep(pauseMs);
    }
}

bool overwriteFile(const std::wstring &path, const std::string &bytes)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE,
        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
        FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    BY_HANDLE_FILE_INFORMATION info = {};
    bool ok = GetFileType(file) == FILE_TYPE_DISK && GetFileInformationByHandle(file, &info)
        && !(info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT))
        && SetEndOfFile(file);
    for (size_t done = 0; ok && done < bytes.size();) {
        DWORD written = 0;
        ok = WriteFile(file, bytes.data() + done, static_cast<DWORD>(bytes.size() - done), &written,
                 nullptr)
            && written > 0;
        done += written;
    }
    return CloseHandle(file) && ok;
}

} // namespace wincore
