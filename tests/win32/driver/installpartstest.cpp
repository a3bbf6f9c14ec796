// The installer's calls into the shell, the security API and the registry, under Wine: link
// files saved and loaded back, the data folder's access entry, the PDF probes, file identity.
#include "fileidentity.h"
#include "folderacl.h"
#include "pdfassociation.h"
#include "shelllink.h"
#include "testrunner.h"

#include <windows.h>

#include <aclapi.h>
#include <objbase.h>
#include <sddl.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <fcntl.h>
#include <io.h>

#include <cstring>
#include <string>
#include <vector>

using namespace wincore;

namespace {

// A new empty folder below the temporary folder, with a final backslash.
std::wstring freshFolder(const wchar_t *name)
{
    // GetTempPathW ends its answer with a backslash, so the name can follow it directly.
    wchar_t temp[MAX_PATH + 1] = {};
    GetTempPathW(MAX_PATH + 1, temp);
    std::wstring folder
        = std::wstring(temp) + name + L"-" + std::to_wstring(GetCurrentProcessId()) + L"\\";
    // A folder left under the same process id is used again as it is, with its contents:
    // CreateDirectoryW then fails, and the result is not looked at.
    CreateDirectoryW(folder.c_str(), nullptr);
    return folder;
}

// Replaces an existing file and writes the text without a final NUL. A short write counts as a
// failure.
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

// Gives back at most the first 256 bytes, enough for the short texts written here. A file that
// cannot be opened gives "<missing>", so a comparison tells it from an empty file.
std::string readFile(const std::wstring &path)
{
    const HANDLE file = CreateFileW(
        path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return "<missing>";
    char buffer[256] = {};
    DWORD got = 0;
    ReadFile(file, buffer, sizeof(buffer), &got, nullptr);
    CloseHandle(file);
    return std::string(buffer, got);
}

// The link's texts as the shell hands them out, for comparison with the ShellLinkFields that were
// saved. loadLink fills them only when it returns true.
struct LoadedLink
{
    std::wstring path;
    std::wstring workingFolder;
    std::wstring arguments;
    std::wstring description;
};

// Reads a link file back through the shell's own link object.
bool loadLink(const std::wstring &file, LoadedLink *link)
{
    // Paired with CoUninitialize at the end; both interfaces have to be released before that call.
    CoInitialize(nullptr);
    IShellLinkW *shellLink = nullptr;
    IPersistFile *persist = nullptr;
    // The chain stops at the first failure. Pointers not reached stay null, which the releases
    // below test for.
    bool ok = SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER,
                  IID_IShellLinkW, reinterpret_cast<void **>(&shellLink)))
        && SUCCEEDED(
            shellLink->QueryInterface(IID_IPersistFile, reinterpret_cast<void **>(&persist)))
        && SUCCEEDED(persist->Load(file.c_str(), STGM_READ));
    if (ok) {
        wchar_t buffer[MAX_PATH] = {};
        // The raw path is the one stored in the link, with environment variables left unexpanded.
        shellLink->GetPath(buffer, MAX_PATH, nullptr, SLGP_RAWPATH);
        link->path = buffer;
        // The getters' results are not checked, so the buffer is emptied before the next call.
        // Otherwise a getter that wrote nothing would pass the previous field's text off as its
        // own.
        buffer[0] = 0;
        shellLink->GetWorkingDirectory(buffer, MAX_PATH);
        link->workingFolder = buffer;
        buffer[0] = 0;
        shellLink->GetArguments(buffer, MAX_PATH);
        link->arguments = buffer;
        buffer[0] = 0;
        shellLink->GetDescription(buffer, MAX_PATH);
        link->description = buffer;
    }
    if (persist)
        persist->Release();
    if (shellLink)
        shellLink->Release();
    CoUninitialize();
    return ok;
}

// An access list in SDDL: "D:" and its entries, "(A;OICIIO;GA;;;AU)" and the like.
std::wstring aclText(PACL list)
{
    SECURITY_DESCRIPTOR descriptor;
    // The descriptor on the stack only points to the list and does not copy it. The list stays the
    // caller's to free.
    if (!InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION)
        || !SetSecurityDescriptorDacl(&descriptor, TRUE, list, FALSE))
        return L"<invalid>";
    LPWSTR text = nullptr;
    std::wstring out = L"<unconvertible>";
    if (ConvertSecurityDescriptorToStringSecurityDescriptorW(
            &descriptor, SDDL_REVISION_1, DACL_SECURITY_INFORMATION, &text, nullptr))
        out = text;
    // The converter allocates the text with LocalAlloc. After a failed conversion the pointer is
    // still null, which LocalFree accepts.
    LocalFree(text);
    return out;
}

// A private key that the PDF probes get as their classes root, so the test neither depends on nor
// changes the user's real file associations.
const wchar_t *const kClassesRoot = L"Software\\KelvaroTest\\Classes";

