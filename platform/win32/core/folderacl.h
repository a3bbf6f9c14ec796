#pragma once

#include <string>

namespace wincore {

// Merges one entry into the folder's access list: full control (GENERIC_ALL, GRANT_ACCESS) for
// Authenticated Users (S-1-5-11), inherited by whatever is created in the folder and not
// applying to the folder itself when contentsOnly, applying to the folder alone otherwise.
// Entries already there stay. The Windows error code of the first step that failed, or 0.
unsigned long grantAuthenticatedUsers(const std::wstring &path, bool contentsOnly);

// The merge alone: oldList (an ACL, may be null) with that entry added, in *merged, which the
// caller frees with LocalFree. The Windows error code, or 0.
unsigned long mergeAuthenticatedUsers(void *oldList, bool contentsOnly, void **merged);

} // namespace wincore
