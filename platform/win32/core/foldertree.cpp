#include "foldertree.h"

#include <windows.h>

#include <utility>
#include <vector>

namespace wincore {

namespace {

    // Folders nested deeper than this are left (and reported) rather than running out of handles.
    constexpr int kMaxDepth = 200;

    bool isSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

    std::wstring withoutSeparator(std::wstring path)
    {
        while (path.size() > 3 && isSeparator(path.back()))
            path.pop_back();
        return path;
    }

    // Deletes what the handle stands for once it is closed; a folder must be empty.
    bool deleteThrough(HANDLE handle)
    {
        FILE_DISPOSITION_INFO disposition = {};
        disposition.DeleteFile = TRUE;
        return SetFileInformationByHandle(
                   handle, FileDispositionInfo, &disposition, sizeof disposition)
            != 0;
    }

    // The names and attributes in a folder opened with FILE_LIST_DIRECTORY, "." and ".." left
    // out; false when it cannot be read.
    bool listEntries(HANDLE folder, std::vector<std::pair<std::wstring, DWORD>> *entries)
    {
        std::vector<LONGLONG> buffer(8192); // 64 KiB, aligned for the records
        FILE_INFO_BY_HANDLE_CLASS kind = FileIdBothDirectoryRestartInfo;
        for (;;) {
            if (!GetFileInformationByHandleEx(
                    folder, kind, buffer.data(), DWORD(buffer.size() * sizeof(LONGLONG))))
                return GetLastError() == ERROR_NO_MORE_FILES;
            kind = FileIdBothDirectoryInfo;
            const char *at = reinterpret_cast<const char *>(buffer.data());
            for (;;) {
                const auto *record = reinterpret_cast<const FILE_ID_BOTH_DIR_INFO *>(at);
                const std::wstring name(record->FileName, record->FileNameLength / sizeof(wchar_t));
                if (name != L"." && name != L"..")
                    entries->emplace_back(name, record->FileAttributes);
                if (record->NextEntryOffset == 0)
                    break;
                at += record->NextEntryOffset;
            }
        }
    }

    bool removeEntry(const std::wstring &path, DWORD attributes, int depth)
    {
        if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) {
            // A link or junction goes as itself.
            return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? RemoveDirectoryW(path.c_str()) != 0
                                                           : DeleteFileW(path.c_str()) != 0;
        }
        if (!(attributes & FILE_ATTRIBUTE_DIRECTORY))
            return DeleteFileW(path.c_str()) != 0;

        const HANDLE folder
            = CreateFileW(path.c_str(), DELETE | FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES,
                FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        if (folder == INVALID_HANDLE_VALUE)
            return false;
        BY_HANDLE_FILE_INFORMATION info = {};
        bool ok = GetFileInformationByHandle(folder, &info) != 0;
        if (ok
            && ((info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)
                || !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))) {
            // Swapped since it was listed: what is there now goes as itself.
            ok = deleteThrough(folder);
            CloseHandle(folder);
            return ok;
        }
        if (ok && depth < kMaxDepth) {
            // Listed through the held handle itself: a second open of the folder would have
            // to share what this one denies. Children go by path, which the held folder keeps.
            std::vector<std::pair<std::wstring, DWORD>> entries;
            ok = listEntries(folder, &entries);
            for (const auto &entry : entries)
                ok = removeEntry(path + L"\\" + entry.first, entry.second, depth + 1) && ok;
        } else {
            ok = false;
        }
        ok = ok && deleteThrough(folder);
        CloseHandle(folder);
        return ok;
    }

} // namespace

bool removeTree(const std::wstring &path)
{
    const std::wstring bare = withoutSeparator(path);
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (bare.empty() || !GetFileAttributesExW(bare.c_str(), GetFileExInfoStandard, &data))
        return false;
    return removeEntry(bare, data.dwFileAttributes, 0);
}

bool hasRefusedPart(const std::wstring &path)
{
    const std::wstring bare = withoutSeparator(path);
    // Past the drive ("C:\") or the share ("\\server\share\").
    size_t pos = 0;
    if (bare.size() >= 2 && bare[1] == L':') {
        pos = 3;
    } else if (bare.size() >= 2 && isSeparator(bare[0]) && isSeparator(bare[1])) {
        const size_t server = bare.find_first_of(L"\\/", 2);
        const size_t share
            = server == std::wstring::npos ? server : bare.find_first_of(L"\\/", server + 1);
        pos = share == std::wstring::npos ? bare.size() : share + 1;
    }
    while (pos < bare.size()) {
        size_t end = bare.find_first_of(L"\\/", pos);
        if (end == std::wstring::npos)
            end = bare.size();
        if (end > pos) {
            const DWORD attributes = GetFileAttributesW(bare.substr(0, end).c_str());
            if (attributes == INVALID_FILE_ATTRIBUTES)
                return false; // missing from here on
            if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT)
                || !(attributes & FILE_ATTRIBUTE_DIRECTORY))
                return true;
        }
        pos = end + 1;
    }
    return false;
}

bool makeFolders(const std::wstring &path)
{
    const std::wstring bare = withoutSeparator(path);
    if (bare.empty() || hasRefusedPart(bare))
        return false;
    for (size_t end = 0; end <= bare.size(); ++end) {
        if (end < bare.size() && !isSeparator(bare[end]))
            continue;
        const std::wstring part = bare.substr(0, end);
        if (part.empty() || (part.size() == 2 && part[1] == L':'))
            continue;
        if (!CreateDirectoryW(part.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
            return false;
    }
    // Checked again: a part may have been swapped while the rest was made.
    return !hasRefusedPart(bare);
}

} // namespace wincore
