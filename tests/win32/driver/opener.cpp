// The program the shell-open test associates with its document type: it writes the one
// argument it was started with to kvtest-opened.txt beside itself (UTF-16, no final NUL), so the
// driver sees exactly what the shell passed on.
#include <windows.h>

#include <shellapi.h>

#include <cwchar>
#include <string>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    int count = 0;
    wchar_t **arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!arguments || count != 2)
        return 1;
    const std::wstring argument = arguments[1];
    LocalFree(arguments);

    wchar_t self[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameW(nullptr, self, MAX_PATH);
    if (length == 0 || length == MAX_PATH)
        return 1;
    std::wstring marker(self, length);
    marker.erase(marker.find_last_of(L'\\') + 1);
    marker += L"kvtest-opened.txt";
    // Written aside and moved into place, so the driver never reads half a file.
    const std::wstring temporary = marker + L".tmp";
    HANDLE file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
        FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return 1;
    DWORD written = 0;
    const DWORD size = static_cast<DWORD>(argument.size() * sizeof(wchar_t));
    const BOOL ok = WriteFile(file, argument.data(), size, &written, nullptr) && written == size;
    CloseHandle(file);
    if (!ok || !MoveFileExW(temporary.c_str(), marker.c_str(), MOVEFILE_REPLACE_EXISTING))
        return 1;
    return 0;
}
