#pragma once

#include "folderaccess.h"

// POSIX access lists (libacl): owner, group, others and the mask get read, write and search
// on the folder; with contentsOnly the folder's default list says the same, so whatever is
// created in it is open to every local user. Named entries stay.
class AclFolderAccess : public FolderAccess
{
public:
    bool grantAll(const QString &folder, bool contentsOnly) override;
};
