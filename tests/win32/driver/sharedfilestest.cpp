// Replacing and reading a file in the shared data folder: wide paths throughout, and a reader
// that has the file open only delays the replacement.
#include "sharedfiles.h"
#include "testenv.h"
#include "testrunner.h"

#include <windows.h>

using namespace wincore;

namespace {

// Ä, Arabic ۯ, Cyrillic Ж, 中 and €: no 8-bit code page holds them all.
const wchar_t *const kFolderName = L"\u00C4\u06EF\u0416\u4E2D\u20AC data";

std::wstring dataFolder() { return driverFolder() + L'\\' + kFolderName; }
std::wstring controlPath() { return dataFolder() + L"\\kelvo.ctl"; }
std::wstring freshPath() { return dataFolder() + L"\\kelvo.ctl.1f2e"; }

bool exists(const std::wstring &path)
{
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool writeNew(const std::wstring &path, const std::string &bytes)
{
    HANDLE file = CreateFileW(
        path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    const bool ok
        = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr)
        && written == bytes.size();
    CloseHandle(file);
    return ok;
}

std::string contentOf(const std::wstring &path)
{
    std::string bytes;
    return readFileStart(path, 16, &bytes) ? bytes : std::string("<unreadable>");
}

// An empty data folder for one case, removed with what it holds when the case ends.
class DataFolder
{
public:
    DataFolder()
    {
        clear();
        made = CreateDirectoryW(dataFolder().c_str(), nullptr) != FALSE;
    }
    ~DataFolder() { clear(); }
    bool made = false;

private:
    static void clear()
    {
        DeleteFileW(controlPath().c_str());
        DeleteFileW(freshPath().c_str());
        RemoveDirectoryW(dataFolder().c_str());
    }
};

// Opens the control file as the engine's reader does and lets go after a delay.
struct HeldOpen
{
    HANDLE file = INVALID_HANDLE_VALUE;
    DWORD releaseAfterMs = 0;
};

DWORD WINAPI releaseLater(void *parameter)
{
    HeldOpen *held = static_cast<HeldOpen *>(parameter);
    Sleep(held->releaseAfterMs);
    CloseHandle(held->file);
    return 0;
}

HANDLE openAsReader(const std::wstring &path)
{
    return CreateFileW(path.c_str(), GENERIC_READ,
        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
        FILE_ATTRIBUTE_NORMAL, nullptr);
}

} // namespace

TEST_CASE(replaceAndReadBelowAFolderOutsideTheCodePage)
{
    BOOL lost = FALSE;
    WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, kFolderName, -1, nullptr, 0, nullptr, &lost);
    CHECK(lost, "the folder name fits the 8-bit code page, so it proves nothing");
    DataFolder folder;
    REQUIRE(folder.made, "cannot create " + printable(dataFolder()));

    REQUIRE(writeNew(freshPath(), "RED"), "cannot write the fresh file");
    CHECK(replaceFile(freshPath(), controlPath()), "RED did not replace a missing file");
    CHECK_EQ(contentOf(controlPath()), std::string("RED"));
    CHECK(!exists(freshPath()), "the fresh file is left behind");

    REQUIRE(writeNew(freshPath(), "BLUE"), "cannot write the second fresh file");
    CHECK(replaceFile(freshPath(), controlPath()), "BLUE did not replace RED");
    CHECK_EQ(contentOf(controlPath()), std::string("BLUE"));
    CHECK(!exists(freshPath()), "the second fresh file is left behind");
}

TEST_CASE(readTakesOnlyTheStartOfAFileOnDisk)
{
    DataFolder folder;
    REQUIRE(folder.made, "cannot create " + printable(dataFolder()));
    REQUIRE(writeNew(controlPath(), "0123456789abcdefXYZ"), "cannot write the control file");
    std::string bytes = "stale";
    CHECK(readFileStart(controlPath(), 16, &bytes), "a plain file is not read");
    CHECK_EQ(bytes, std::string("0123456789abcdef"));

    bytes = "stale";
    CHECK(!readFileStart(dataFolder(), 16, &bytes), "a folder counts as a file");
    CHECK_EQ(bytes, std::string());
    CHECK(!readFileStart(dataFolder() + L"\\missing.ctl", 16, &bytes), "a missing file is read");
    CHECK(!readFileStart(L"NUL", 16, &bytes), "a device counts as a file");
}

