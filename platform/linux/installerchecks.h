#pragma once

#include "adminrights.h"
#include "applicationpresence.h"
#include "installerlock.h"

#include <QLockFile>

#include <memory>

class ProcessList;

// One lock file per installer title, in lockFolder, stands in for the installer's window.
class LockFileInstallerLock : public InstallerLock
{
public:
    explicit LockFileInstallerLock(const QString &lockFolder);
    bool acquire(const QString &setupTitle) override;

private:
    QString m_lockFolder;
    std::unique_ptr<QLockFile> m_lock;
};

// The superuser is the administrator.
class EuidAdminRights : public AdminRights
{
public:
    bool isAdministrator() const override;
};

// Windows cannot be looked up by title here: the application runs when another process of
// its program file does.
class ProcessApplicationPresence : public ApplicationPresence
{
public:
    explicit ProcessApplicationPresence(const ProcessList &processes);
    bool isRunning(const QString &windowTitle, const QString &programFile) const override;

private:
    const ProcessList &m_processes;
};
