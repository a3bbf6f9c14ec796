// The installer's folder tree under Wine: a tree deleted without entering a link or junction
// in it, a held file leaving the rest deleted, no folder made through a file or link.
#include "foldertree.h"
#include "testrunner.h"

#include <windows.h>

#include <winioctl.h>

#include <cstring>
#include <string>
#include <vector>

using namespace wincore;

namespace {

// The process id in the name keeps two runs at the same time apart. The path ends with a
// backslash, so callers append file names directly. removeTree, itself under test here, clears the
// place first.
std::wstring freshFolder(const wchar_t *name)
{
    wchar_t temp[MAX_PATH + 1] = {};
    GetTempPathW(MAX_PATH + 1, temp);
    std::wstring folder
        = std::wstring(temp) + name + L"-" + std::to_wstring(GetCurrentProcessId()) + L"\\";
    // Whatever an earlier run of the same process id left.
    removeTree(folder);
    // The result is not looked at: a folder that could not be made shows in the caller's first
    // REQUIRE that creates something inside it.
    CreateDirectoryW(folder.c_str(), nullptr);
    return folder;
}

// Replaces an existing file and writes the text without its final NUL. A short write counts as a
// failure, and the handle is closed either way, so nothing here blocks a later delete.
bool writeFile(const std::wstring &path, const char *text)
{
    const HANDLE file = CreateFileW(
        path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    const DWORD size = static_cast<DWORD>(std::strlen(text));
    const bool ok = WriteFile(file, text, size, &written, nullptr) && written == size;
    CloseHandle(file);
    return ok;
}

// True for folders as well as files.
bool exists(const std::wstring &path)
{
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// A junction at link leading to target (an absolute folder); false where the system has none.
bool makeJunction(const std::wstring &link, const std::wstring &target)
{
    // A mount point is set on an existing empty folder, so the folder comes first. A name already
    // in use ends the attempt here.
    if (!CreateDirectoryW(link.c_str(), nullptr))
        return false;
    // Backup semantics are needed to open a folder at all, and the reparse flag opens the folder
    // itself instead of following it.
    const HANDLE handle = CreateFileW(link.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
        FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        RemoveDirectoryW(link.c_str());
        return false;
    }
    // The system follows the substitute name, which needs the NT prefix; the plain target is the
    // name shown to users.
    const std::wstring substitute = L"\\??\\" + target;
    // Lengths are in bytes and leave out the NULs. For the target C:\t the print name has 8 bytes
    // and the substitute 16, so the buffer has 44 bytes, the length field says 36 and the print
    // name's offset is 18.
    const USHORT substituteBytes = USHORT(substitute.size() * sizeof(wchar_t));
    const USHORT printBytes = USHORT(target.size() * sizeof(wchar_t));
    // Tag, length, reserved, then the mount point's four offsets and the two names with NULs.
    std::vector<char> buffer(8 + 8 + substituteBytes + 2 + printBytes + 2);
    const auto put16 = [&](size_t at, USHORT value) { std::memcpy(&buffer[at], &value, 2); };
    const DWORD tag = IO_REPARSE_TAG_MOUNT_POINT;
    std::memcpy(&buffer[0], &tag, 4);
    // The length field counts what follows the 8-byte header.
    put16(4, USHORT(buffer.size() - 8));
    put16(8, 0);
    put16(10, substituteBytes);
    put16(12, USHORT(substituteBytes + 2));
    put16(14, printBytes);
    // Both names go in without their NULs: the vector starts zeroed, which already supplies them
    // and the reserved field.
    std::memcpy(&buffer[16], substitute.c_str(), substituteBytes);
    std::memcpy(&buffer[16 + substituteBytes + 2], target.c_str(), printBytes);
    DWORD returned = 0;
    const bool ok = DeviceIoControl(handle, FSCTL_SET_REPARSE_POINT, buffer.data(),
        DWORD(buffer.size()), nullptr, 0, &returned, nullptr);
    CloseHandle(handle);
    // Without this a plain folder would stay behind under the link's name.
    if (!ok)
        RemoveDirectoryW(link.c_str());
    return ok;
}

} // namespace

// The victim lies beside the tree, not in it, so the junction is the one way from data to passwd.
// If removeTree followed it, passwd would be gone.
TEST_CASE(removeTreeEntersNoJunction)
{
    const std::wstring base = freshFolder(L"kvtree");
    const std::wstring victim = base + L"victim";
    const std::wstring top = base + L"data";
    REQUIRE(CreateDirectoryW(victim.c_str(), nullptr), "the victim's folder");
    REQUIRE(writeFile(victim + L"\\passwd", "kept"), "the victim's file");
    REQUIRE(CreateDirectoryW(top.c_str(), nullptr)
            && CreateDirectoryW((top + L"\\a").c_str(), nullptr)
            && writeFile(top + L"\\a\\file", "x") && writeFile(top + L"\\b", "y"),
        "a tree");
    const bool junction = makeJunction(top + L"\\a\\link", victim);
    if (!junction)
        std::printf("  (no junctions here: the tree is deleted without one)\n");
    else
        CHECK(hasRefusedPart(top + L"\\a\\link\\sub"), "a junction on the way is refused");
    CHECK(!makeFolders(top + L"\\b\\sub"), "no folder below a file");

    CHECK(removeTree(top + L"\\"), "the tree goes");
    CHECK(!exists(top), "nothing left of it");
    CHECK(exists(victim + L"\\passwd"), "what the junction led to stays");
    // The path comes without a final backslash here and with one above; both forms are accepted.
    CHECK(!removeTree(top), "nothing there: false");

    // The tree is gone by now, so this call has to make data, x and y.
    CHECK(makeFolders(top + L"\\x\\y"), "folders made");
    CHECK(!hasRefusedPart(top + L"\\x\\y\\missing"), "a missing part is no refusal");
    // RemoveDirectoryW takes empty folders only, so the order is file, victim, tree, base.
    DeleteFileW((victim + L"\\passwd").c_str());
    RemoveDirectoryW(victim.c_str());
    removeTree(top);
    RemoveDirectoryW(base.c_str());
}

TEST_CASE(removeTreeReportsWhatStays)
{
    const std::wstring top = freshFolder(L"kvheld");
    REQUIRE(CreateDirectoryW((top + L"sub").c_str(), nullptr) && writeFile(top + L"sub\\held", "x")
            && writeFile(top + L"other", "y"),
        "a tree");
    // Sharing allows reading but not deleting, so the file cannot be deleted while this handle is
    // open.
    const HANDLE held = CreateFileW((top + L"sub\\held").c_str(), GENERIC_READ, FILE_SHARE_READ,
        nullptr, OPEN_EXISTING, 0, nullptr);
    REQUIRE(held != INVALID_HANDLE_VALUE, "the file is held");
    // False means something stayed, not that nothing was deleted: other is gone all the same, and
    // a second call finishes the work.
    CHECK(!removeTree(top), "a held file keeps the tree");
    CHECK(exists(top + L"sub\\held"), "the held file stays");
    CHECK(!exists(top + L"other"), "the rest goes");
    CloseHandle(held);
    CHECK(removeTree(top), "once let go, all goes");
    CHECK(!exists(top), "nothing left");
}