// The engine's reader keeps the file open only for a moment: the replacement waits for it.
TEST_CASE(replaceWaitsForAReaderToLetGo)
{
    DataFolder folder;
    REQUIRE(folder.made, "cannot create " + printable(dataFolder()));
    REQUIRE(writeNew(controlPath(), "RED"), "cannot write the control file");
    HeldOpen held;
    held.file = openAsReader(controlPath());
    REQUIRE(held.file != INVALID_HANDLE_VALUE, "cannot open the control file as a reader");
    held.releaseAfterMs = 150;
    HANDLE releaser = CreateThread(nullptr, 0, releaseLater, &held, 0, nullptr);
    if (!releaser) {
        CloseHandle(held.file);
        REQUIRE(false, "cannot start the releasing thread");
    }

    REQUIRE(writeNew(freshPath(), "BLUE"), "cannot write the fresh file");
    CHECK(replaceFile(freshPath(), controlPath()), "the replacement did not outwait the reader");
    WaitForSingleObject(releaser, INFINITE);
    CloseHandle(releaser);
    CHECK_EQ(contentOf(controlPath()), std::string("BLUE"));
    CHECK(!exists(freshPath()), "the fresh file is left behind");
}

// A file someone keeps open is either replaced whole or left as it was, within about half a
// second; then the fresh file is still there for the caller to remove.
TEST_CASE(replaceGivesUpOnAFileKeptOpen)
{
    DataFolder folder;
    REQUIRE(folder.made, "cannot create " + printable(dataFolder()));
    REQUIRE(writeNew(controlPath(), "RED"), "cannot write the control file");
    HANDLE reader = openAsReader(controlPath());
    REQUIRE(reader != INVALID_HANDLE_VALUE, "cannot open the control file as a reader");
    REQUIRE(writeNew(freshPath(), "BLUE"), "cannot write the fresh file");

    const ULONGLONG start = GetTickCount64();
    const bool replaced = replaceFile(freshPath(), controlPath());
    const ULONGLONG elapsed = GetTickCount64() - start;
    CloseHandle(reader);
    CHECK(elapsed < 2000, "gave up only after " + printable(elapsed) + " ms");
    if (replaced) {
        CHECK_EQ(contentOf(controlPath()), std::string("BLUE"));
        CHECK(!exists(freshPath()), "the fresh file is left behind");
    } else {
        CHECK_EQ(contentOf(controlPath()), std::string("RED"));
        CHECK_EQ(contentOf(freshPath()), std::string("BLUE"));
    }
}

// When the replacement is refused the file itself is written: shorter text leaves nothing of
// the longer one, a reader's open handle does not stop it, and nothing is ever created.
TEST_CASE(overwriteWritesTheFileItself)
{
    DataFolder folder;
    REQUIRE(folder.made, "cannot create " + printable(dataFolder()));
    REQUIRE(writeNew(controlPath(), "ORANGE"), "cannot write the control file");
    HANDLE reader = openAsReader(controlPath());
    REQUIRE(reader != INVALID_HANDLE_VALUE, "cannot open the control file as a reader");
    CHECK(overwriteFile(controlPath(), "RED"), "the file held by a reader was not written");
    CloseHandle(reader);
    CHECK_EQ(contentOf(controlPath()), std::string("RED"));

    CHECK(!overwriteFile(dataFolder() + L"\\missing.ctl", "RED"), "a missing file counts");
    CHECK(!exists(dataFolder() + L"\\missing.ctl"), "overwriting created the file");
    CHECK(!overwriteFile(dataFolder(), "RED"), "a folder was written");
    CHECK(!overwriteFile(L"NUL", "RED"), "a device counts as a file");
}

