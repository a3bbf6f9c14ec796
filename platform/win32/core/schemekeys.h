#pragma once

#include <string>
#include <vector>

namespace wincore {

// The two registry keys below HKEY_LOCAL_MACHINE that list power schemes, read in this order.
enum class SchemeRootKey { User = 0, Default = 1 };

// The path of a root below HKEY_LOCAL_MACHINE, with backslashes.
const wchar_t *schemeRootPath(SchemeRootKey root);

struct FriendlyName
{
    bool readable = false; // false: the value is missing, too long or could not be read
    std::wstring raw; // the value up to its first NUL character
};

struct SchemeKeyEntry
{
    std::wstring keyName;
    FriendlyName friendlyName;
};

// The subkeys of root in enumeration order, each with its FriendlyName; subkeys that cannot be
// opened are left out. False (and an empty list) when root cannot be opened.
bool listSchemeKeys(SchemeRootKey root, std::vector<SchemeKeyEntry> *keys);

// The FriendlyName of root\keyName; false when that key cannot be opened.
bool readFriendlyName(SchemeRootKey root, const std::wstring &keyName, FriendlyName *value);

} // namespace wincore
