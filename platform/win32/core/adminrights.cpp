/*
 * Builds a built-in group's SID and asks Windows whether the caller's token holds it.
 */
#include "adminrights.h"

#include <windows.h>

namespace wincore {

bool tokenInBuiltinGroup(unsigned long aliasRid)
{
    SID_IDENTIFIER_AUTHORITY ntAuthority = SECURITY_NT_AUTHORITY;
    PSID group = nullptr;
    if (!AllocateAndInitializeSid(
            &ntAuthority, 2, SECURITY_BUILTIN_DOMAIN_RID, aliasRid, 0, 0, 0, 0, 0, 0, &group))
        return false;
    BOOL member = FALSE;
    // A group present but disabled or deny-only, as Administrators is before elevation, gives
    // FALSE here.
    const BOOL checked = CheckTokenMembership(nullptr, group, &member);
    FreeSid(group);
    return checked && member;
}

bool isAdministrator() { return tokenInBuiltinGroup(DOMAIN_ALIAS_RID_ADMINS); }

} // namespace wincore
