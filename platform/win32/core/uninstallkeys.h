#pragma once

#include <memory>
#include <string>
#include <vector>

namespace wincore {

// The parent of the product keys of the list of installed programs, below HKEY_LOCAL_MACHINE.
const wchar_t *uninstallParentPath();

// The access every call here asks for: full access, and in a 64-bit build the 32-bit view of
// the registry, where the 32-bit installers keep their entries.
unsigned long uninstallAccess();

// One open product key; closed when destroyed.
class UninstallKeyHandle
{
public:
    // Creates parent\name or opens it when it exists; null when the parent cannot be opened
    // or the key cannot be created.
    static std::unique_ptr<UninstallKeyHandle> create(const std::wstring &name);
    // Opens an existing parent\name; null when that fails.
    static std::unique_ptr<UninstallKeyHandle> open(const std::wstring &name);
    ~UninstallKeyHandle();
    UninstallKeyHandle(const UninstallKeyHandle &) = delete;
    UninstallKeyHandle &operator=(const UninstallKeyHandle &) = delete;

    // Stores a REG_SZ of 2 × (length + 1) bytes; false when the system refuses.
    bool setString(const std::wstring &valueName, const std::wstring &value);
    // The value's bytes, of any type, as the system returns them into a zeroed buffer of budget
    // bytes; false when the value is missing, larger than the budget or cannot be read.
    bool query(const std::wstring &valueName, unsigned long budget,
        std::vector<unsigned char> *bytes) const;

private:
    explicit UninstallKeyHandle(void *key);
    void *m_key;
};

// Deletes parent\name with all its subkeys and values; whether anything was there is not
// asked. False only when the parent cannot be opened.
bool deleteUninstallKey(const std::wstring &name);

} // namespace wincore
