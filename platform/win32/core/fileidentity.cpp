/*
 * Reduces a descriptor or a path to volume and file index, so that two of them can be compared.
 * Both ways end in identifyHandle, which writes *id only on success.
 */
#include "fileidentity.h"

#include <windows.h>

#include <io.h>

namespace wincore {

namespace {

    bool identifyHandle(HANDLE handle, FileIdentity *id)
    {
        BY_HANDLE_FILE_INFORMATION info = {};
        if (handle == INVALID_HANDLE_VALUE || !GetFileInformationByHandle(handle, &info))
            return false;
        id->volume = info.dwVolumeSerialNumber;
        // Widened before the shift, as a 32-bit value cannot be shifted by 32: high 1 and low 2
        // give 0x100000002.
        id->index
            = (static_cast<unsigned long long>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
        id->regular = GetFileType(handle) == FILE_TYPE_DISK
            && !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
        return true;
    }

} // namespace

bool identifyDescriptor(int descriptor, FileIdentity *id)
{
    if (descriptor < 0)
        return false;
    // For a descriptor that is not open this yields -1, the value of INVALID_HANDLE_VALUE, which
    // identifyHandle turns away.
    return identifyHandle(reinterpret_cast<HANDLE>(_get_osfhandle(descriptor)), id);
}

bool identifyPath(const std::wstring &path, FileIdentity *id)
{
    if (path.empty())
        return false;
    // No access asked for: only the file's identity is read. Folders need the backup flag.
    const HANDLE handle
        = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
            nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    const bool known = identifyHandle(handle, id);
    CloseHandle(handle);
    return known;
}

bool replaceFile(const std::wstring &from, const std::wstring &to)
{
    // Without MOVEFILE_COPY_ALLOWED a move to another volume fails instead of becoming a copy.
    return !from.empty() && !to.empty()
        && MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
}

} // namespace wincore
