#pragma once

#include <QString>

// Opening a folder to every local user.
class FolderAccess
{
public:
    virtual ~FolderAccess() = default;
    // Gives every local user full access: to whatever is created in the folder when
    // contentsOnly, otherwise to the folder itself. Entries already there stay. False when the
    // access list was not changed (missing folder, a link, no access lists on its file system).
    virtual bool grantAll(const QString &folder, bool contentsOnly) = 0;
};
