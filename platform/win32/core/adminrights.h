#pragma once

namespace wincore {

// Whether the calling thread's token is a member of the built-in Administrators group; false
// also when the group's identifier cannot be built or the membership check fails.
bool isAdministrator();

} // namespace wincore
