#pragma once

#include "adminrights.h"
#include "applicationpresence.h"
#include "installerlock.h"

#include <QLockFile>

#include <memory>

// One lock file per installer title, in lockFolder, stands in for the installer's window.
// The folder must be one only root writes (root's run/ folder), or anyone could plant the
// lock; it is made below root when missing.
class LockFileInstallerLock : public InstallerLock
{
public:
    LockFileInstallerLock(const QString &root, const QString &lockFolder);
    bool acquire(const QString &setupTitle) override;

    // The lock folder below a system root ("/" gives /run/).
    static QString lockFolderBelow(const QString &root);

private:
    QString m_root;
    QString m_lockFolder;
    std::unique_ptr<QLockFile> m_lock;
};

// The superuser is the administrator.
class EuidAdminRights : public AdminRights
{
public:
    bool isAdministrator() const override;
};

// Windows cannot be looked up by title here: the application runs when another process
// executes its program file, told by the file's identity (device and inode behind
// /proc/PID/exe) or, for a file replaced since it started, by its path. Any user can start a
// program named like it elsewhere; that does not count.
class ProcessApplicationPresence : public ApplicationPresence
{
public:
    explicit ProcessApplicationPresence(const QString &procRoot = QStringLiteral("/proc"));
    bool isRunning(const QString &windowTitle, const QString &programFile) const override;

private:
    QString m_procRoot;
};
