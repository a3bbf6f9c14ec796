/*
 * Reads the FriendlyName values of power schemes from the registry. listSchemeKeys walks the
 * subkeys of a root, while readFriendlyName goes straight to one named subkey; both build on
 * schemeRootPath and pass the opened key to queryFriendlyName, which leaves closing it to them. A
 * key that opens without a usable value still counts as success, with readable left false.
 */
#include "schemekeys.h"

#include <windows.h>

#include <cwchar>

namespace wincore {

namespace {

    // The value is read into a fixed buffer of 256 wide characters; longer values are unreadable.
    constexpr DWORD kNameChars = 256;

    FriendlyName queryFriendlyName(HKEY key)
    {
        FriendlyName value;
        // Zero-filled so that a value stored without a NUL ends where its data ends: 6 bytes give
        // 3 characters.
        wchar_t buffer[kNameChars] = {};
        // Counted in bytes, not characters: 256 characters are 512 bytes.
        DWORD size = sizeof(buffer);
        if (RegQueryValueExW(
                key, L"FriendlyName", nullptr, nullptr, reinterpret_cast<BYTE *>(buffer), &size)
            != ERROR_SUCCESS)
            return value;
        value.readable = true;
        // A value that fills the buffer need not end with a NUL.
        value.raw.assign(buffer, wcsnlen(buffer, kNameChars));
        return value;
    }

} // namespace

const wchar_t *schemeRootPath(SchemeRootKey root)
{
    return root == SchemeRootKey::User
        ? L"SYSTEM\\CurrentControlSet\\Control\\Power\\User\\PowerSchemes"
        : L"SYSTEM\\CurrentControlSet\\Control\\Power\\User\\Default\\PowerSchemes";
}

bool listSchemeKeys(SchemeRootKey root, std::vector<SchemeKeyEntry> *keys)
{
    keys->clear();
    HKEY rootKey = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, schemeRootPath(root), 0, KEY_READ, &rootKey)
        != ERROR_SUCCESS)
        return false;
    for (DWORD index = 0;; ++index) {
        wchar_t name[kNameChars];
        // Reset for each subkey, since RegEnumKeyExW replaces the room with the name's length
        // without its NUL.
        DWORD nameChars = kNameChars;
        if (RegEnumKeyExW(rootKey, index, name, &nameChars, nullptr, nullptr, nullptr, nullptr)
            != ERROR_SUCCESS)
            break;
        HKEY schemeKey = nullptr;
        // Moves on to the next index, so one subkey that cannot be opened does not end the list.
        if (RegOpenKeyExW(rootKey, name, 0, KEY_READ, &schemeKey) != ERROR_SUCCESS)
            continue;
        SchemeKeyEntry entry;
        entry.keyName.assign(name, nameChars);
        entry.friendlyName = queryFriendlyName(schemeKey);
        RegCloseKey(schemeKey);
        keys->push_back(std::move(entry));
    }
    RegCloseKey(rootKey);
    return true;
}

bool readFriendlyName(SchemeRootKey root, const std::wstring &keyName, FriendlyName *value)
{
    *value = FriendlyName();
    // Only a direct subkey of the root is a scheme key.
    if (keyName.empty() || keyName.find(L'\\') != std::wstring::npos)
        return false;
    const std::wstring path = std::wstring(schemeRootPath(root)) + L'\\' + keyName;
    HKEY schemeKey = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &schemeKey) != ERROR_SUCCESS)
        return false;
    *value = queryFriendlyName(schemeKey);
    RegCloseKey(schemeKey);
    return true;
}

} // namespace wincore
