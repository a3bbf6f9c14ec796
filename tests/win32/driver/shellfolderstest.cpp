// Special folders and icons read from files, as the shell of the Wine prefix answers.
#include "shellfolders.h"
#include "shellicons.h"
#include "testenv.h"
#include "testrunner.h"

#include <windows.h>

#include <cwctype>

using namespace wincore;

namespace {

std::wstring lower(std::wstring text)
{
    for (wchar_t &c : text)
        c = static_cast<wchar_t>(std::towlower(c));
    return text;
}

// Width and height of an icon's colour (or mask) bitmap; 0 when it has none.
int iconWidth(void *icon)
{
    ICONINFO info = {};
    if (!GetIconInfo(static_cast<HICON>(icon), &info))
        return 0;
    BITMAP bitmap = {};
    GetObjectW(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof(bitmap), &bitmap);
    if (info.hbmColor)
        DeleteObject(info.hbmColor);
    if (info.hbmMask)
        DeleteObject(info.hbmMask);
    return bitmap.bmWidth;
}

} // namespace

TEST_CASE(specialFoldersUseSlashesAndEndWithOne)
{
    struct Case
    {
        int csidl;
        const wchar_t *expected; // Wine's default prefix layout
    };
    const Case cases[] = {
        { 35, L"c:/programdata/" }, // common application data
#ifdef _WIN64
        { 38, L"c:/program files/" }, // program files
#else
        { 38, L"c:/program files (x86)/" }, // WoW64 shows 32-bit programs the (x86) folder
#endif
        { 42, L"c:/program files (x86)/" }, // program files (x86)
        { 37, L"c:/windows/system32/" }, // system, by the same name under WoW64
        { 24, L"c:/programdata/microsoft/windows/start menu/programs/startup/" },
    };
    REQUIRE(is64BitSystem(), "the expected folders are those of a 64-bit prefix");
    for (const Case &c : cases) {
        const std::wstring path = folderPath(c.csidl);
        CHECK_EQ(lower(path), std::wstring(c.expected));
        CHECK(path.find(L'\\') == std::wstring::npos, "no backslash is left");
    }
}

TEST_CASE(unknownSpecialFolderIsEmpty)
{
    CHECK_EQ(folderPath(0x7f), std::wstring());
    CHECK_EQ(folderPath(-1), std::wstring());
}

TEST_CASE(knownFoldersAsTheShellReturnsThem)
{
    REQUIRE(is64BitSystem(), "the expected folders are those of a 64-bit prefix");
    CHECK_EQ(lower(knownFolderPath(KnownFolder::Windows)), std::wstring(L"c:\\windows"));
    // The 32-bit system folder of a 64-bit system, whichever program asks.
    CHECK_EQ(
        lower(knownFolderPath(KnownFolder::SystemX86)), std::wstring(L"c:\\windows\\syswow64"));
}

TEST_CASE(firstIconOfAFileInBothSizes)
{
    IconHandles icons;
    REQUIRE(extractFirstIcon(resourceModulePath(), &icons), "the test module has an icon");
    CHECK(icons.largeIcon != nullptr, "a large icon");
    CHECK(icons.smallIcon != nullptr, "a small icon");
    CHECK_EQ(iconWidth(icons.largeIcon), GetSystemMetrics(SM_CXICON));
    CHECK_EQ(iconWidth(icons.smallIcon), GetSystemMetrics(SM_CXSMICON));
    destroyIcons(&icons);
    CHECK(!icons.largeIcon && !icons.smallIcon, "destroyed handles are cleared");
}

TEST_CASE(filesWithoutIconsGiveNone)
{
    IconHandles icons;
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    CHECK(!extractFirstIcon(self, &icons), "the driver carries no icon");
    CHECK(!icons.largeIcon && !icons.smallIcon, "and hands out no handles");
    CHECK(!extractFirstIcon(driverFolder() + L"\\nosuchfile.exe", &icons), "missing file");
    CHECK(!icons.largeIcon && !icons.smallIcon, "no handles for a missing file");
}

TEST_CASE(systemFileIconsOfWine)
{
    IconHandles icons;
    // Wine has no power options control-panel file, so the power options icon stays empty.
    CHECK(!systemFileIcon(KnownFolder::SystemX86, L"powercfg.cpl", &icons),
        "Wine ships no powercfg.cpl");
    CHECK(!icons.largeIcon && !icons.smallIcon, "no handles");
    // Nor does its explorer.exe carry an icon, so the installer's shell icon stays empty too.
    CHECK(!systemFileIcon(KnownFolder::Windows, L"explorer.exe", &icons),
        "Wine's explorer.exe has no icon");
    CHECK(!icons.largeIcon && !icons.smallIcon, "no handles");
}