// Opens the key or creates it with its parents. Null means failure; otherwise the caller closes
// the key.
HKEY testClasses()
{
    HKEY key = nullptr;
    RegCreateKeyExW(
        HKEY_CURRENT_USER, kClassesRoot, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
    return key;
}

// Stores exactly the bytes given: a final NUL is in the registry only if the string holds one, and
// an empty string makes a value without data. Missing keys on the path are created.
void setStringA(HKEY root, const char *path, const char *name, const std::string &bytes)
{
    HKEY key = nullptr;
    RegCreateKeyExA(root, path, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr);
    RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE *>(bytes.data()),
        static_cast<DWORD>(bytes.size()));
    RegCloseKey(key);
}

} // namespace

TEST_CASE(shellLinkLoadsBackAsSaved)
{
    const std::wstring folder = freshFolder(L"kvlinks");
    ShellLinkFields fields;
    fields.target = L"C:\\Program Files (x86)\\Ostrafen Engineering\\kelvo\\kelvo.exe";
    // Forward slashes go in here and in the arguments, and backslashes are expected back. That
    // applies to the arguments too, so "/red" returns as "\red".
    fields.workingFolder = L"C:/Program Files (x86)/Ostrafen Engineering/kelvo/";
    fields.arguments = L"/red";
    fields.description = L"Kelvaro";
    const std::wstring file = folder + L"Kelvaro.lnk";
    REQUIRE(saveShellLink(fields, file), "the link is saved");

    // Read back through the shell's object rather than from fields, so the checks see what reached
    // the file.
    LoadedLink loaded;
    REQUIRE(loadLink(file, &loaded), "the link loads back");
    CHECK_EQ(loaded.path, fields.target);
    CHECK_EQ(loaded.workingFolder,
        std::wstring(L"C:\\Program Files (x86)\\Ostrafen Engineering\\kelvo\\"));
    CHECK_EQ(loaded.arguments, std::wstring(L"\\red"));
    CHECK_EQ(loaded.description, fields.description);
    DeleteFileW(file.c_str());
    RemoveDirectoryW(folder.c_str());
}

// freshFolder is used for its unique name; the folder is removed again before the save. Saving
// must fail and must not create the folder on the way.
TEST_CASE(shellLinkNeedsItsFolder)
{
    ShellLinkFields fields;
    fields.target = L"C:\\windows\\notepad.exe";
    const std::wstring folder = freshFolder(L"kvnolinks");
    RemoveDirectoryW(folder.c_str());
    CHECK(!saveShellLink(fields, folder + L"Kelvaro.lnk"), "a link into a missing folder fails");
    CHECK(GetFileAttributesW(folder.c_str()) == INVALID_FILE_ATTRIBUTES, "no folder was made");
}

TEST_CASE(authenticatedUsersEntryJoinsTheOldOnes)
{
    struct Case
    {
        // True gives an entry marked OICIIO, inherited by the files and folders below but not
        // applied to the folder itself. False gives an entry without inheritance, for the object
        // alone.
        bool contentsOnly;
        const wchar_t *entry; // SDDL of the entry added
    };
    const Case cases[] = {
        { true, L"(A;OICIIO;GA;;;AU)" },
        { false, L"(A;;GA;;;AU)" },
    };
    for (const Case &c : cases) {
        // Someone's entry that must stay: read access for the Administrators.
        PSECURITY_DESCRIPTOR old = nullptr;
        REQUIRE(ConvertStringSecurityDescriptorToSecurityDescriptorW(
                    L"D:(A;;GR;;;BA)", SDDL_REVISION_1, &old, nullptr),
            "a starting list");
        BOOL present = FALSE;
        BOOL defaulted = FALSE;
        PACL oldList = nullptr;
        // oldList points into the descriptor, so old must live until the merge is done and is
        // freed last.
        GetSecurityDescriptorDacl(old, &present, &oldList, &defaulted);
        void *merged = nullptr;
        // Zero is the Windows success code. The merged list is an allocation of its own, freed
        // with LocalFree below.
        CHECK_EQ(mergeAuthenticatedUsers(oldList, c.contentsOnly, &merged), 0ul);
        REQUIRE(merged != nullptr, "a merged list");
        // Explicit entries go first, as Windows orders them.
        CHECK_EQ(
            aclText(static_cast<PACL>(merged)), std::wstring(L"D:") + c.entry + L"(A;;GR;;;BA)");
        LocalFree(merged);
        LocalFree(old);
    }
    // Wine answers a file's or folder's list from its mode bits and keeps no list it is given,
    // so only the whole call's success can be seen there.
    const std::wstring folder = freshFolder(L"kvacl");
    CHECK_EQ(grantAuthenticatedUsers(folder, true), 0ul);
    RemoveDirectoryW(folder.c_str());
}

// For a missing folder any nonzero code will do, since the system supplies it. For an empty path
// the exact code is fixed.
TEST_CASE(accessEntryNeedsAFolder)
{
    const std::wstring folder = freshFolder(L"kvaclmissing");
    RemoveDirectoryW(folder.c_str());
    CHECK(grantAuthenticatedUsers(folder, true) != 0ul, "a missing folder gives its error code");
    CHECK_EQ(grantAuthenticatedUsers(std::wstring(), true),
        static_cast<unsigned long>(ERROR_INVALID_PARAMETER));
}

