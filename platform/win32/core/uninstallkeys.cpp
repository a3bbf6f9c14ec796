/*
 * Creates, opens, fills and deletes product keys in the system's list of installed programs. A
 * handle comes from create or open, which return null instead of an object without a key, so its
 * methods use the key unchecked. The shared path and access mask keep all these calls in the same
 * registry view.
 */
#include "uninstallkeys.h"

#include <windows.h>

#include <shlwapi.h>

namespace wincore {

namespace {

    // The caller must close the returned key; null means it could not be opened with the full
    // access asked for, which usually takes administrator rights.
    HKEY openParent()
    {
        HKEY parent = nullptr;
        if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, uninstallParentPath(), 0, uninstallAccess(), &parent)
            != ERROR_SUCCESS)
            return nullptr;
        return parent;
    }

} // namespace

const wchar_t *uninstallParentPath()
{
    return L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
}

unsigned long uninstallAccess()
{
#ifdef _WIN64
    // Without this flag a 64-bit process would reach the 64-bit view and miss the entries of
    // 32-bit installers.
    return KEY_ALL_ACCESS | KEY_WOW64_32KEY;
#else
    return KEY_ALL_ACCESS;
#endif
}

// Takes over an open key; the destructor closes it, so the caller must not.
UninstallKeyHandle::UninstallKeyHandle(void *key)
    : m_key(key)
{
}

UninstallKeyHandle::~UninstallKeyHandle() { RegCloseKey(static_cast<HKEY>(m_key)); }

std::unique_ptr<UninstallKeyHandle> UninstallKeyHandle::create(const std::wstring &name)
{
    const HKEY parent = openParent();
    if (!parent)
        return nullptr;
    // Relative to a parent opened in the 32-bit view, the new key lies in that view too.
    HKEY key = nullptr;
    const LONG created = RegCreateKeyW(parent, name.c_str(), &key);
    // The new key stays valid after its parent is closed, so the parent can go before the result
    // is checked.
    RegCloseKey(parent);
    if (created != ERROR_SUCCESS)
        return nullptr;
    return std::unique_ptr<UninstallKeyHandle>(new UninstallKeyHandle(key));
}

std::unique_ptr<UninstallKeyHandle> UninstallKeyHandle::open(const std::wstring &name)
{
    const std::wstring path = std::wstring(uninstallParentPath()) + L'\\' + name;
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, uninstallAccess(), &key)
        != ERROR_SUCCESS)
        return nullptr;
    return std::unique_ptr<UninstallKeyHandle>(new UninstallKeyHandle(key));
}

bool UninstallKeyHandle::setString(const std::wstring &valueName, const std::wstring &value)
{
    // The size counts bytes and includes the terminator: "abc" is stored as (3 + 1) * 2 = 8 bytes.
    const DWORD bytes = static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t));
    return RegSetValueExW(static_cast<HKEY>(m_key), valueName.c_str(), 0, REG_SZ,
               reinterpret_cast<const BYTE *>(value.c_str()), bytes)
        == ERROR_SUCCESS;
}

bool UninstallKeyHandle::query(
    const std::wstring &valueName, unsigned long budget, std::vector<unsigned char> *bytes) const
{
    std::vector<unsigned char> buffer(budget, 0);
    // In: the room in the buffer; out: the bytes the value takes. A value that does not fit makes
    // the call fail, and *bytes is then left as it was.
    DWORD size = budget;
    if (RegQueryValueExW(
            static_cast<HKEY>(m_key), valueName.c_str(), nullptr, nullptr, buffer.data(), &size)
        != ERROR_SUCCESS)
        return false;
    // Drops the unused zeros, so the result is as long as the stored data, including a string's
    // terminator if one was stored.
    buffer.resize(size);
    *bytes = std::move(buffer);
    return true;
}

bool deleteUninstallKey(const std::wstring &name)
{
    const HKEY parent = openParent();
    if (!parent)
        return false;
    SHDeleteKeyW(parent, name.c_str());
    RegCloseKey(parent);
    return true;
}

} // namespace wincore
