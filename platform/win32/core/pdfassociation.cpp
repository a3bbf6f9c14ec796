/*
 * Reads two PDF registrations through the ANSI registry calls: the class id of the content type
 * and the program ids listed for opening. Each function closes the key it opened and leaves root
 * to the caller.
 */
#include "pdfassociation.h"

#include <windows.h>

namespace wincore {

bool pdfContentTypeClsid(HKEY root, std::string *bytes)
{
    HKEY key = nullptr;
    if (RegOpenKeyExA(root, "Mime\\Database\\Content Type\\application/pdf", 0, KEY_READ, &key)
        != ERROR_SUCCESS)
        return false;
    char buffer[64] = {};
    DWORD size = sizeof(buffer);
    const LONG status
        = RegQueryValueExA(key, "CLSID", nullptr, nullptr, reinterpret_cast<BYTE *>(buffer), &size);
    RegCloseKey(key);
    if (status != ERROR_SUCCESS || size > sizeof(buffer))
        return false;
    bytes->assign(buffer, size);
    return true;
}

std::vector<std::string> pdfOpenWithProgIds(HKEY root)
{
    std::vector<std::string> names;
    HKEY key = nullptr;
    if (RegOpenKeyExA(root, ".pdf\\OpenWithProgids", 0, KEY_READ, &key) != ERROR_SUCCESS)
        return names;
    for (DWORD index = 0;; ++index) {
        char name[128] = {};
        // Goes in as the buffer size and comes back as the name's length without its NUL, so it
        // must be reset for each value.
        DWORD length = sizeof(name);
        if (RegEnumValueA(key, index, name, &length, nullptr, nullptr, nullptr, nullptr)
            != ERROR_SUCCESS)
            break;
        names.emplace_back(name, length);
    }
    RegCloseKey(key);
    return names;
}

} // namespace wincore
