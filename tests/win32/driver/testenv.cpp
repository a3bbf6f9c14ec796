/*
 * Tells the tests what system they run on and where the driver lies, asking the running process on
 * each call.
 */
#include "testenv.h"

#include <windows.h>

bool runningUnderWine()
{
    HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

bool is64BitSystem()
{
#ifdef _WIN64
    return true;
#else
    BOOL wow64 = FALSE;
    return IsWow64Process(GetCurrentProcess(), &wow64) && wow64;
#endif
}

std::wstring driverFolder()
{
    wchar_t path[MAX_PATH] = {};
    // On failure the length is 0, so the folder is empty, no slash is found and "." is returned.
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path, length);
    const size_t slash = folder.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring(L".") : folder.substr(0, slash);
}

std::wstring resourceModulePath() { return driverFolder() + L"\\kelvotest.dll"; }
