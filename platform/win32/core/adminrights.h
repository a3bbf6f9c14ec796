#pragma once

namespace wincore {

// Whether the calling thread's token is a member of the built-in group with this alias RID
// (S-1-5-32-aliasRid, e.g. 544 Administrators, 546 Guests); false also when no such group is in
// the token, when the group's identifier cannot be built or when the membership check fails.
bool tokenInBuiltinGroup(unsigned long aliasRid);

// tokenInBuiltinGroup(DOMAIN_ALIAS_RID_ADMINS): the built-in Administrators group.
bool isAdministrator();

} // namespace wincore
