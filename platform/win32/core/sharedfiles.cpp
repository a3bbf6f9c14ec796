/*
 * Reads and replaces files that other processes may have open at the same time. readSharedFile
 * sorts out what a name holds before reading it whole; readFileStart takes just the beginning and
 * does follow links. replaceFile swaps in a finished file by renaming, while overwriteFile
 * rewrites the existing one in place. The functions that open a file examine the opened handle
 * rather than the path, so the object checked is the one read or written.
 */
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
    // With maxBytes 0 the open and the type check alone decide the result.
    if (ok && maxBytes > 0) {
        bytes->resize(maxBytes);
        DWORD length = 0;
        ok = ReadFile(file, &(*bytes)[0], maxBytes, &length, nullptr) != FALSE;
        // Cuts the string to what was read: a 10-byte file with maxBytes 64 leaves 10 bytes.
        bytes->resize(ok ? length : 0);
    }
    CloseHandle(file);
    return ok;
}

SharedFile readSharedFile(const std::wstring &path, unsigned long maxBytes, std::string *bytes)
{
    bytes->clear();
    const DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    const DWORD flags = FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT;
    // Opened for writing as well only to learn whether this user may write it.
    bool writable = true;
    HANDLE file = CreateFileW(
        path.c_str(), GENERIC_READ | GENERIC_WRITE, share, nullptr, OPEN_EXISTING, flags, nullptr);
    // Only a denied access is tried again for reading alone; other errors, such as a sharing
    // violation, go straight to the sorting below.
    if (file == INVALID_HANDLE_VALUE && GetLastError() == ERROR_ACCESS_DENIED) {
        writable = false;
        file = CreateFileW(
            path.c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING, flags, nullptr);
    }
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? SharedFile::Missing
                                                                              : SharedFile::Refused;
    }
    BY_HANDLE_FILE_INFORMATION info = {};
    // A file larger than maxBytes matches no branch below and keeps this value.
    SharedFile result = SharedFile::Refused;
    if (GetFileType(file) != FILE_TYPE_DISK)
        result = SharedFile::Foreign;
    else if (!GetFileInformationByHandle(file, &info)
        || (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        result = SharedFile::Refused;
    else if ((info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) || info.nNumberOfLinks != 1)
        result = SharedFile::Foreign;
    else if (info.nFileSizeHigh == 0 && info.nFileSizeLow <= maxBytes)
        // The read-only attribute counts even where the open for writing passed (an
        // administrator's handle).
        result = writable && !(info.dwFileAttributes & FILE_ATTRIBUTE_READONLY)
            ? SharedFile::Writable
            : SharedFile::ReadOnly;
    if (result == SharedFile::Writable || result == SharedFile::ReadOnly) {
        // One byte more than allowed tells a file that grew meanwhile from one that fits.
        bytes->resize(size_t(maxBytes) + 1);
        // ReadFile may deliver less than asked, so reading goes on until a length of 0 marks the
        // end. With maxBytes 100 the buffer holds 101: at 100 bytes there is still room for the
        // read that reports the end, and at 101 the file is refused.
        size_t done = 0;
        for (;;) {
            DWORD length = 0;
            if (!ReadFile(file, &(*bytes)[done], static_cast<DWORD>(bytes->size() - done), &length,
                    nullptr)) {
                result = SharedFile::Refused;
                break;
            }
            if (length == 0)
                break;
            done += length;
            if (done > maxBytes) {
                result = SharedFile::Refused;
                break;
            }
        }
        bytes->resize(result == SharedFile::Refused ? 0 : done);
    }
    CloseHandle(file);
    return result;
}

bool replaceFile(
    const std::wstring &fresh, const std::wstring &target, unsigned attempts, unsigned long pauseMs)
{
    // Counts from 1, so there is at least one try. With 10 attempts 50 ms apart the calling thread
    // sleeps at most 9 times, 450 ms in all.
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
    // SetEndOfFile stands last in the chain, so the file is cut to zero length only once the other
    // tests have passed. From then on the old content is gone, even if a write fails.
    bool ok = GetFileType(file) == FILE_TYPE_DISK && GetFileInformationByHandle(file, &info)
        && !(info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT))
        && info.nNumberOfLinks == 1 && SetEndOfFile(file);
    for (size_t done = 0; ok && done < bytes.size();) {
        DWORD written = 0;
        ok = WriteFile(file, bytes.data() + done, static_cast<DWORD>(bytes.size() - done), &written,
                 nullptr)
            && written > 0;
        done += written;
    }
    // CloseHandle comes first so that it runs even when ok is already false.
    return CloseHandle(file) && ok;
}

} // namespace wincore
