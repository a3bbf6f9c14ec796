#pragma once

#include "installerhost.h"

#include <QLockFile>

#include <memory>

class ProcessList;

// One lock file per installer title stands in for the installer's window; the application
// counts as running when a process of its program file runs.
class LinuxInstallerHost : public InstallerHost
{
public:
    explicit LinuxInstallerHost(const ProcessList &processes, const QString &lockFolder);
    bool otherInstallerRunning(const QString &setupTitle) override;
    bool isAdministrator() const override;
    bool applicationRunning(const QString &windowTitle, const QString &programFile) const override;

private:
    const ProcessList &m_processes;
    QString m_lockFolder;
    std::unique_ptr<QLockFile> m_lock;
};
