/*
 * Reads a folder's access list, merges one entry into it and writes the result back. The merge
 * works on memory alone, so it can run without a folder. Each step runs only if the one before
 * succeeded, and the folder changes only in the last.
 */
#include "folderacl.h"

#include <windows.h>

#include <aclapi.h>

namespace wincore {

unsigned long mergeAuthenticatedUsers(void *oldList, bool contentsOnly, void **merged)
{
    *merged = nullptr;
    SID_IDENTIFIER_AUTHORITY ntAuthority = SECURITY_NT_AUTHORITY;
    PSID authenticatedUsers = nullptr;
    if (!AllocateAndInitializeSid(&ntAuthority, 1, SECURITY_AUTHENTICATED_USER_RID, 0, 0, 0, 0, 0,
            0, 0, &authenticatedUsers))
        return GetLastError();

    EXPLICIT_ACCESSW entry = {};
    entry.grfAccessPermissions = GENERIC_ALL;
    entry.grfAccessMode = GRANT_ACCESS;
    // The first two flags pass the entry on to files and to subfolders; the third keeps it from
    // taking effect on the folder.
    entry.grfInheritance = contentsOnly
        ? OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE | INHERIT_ONLY_ACE
        : NO_INHERITANCE;
    entry.Trustee.pMultipleTrustee = nullptr;
    entry.Trustee.MultipleTrusteeOperation = NO_MULTIPLE_TRUSTEE;
    entry.Trustee.TrusteeForm = TRUSTEE_IS_SID;
    entry.Trustee.TrusteeType = TRUSTEE_IS_GROUP;
    entry.Trustee.ptstrName = static_cast<LPWSTR>(authenticatedUsers);

    PACL newList = nullptr;
    const DWORD status = SetEntriesInAclW(1, &entry, static_cast<PACL>(oldList), &newList);
    // The new list holds its own copy of the SID, so this one can go.
    FreeSid(authenticatedUsers);
    *merged = newList;
    return status;
}

unsigned long grantAuthenticatedUsers(const std::wstring &path, bool contentsOnly)
{
    if (path.empty())
        return ERROR_INVALID_PARAMETER;
    PACL oldList = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    DWORD status = GetNamedSecurityInfoW(path.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION,
        nullptr, nullptr, &oldList, nullptr, &descriptor);
    if (status != ERROR_SUCCESS)
        return status;
    void *newList = nullptr;
    status = mergeAuthenticatedUsers(oldList, contentsOnly, &newList);
    if (status == ERROR_SUCCESS) {
        // Also carries inheritable entries down to what the folder already contains, so a large
        // tree takes time.
        status = SetNamedSecurityInfoW(const_cast<LPWSTR>(path.c_str()), SE_FILE_OBJECT,
            DACL_SECURITY_INFORMATION, nullptr, nullptr, static_cast<PACL>(newList), nullptr);
    }
    if (newList)
        LocalFree(newList);
    // oldList points into this descriptor, so it must outlive the merge.
    LocalFree(descriptor);
    return status;
}

} // namespace wincore
