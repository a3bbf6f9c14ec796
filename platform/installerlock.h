#pragma once

#include <QString>

// One installer at a time.
class InstallerLock
{
public:
    virtual ~InstallerLock() = default;
    // Takes the lock of the installer titled setupTitle and keeps it until this object is
    // destroyed. False when another installer holds it; true when none does or the system
    // cannot tell.
    virtual bool acquire(const QString &setupTitle) = 0;
};