namespace {

std::wstring settingsPath() { return dataFolder() + L"\\kelvo.ini"; }

const char *stateName(SharedFile state)
{
    switch (state) {
    case SharedFile::Missing:
        return "Missing";
    case SharedFile::Writable:
        return "Writable";
    case SharedFile::ReadOnly:
        return "ReadOnly";
    case SharedFile::Foreign:
        return "Foreign";
    case SharedFile::Refused:
        break;
    }
    return "Refused";
}

// The settings file and what a case puts beside it, removed when the case ends.
struct SettingsFolder
{
    DataFolder folder;
    std::wstring other = dataFolder() + L"\\other.txt";
    ~SettingsFolder()
    {
        SetFileAttributesW(settingsPath().c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileW(settingsPath().c_str());
        RemoveDirectoryW(settingsPath().c_str());
        DeleteFileW(other.c_str());
    }
};

} // namespace

// The settings file is read whole up to the limit; a larger one, a folder or a device is refused
// and a read-only one is told apart.
TEST_CASE(readSharedFileTakesAllUpToTheLimit)
{
    SettingsFolder files;
    REQUIRE(files.folder.made, "cannot create " + printable(dataFolder()));
    std::string bytes = "stale";
    CHECK_EQ(std::string(stateName(readSharedFile(settingsPath(), 16, &bytes))), "Missing");
    CHECK_EQ(bytes, std::string());

    REQUIRE(writeNew(settingsPath(), "0123456789abcdef"), "cannot write the settings file");
    CHECK_EQ(std::string(stateName(readSharedFile(settingsPath(), 16, &bytes))), "Writable");
    CHECK_EQ(bytes, std::string("0123456789abcdef"));
    CHECK_EQ(std::string(stateName(readSharedFile(settingsPath(), 15, &bytes))), "Refused");
    CHECK_EQ(bytes, std::string());

    REQUIRE(SetFileAttributesW(settingsPath().c_str(), FILE_ATTRIBUTE_READONLY),
        "cannot make the settings file read-only");
    CHECK_EQ(std::string(stateName(readSharedFile(settingsPath(), 16, &bytes))), "ReadOnly");
    CHECK_EQ(bytes, std::string("0123456789abcdef"));
    SetFileAttributesW(settingsPath().c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileW(settingsPath().c_str());

    REQUIRE(CreateDirectoryW(settingsPath().c_str(), nullptr), "cannot make the folder");
    CHECK_EQ(std::string(stateName(readSharedFile(settingsPath(), 16, &bytes))), "Refused");
    CHECK_EQ(std::string(stateName(readSharedFile(L"NUL", 16, &bytes))), "Foreign");
    CHECK_EQ(bytes, std::string());
}

// A symbolic link or a second hard link under the name is neither followed nor written through.
TEST_CASE(sharedFileLinksAreNotFollowed)
{
    SettingsFolder files;
    REQUIRE(files.folder.made, "cannot create " + printable(dataFolder()));
    REQUIRE(writeNew(files.other, "private"), "cannot write the other file");

    std::string bytes = "stale";
    if (CreateHardLinkW(settingsPath().c_str(), files.other.c_str(), nullptr)) {
        CHECK_EQ(std::string(stateName(readSharedFile(settingsPath(), 16, &bytes))), "Foreign");
        CHECK_EQ(bytes, std::string());
        CHECK(!overwriteFile(settingsPath(), "RED"), "a second hard link was written");
        CHECK_EQ(contentOf(files.other), std::string("private"));
        DeleteFileW(settingsPath().c_str());
    } else {
        notJudged("no hard links on this system");
    }

    if (CreateSymbolicLinkW(settingsPath().c_str(), files.other.c_str(), 0)) {
        const DWORD attributes = GetFileAttributesW(settingsPath().c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
            CHECK_EQ(std::string(stateName(readSharedFile(settingsPath(), 16, &bytes))), "Foreign");
            CHECK_EQ(bytes, std::string());
            CHECK(!overwriteFile(settingsPath(), "RED"), "a link was written through");
            CHECK_EQ(contentOf(files.other), std::string("private"));
        } else {
            notJudged("symbolic links are no reparse points on this system");
        }
    } else {
        notJudged("no symbolic links on this system");
    }
}