TEST_CASE(pdfProbesReadTheKeysAsStored)
{
    // Keys left by a run that broke off would spoil the two checks for missing keys below.
    RegDeleteTreeW(HKEY_CURRENT_USER, kClassesRoot);
    HKEY classes = testClasses();
    REQUIRE(classes != nullptr, "a private classes key");
    std::string clsid;
    CHECK(!pdfContentTypeClsid(classes, &clsid), "no content type key");
    CHECK(pdfOpenWithProgIds(classes).empty(), "no file type key");

    struct Case
    {
        std::string stored; // as written, NUL included where the writer puts one
        bool readable;
    };
    // This has 38 characters, 39 bytes with its NUL. The second case drops the last digit and the
    // brace, then puts the brace back: 37 characters, still readable, so the length is not held to
    // a proper GUID's.
    const std::string braces38 = "{CA8A9780-280D-11CF-A24D-444553540000}";
    const Case cases[] = {
        { braces38 + '\0', true }, { braces38.substr(0, 36) + "}" + '\0', true },
        { std::string(63, 'x') + '\0', true }, // fills the buffer exactly
        { std::string(64, 'x') + '\0', false }, // does not fit
    };
    // The same value is overwritten in each round. With the NUL, 63 characters take 64 bytes and
    // are read; 64 characters take 65 and are refused.
    for (const Case &c : cases) {
        setStringA(classes, "Mime\\Database\\Content Type\\application/pdf", "CLSID", c.stored);
        // Emptied so that the previous round's text cannot pass for this round's result.
        clsid.clear();
        CHECK_EQ(pdfContentTypeClsid(classes, &clsid), c.readable);
        // The stored text includes its NUL, so the probe has to return that NUL as part of the
        // string.
        if (c.readable)
            CHECK_EQ(clsid, c.stored);
    }

    // The program identifiers are the names of the values and their data is empty. This one has 4
    // + 32 = 36 characters.
    const std::string store = "AppX" + std::string(32, 'k');
    setStringA(classes, ".pdf\\OpenWithProgids", "AcroExch.Document.DC", "");
    setStringA(classes, ".pdf\\OpenWithProgids", store.c_str(), "");
    const std::vector<std::string> names = pdfOpenWithProgIds(classes);
    CHECK_EQ(names.size(), static_cast<size_t>(2));
    // Searched for by name, because the registry promises no order for enumerated values.
    bool storeSeen = false;
    for (const std::string &name : names)
        storeSeen = storeSeen || name == store;
    CHECK(storeSeen, "the store application's name is read whole");

    RegCloseKey(classes);
    RegDeleteTreeW(HKEY_CURRENT_USER, kClassesRoot);
}

// Two names, a and b, lead to one file holding "old", and c is a second file holding "new".
// Identity is compared first, while a and b are still the same file; the replacement then parts
// them.
TEST_CASE(fileIdentityAndReplacement)
{
    const std::wstring folder = freshFolder(L"kvident");
    const std::wstring a = folder + L"kelvo.exe";
    const std::wstring b = folder + L"hardlink.exe";
    const std::wstring c = folder + L"fresh.tmp";
    REQUIRE(writeFile(a, "old") && writeFile(c, "new"), "two files");
    REQUIRE(CreateHardLinkW(b.c_str(), a.c_str(), nullptr), "a hard link");

    FileIdentity byPath, byLink, byDescriptor, other, ofFolder;
    REQUIRE(identifyPath(a, &byPath), "the file is known by its path");
    CHECK(byPath.regular, "a plain file");
    // The index is unique only within a volume, so both numbers have to agree.
    CHECK(
        identifyPath(b, &byLink) && byLink.index == byPath.index && byLink.volume == byPath.volume,
        "a hard link is the same file");
    const int descriptor = _wopen(a.c_str(), _O_RDONLY | _O_BINARY);
    REQUIRE(descriptor >= 0, "the file opens");
    CHECK(identifyDescriptor(descriptor, &byDescriptor) && byDescriptor.index == byPath.index,
        "the open file is the same file");
    // Has to come before replaceFile: the C runtime opens files without delete sharing, and an
    // open descriptor would block replacing a.
    _close(descriptor);
    CHECK(identifyPath(c, &other) && other.index != byPath.index, "another file differs");
    CHECK(identifyPath(folder, &ofFolder) && !ofFolder.regular, "a folder is no plain file");
    CHECK(!identifyPath(folder + L"missing", &other), "nothing there");

    CHECK(replaceFile(c, a), "the fresh file takes the old one's place");
    CHECK_EQ(readFile(a), std::string("new"));
    CHECK(GetFileAttributesW(c.c_str()) == INVALID_FILE_ATTRIBUTES, "the fresh name is gone");
    // The other hard link keeps the old contents, which shows that the name a was moved to the new
    // file. Writing into the existing file would have changed b as well.
    CHECK_EQ(readFile(b), std::string("old"));

    // c went away with the replacement, so deleting a and b leaves the folder empty for
    // RemoveDirectoryW.
    DeleteFileW(a.c_str());
    DeleteFileW(b.c_str());
    RemoveDirectoryW(folder.c_str());
}
